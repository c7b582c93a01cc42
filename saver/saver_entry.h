// The saver's entry: class registration, command line, window creation and the run modes.
#pragma once

#include <windows.h>

#include "saver_state.h"

// The window procedure of class "MBSAVER32".
LRESULT CALLBACK saver_wnd_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

int saver_register_class(HINSTANCE instance);
void saver_parse_command_line(const char* command_line);
HWND saver_parse_hwnd(const char* text);
void saver_create_window(int show_command);
void saver_run_config();
void saver_change_password(HWND parent);

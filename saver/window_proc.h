// The saver window: its procedure, the frame timer, the failure banner and the loading notice.
#pragma once

#include <windows.h>

#define SAVER_TIMER_ID 86
#define SAVER_TIMER_MS 100
#define BANNER_TIMER_MS 20
#define BANNER_NOT_STARTED (-32000)
#define SAVER_LOADING_TEXT "Glenmoor Views Screensaver - Loading, please wait..."

extern LONG banner_x;
extern LONG banner_step;

LRESULT CALLBACK saver_wnd_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void saver_on_create(HWND hwnd);
void saver_on_paint(HWND hwnd);
void saver_on_timer(HWND hwnd);
void saver_on_close(HWND hwnd);
void banner_step_draw(HDC dc);
void draw_loading_notice(HDC dc);

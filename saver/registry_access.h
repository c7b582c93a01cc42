// Thin registry helpers: each call opens, reads or writes one value, or closes; none keeps state.
#pragma once

#include <windows.h>

// Read and write access together (KEY_READ | KEY_WRITE).
#define REG_ACCESS_READ_WRITE 0x2001F

HKEY reg_open_key(HKEY root, const char* subkey);
HKEY reg_create_key(HKEY root, const char* subkey);
DWORD reg_get_dword(HKEY key, const char* name, DWORD default_value);
// Bytes stored, terminating zero included; 0 (with `default_value` in `buffer`) when the value is
// missing, too long, or not text that fits with its terminating zero.
DWORD reg_get_string(HKEY key, const char* name, const char* default_value, char* buffer, DWORD capacity);
int reg_set_dword(HKEY key, const char* name, DWORD value);
int reg_set_string(HKEY key, const char* name, const char* text);
void reg_close_key(HKEY key);

// Copies `text` into `buffer` of `capacity` bytes, always terminated; a longer text is shortened.
void reg_copy_default(char* buffer, DWORD capacity, const char* text);

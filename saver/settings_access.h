// Reading and writing single values of the saver's own registry key under HKEY_CURRENT_USER.
#pragma once

#include <windows.h>

#define SAVER_REGISTRY_KEY "Software\\Marrowby Systems\\Glenmoor Views Screensaver"

// Reading never creates the key; a missing key or value gives the default.
int setting_get_int(const char* name, int default_value);
DWORD setting_get_string(const char* name, const char* default_value, char* buffer, DWORD capacity);
// Writing creates the key when needed; failures are silent (the saver keeps what it has in memory).
void setting_set_int(const char* name, int value);
void setting_set_string(const char* name, const char* text);

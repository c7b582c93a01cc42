#include "settings_access.h"

#include "registry_access.h"

int setting_get_int(const char* name, int default_value) {
    HKEY key = reg_open_key(HKEY_CURRENT_USER, SAVER_REGISTRY_KEY);
    if (key == nullptr) {
        return default_value;
    }
    const int value = static_cast<int>(reg_get_dword(key, name, static_cast<DWORD>(default_value)));
    reg_close_key(key);
    return value;
}

DWORD setting_get_string(const char* name, const char* default_value, char* buffer, DWORD capacity) {
    DWORD stored = 0;
    HKEY key = reg_open_key(HKEY_CURRENT_USER, SAVER_REGISTRY_KEY);
    if (key != nullptr) {
        stored = reg_get_string(key, name, default_value, buffer, capacity);
        reg_close_key(key);
    }
    if (stored == 0) {
        reg_copy_default(buffer, capacity, default_value);
    }
    return stored;
}

void setting_set_int(const char* name, int value) {
    HKEY key = reg_create_key(HKEY_CURRENT_USER, SAVER_REGISTRY_KEY);
    if (key != nullptr) {
        reg_set_dword(key, name, static_cast<DWORD>(value));
        reg_close_key(key);
    }
}

void setting_set_string(const char* name, const char* text) {
    HKEY key = reg_create_key(HKEY_CURRENT_USER, SAVER_REGISTRY_KEY);
    if (key != nullptr) {
        reg_set_string(key, name, text);
        reg_close_key(key);
    }
}

#include "registry_access.h"

#include <cstring>

HKEY reg_open_key(HKEY root, const char* subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, REG_ACCESS_READ_WRITE, &key) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

HKEY reg_create_key(HKEY root, const char* subkey) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    char empty_class[] = "";
    if (RegCreateKeyExA(root, subkey, 0, empty_class, REG_OPTION_NON_VOLATILE, REG_ACCESS_READ_WRITE, nullptr,
                        &key, &disposition) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

DWORD reg_get_dword(HKEY key, const char* name, DWORD default_value) {
    // Zeroed first, so that a value shorter than four bytes reads as a number rather than as stack bytes.
    DWORD value = 0;
    DWORD type = REG_DWORD;
    DWORD size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS) {
        return default_value;
    }
    return value;
}

void reg_copy_default(char* buffer, DWORD capacity, const char* text) {
    if (capacity == 0) {
        return;
    }
    std::size_t length = std::strlen(text);
    if (length >= capacity) {
        length = capacity - 1;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

DWORD reg_get_string(HKEY key, const char* name, const char* default_value, char* buffer, DWORD capacity) {
    DWORD type = REG_SZ;
    DWORD size = capacity;
    if (capacity > 0 &&
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS) {
        // The registry does not promise a terminating zero; callers always get one, never a cut text.
        if (size > 0 && buffer[size - 1] == '\0') {
            return size;
        }
        if (size < capacity) {
            buffer[size] = '\0';
            return size + 1;
        }
    }
    reg_copy_default(buffer, capacity, default_value);
    return 0;
}

int reg_set_dword(HKEY key, const char* name, DWORD value) {
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                   ERROR_SUCCESS
               ? 0
               : 1;
}

int reg_set_string(HKEY key, const char* name, const char* text) {
    const DWORD size = static_cast<DWORD>(std::strlen(text) + 1);
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) == ERROR_SUCCESS ? 0 : 1;
}

void reg_close_key(HKEY key) {
    RegCloseKey(key);
}

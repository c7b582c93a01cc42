// The Reg* functions, with Windows' results.
#include <windows.h>

#include <cstring>

#include "reg_data.h"
#include "reg_file.h"
#include "reg_keys.h"

using namespace plat::reg;

namespace {

// The file keeps one entry per line, so a name with a line break could not be written back.
bool storable_name(const char* name)
{
    return !name || std::strpbrk(name, "\r\n") == nullptr;
}

LONG open_key(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult, bool create, LPDWORD disposition)
{
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    auto base = key_path(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    if (create && !storable_name(lpSubKey)) return ERROR_INVALID_PARAMETER;
    std::string path = join(*base, lpSubKey);
    bool created = false;
    LONG r = create ? update([&](Data& d, bool& changed) {
        d.ensure(path, &created);
        changed = created;
        return ERROR_SUCCESS;
    })
                    : read([&](const Data& d) { return d.exists(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; });
    if (r != ERROR_SUCCESS) return r;
    HKEY h = key_open_handle(path);
    if (!h) return ERROR_NOT_ENOUGH_MEMORY;
    *phkResult = h;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// Copies a value out the Win32 way: the size always, the data when the buffer is large enough.
LONG copy_out(const Value& v, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpType) *lpType = v.type;
    if (!lpcbData) return lpData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD size = static_cast<DWORD>(v.data.size());
    if (lpData && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (lpData && size) std::memcpy(lpData, v.data.data(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

LONG set_value(const std::string& path, const char* name, DWORD type, const BYTE* data, DWORD size, bool create_key)
{
    if ((!data && size) || !storable_name(name) || path.find_first_of("\r\n") != std::string::npos)
        return ERROR_INVALID_PARAMETER;
    Value v{name ? name : "", type, {}};
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        v.data = string_data(data, size);
    } else if (data) {
        v.data.assign(data, data + size);
    }
    return update([&](Data& d, bool& changed) {
        if (!create_key && !d.exists(path)) return static_cast<LONG>(ERROR_KEY_DELETED);
        d.ensure(path).set(std::move(v));
        changed = true;
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

}  // namespace

extern "C" LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    return open_key(hKey, lpSubKey, phkResult, false, nullptr);
}

extern "C" LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return open_key(hKey, lpSubKey, phkResult, false, nullptr);
}

extern "C" LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                                PHKEY phkResult, LPDWORD lpdwDisposition)
{
    return open_key(hKey, lpSubKey, phkResult, true, lpdwDisposition);
}

extern "C" LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return open_key(hKey, lpSubKey, phkResult, true, nullptr);
}

extern "C" LONG RegCloseKey(HKEY hKey)
{
    return key_close_handle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

extern "C" LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                                 LPDWORD lpcbData)
{
    auto path = key_path(hKey);
    if (!path) return ERROR_INVALID_HANDLE;
    std::string name = lpValueName ? lpValueName : "";
    return read([&](const Data& d) {
        const Key* k = d.find(*path);
        const Value* v = k ? k->find(name) : nullptr;
        return v ? copy_out(*v, lpType, lpData, lpcbData) : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
}

extern "C" LONG RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData)
{
    auto base = key_path(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::string path = join(*base, lpSubKey);
    return read([&](const Data& d) {
        if (!d.exists(path)) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        const Key* k = d.find(path);
        const Value* v = k ? k->find("") : nullptr;
        Value empty{"", REG_SZ, {0}};  // a key without a default value reads as an empty string
        DWORD size = lpcbData ? static_cast<DWORD>(*lpcbData) : 0;
        LONG r = copy_out(v ? *v : empty, nullptr, reinterpret_cast<LPBYTE>(lpData), lpcbData ? &size : nullptr);
        if (lpcbData) *lpcbData = static_cast<LONG>(size);
        return r;
    });
}

extern "C" LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    auto path = key_path(hKey);
    if (!path) return ERROR_INVALID_HANDLE;
    return set_value(*path, lpValueName, dwType, lpData, cbData, is_root_name(*path));
}

extern "C" LONG RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD)
{
    auto base = key_path(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
    // The size is ignored, as on Win32: the string's length decides.
    return set_value(join(*base, lpSubKey), "", REG_SZ, reinterpret_cast<const BYTE*>(lpData),
                     static_cast<DWORD>(std::strlen(lpData) + 1), true);
}

extern "C" LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    auto path = key_path(hKey);
    if (!path) return ERROR_INVALID_HANDLE;
    std::string name = lpValueName ? lpValueName : "";
    return update([&](Data& d, bool& changed) {
        Key* k = d.find(*path);
        changed = k && k->erase(name);
        return changed ? static_cast<LONG>(ERROR_SUCCESS) : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
}

extern "C" LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    auto base = key_path(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    if (!lpSubKey || !*lpSubKey) return ERROR_INVALID_PARAMETER;
    std::string path = join(*base, lpSubKey);
    return update([&](Data& d, bool& changed) {
        if (!d.exists(path) || is_root_name(path)) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        if (d.has_subkeys(path)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
        changed = d.erase(path);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

extern "C" LONG RegFlushKey(HKEY hKey)
{
    return key_path(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Modules: the executable and shared objects. There is no Windows system library here, so a request for
// one ("MPR.DLL", "PASSWORD.CPL", ...) fails with ERROR_MOD_NOT_FOUND.
#include "modules.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "handles.h"
#include "host_paths.h"

namespace plat {
namespace {

struct Module : HandleObject {
    void* dl = nullptr;  // null for the executable
    std::string path;
    ~Module() override
    {
        if (dl) dlclose(dl);
    }
};

std::string executable_path()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

HMODULE make_executable_module()
{
    auto m = std::make_shared<Module>();
    m->path = executable_path();
    return handle_as<HMODULE>(handle_create(HandleKind::Module, m));
}

std::string base_name(const std::string& p)
{
    size_t cut = p.find_last_of("\\/");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

std::string without_extension(const std::string& name)
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool has_windows_extension(const std::string& name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return true;  // Win32 appends ".DLL"
    std::string ext = name.substr(dot);
    return names_equal(ext.c_str(), ".dll") || names_equal(ext.c_str(), ".cpl") || names_equal(ext.c_str(), ".exe") ||
           names_equal(ext.c_str(), ".drv");
}

}  // namespace

HMODULE module_executable()
{
    static HMODULE exe = make_executable_module();
    return exe;
}

bool module_is_executable(HMODULE h)
{
    return h == nullptr || h == module_executable();
}

}  // namespace plat

using namespace plat;

extern "C" HMODULE GetModuleHandleA(LPCSTR lpModuleName)
{
    HMODULE exe = module_executable();
    if (!lpModuleName) return exe;
    auto m = handle_get<Module>(exe, HandleKind::Module);
    std::string wanted = base_name(lpModuleName);
    std::string mine = base_name(m ? m->path : std::string());
    if (names_equal(wanted.c_str(), mine.c_str()) || names_equal(without_extension(wanted).c_str(), mine.c_str()))
        return exe;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

extern "C" DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    auto m = handle_get<Module>(hModule ? hModule : module_executable(), HandleKind::Module);
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& p = m->path;
    if (p.size() + 1 > nSize) {
        // Truncated, zero-terminated, and said so.
        p.copy(lpFilename, nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    p.copy(lpFilename, p.size());
    lpFilename[p.size()] = '\0';
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(p.size());
}

extern "C" HMODULE LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string name(lpLibFileName);
    if (has_windows_extension(base_name(name))) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string path = host_path(lpLibFileName);
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto m = std::make_shared<Module>();
    m->dl = dl;
    m->path = path;
    if (char* full = realpath(path.c_str(), nullptr)) {
        m->path = full;
        free(full);
    }
    uint32_t h = handle_create(HandleKind::Module, m);
    if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle_as<HMODULE>(h);
}

extern "C" FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    auto m = handle_get<Module>(hModule, HandleKind::Module);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!lpProcName || IS_INTRESOURCE(lpProcName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);  // no ordinals on this system
        return nullptr;
    }
    void* sym = dlsym(m->dl ? m->dl : RTLD_DEFAULT, lpProcName);
    if (!sym) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(sym);
}

extern "C" BOOL FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule && hLibModule == module_executable()) return TRUE;
    if (!handle_release(handle_value(hLibModule), HandleKind::Module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

extern "C" void OutputDebugStringA(LPCSTR lpOutputString)
{
    if (lpOutputString) fputs(lpOutputString, stderr);
}

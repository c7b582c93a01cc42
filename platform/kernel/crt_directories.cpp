// The run-time's directory functions (direct.h): errno and -1 on failure, as the C run-time reports.
#include <direct.h>
#include <windows.h>

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "host_paths.h"

namespace {

constexpr int kDriveC = 3;

// Copies text into buffer, or into a new malloc'd block when buffer is null (as the run-time allows).
char* give(const std::string& text, char* buffer, int maxlen)
{
    if (!buffer) {
        size_t size = maxlen > 0 && static_cast<size_t>(maxlen) > text.size() ? static_cast<size_t>(maxlen) : text.size() + 1;
        buffer = static_cast<char*>(malloc(size));
        if (!buffer) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (maxlen <= 0 || text.size() + 1 > static_cast<size_t>(maxlen)) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

std::string current_directory()
{
    char* cwd = getcwd(nullptr, 0);
    std::string text = cwd ? cwd : "";
    free(cwd);
    return text;
}

}  // namespace

extern "C" char* _getcwd(char* buffer, int maxlen)
{
    std::string cwd = current_directory();
    if (cwd.empty()) return nullptr;
    return give(cwd, buffer, maxlen);
}

extern "C" char* _getdcwd(int drive, char* buffer, int maxlen)
{
    if (drive != 0 && drive != kDriveC) {
        errno = EACCES;  // no such drive
        return nullptr;
    }
    std::string cwd = current_directory();
    if (cwd.empty()) return nullptr;
    std::string text = "C:" + cwd;
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    return give(text, buffer, maxlen);
}

extern "C" int _chdir(const char* dirname)
{
    if (!dirname) {
        errno = EINVAL;
        return -1;
    }
    return chdir(plat::host_path(dirname).c_str()) == 0 ? 0 : -1;
}

extern "C" int _getdrive(void)
{
    return kDriveC;
}

extern "C" int _chdrive(int drive)
{
    if (drive == kDriveC) return 0;
    errno = EACCES;
    return -1;
}

extern "C" int _mkdir(const char* dirname)
{
    return dirname && mkdir(plat::host_path(dirname).c_str(), 0777) == 0 ? 0 : -1;
}

extern "C" int _rmdir(const char* dirname)
{
    return dirname && rmdir(plat::host_path(dirname).c_str()) == 0 ? 0 : -1;
}

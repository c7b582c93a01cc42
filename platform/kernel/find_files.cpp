// FindFirstFileA / FindNextFileA / FindClose. The directory is read once, at FindFirstFileA, and its
// matches are handed out in the order of their upper-cased names (the order an NTFS directory gives),
// so that results do not depend on how the Linux file system happens to store them.
#include <windows.h>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "handles.h"
#include "host_paths.h"
#include "wildcard.h"

namespace plat {
namespace {

struct FindObject : HandleObject {
    std::mutex lock;
    std::vector<WIN32_FIND_DATAA> matches;
    size_t next = 0;
};

FILETIME filetime_of(const timespec& t)
{
    // 100-nanosecond intervals since 1601-01-01.
    uint64_t v = (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull + static_cast<uint64_t>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

bool fill(const std::string& dir, const char* name, WIN32_FIND_DATAA& out)
{
    size_t len = std::strlen(name);
    if (len >= MAX_PATH) return false;  // cannot be named in a WIN32_FIND_DATAA
    struct stat st;
    std::string full = dir.empty() ? name : dir + "/" + name;
    if (stat(full.c_str(), &st) != 0) return false;
    out = WIN32_FIND_DATAA{};
    DWORD a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) a |= FILE_ATTRIBUTE_HIDDEN;
    out.dwFileAttributes = a ? a : FILE_ATTRIBUTE_NORMAL;
    out.ftCreationTime = filetime_of(st.st_ctim);
    out.ftLastAccessTime = filetime_of(st.st_atim);
    out.ftLastWriteTime = filetime_of(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    out.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(size);
    std::memcpy(out.cFileName, name, len + 1);
    return true;
}

bool upper_less(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b)
{
    for (const char *x = a.cFileName, *y = b.cFileName;; ++x, ++y) {
        int cx = std::toupper(static_cast<unsigned char>(*x));
        int cy = std::toupper(static_cast<unsigned char>(*y));
        if (cx != cy) return cx < cy;
        if (!cx) return false;
    }
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string path_pattern(lpFileName);
    size_t cut = path_pattern.find_last_of("\\/:");
    std::string dir_part = cut == std::string::npos ? "" : path_pattern.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? path_pattern : path_pattern.substr(cut + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string dir = host_path(dir_part.c_str());
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();

    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>();
    while (dirent* e = readdir(d)) {
        WIN32_FIND_DATAA data;
        if (wildcard_match(pattern.c_str(), e->d_name) && fill(dir, e->d_name, data)) find->matches.push_back(data);
    }
    closedir(d);
    if (find->matches.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(find->matches.begin(), find->matches.end(), upper_less);
    *lpFindFileData = find->matches[0];
    find->next = 1;
    uint32_t h = handle_create(HandleKind::FindFile, find);
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return handle_as<HANDLE>(h);
}

extern "C" BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    auto find = handle_get<FindObject>(hFindFile, HandleKind::FindFile);
    if (!find || !lpFindFileData) {
        SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(find->lock);
    if (find->next >= find->matches.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = find->matches[find->next++];
    return TRUE;
}

extern "C" BOOL FindClose(HANDLE hFindFile)
{
    if (!handle_release(handle_value(hFindFile), HandleKind::FindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

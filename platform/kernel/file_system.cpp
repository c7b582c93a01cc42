// Names in the file system: deleting, moving, attributes, directories, the current and temporary directory.
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host_errors.h"
#include "host_paths.h"

using plat::host_path;
using plat::set_last_error_from_errno;

namespace {

// Copies text into a caller's buffer the Win32 way: the length without the zero when it fits, else the
// size needed including the zero (and the buffer untouched).
DWORD copy_out(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
}

}  // namespace

extern "C" BOOL DeleteFileA(LPCSTR lpFileName)
{
    std::string path = host_path(lpFileName);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(path.c_str()) != 0) {
        set_last_error_from_errno();
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    std::string from = host_path(lpExistingFileName);
    std::string to = host_path(lpNewFileName);
    // MoveFile never replaces an existing file.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) {
            SetLastError(ERROR_ALREADY_EXISTS);
        } else {
            set_last_error_from_errno();
        }
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetFileAttributesA(LPCSTR lpFileName)
{
    std::string path = host_path(lpFileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        set_last_error_from_errno();
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (access(path.c_str(), W_OK) != 0) a |= FILE_ATTRIBUTE_READONLY;
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

extern "C" BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    if (mkdir(host_path(lpPathName).c_str(), 0777) != 0) {
        if (errno == EEXIST) SetLastError(ERROR_ALREADY_EXISTS);
        else set_last_error_from_errno();
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL RemoveDirectoryA(LPCSTR lpPathName)
{
    if (rmdir(host_path(lpPathName).c_str()) != 0) {
        set_last_error_from_errno();
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
        set_last_error_from_errno();
        return 0;
    }
    std::string text(cwd);
    free(cwd);
    return copy_out(text, lpBuffer, nBufferLength);
}

extern "C" BOOL SetCurrentDirectoryA(LPCSTR lpPathName)
{
    if (!lpPathName || chdir(host_path(lpPathName).c_str()) != 0) {
        if (!lpPathName) SetLastError(ERROR_INVALID_PARAMETER);
        else if (errno == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
        else if (errno == ENOTDIR) SetLastError(ERROR_DIRECTORY);
        else set_last_error_from_errno();
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    const char* env = getenv("TMPDIR");
    std::string dir = env && *env ? env : "/tmp";
    if (dir.back() != '/') dir += '/';
    return copy_out(dir, lpBuffer, nBufferLength);
}

// Clusters of one 4096-byte sector each, capped (as Win32 does) at what 32 bits can count.
extern "C" BOOL GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                                  LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters)
{
    std::string path = host_path(lpRootPathName ? lpRootPathName : ".");
    if (path.empty()) path.push_back('/');  // the root of a drive ("C:\\")
    struct statvfs st;
    if (statvfs(path.c_str(), &st) != 0) {
        set_last_error_from_errno();
        return FALSE;
    }
    constexpr uint64_t kSector = 4096;
    auto clusters = [&](uint64_t blocks) {
        uint64_t n = blocks * st.f_frsize / kSector;
        return static_cast<DWORD>(n > 0xffffffffull ? 0xffffffffull : n);
    };
    if (lpSectorsPerCluster) *lpSectorsPerCluster = 1;
    if (lpBytesPerSector) *lpBytesPerSector = static_cast<DWORD>(kSector);
    if (lpNumberOfFreeClusters) *lpNumberOfFreeClusters = clusters(st.f_bavail);
    if (lpTotalNumberOfClusters) *lpTotalNumberOfClusters = clusters(st.f_blocks);
    return TRUE;
}

extern "C" DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    if (lpFilePart) *lpFilePart = nullptr;
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string path = host_path(lpFileName);
    if (path.empty() || path[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        path = std::string(cwd ? cwd : "") + "/" + path;
        free(cwd);
    }
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    std::string full;
    for (const auto& part : parts) full += "/" + part;
    bool trailing = path.size() > 1 && path.back() == '/';
    if (full.empty() || trailing) full += '/';
    DWORD n = copy_out(full, lpBuffer, nBufferLength);
    if (n < full.size() + 1 && lpFilePart && !trailing) {
        size_t cut = full.rfind('/');
        if (cut + 1 < full.size()) *lpFilePart = lpBuffer + cut + 1;
    }
    return n;
}

// Files: CreateFileA and friends. A file handle is a table handle; an HFILE is the same value as an int
// (handle values have bit 31 clear, so none is HFILE_ERROR).
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "file_object.h"
#include "handles.h"
#include "host_errors.h"
#include "host_paths.h"

namespace plat {

FileObject::~FileObject()
{
    if (fd >= 0) close(fd);
}

std::shared_ptr<FileObject> file_lookup(HANDLE h)
{
    auto f = handle_get<FileObject>(h, HandleKind::File);
    if (!f) SetLastError(ERROR_INVALID_HANDLE);
    return f;
}

namespace {

int open_flags(DWORD access)
{
    bool r = access & (GENERIC_READ | GENERIC_ALL);
    bool w = access & (GENERIC_WRITE | GENERIC_ALL);
    return (r && w) ? O_RDWR : w ? O_WRONLY : O_RDONLY;
}

HANDLE register_file(int fd)
{
    uint32_t h = handle_create(HandleKind::File, std::make_shared<FileObject>(fd));
    if (!h) {
        close(fd);
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    return handle_as<HANDLE>(h);
}

HFILE as_hfile(HANDLE h)
{
    return h == INVALID_HANDLE_VALUE ? HFILE_ERROR : static_cast<HFILE>(handle_value(h));
}

HANDLE from_hfile(HFILE f)
{
    return f < 0 ? INVALID_HANDLE_VALUE : handle_as<HANDLE>(static_cast<uint32_t>(f));
}

// Reads or writes everything asked, unless the end of the file or an error comes first.
long transfer(int fd, void* buf, size_t n, bool writing)
{
    size_t done = 0;
    while (done < n) {
        ssize_t r = writing ? write(fd, static_cast<const char*>(buf) + done, n - done)
                            : read(fd, static_cast<char*>(buf) + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return done ? static_cast<long>(done) : -1;
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    return static_cast<long>(done);
}

// Win32 opens with an OF_* mode: the low bits choose reading, writing or both.
DWORD access_of_mode(int mode)
{
    switch (mode & 3) {
    case OF_WRITE: return GENERIC_WRITE;
    case OF_READWRITE: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
    }
}

long seek(HANDLE h, long long offset, int origin, long long* result)
{
    auto f = file_lookup(h);
    if (!f) return -1;
    int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
    if (origin < FILE_BEGIN || origin > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    off_t base = whence == SEEK_SET ? 0 : lseek(f->fd, 0, whence);
    if (base < 0 || base + offset < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return -1;
    }
    off_t r = lseek(f->fd, static_cast<off_t>(base + offset), SEEK_SET);
    if (r < 0) {
        set_last_error_from_errno();
        return -1;
    }
    *result = r;
    return 0;
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                              DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE)
{
    if (!lpFileName || !*lpFileName) {
        SetLastError(!lpFileName ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = host_path(lpFileName);
    struct stat st;
    bool existed = stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    int flags = open_flags(dwDesiredAccess) | O_CLOEXEC;
    switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    int fd = open(path.c_str(), flags, mode);
    if (fd < 0) {
        if (errno == ENOENT && path.find('/') != std::string::npos) {
            struct stat dir;
            std::string parent = path.substr(0, path.rfind('/'));
            if (!parent.empty() && stat(parent.c_str(), &dir) != 0) {
                SetLastError(ERROR_PATH_NOT_FOUND);
                return INVALID_HANDLE_VALUE;
            }
        }
        set_last_error_from_errno();
        return INVALID_HANDLE_VALUE;
    }
    if (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) unlink(path.c_str());
    HANDLE h = register_file(fd);
    if (h != INVALID_HANDLE_VALUE) {
        bool reports_existing = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
        SetLastError(reports_existing && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    }
    return h;
}

extern "C" BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                         LPOVERLAPPED)
{
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    auto f = file_lookup(hFile);
    if (!f) return FALSE;
    long n = transfer(f->fd, lpBuffer, nNumberOfBytesToRead, false);
    if (n < 0) {
        set_last_error_from_errno();
        return FALSE;
    }
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = static_cast<DWORD>(n);
    return TRUE;
}

extern "C" BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                          LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED)
{
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    auto f = file_lookup(hFile);
    if (!f) return FALSE;
    long n = transfer(f->fd, const_cast<void*>(lpBuffer), nNumberOfBytesToWrite, true);
    if (lpNumberOfBytesWritten && n > 0) *lpNumberOfBytesWritten = static_cast<DWORD>(n);
    if (n < 0 || static_cast<DWORD>(n) < nNumberOfBytesToWrite) {
        if (n >= 0) errno = ENOSPC;
        set_last_error_from_errno();
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    long long offset = lpDistanceToMoveHigh
                           ? static_cast<long long>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                                    static_cast<uint32_t>(lDistanceToMove))
                           : lDistanceToMove;
    long long pos = 0;
    if (seek(hFile, offset, static_cast<int>(dwMoveMethod), &pos) < 0) return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(pos >> 32);
    else if (pos > 0xffffffffLL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(pos);
}

extern "C" DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    auto f = file_lookup(hFile);
    struct stat st;
    if (!f) return INVALID_FILE_SIZE;
    if (fstat(f->fd, &st) != 0) {
        set_last_error_from_errno();
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

extern "C" BOOL SetEndOfFile(HANDLE hFile)
{
    auto f = file_lookup(hFile);
    if (!f) return FALSE;
    off_t pos = lseek(f->fd, 0, SEEK_CUR);
    if (pos < 0 || ftruncate(f->fd, pos) != 0) {
        set_last_error_from_errno();
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL FlushFileBuffers(HANDLE hFile)
{
    auto f = file_lookup(hFile);
    if (!f) return FALSE;
    if (fsync(f->fd) != 0) {
        set_last_error_from_errno();
        return FALSE;
    }
    return TRUE;
}

// ---- The 16-bit style HFILE functions ----

extern "C" HFILE _lopen(LPCSTR lpPathName, int iReadWrite)
{
    return as_hfile(CreateFileA(lpPathName, access_of_mode(iReadWrite), FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

extern "C" HFILE _lcreat(LPCSTR lpPathName, int iAttribute)
{
    DWORD attributes = (iAttribute & 1) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    return as_hfile(CreateFileA(lpPathName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes,
                                nullptr));
}

extern "C" HFILE _lclose(HFILE hFile)
{
    return CloseHandle(from_hfile(hFile)) ? 0 : HFILE_ERROR;
}

extern "C" LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin)
{
    long long pos = 0;
    if (seek(from_hfile(hFile), lOffset, iOrigin, &pos) < 0 || pos > LONG_MAX) return HFILE_ERROR;
    return static_cast<LONG>(pos);
}

extern "C" long _hread(HFILE hFile, LPVOID lpBuffer, long lBytes)
{
    if (lBytes < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    DWORD n = 0;
    return ReadFile(from_hfile(hFile), lpBuffer, static_cast<DWORD>(lBytes), &n, nullptr) ? static_cast<long>(n)
                                                                                           : HFILE_ERROR;
}

extern "C" UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes)
{
    DWORD n = 0;
    return ReadFile(from_hfile(hFile), lpBuffer, uBytes, &n, nullptr) ? n : static_cast<UINT>(HFILE_ERROR);
}

extern "C" long _hwrite(HFILE hFile, LPCCH lpBuffer, long lBytes)
{
    if (lBytes < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    DWORD n = 0;
    return WriteFile(from_hfile(hFile), lpBuffer, static_cast<DWORD>(lBytes), &n, nullptr) ? static_cast<long>(n)
                                                                                            : HFILE_ERROR;
}

extern "C" UINT _lwrite(HFILE hFile, LPCCH lpBuffer, UINT uBytes)
{
    DWORD n = 0;
    return WriteFile(from_hfile(hFile), lpBuffer, uBytes, &n, nullptr) ? n : static_cast<UINT>(HFILE_ERROR);
}

extern "C" HFILE OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle)
{
    OFSTRUCT scratch;
    OFSTRUCT* of = lpReOpenBuff ? lpReOpenBuff : &scratch;
    *of = OFSTRUCT{};
    of->cBytes = sizeof(OFSTRUCT);
    of->fFixedDisk = 1;
    if (!lpFileName) {
        of->nErrCode = ERROR_INVALID_PARAMETER;
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    std::string path = host_path(lpFileName);
    if (path.size() >= OFS_MAXPATHNAME && !(uStyle & OF_PARSE)) {
        of->nErrCode = ERROR_FILENAME_EXCED_RANGE;
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return HFILE_ERROR;
    }
    if (char* full = realpath(path.c_str(), nullptr)) {
        snprintf(of->szPathName, sizeof of->szPathName, "%s", full);
        free(full);
    } else {
        snprintf(of->szPathName, sizeof of->szPathName, "%s", path.c_str());
    }
    if (uStyle & OF_PARSE) return 0;

    HFILE result;
    if (uStyle & OF_DELETE) {
        result = DeleteFileA(lpFileName) ? 1 : HFILE_ERROR;
    } else if (uStyle & OF_CREATE) {
        result = as_hfile(CreateFileA(lpFileName, access_of_mode(static_cast<int>(uStyle)) | GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    } else {
        result = _lopen(lpFileName, static_cast<int>(uStyle));
    }
    if (result == HFILE_ERROR) {
        of->nErrCode = static_cast<WORD>(GetLastError());
        return HFILE_ERROR;
    }
    if (uStyle & OF_EXIST) {
        // Only the question was asked: the file is closed again, the answer is a non-error value.
        if (!(uStyle & OF_DELETE)) _lclose(result);
        return 1;
    }
    return result;
}

// The calling thread's last error, as Win32 keeps it.
#include <windows.h>

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError(void)
{
    return last_error;
}

extern "C" void SetLastError(DWORD dwErrCode)
{
    last_error = dwErrCode;
}

// Linux errno values as Win32 error codes.
#pragma once

#include <windows.h>

namespace plat {

DWORD win_error_from_errno(int err);

// SetLastError(win_error_from_errno(errno)).
void set_last_error_from_errno();

}  // namespace plat

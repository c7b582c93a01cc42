// Common controls of the Win32 API, as far as the programs use them.
#pragma once

#include "windows.h"

WIN_BEGIN_DECLS

VOID WINAPI InitCommonControls(void);

WIN_END_DECLS

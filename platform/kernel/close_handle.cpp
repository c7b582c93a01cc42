// CloseHandle: ends the handle of a file, thread or event; the object goes when nothing uses it.
#include <windows.h>

#include "handles.h"

extern "C" BOOL CloseHandle(HANDLE hObject)
{
    // GetCurrentThread's pseudo handle (-2) needs no closing.
    if (hObject == reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2))) return TRUE;
    uint32_t h = plat::handle_value(hObject);
    plat::HandleKind kind = plat::handle_kind_of(h);
    switch (kind) {
    case plat::HandleKind::File:
    case plat::HandleKind::Thread:
    case plat::HandleKind::Event:
        if (plat::handle_release(h, kind)) return TRUE;
        break;
    default:
        break;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

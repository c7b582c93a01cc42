// Dialog services as far as they exist yet: item lookup and text. Modal dialogs from templates are not
// built, so DialogBoxParamA fails as Windows does for a missing template; message boxes go to standard
// error and take their default button.
#include <cstdio>

#include <commctrl.h>

#include "user_state.h"

using namespace plat;

namespace {
constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kBmSetCheck = 0x00F1;
}  // namespace

INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM)
{
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
}

BOOL WINAPI EndDialog(HWND, INT_PTR)
{
    return FALSE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    auto d = window_get(dialog);
    if (d == nullptr)
        return nullptr;
    std::lock_guard lock(user_lock());
    for (HWND h : d->children)
        if (auto c = window_get(h); c != nullptr && c->id == id)
            return h;
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd)
{
    auto w = window_get(hwnd);
    return w != nullptr ? static_cast<int>(w->id) : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SendMessageA(item, msg, wparam, lparam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, buffer, size));
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr)
        return FALSE;
    SendMessageA(item, kBmSetCheck, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? static_cast<UINT>(SendMessageA(item, kBmGetCheck, 0, 0)) : 0;
}

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "Error", text != nullptr ? text : "");
    switch (type & 0x0F) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

VOID WINAPI InitCommonControls(void) {}

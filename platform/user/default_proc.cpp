// What a window does with a message its own procedure passes on.
#include <cstring>

#include "user_state.h"

using namespace plat;

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
        return TRUE;
    case WM_GETTEXT: {
        if (wparam == 0 || lparam == 0)
            return 0;
        size_t n = std::min(w->text.size(), static_cast<size_t>(wparam) - 1);
        std::memcpy(reinterpret_cast<char*>(lparam), w->text.data(), n);
        reinterpret_cast<char*>(lparam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_CLOSE)
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        if (wparam == VK_F4 && (lparam & (1L << 29)))
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls->background;
        if (brush == nullptr)
            return 0;
        if (reinterpret_cast<uintptr_t>(brush) <= 31)  // COLOR_* + 1
            brush = GetSysColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wparam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        if (w->parent != nullptr && !w->foreign_parent && w->parent != reinterpret_cast<HWND>(wparam) &&
            SendMessageA(w->parent, WM_SETCURSOR, wparam, lparam))
            return TRUE;
        if (LOWORD(lparam) == HTCLIENT && w->cls->cursor != nullptr) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE && !(w->style & WS_DISABLED))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_MOUSEACTIVATE:
        return 1;  // MA_ACTIVATE
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        return 0;
    }
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (proc == nullptr)
        return 0;
    return proc(hwnd, msg, wparam, lparam);
}

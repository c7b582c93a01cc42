// Questions about windows and their stored values: existence, rectangles, long values, text.
#include <cstring>

#include "user_state.h"

using namespace plat;

namespace {

bool read_extra(const Window& w, int offset, void* out, size_t size)
{
    if (offset < 0 || static_cast<size_t>(offset) + size > w.extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    std::memcpy(out, w.extra.data() + offset, size);
    return true;
}

bool write_extra(Window& w, int offset, const void* in, size_t size)
{
    if (offset < 0 || static_cast<size_t>(offset) + size > w.extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    std::memcpy(w.extra.data() + offset, in, size);
    return true;
}

// The values both the LONG and the LONG_PTR accessors know; false when index is not one of them.
bool get_common(const Window& w, int index, LONG_PTR* out)
{
    switch (index) {
    case GWL_STYLE:
        *out = static_cast<LONG>(w.style);
        return true;
    case GWL_EXSTYLE:
        *out = static_cast<LONG>(w.ex_style);
        return true;
    case GWL_ID:
        *out = w.id;
        return true;
    case GWL_USERDATA:
        *out = w.user_data;
        return true;
    case GWL_HINSTANCE:
        *out = static_cast<LONG_PTR>(handle_value(w.instance));
        return true;
    case GWL_HWNDPARENT:
        *out = static_cast<LONG_PTR>(handle_value(w.parent));
        return true;
    default:
        return false;
    }
}

bool set_common(Window& w, int index, LONG_PTR value)
{
    switch (index) {
    case GWL_STYLE:
        w.style = (static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE)) | (w.style & WS_VISIBLE);
        return true;
    case GWL_EXSTYLE:
        w.ex_style = static_cast<DWORD>(value);
        return true;
    case GWL_ID:
        w.id = value;
        return true;
    case GWL_USERDATA:
        w.user_data = value;
        return true;
    case GWL_HINSTANCE:
        w.instance = handle_as<HINSTANCE>(static_cast<uint32_t>(value));
        return true;
    default:
        return false;
    }
}

std::shared_ptr<Window> live_window(HWND hwnd)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

}  // namespace

BOOL WINAPI IsWindow(HWND hwnd)
{
    if (hwnd == nullptr)
        return FALSE;
    if (window_get(hwnd) != nullptr)
        return TRUE;
    RECT r;
    return display_foreign_rect(hwnd, &r) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hwnd)
{
    auto w = window_get(hwnd);
    return w != nullptr && window_effectively_visible(w) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd)
{
    auto w = window_get(hwnd);
    return w != nullptr && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
    if (was_disabled != !enable)
        window_call(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if (!enable && (GetFocus() == hwnd || IsChild(hwnd, GetFocus())))
        SetFocus(nullptr);
    return was_disabled;
}

HWND WINAPI GetParent(HWND hwnd)
{
    auto w = window_get(hwnd);
    return w != nullptr ? w->parent : nullptr;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd)
{
    if (parent == nullptr)
        return FALSE;
    auto w = window_get(hwnd);
    while (w != nullptr && w->parent != nullptr) {
        if (w->parent == parent)
            return TRUE;
        if (w->foreign_parent)
            return FALSE;
        w = window_get(w->parent);
    }
    return FALSE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect)
{
    // Windows of this layer have no frame: the client area is the whole window.
    if (rect == nullptr || !GetWindowRect(hwnd, rect))
        return FALSE;
    *rect = RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect)
{
    if (rect == nullptr)
        return FALSE;
    if (auto w = window_get(hwnd)) {
        *rect = window_screen_rect(w);
        return TRUE;
    }
    if (display_foreign_rect(hwnd, rect))
        return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT pt)
{
    RECT r;
    if (pt == nullptr || !GetWindowRect(hwnd, &r))
        return FALSE;
    pt->x += r.left;
    pt->y += r.top;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT pt)
{
    RECT r;
    if (pt == nullptr || !GetWindowRect(hwnd, &r))
        return FALSE;
    pt->x -= r.left;
    pt->y -= r.top;
    return TRUE;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index)
{
    auto w = live_window(hwnd);
    if (w == nullptr)
        return 0;
    LONG_PTR v = 0;
    if (get_common(*w, index, &v))
        return static_cast<LONG>(v);
    LONG out = 0;
    read_extra(*w, index, &out, sizeof out);
    return out;
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value)
{
    auto w = live_window(hwnd);
    if (w == nullptr)
        return 0;
    LONG_PTR old = 0;
    if (get_common(*w, index, &old)) {
        set_common(*w, index, value);
        return static_cast<LONG>(old);
    }
    LONG previous = 0;
    if (!read_extra(*w, index, &previous, sizeof previous))
        return 0;
    write_extra(*w, index, &value, sizeof value);
    return previous;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index)
{
    auto w = live_window(hwnd);
    if (w == nullptr)
        return 0;
    if (index == GWLP_WNDPROC)
        return reinterpret_cast<LONG_PTR>(w->proc);
    LONG_PTR v = 0;
    if (get_common(*w, index, &v))
        return v;
    read_extra(*w, index, &v, sizeof v);
    return v;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    auto w = live_window(hwnd);
    if (w == nullptr)
        return 0;
    if (index == GWLP_WNDPROC) {
        LONG_PTR old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    }
    LONG_PTR old = 0;
    if (get_common(*w, index, &old)) {
        set_common(*w, index, value);
        return old;
    }
    if (!read_extra(*w, index, &old, sizeof old))
        return 0;
    write_extra(*w, index, &value, sizeof value);
    return old;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    return static_cast<BOOL>(window_call(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")));
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    auto w = window_get(hwnd);
    if (w == nullptr || buffer == nullptr || size <= 0)
        return 0;
    return static_cast<int>(window_call(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd)
{
    auto w = window_get(hwnd);
    return w != nullptr ? static_cast<int>(window_call(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

HWND WINAPI FindWindowA(LPCSTR class_name, LPCSTR window_name)
{
    auto cls = class_name != nullptr ? class_find(class_name) : nullptr;
    if (class_name != nullptr && cls == nullptr)
        return nullptr;
    for (auto& w : window_all()) {
        if (w->parent != nullptr || w->destroying)
            continue;
        if (cls != nullptr && w->cls != cls)
            continue;
        if (window_name != nullptr && w->text != window_name)
            continue;
        return w->hwnd;
    }
    return nullptr;
}

// Creating and destroying windows, with the messages Windows sends on the way.
#include <algorithm>

#include "plat_backend.h"
#include "user_state.h"
#include "wait.h"

namespace plat {
namespace {

void release_resources(const std::shared_ptr<Window>& w)
{
    timers_kill_window(w->hwnd);
    input_window_destroyed(w->hwnd);
    paint_window_destroyed(w);
    if (w->backend_surface != 0) {
        display().close_surface(w->backend_surface);
        w->backend_surface = 0;
    }
    window_unlink(w);
    handle_release(handle_value(w->hwnd), HandleKind::Window);
    window_list_remove(w.get());
}

void destroy_tree(const std::shared_ptr<Window>& w)
{
    w->destroying = true;
    window_call(w, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard lock(user_lock());
        children = w->children;
    }
    for (HWND c : children)
        if (auto cw = window_get(c))
            destroy_tree(cw);
    window_call(w, WM_NCDESTROY, 0, 0);
    release_resources(w);
}

}  // namespace
}  // namespace plat

using namespace plat;

HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto cls = class_find(class_name);
    if (cls == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    std::shared_ptr<Window> parent_window;
    bool foreign = false;
    if (child) {
        if (parent == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        parent_window = window_get(parent);
        RECT fr{};
        if (parent_window == nullptr) {
            if (!display_foreign_rect(parent, &fr)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            foreign = true;
        }
    }
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);

    display();  // the screen's size and format are known before the first surface exists
    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->ex_style = ex_style;
    w->rect = RECT{x, y, x + width, y + height};
    w->parent = child ? parent : nullptr;
    w->foreign_parent = foreign;
    w->instance = instance;
    w->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
    w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
    w->thread = plat_thread_id();
    queue_current();
    if (!child || foreign)
        w->surface = gdi_surface_create(std::max(width, 1), std::max(height, 1));
    uint32_t value = handle_create(HandleKind::Window, w);
    if (value == 0)
        return nullptr;
    w->hwnd = handle_as<HWND>(value);
    window_list_add(w);
    if (parent_window != nullptr) {
        std::lock_guard lock(user_lock());
        parent_window->children.insert(parent_window->children.begin(), w->hwnd);
    }

    CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), window_name,
                     class_name, ex_style};
    HWND hwnd = w->hwnd;
    if (!window_call(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (IsWindow(hwnd))
            destroy_tree(w);
        return nullptr;
    }
    RECT calc = w->rect;
    window_call(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
    if (window_call(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (IsWindow(hwnd))
            destroy_tree(w);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;  // destroyed by its own creation handler
    window_call(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    window_call(w, WM_MOVE, 0, MAKELPARAM(x, y));
    if (parent_window != nullptr && !(ex_style & WS_EX_NOPARENTNOTIFY) && IsWindow(parent))
        window_call(parent_window, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(hwnd));
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    auto w = window_get(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->thread != plat_thread_id()) {
        SetLastError(ERROR_ACCESS_DENIED);  // only the owner destroys a window
        return FALSE;
    }
    if (w->destroying)
        return TRUE;
    if (w->style & WS_VISIBLE)
        ShowWindow(hwnd, SW_HIDE);
    focus_window_destroyed(hwnd);
    if (w->parent != nullptr && !w->foreign_parent && !(w->ex_style & WS_EX_NOPARENTNOTIFY))
        if (auto p = window_get(w->parent))
            window_call(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(hwnd));
    destroy_tree(w);
    return TRUE;
}

int platform_window_count(void)
{
    return static_cast<int>(window_all().size());
}

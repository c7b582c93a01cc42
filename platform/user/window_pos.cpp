// Showing, moving and sizing windows.
#include <algorithm>
#include <cstring>

#include "plat_backend.h"
#include "user_state.h"

using namespace plat;

namespace {

void open_backend_surface(const std::shared_ptr<Window>& w)
{
    if (w->backend_surface != 0)
        return;
    SurfaceRequest request;
    request.rect = w->rect;
    request.topmost = (w->ex_style & WS_EX_TOPMOST) != 0;
    request.visible = false;
    request.foreign_parent = w->foreign_parent ? handle_value(w->parent) : 0;
    w->backend_surface = display().open_surface(request);
}

// A root window's surface follows its size; what was drawn stays where it was.
void resize_surface(const std::shared_ptr<Window>& w, int width, int height)
{
    auto old = w->surface;
    auto s = gdi_surface_create(std::max(width, 1), std::max(height, 1));
    if (s == nullptr)
        return;
    if (old != nullptr && old->bits == s->bits) {
        int rows = std::min(old->height, s->height);
        size_t bytes = static_cast<size_t>(std::min(old->stride, s->stride));
        for (int y = 0; y < rows; ++y)
            std::memcpy(s->pixels.get() + static_cast<size_t>(y) * s->stride,
                        old->pixels.get() + static_cast<size_t>(y) * old->stride, bytes);
    }
    w->surface = s;
}

bool activates(int cmd)
{
    return cmd != SW_HIDE && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE &&
           cmd != SW_MINIMIZE;
}

void reorder(const std::shared_ptr<Window>& w, HWND insert_after)
{
    auto p = window_unlink(w);
    if (p == nullptr)
        return;
    std::lock_guard lock(user_lock());
    auto& c = p->children;
    if (insert_after == HWND_BOTTOM) {
        c.push_back(w->hwnd);
        return;
    }
    auto at = std::find(c.begin(), c.end(), insert_after);
    if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST || at == c.end())
        c.insert(c.begin(), w->hwnd);
    else
        c.insert(at + 1, w->hwnd);
}

}  // namespace

BOOL WINAPI ShowWindow(HWND hwnd, int cmd)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    bool show = cmd != SW_HIDE;
    if (show == was_visible) {
        if (show && activates(cmd) && !(w->style & WS_CHILD))
            focus_window_shown(w);
        return was_visible ? TRUE : FALSE;
    }
    window_call(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!IsWindow(hwnd))
        return was_visible ? TRUE : FALSE;
    RECT r = w->rect;
    WINDOWPOS wp{hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW))};
    window_call(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    bool root = w->parent == nullptr || w->foreign_parent;
    if (show) {
        w->style |= WS_VISIBLE;
        if (root) {
            open_backend_surface(w);
            display().show_surface(w->backend_surface, true);
            paint_present(w, RECT{0, 0, w->surface->width, w->surface->height});
        }
        paint_invalidate_tree(w, nullptr, true);
    } else {
        focus_window_destroyed(hwnd);
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        if (root) {
            if (w->backend_surface != 0)
                display().show_surface(w->backend_surface, false);
        } else if (auto p = window_get(w->parent)) {
            paint_invalidate_tree(p, &r, true);
        }
    }
    if (show && activates(cmd) && !(w->style & WS_CHILD))
        focus_window_shown(w);
    if (IsWindow(hwnd))
        window_call(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return was_visible ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    if (w->invalid && window_effectively_visible(w))
        window_call(w, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        if (insert_after == HWND_TOPMOST)
            w->ex_style |= WS_EX_TOPMOST;
        else if (insert_after == HWND_NOTOPMOST)
            w->ex_style &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        reorder(w, insert_after);
    }
    RECT old = w->rect;
    RECT r = old;
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    bool moved = r.left != old.left || r.top != old.top;
    bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    if (moved || sized) {
        WINDOWPOS wp{hwnd, insert_after, r.left, r.top, r.right - r.left, r.bottom - r.top, flags};
        window_call(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        w->rect = r;
        bool root = w->parent == nullptr || w->foreign_parent;
        if (root && sized)
            resize_surface(w, r.right - r.left, r.bottom - r.top);
        if (root && w->backend_surface != 0)
            display().move_surface(w->backend_surface, r);
        paint_window_moved(w);
        window_call(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
        if (moved)
            window_call(w, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
        if (sized)
            window_call(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right - r.left, r.bottom - r.top));
        if (!(flags & SWP_NOREDRAW) && IsWindow(hwnd)) {
            paint_invalidate_tree(w, nullptr, true);
            if (!root && moved)
                if (auto p = window_get(w->parent))
                    paint_invalidate_tree(p, &old, true);
        }
    }
    if ((flags & SWP_SHOWWINDOW) && IsWindow(hwnd))
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if ((flags & SWP_HIDEWINDOW) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Invalid areas, WM_PAINT, BeginPaint/EndPaint and the DCs of windows.
//
// A window DC draws into its root window's surface at the window's place, clipped to the window and
// its ancestors; every change is shown on the display at once.
#include <map>

#include "plat_backend.h"
#include "user_state.h"

namespace plat {
namespace {

struct WindowDc {
    HWND hwnd = nullptr;
    bool own = false;
};

std::mutex g_dc_mutex;
std::map<HDC, WindowDc>& window_dcs()
{
    static std::map<HDC, WindowDc> m;
    return m;
}

RECT client_of(const std::shared_ptr<Window>& w)
{
    return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

HDC make_dc(const std::shared_ptr<Window>& w, const RECT* client_clip, bool own)
{
    auto root = window_root(w);
    if (root == nullptr || root->surface == nullptr)
        return nullptr;
    POINT origin = window_surface_origin(w);
    RECT clip = window_surface_clip(w);
    if (client_clip != nullptr) {
        RECT c = *client_clip;
        OffsetRect(&c, origin.x, origin.y);
        IntersectRect(&clip, &clip, &c);
    }
    std::weak_ptr<Window> weak_root = root;
    HDC dc = gdi_create_tracked_surface_dc(root->surface, origin, clip, [weak_root](const RECT* rects, size_t count) {
        if (auto rt = weak_root.lock())
            paint_present_rects(rt, rects, count);
    });
    if (dc != nullptr) {
        std::lock_guard lock(g_dc_mutex);
        window_dcs()[dc] = WindowDc{w->hwnd, own};
    }
    return dc;
}

void forget_dc(HDC dc)
{
    std::lock_guard lock(g_dc_mutex);
    window_dcs().erase(dc);
}

void invalidate_one(const std::shared_ptr<Window>& w, const RECT* client_rect, bool erase)
{
    RECT all = client_of(w);
    RECT r = all;
    if (client_rect != nullptr && !IntersectRect(&r, client_rect, &all))
        return;
    if (IsRectEmpty(&r))
        return;
    if (w->invalid)
        UnionRect(&w->invalid_rect, &w->invalid_rect, &r);
    else
        w->invalid_rect = r;
    w->invalid = true;
    w->erase = w->erase || erase;
    queue_mark_changed(w->thread, QS_PAINT);
}

}  // namespace

void paint_present(const std::shared_ptr<Window>& root, const RECT& surface_rect)
{
    if (root->backend_surface == 0 || !(root->style & WS_VISIBLE) || root->surface == nullptr)
        return;
    display().present(root->backend_surface, *root->surface, surface_rect);
}

void paint_present_rects(const std::shared_ptr<Window>& root, const RECT* rects, size_t count)
{
    if (count == 0 || root->backend_surface == 0 || !(root->style & WS_VISIBLE) || root->surface == nullptr)
        return;
    display().present_rects(root->backend_surface, *root->surface, rects, count);
}

void paint_invalidate_tree(const std::shared_ptr<Window>& w, const RECT* client_rect, bool erase)
{
    invalidate_one(w, client_rect, erase);
    std::vector<HWND> children;
    {
        std::lock_guard lock(user_lock());
        children = w->children;
    }
    for (HWND h : children) {
        auto c = window_get(h);
        if (c == nullptr)
            continue;
        if (client_rect == nullptr) {
            paint_invalidate_tree(c, nullptr, erase);
            continue;
        }
        RECT r = *client_rect;
        OffsetRect(&r, -c->rect.left, -c->rect.top);
        paint_invalidate_tree(c, &r, erase);
    }
}

bool paint_take(ThreadQueue& q, HWND filter, MSG* out)
{
    for (auto& w : window_all()) {
        if (w->thread != q.thread || !w->invalid || w->destroying || !window_effectively_visible(w))
            continue;
        MSG m{w->hwnd, WM_PAINT, 0, 0, 0, {}};
        if (!msg_matches(m, filter, 0, 0))
            continue;
        *out = m;
        return true;
    }
    return false;
}

void paint_window_destroyed(const std::shared_ptr<Window>& w)
{
    std::vector<HDC> dcs;
    {
        std::lock_guard lock(g_dc_mutex);
        for (auto it = window_dcs().begin(); it != window_dcs().end();) {
            if (it->second.hwnd == w->hwnd) {
                dcs.push_back(it->first);
                it = window_dcs().erase(it);
            } else {
                ++it;
            }
        }
    }
    for (HDC dc : dcs)
        gdi_release_surface_dc(dc);
    w->own_dc = nullptr;
}

void paint_window_moved(const std::shared_ptr<Window>& w)
{
    // DCs of the window and its descendants follow; own DCs of a resized root are made anew, since
    // they hold the old surface.
    std::vector<std::pair<HDC, WindowDc>> dcs;
    {
        std::lock_guard lock(g_dc_mutex);
        for (auto& [dc, info] : window_dcs())
            if (info.hwnd == w->hwnd || IsChild(w->hwnd, info.hwnd))
                dcs.emplace_back(dc, info);
    }
    auto root = window_root(w);
    for (auto& [dc, info] : dcs) {
        auto owner = window_get(info.hwnd);
        if (owner == nullptr)
            continue;
        if (info.own && owner->own_dc == dc) {
            forget_dc(dc);
            gdi_release_surface_dc(dc);
            owner->own_dc = make_dc(owner, nullptr, true);
        } else {
            gdi_update_surface_dc(dc, window_surface_origin(owner), window_surface_clip(owner));
        }
    }
}

HWND paint_window_of_dc(HDC dc)
{
    std::lock_guard lock(g_dc_mutex);
    auto it = window_dcs().find(dc);
    return it == window_dcs().end() ? nullptr : it->second.hwnd;
}

}  // namespace plat

using namespace plat;

HDC WINAPI GetDC(HWND hwnd)
{
    if (hwnd == nullptr)
        return gdi_create_screen_dc();
    auto w = window_get(hwnd);
    if (w == nullptr)
        return nullptr;
    bool own = (w->cls->style & CS_OWNDC) != 0;
    if (own) {
        if (w->own_dc == nullptr)
            w->own_dc = make_dc(w, nullptr, true);
        return w->own_dc;
    }
    return make_dc(w, nullptr, false);
}

int WINAPI ReleaseDC(HWND hwnd, HDC dc)
{
    if (dc == nullptr)
        return 0;
    WindowDc info;
    {
        std::lock_guard lock(g_dc_mutex);
        auto it = window_dcs().find(dc);
        if (it == window_dcs().end()) {
            // The screen DC, or a DC this part does not know.
            return hwnd == nullptr && gdi_release_surface_dc(dc) ? 1 : 0;
        }
        info = it->second;
        if (info.own)
            return 1;  // a class or own DC stays with its window
        window_dcs().erase(it);
    }
    gdi_release_surface_dc(dc);
    return 1;
}

HWND WINAPI WindowFromDC(HDC dc)
{
    return paint_window_of_dc(dc);
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    auto w = window_get(hwnd);
    if (w == nullptr || ps == nullptr)
        return nullptr;
    *ps = PAINTSTRUCT{};
    RECT update = w->invalid ? w->invalid_rect : RECT{0, 0, 0, 0};
    bool erase = w->invalid && w->erase;
    w->invalid = false;
    w->erase = false;
    HDC dc;
    if (w->cls->style & CS_OWNDC) {
        dc = GetDC(hwnd);
        if (dc != nullptr) {
            POINT origin = window_surface_origin(w);
            RECT clip = window_surface_clip(w), c = update;
            OffsetRect(&c, origin.x, origin.y);
            IntersectRect(&clip, &clip, &c);
            gdi_update_surface_dc(dc, origin, clip);
        }
    } else {
        dc = make_dc(w, &update, false);
    }
    ps->hdc = dc;
    ps->rcPaint = update;
    w->painting = true;
    if (erase && dc != nullptr)
        ps->fErase = window_call(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    auto w = window_get(hwnd);
    if (w == nullptr || ps == nullptr)
        return FALSE;
    w->painting = false;
    if (ps->hdc == nullptr)
        return TRUE;
    if (w->cls->style & CS_OWNDC) {
        if (ps->hdc == w->own_dc)
            gdi_update_surface_dc(ps->hdc, window_surface_origin(w), window_surface_clip(w));
        return TRUE;
    }
    ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (hwnd == nullptr) {
        for (auto& w : window_all())
            if (w->parent == nullptr)
                paint_invalidate_tree(w, nullptr, erase != FALSE);
        return TRUE;
    }
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    if (w->style & WS_CLIPCHILDREN)
        invalidate_one(w, rect, erase != FALSE);
    else
        paint_invalidate_tree(w, rect, erase != FALSE);
    return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase)
{
    if (rgn == nullptr)
        return InvalidateRect(hwnd, nullptr, erase);
    RECT box;
    if (GetRgnBox(rgn, &box) == 0)  // ERROR
        return FALSE;
    return InvalidateRect(hwnd, &box, erase);
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    if (rect == nullptr) {
        w->invalid = false;
        w->erase = false;
        return TRUE;
    }
    // The invalid area is kept as one rectangle: validating a part of it trims it only where the
    // validated rectangle spans the whole width or height.
    if (!w->invalid)
        return TRUE;
    RECT& r = w->invalid_rect;
    RECT v;
    if (!IntersectRect(&v, &r, rect))
        return TRUE;
    if (EqualRect(&v, &r)) {
        w->invalid = false;
        w->erase = false;
    } else if (v.left == r.left && v.right == r.right) {
        if (v.top == r.top)
            r.top = v.bottom;
        else if (v.bottom == r.bottom)
            r.bottom = v.top;
    } else if (v.top == r.top && v.bottom == r.bottom) {
        if (v.left == r.left)
            r.left = v.right;
        else if (v.right == r.right)
            r.right = v.left;
    }
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    if (rect != nullptr)
        *rect = w->invalid ? w->invalid_rect : RECT{0, 0, 0, 0};
    if (erase && w->invalid && w->erase) {
        HDC dc = GetDC(hwnd);
        window_call(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        w->erase = false;
        ReleaseDC(hwnd, dc);
    }
    return w->invalid ? TRUE : FALSE;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* update, HRGN rgn, UINT flags)
{
    RECT box;
    if (rgn != nullptr && GetRgnBox(rgn, &box) != 0)
        update = &box;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(hwnd, update, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_VALIDATE)
        ValidateRect(hwnd, update);
    if ((flags & RDW_UPDATENOW) && hwnd != nullptr)
        UpdateWindow(hwnd);
    return TRUE;
}

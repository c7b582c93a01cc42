// The set of windows and the geometry helpers every other file of the part uses.
#include <algorithm>

#include "user_state.h"

namespace plat {
namespace {

std::vector<std::weak_ptr<Window>>& all_windows()
{
    static std::vector<std::weak_ptr<Window>> list;
    return list;
}

}  // namespace

std::recursive_mutex& user_lock()
{
    static std::recursive_mutex m;
    return m;
}

std::shared_ptr<Window> window_get(HWND hwnd)
{
    return handle_get<Window>(hwnd, HandleKind::Window);
}

void window_list_add(const std::shared_ptr<Window>& w)
{
    std::lock_guard lock(user_lock());
    all_windows().push_back(w);
}

void window_list_remove(const Window* w)
{
    std::lock_guard lock(user_lock());
    auto& list = all_windows();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [w](const std::weak_ptr<Window>& p) {
                                  auto s = p.lock();
                                  return s == nullptr || s.get() == w;
                              }),
               list.end());
}

std::shared_ptr<Window> window_unlink(const std::shared_ptr<Window>& w)
{
    if (w->parent == nullptr || w->foreign_parent)
        return nullptr;
    auto p = window_get(w->parent);
    if (p == nullptr)
        return nullptr;
    std::lock_guard lock(user_lock());
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
    return p;
}

std::vector<std::shared_ptr<Window>> window_all()
{
    std::lock_guard lock(user_lock());
    std::vector<std::shared_ptr<Window>> out;
    for (auto& p : all_windows())
        if (auto s = p.lock())
            out.push_back(s);
    return out;
}

std::shared_ptr<Window> window_root(const std::shared_ptr<Window>& w)
{
    std::shared_ptr<Window> cur = w;
    while (cur != nullptr && cur->parent != nullptr && !cur->foreign_parent) {
        auto p = window_get(cur->parent);
        if (p == nullptr)
            break;
        cur = p;
    }
    return cur;
}

POINT window_surface_origin(const std::shared_ptr<Window>& w)
{
    POINT o{0, 0};
    std::shared_ptr<Window> cur = w;
    while (cur != nullptr && cur->parent != nullptr && !cur->foreign_parent) {
        o.x += cur->rect.left;
        o.y += cur->rect.top;
        cur = window_get(cur->parent);
    }
    return o;
}

RECT window_surface_clip(const std::shared_ptr<Window>& w)
{
    POINT o = window_surface_origin(w);
    RECT clip{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    std::shared_ptr<Window> cur = w;
    while (cur != nullptr && cur->parent != nullptr && !cur->foreign_parent) {
        auto p = window_get(cur->parent);
        if (p == nullptr)
            break;
        POINT po = window_surface_origin(p);
        RECT pr{po.x, po.y, po.x + (p->rect.right - p->rect.left), po.y + (p->rect.bottom - p->rect.top)};
        IntersectRect(&clip, &clip, &pr);
        cur = p;
    }
    return clip;
}

RECT window_screen_rect(const std::shared_ptr<Window>& w)
{
    auto root = window_root(w);
    POINT o = window_surface_origin(w);
    RECT base = root->rect;
    if (root->foreign_parent) {
        RECT fr{};
        if (display_foreign_rect(root->parent, &fr))
            OffsetRect(&base, fr.left, fr.top);
    }
    LONG x = base.left + o.x, y = base.top + o.y;
    return RECT{x, y, x + (w->rect.right - w->rect.left), y + (w->rect.bottom - w->rect.top)};
}

bool window_effectively_visible(const std::shared_ptr<Window>& w)
{
    std::shared_ptr<Window> cur = w;
    while (cur != nullptr) {
        if (!(cur->style & WS_VISIBLE))
            return false;
        if (cur->parent == nullptr || cur->foreign_parent)
            return true;
        cur = window_get(cur->parent);
    }
    return false;
}

LRESULT window_call(const std::shared_ptr<Window>& w, UINT msg, WPARAM wparam, LPARAM lparam)
{
    WNDPROC proc = w->proc;
    if (proc == nullptr)
        return DefWindowProcA(w->hwnd, msg, wparam, lparam);
    return proc(w->hwnd, msg, wparam, lparam);
}

bool msg_matches(const MSG& m, HWND filter, UINT first, UINT last)
{
    if (first != 0 || last != 0) {
        UINT hi = last == 0 ? ~0u : last;
        if (m.message < first || m.message > hi)
            return false;
    }
    if (filter == nullptr)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return m.hwnd == nullptr;
    return m.hwnd == filter || IsChild(filter, m.hwnd);
}

}  // namespace plat

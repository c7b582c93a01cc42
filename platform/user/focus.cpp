// Keyboard focus and activation of the program's windows, with the messages that tell them.
#include "gdi_surface.h"
#include "user_state.h"
#include "wait.h"

namespace plat {
namespace {

HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_last_active = nullptr;
bool g_app_active = false;

bool is_top_level(const std::shared_ptr<Window>& w)
{
    return w->parent == nullptr && !(w->style & WS_CHILD);
}

void send_activate_app(bool active)
{
    uint32_t self = plat_thread_id();
    for (auto& w : window_all())
        if (is_top_level(w) && w->thread == self && IsWindow(w->hwnd))
            window_call(w, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void deactivate(HWND next)
{
    HWND a = g_active;
    auto w = window_get(a);
    if (w == nullptr)
        return;
    window_call(w, WM_NCACTIVATE, FALSE, 0);
    window_call(w, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
    g_active = nullptr;
}

void activate(const std::shared_ptr<Window>& w)
{
    if (g_active == w->hwnd && g_app_active)
        return;
    HWND prev = g_active;
    if (!g_app_active) {
        g_app_active = true;
        send_activate_app(true);
        if (!IsWindow(w->hwnd))
            return;
    }
    if (prev != nullptr && prev != w->hwnd)
        deactivate(w->hwnd);
    g_active = w->hwnd;
    g_last_active = w->hwnd;
    window_call(w, WM_NCACTIVATE, TRUE, 0);
    window_call(w, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(prev));
    if (IsWindow(w->hwnd) && gdi_screen_format().bits == 8)
        window_call(w, WM_QUERYNEWPALETTE, 0, 0);
}

void deactivate_app()
{
    if (!g_app_active)
        return;
    HWND a = g_active;
    deactivate(nullptr);
    g_app_active = false;
    send_activate_app(false);
    if (g_focus != nullptr)
        SetFocus(nullptr);
    g_last_active = a;
}

}  // namespace

HWND focus_current()
{
    return IsWindow(g_focus) ? g_focus : nullptr;
}

void focus_window_shown(const std::shared_ptr<Window>& w)
{
    if (!is_top_level(w) || (w->style & WS_DISABLED))
        return;
    activate(w);
}

void focus_window_destroyed(HWND hwnd)
{
    auto focus_inside = [hwnd] { return g_focus != nullptr && (g_focus == hwnd || IsChild(hwnd, g_focus)); };
    if (g_last_active == hwnd)
        g_last_active = nullptr;
    if (g_active == hwnd) {
        deactivate(nullptr);
        // Another visible window of the program takes over; else the program is no longer active.
        bool taken = false;
        for (auto& w : window_all())
            if (w->hwnd != hwnd && is_top_level(w) && (w->style & WS_VISIBLE) && !w->destroying &&
                !(w->style & WS_DISABLED)) {
                activate(w);
                taken = true;
                break;
            }
        if (!taken) {
            g_app_active = false;
            send_activate_app(false);
        }
    }
    if (focus_inside())
        SetFocus(nullptr);
}

void focus_app_changed(bool focused)
{
    if (!focused) {
        deactivate_app();
        return;
    }
    if (g_app_active)
        return;
    auto w = window_get(g_last_active);
    if (w != nullptr && (w->style & WS_VISIBLE))
        activate(w);
}

}  // namespace plat

using namespace plat;

HWND WINAPI GetFocus(void)
{
    return focus_current();
}

HWND WINAPI SetFocus(HWND hwnd)
{
    HWND old = focus_current();
    if (hwnd != nullptr) {
        auto w = window_get(hwnd);
        if (w == nullptr || (w->style & WS_DISABLED))
            return nullptr;
    }
    if (old == hwnd)
        return old;
    if (auto o = window_get(old))
        window_call(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    g_focus = hwnd;
    if (auto w = window_get(hwnd))
        window_call(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND WINAPI GetForegroundWindow(void)
{
    return g_app_active && IsWindow(g_active) ? g_active : nullptr;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return FALSE;
    activate(window_root(w));
    return TRUE;
}

HWND WINAPI GetActiveWindow(void)
{
    return IsWindow(g_active) ? g_active : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hwnd)
{
    HWND old = GetActiveWindow();
    auto w = window_get(hwnd);
    if (w == nullptr || !is_top_level(w))
        return nullptr;
    activate(w);
    return old;
}

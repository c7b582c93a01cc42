// Keyboard and mouse input: from the display (or injection) to queued messages of the owning thread.
#include <algorithm>
#include <cstdlib>

#include "keys.h"
#include "plat_backend.h"
#include "user_state.h"
#include "wait.h"

namespace plat {
namespace {

std::mutex g_key_mutex;
BYTE g_key_state[256];  // bit 7: down; bit 0: toggled
DWORD g_buttons = 0;    // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
HWND g_capture = nullptr;

struct LastClick {
    HWND hwnd = nullptr;
    UINT message = 0;
    uint32_t time = 0;
    POINT pt{};
};
LastClick g_last_click;

struct LastKey {
    DWORD time = 0;
    WPARAM vkey = 0;
    LPARAM lparam = 0;
    char ch = 0;
    bool valid = false;
};
thread_local LastKey t_last_key;

bool key_down(UINT vk)
{
    return (g_key_state[vk & 0xFF] & 0x80) != 0;
}

WPARAM mouse_wparam()
{
    std::lock_guard lock(g_key_mutex);
    WPARAM w = g_buttons;
    if (key_down(VK_SHIFT))
        w |= MK_SHIFT;
    if (key_down(VK_CONTROL))
        w |= MK_CONTROL;
    return w;
}

bool contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

std::shared_ptr<Window> child_at(const std::shared_ptr<Window>& w, POINT screen)
{
    std::vector<HWND> children;
    {
        std::lock_guard lock(user_lock());
        children = w->children;
    }
    for (HWND h : children) {
        auto c = window_get(h);
        if (c == nullptr || !(c->style & WS_VISIBLE))
            continue;
        if (contains(window_screen_rect(c), screen))
            return child_at(c, screen);
    }
    return w;
}

// The window under a screen point: topmost roots first, then the latest created.
std::shared_ptr<Window> window_at(POINT screen)
{
    auto all = window_all();
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            auto& w = *it;
            bool root = w->parent == nullptr || w->foreign_parent;
            if (!root || !(w->style & WS_VISIBLE) || w->destroying)
                continue;
            if (pass == 0 && !(w->ex_style & WS_EX_TOPMOST))
                continue;
            if (contains(window_screen_rect(w), screen))
                return child_at(w, screen);
        }
    return nullptr;
}

LPARAM client_lparam(const std::shared_ptr<Window>& w, POINT screen)
{
    RECT r = window_screen_rect(w);
    return MAKELPARAM(static_cast<SHORT>(screen.x - r.left), static_cast<SHORT>(screen.y - r.top));
}

void post_mouse(UINT message, POINT screen)
{
    std::shared_ptr<Window> w = g_capture != nullptr ? window_get(g_capture) : window_at(screen);
    if (w == nullptr || (w->style & WS_DISABLED))
        return;  // disabled windows get no mouse input
    DWORD qs = message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        uint32_t now = plat_tick_count();
        bool dbl = (w->cls->style & CS_DBLCLKS) && g_last_click.hwnd == w->hwnd && g_last_click.message == message &&
                   now - g_last_click.time <= 500 && std::abs(screen.x - g_last_click.pt.x) <= 2 &&
                   std::abs(screen.y - g_last_click.pt.y) <= 2;
        if (dbl) {
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            g_last_click = LastClick{};
        } else {
            g_last_click = LastClick{w->hwnd, message, now, screen};
        }
    }
    MSG m{w->hwnd, message, mouse_wparam(), client_lparam(w, screen), plat_tick_count(), screen};
    input_post(w->thread, m, 0, qs);
}

// The thread that hears about focus changes of the program: the active window's, else the first
// window's.
uint32_t focus_thread()
{
    HWND f = GetActiveWindow();
    if (auto w = window_get(f))
        return w->thread;
    for (auto& w : window_all())
        if (w->parent == nullptr || w->foreign_parent)
            return w->thread;
    return 0;
}

}  // namespace

void input_handle_event(const BackendEvent& e)
{
    switch (e.type) {
    case BackendEvent::Type::Key: {
        HWND target = focus_current();
        if (target == nullptr)
            target = GetActiveWindow();
        auto w = window_get(target);
        bool was_down;
        bool alt;
        bool shift;
        {
            std::lock_guard lock(g_key_mutex);
            was_down = key_down(e.vkey);
            if (e.down) {
                if (!was_down)
                    g_key_state[e.vkey & 0xFF] ^= 0x01;
                g_key_state[e.vkey & 0xFF] |= 0x80;
            } else {
                g_key_state[e.vkey & 0xFF] &= 0x7F;
            }
            alt = e.alt || key_down(VK_MENU);
            shift = key_down(VK_SHIFT);
        }
        if (w == nullptr)
            return;
        bool ext = false;
        UINT scan = key_scan_code(e.vkey, &ext);
        LPARAM lp = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16) | (ext ? (1L << 24) : 0);
        if (alt)
            lp |= 1L << 29;
        if (e.down && was_down)
            lp |= 1L << 30;
        if (!e.down)
            lp |= (1L << 30) | (1L << 31);
        bool sys = alt || e.vkey == VK_F10 || e.vkey == VK_MENU;
        UINT message = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        char ch = e.ch != 0 ? e.ch : key_default_char(e.vkey, shift);
        MSG m{w->hwnd, message, e.vkey, static_cast<LPARAM>(static_cast<DWORD>(lp)), plat_tick_count(),
              cursor_position()};
        input_post(w->thread, m, e.down ? ch : 0, QS_KEY);
        break;
    }
    case BackendEvent::Type::MouseMove:
        cursor_set_position(e.screen);
        post_mouse(WM_MOUSEMOVE, e.screen);
        break;
    case BackendEvent::Type::MouseButton: {
        cursor_set_position(e.screen);
        static const DWORD mk[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
        static const UINT down_msg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        int b = std::clamp(e.button, 0, 2);
        {
            std::lock_guard lock(g_key_mutex);
            if (e.down)
                g_buttons |= mk[b];
            else
                g_buttons &= ~mk[b];
        }
        post_mouse(e.down ? down_msg[b] : down_msg[b] + 1, e.screen);
        break;
    }
    case BackendEvent::Type::Focus: {
        uint32_t thread = focus_thread();
        if (thread != 0)
            queue_post(thread, MSG{nullptr, kMsgAppFocus, e.focused ? 1u : 0u, 0, plat_tick_count(), {}},
                       QS_POSTMESSAGE);
        break;
    }
    case BackendEvent::Type::Exposed:
    case BackendEvent::Type::Close:
    case BackendEvent::Type::Destroyed:
        for (auto& w : window_all()) {
            if (w->backend_surface != e.surface)
                continue;
            if (e.type == BackendEvent::Type::Exposed) {
                paint_present(w, e.rect);
            } else if (e.type == BackendEvent::Type::Close) {
                MSG m{w->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0, plat_tick_count(), {}};
                queue_post(w->thread, m, QS_POSTMESSAGE);
            } else {
                w->backend_surface = 0;
                MSG m{w->hwnd, kMsgDestroyFromOutside, 0, 0, plat_tick_count(), {}};
                queue_post(w->thread, m, QS_POSTMESSAGE);
            }
            break;
        }
        break;
    }
}

bool input_take(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove, MSG* out)
{
    InputMessage found;
    {
        std::lock_guard lock(q.mutex);
        auto it = std::find_if(q.input.begin(), q.input.end(),
                               [&](const InputMessage& i) { return msg_matches(i.msg, filter, first, last); });
        if (it == q.input.end())
            return false;
        found = *it;
        if (remove)
            q.input.erase(it);
    }
    *out = found.msg;
    if (!remove)
        return true;
    UINT m = found.msg.message;
    if (m >= WM_KEYFIRST && m <= WM_KEYLAST)
        t_last_key = LastKey{found.msg.time, found.msg.wParam, found.msg.lParam, found.ch, true};
    if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && found.msg.hwnd != nullptr && IsWindow(found.msg.hwnd))
        SendMessageA(found.msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(found.msg.hwnd), MAKELPARAM(HTCLIENT, m));
    return true;
}

bool input_char_for(const MSG& key_down, char* ch)
{
    const LastKey& k = t_last_key;
    if (!k.valid || k.time != key_down.time || k.vkey != key_down.wParam || k.lparam != key_down.lParam)
        return false;
    *ch = k.ch;
    return true;
}

void input_window_destroyed(HWND hwnd)
{
    if (g_capture == hwnd)
        g_capture = nullptr;
    ThreadQueue& q = queue_current();
    std::lock_guard lock(q.mutex);
    q.input.erase(std::remove_if(q.input.begin(), q.input.end(),
                                 [hwnd](const InputMessage& i) { return i.msg.hwnd == hwnd; }),
                  q.input.end());
    q.posted.erase(
        std::remove_if(q.posted.begin(), q.posted.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
        q.posted.end());
}

}  // namespace plat

using namespace plat;

SHORT WINAPI GetKeyState(int vkey)
{
    std::lock_guard lock(g_key_mutex);
    BYTE s = g_key_state[vkey & 0xFF];
    return static_cast<SHORT>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vkey)
{
    return static_cast<SHORT>(GetKeyState(vkey) & 0x8000);
}

HWND WINAPI SetCapture(HWND hwnd)
{
    HWND old = g_capture;
    g_capture = IsWindow(hwnd) ? hwnd : nullptr;
    return old;
}

BOOL WINAPI ReleaseCapture(void)
{
    HWND old = g_capture;
    g_capture = nullptr;
    if (old != nullptr && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture(void)
{
    return g_capture;
}

void platform_inject_key(UINT vkey, BOOL down)
{
    BackendEvent e;
    e.type = BackendEvent::Type::Key;
    e.vkey = vkey & 0xFF;
    e.down = down != FALSE;
    input_handle_event(e);
}

void platform_inject_mouse_move(int x, int y)
{
    BackendEvent e;
    e.type = BackendEvent::Type::MouseMove;
    e.screen = POINT{x, y};
    input_handle_event(e);
}

void platform_inject_mouse_button(int button, BOOL down)
{
    BackendEvent e;
    e.type = BackendEvent::Type::MouseButton;
    e.button = button;
    e.down = down != FALSE;
    e.screen = cursor_position();
    input_handle_event(e);
}

void platform_inject_focus(BOOL focused)
{
    BackendEvent e;
    e.type = BackendEvent::Type::Focus;
    e.focused = focused != FALSE;
    input_handle_event(e);
}

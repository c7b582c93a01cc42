// The user part's records: window classes, windows and per-thread message queues.
//
// Windows are owned by the thread that created them; only that thread changes a window's fields, except
// the tree links and the shared input state, which are guarded by user_lock(). Queues are guarded by their
// own mutex, since any thread may post.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdi_surface.h"
#include "handles.h"
#include "platform_ext.h"
#include "windows.h"

namespace plat {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cls_extra = 0;
    int wnd_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
};

struct Window : HandleObject {
    HWND hwnd = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect{};              // in the parent's client coordinates (screen coordinates without a parent)
    HWND parent = nullptr;    // a window of ours, a foreign window, or NULL
    bool foreign_parent = false;
    std::vector<HWND> children;  // top of the z-order first
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    LONG_PTR id = 0;
    std::vector<uint8_t> extra;
    std::string text;
    uint32_t thread = 0;
    bool destroying = false;

    // Painting: the invalid part of the client area, as one rectangle.
    bool invalid = false;
    bool erase = false;
    RECT invalid_rect{};
    bool painting = false;

    // Root windows (no parent of ours) own the surface their children draw into too.
    std::shared_ptr<Surface> surface;
    uint32_t backend_surface = 0;
    HDC own_dc = nullptr;  // CS_OWNDC
};

struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    LRESULT result = 0;
    uint32_t sender = 0;
    std::atomic<bool> done{false};
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
    bool signalled = false;
};

// Input waiting in a queue, with the character a key produces (for TranslateMessage).
struct InputMessage {
    MSG msg{};
    char ch = 0;
};

struct ThreadQueue {
    uint32_t thread = 0;
    std::mutex mutex;
    std::deque<MSG> posted;
    std::deque<InputMessage> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    bool quit = false;
    int quit_code = 0;
    DWORD changed = 0;  // QS_* bits of what arrived since the last Get/PeekMessage
    UINT_PTR next_thread_timer = 0x7FF0;
    DWORD message_time = 0;
    POINT message_pos{};
};

// Internal messages (above the 16-bit message range applications use), handled inside message retrieval.
constexpr UINT kMsgDestroyFromOutside = 0x10001;  // a foreign parent went away
constexpr UINT kMsgAppFocus = 0x10002;            // wParam: the program gained (1) or lost (0) the focus

std::recursive_mutex& user_lock();

// Classes.
std::shared_ptr<WindowClass> class_find(LPCSTR name);

// Windows.
std::shared_ptr<Window> window_get(HWND hwnd);
void window_list_add(const std::shared_ptr<Window>& w);
void window_list_remove(const Window* w);
// Takes w out of its parent's children (z-order); returns the parent, if one of ours.
std::shared_ptr<Window> window_unlink(const std::shared_ptr<Window>& w);
std::vector<std::shared_ptr<Window>> window_all();  // in creation order
std::shared_ptr<Window> window_root(const std::shared_ptr<Window>& w);
POINT window_surface_origin(const std::shared_ptr<Window>& w);  // client (0,0) in the root's surface
RECT window_surface_clip(const std::shared_ptr<Window>& w);     // visible client area in surface coords
RECT window_screen_rect(const std::shared_ptr<Window>& w);
bool window_effectively_visible(const std::shared_ptr<Window>& w);
LRESULT window_call(const std::shared_ptr<Window>& w, UINT msg, WPARAM wparam, LPARAM lparam);

// Queues.
ThreadQueue& queue_current();
bool queue_current_exists();
std::shared_ptr<ThreadQueue> queue_of(uint32_t thread);
void queue_post(uint32_t thread, const MSG& msg, DWORD qs_bit);
bool queue_process_sent(ThreadQueue& q);  // true when a sent message was handled
void queue_mark_changed(uint32_t thread, DWORD qs_bit);

// Timers.
void timers_kill_window(HWND hwnd);
// Time (program clock) of the next timer due on the queue, or UINT64_MAX.
uint64_t timers_next_due(ThreadQueue& q);
void timers_signal_due(ThreadQueue& q, uint64_t now);
bool timers_take(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove, MSG* out);

// Painting.
bool paint_take(ThreadQueue& q, HWND filter, MSG* out);
void paint_invalidate_tree(const std::shared_ptr<Window>& w, const RECT* client_rect, bool erase);
void paint_window_destroyed(const std::shared_ptr<Window>& w);
void paint_present(const std::shared_ptr<Window>& root, const RECT& surface_rect);
// What one drawing call changed, shown at once.
void paint_present_rects(const std::shared_ptr<Window>& root, const RECT* rects, size_t count);
void paint_window_moved(const std::shared_ptr<Window>& w);
HWND paint_window_of_dc(HDC dc);

// Focus and activation.
void focus_window_shown(const std::shared_ptr<Window>& w);
void focus_window_destroyed(HWND hwnd);
void focus_app_changed(bool focused);
HWND focus_current();

// Input.
void input_post(uint32_t thread, const MSG& msg, char ch, DWORD qs_bit);
void input_handle_event(const struct BackendEvent& e);
bool input_take(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove, MSG* out);
bool input_char_for(const MSG& key_down, char* ch);
void input_window_destroyed(HWND hwnd);

// Cursor.
void cursor_set_position(POINT screen);
POINT cursor_position();

// The display: opened on first use.
class Backend;
Backend& display();
bool display_opened();
void display_pump();
bool display_foreign_rect(HWND hwnd, RECT* screen_rect);
void display_autorun_check();
uint64_t display_autorun_deadline();

bool msg_matches(const MSG& m, HWND filter, UINT first, UINT last);

}  // namespace plat

// Retrieving messages in Windows' order, and the one wait of a thread with a queue.
//
// Order: messages sent from other threads (handled on the spot), posted messages, WM_QUIT once the posted
// messages are drained, input, WM_PAINT, WM_TIMER.
#include <algorithm>

#include "user_state.h"
#include "wait.h"

namespace plat {
namespace {

bool range_has(UINT first, UINT last, UINT msg)
{
    return (first == 0 && last == 0) || (msg >= first && msg <= (last == 0 ? ~0u : last));
}

// Runs the first of the layer's own queued messages, if any.
bool handle_internal(ThreadQueue& q)
{
    MSG m;
    {
        std::lock_guard lock(q.mutex);
        auto it = std::find_if(q.posted.begin(), q.posted.end(), [](const MSG& x) { return x.message > 0xFFFF; });
        if (it == q.posted.end())
            return false;
        m = *it;
        q.posted.erase(it);
    }
    if (m.message == kMsgAppFocus)
        focus_app_changed(m.wParam != 0);
    else if (m.message == kMsgDestroyFromOutside && IsWindow(m.hwnd))
        DestroyWindow(m.hwnd);
    return true;
}

bool retrieve(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove, MSG* out)
{
    display_pump();
    display_autorun_check();
    queue_process_sent(q);
    while (handle_internal(q)) {
    }
    {
        std::lock_guard lock(q.mutex);
        q.changed = 0;
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (!msg_matches(*it, filter, first, last))
                continue;
            *out = *it;
            if (remove)
                q.posted.erase(it);
            return true;
        }
        if (q.quit && q.posted.empty()) {
            *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, plat_tick_count(), cursor_position()};
            if (remove)
                q.quit = false;
            return true;
        }
    }
    if (input_take(q, filter, first, last, remove, out))
        return true;
    if (range_has(first, last, WM_PAINT) && paint_take(q, filter, out)) {
        out->time = plat_tick_count();
        out->pt = cursor_position();
        return true;
    }
    if (timers_take(q, filter, first, last, remove, out)) {
        out->pt = cursor_position();
        return true;
    }
    return false;
}

int wait_timeout(ThreadQueue& q, uint64_t deadline)
{
    uint64_t now = plat_now_ms();
    uint64_t next = std::min({timers_next_due(q), deadline, display_autorun_deadline()});
    if (next == UINT64_MAX)
        return -1;
    if (next <= now)
        return 0;
    return static_cast<int>(std::min<uint64_t>(next - now, 0x7FFFFFFF));
}

void remember(ThreadQueue& q, const MSG& m)
{
    q.message_time = m.time;
    q.message_pos = m.pt;
}

}  // namespace
}  // namespace plat

using namespace plat;

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (msg == nullptr)
        return FALSE;
    ThreadQueue& q = queue_current();
    if (!retrieve(q, hwnd, first, last, (remove & PM_REMOVE) != 0, msg))
        return FALSE;
    remember(q, *msg);
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (msg == nullptr || (hwnd != nullptr && hwnd != reinterpret_cast<HWND>(-1) && window_get(hwnd) == nullptr)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    ThreadQueue& q = queue_current();
    for (;;) {
        if (retrieve(q, hwnd, first, last, true, msg)) {
            remember(q, *msg);
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        plat_wait(nullptr, 0, wait_timeout(q, UINT64_MAX));
    }
}

BOOL WINAPI WaitMessage(void)
{
    ThreadQueue& q = queue_current();
    MSG m;
    while (!retrieve(q, nullptr, 0, 0, false, &m))
        plat_wait(nullptr, 0, wait_timeout(q, UINT64_MAX));
    return TRUE;
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds,
                                       DWORD wake_mask)
{
    if (count > 64 || (count > 0 && handles == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    ThreadQueue& q = queue_current();
    uint64_t deadline = milliseconds == INFINITE ? UINT64_MAX : plat_now_ms() + milliseconds;
    for (;;) {
        display_pump();
        display_autorun_check();
        if (count > 0) {
            DWORD signalled = 0;
            for (DWORD i = 0; i < count; ++i) {
                DWORD r = WaitForSingleObject(handles[i], 0);
                if (r == WAIT_FAILED)
                    return WAIT_FAILED;
                if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0) {
                    if (!wait_all)
                        return WAIT_OBJECT_0 + i;
                    ++signalled;
                }
            }
            if (wait_all && signalled == count)
                return WAIT_OBJECT_0;
        }
        // Messages sent from other threads are answered while waiting, as Windows does.
        queue_process_sent(q);
        uint64_t now = plat_now_ms();
        if (wake_mask & QS_TIMER)
            timers_signal_due(q, now);
        {
            std::lock_guard lock(q.mutex);
            DWORD changed = q.changed;
            if (q.quit && (wake_mask & QS_POSTMESSAGE))
                changed |= QS_POSTMESSAGE;
            if (changed & wake_mask & ~static_cast<DWORD>(QS_SENDMESSAGE))
                return WAIT_OBJECT_0 + count;
        }
        if (now >= deadline)
            return WAIT_TIMEOUT;
        int timeout = (wake_mask & QS_TIMER) ? wait_timeout(q, deadline)
                                             : static_cast<int>(deadline == UINT64_MAX
                                                                    ? -1
                                                                    : std::min<uint64_t>(deadline - now, 0x7FFFFFFF));
        plat_wait(nullptr, 0, timeout);
    }
}

BOOL WINAPI TranslateMessage(const MSG* msg)
{
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    char ch = 0;
    if (!input_char_for(*msg, &ch) || ch == 0)
        return FALSE;
    UINT char_msg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    MSG m{msg->hwnd, char_msg, static_cast<WPARAM>(static_cast<unsigned char>(ch)), msg->lParam, msg->time, msg->pt};
    ThreadQueue& q = queue_current();
    {
        std::lock_guard lock(q.mutex);
        q.posted.push_back(m);
        q.changed |= QS_POSTMESSAGE;
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, plat_tick_count());
        return 0;
    }
    if (msg->hwnd == nullptr)
        return 0;
    auto w = window_get(msg->hwnd);
    if (w == nullptr || w->thread != plat_thread_id())
        return 0;
    return window_call(w, msg->message, msg->wParam, msg->lParam);
}

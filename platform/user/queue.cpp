// One message queue per thread: posted messages, input, sent messages from other threads, the quit flag.
#include <map>

#include "user_state.h"
#include "wait.h"

namespace plat {
namespace {

std::mutex g_queues_mutex;
std::map<uint32_t, std::weak_ptr<ThreadQueue>>& queues()
{
    static std::map<uint32_t, std::weak_ptr<ThreadQueue>> m;
    return m;
}

// Owns the calling thread's queue; at thread end the queue goes, and senders waiting on it are released.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (queue == nullptr)
            return;
        {
            std::lock_guard lock(g_queues_mutex);
            queues().erase(queue->thread);
        }
        std::deque<std::shared_ptr<SentMessage>> pending;
        {
            std::lock_guard lock(queue->mutex);
            pending.swap(queue->sent);
        }
        for (auto& s : pending) {
            s->done.store(true);
            plat_wake_thread(s->sender);
        }
    }
};

thread_local QueueHolder t_queue;

}  // namespace

ThreadQueue& queue_current()
{
    if (t_queue.queue == nullptr) {
        auto q = std::make_shared<ThreadQueue>();
        q->thread = plat_thread_id();
        {
            std::lock_guard lock(g_queues_mutex);
            queues()[q->thread] = q;
        }
        t_queue.queue = q;
    }
    return *t_queue.queue;
}

bool queue_current_exists()
{
    return t_queue.queue != nullptr;
}

std::shared_ptr<ThreadQueue> queue_of(uint32_t thread)
{
    if (t_queue.queue != nullptr && t_queue.queue->thread == thread)
        return t_queue.queue;
    std::lock_guard lock(g_queues_mutex);
    auto it = queues().find(thread);
    return it == queues().end() ? nullptr : it->second.lock();
}

void queue_post(uint32_t thread, const MSG& msg, DWORD qs_bit)
{
    auto q = queue_of(thread);
    if (q == nullptr)
        return;
    {
        std::lock_guard lock(q->mutex);
        q->posted.push_back(msg);
        q->changed |= qs_bit;
    }
    if (thread != plat_thread_id())
        plat_wake_thread(thread);
}

void input_post(uint32_t thread, const MSG& msg, char ch, DWORD qs_bit)
{
    auto q = queue_of(thread);
    if (q == nullptr)
        return;
    {
        std::lock_guard lock(q->mutex);
        auto& list = q->input;
        // Mouse moves not yet retrieved merge into the latest one, as on Windows.
        if (msg.message == WM_MOUSEMOVE && !list.empty() && list.back().msg.message == WM_MOUSEMOVE &&
            list.back().msg.hwnd == msg.hwnd)
            list.back().msg = msg;
        else
            list.push_back(InputMessage{msg, ch});
        q->changed |= qs_bit;
    }
    if (thread != plat_thread_id())
        plat_wake_thread(thread);
}

void queue_mark_changed(uint32_t thread, DWORD qs_bit)
{
    auto q = queue_of(thread);
    if (q == nullptr)
        return;
    std::lock_guard lock(q->mutex);
    q->changed |= qs_bit;
}

bool queue_process_sent(ThreadQueue& q)
{
    bool any = false;
    for (;;) {
        std::shared_ptr<SentMessage> s;
        {
            std::lock_guard lock(q.mutex);
            if (q.sent.empty())
                return any;
            s = q.sent.front();
            q.sent.pop_front();
        }
        if (auto w = window_get(s->hwnd))
            s->result = window_call(w, s->message, s->wparam, s->lparam);
        s->done.store(true);
        plat_wake_thread(s->sender);
        any = true;
    }
}

}  // namespace plat

using namespace plat;

static BOOL post_to(uint32_t thread, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    MSG m{hwnd, msg, wparam, lparam, plat_tick_count(), cursor_position()};
    queue_post(thread, m, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    return TRUE;
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (hwnd == nullptr) {
        queue_current();
        return post_to(plat_thread_id(), nullptr, msg, wparam, lparam);
    }
    auto w = window_get(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return post_to(w->thread, hwnd, msg, wparam, lparam);
}

BOOL WINAPI PostThreadMessageA(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (thread_id == plat_thread_id())
        queue_current();
    if (queue_of(thread_id) == nullptr) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return post_to(thread_id, nullptr, msg, wparam, lparam);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (hwnd == HWND_BROADCAST) {
        for (auto& w : window_all())
            if (w->parent == nullptr)
                SendMessageA(w->hwnd, msg, wparam, lparam);
        return 0;
    }
    auto w = window_get(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    uint32_t self = plat_thread_id();
    if (w->thread == self)
        return window_call(w, msg, wparam, lparam);

    // Another thread's window: its owner runs the procedure when it next looks at its queue; meanwhile
    // this thread keeps answering messages sent to it, so two threads sending to each other do not lock.
    auto target = queue_of(w->thread);
    if (target == nullptr)
        return 0;
    auto s = std::make_shared<SentMessage>();
    s->hwnd = hwnd;
    s->message = msg;
    s->wparam = wparam;
    s->lparam = lparam;
    s->sender = self;
    {
        std::lock_guard lock(target->mutex);
        target->sent.push_back(s);
        target->changed |= QS_SENDMESSAGE;
    }
    plat_wake_thread(w->thread);
    ThreadQueue& own = queue_current();
    while (!s->done.load()) {
        if (queue_process_sent(own))
            continue;
        if (queue_of(w->thread) == nullptr)
            break;
        plat_wait(nullptr, 0, -1);
    }
    return s->result;
}

VOID WINAPI PostQuitMessage(int exit_code)
{
    ThreadQueue& q = queue_current();
    std::lock_guard lock(q.mutex);
    q.quit = true;
    q.quit_code = exit_code;
    q.changed |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

DWORD WINAPI GetQueueStatus(UINT flags)
{
    ThreadQueue& q = queue_current();
    std::lock_guard lock(q.mutex);
    DWORD current = 0;
    if (!q.posted.empty() || q.quit)
        current |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    for (const InputMessage& i : q.input)
        current |= (i.msg.message >= WM_KEYFIRST && i.msg.message <= WM_KEYLAST)
                       ? QS_KEY
                       : (i.msg.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
    if (!q.sent.empty())
        current |= QS_SENDMESSAGE;
    DWORD changed = q.changed;
    q.changed &= ~flags;
    return MAKELONG(changed & flags, current & flags);
}

DWORD WINAPI GetMessageTime(void)
{
    return queue_current().message_time;
}

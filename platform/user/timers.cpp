// Window and thread timers: WM_TIMER is made when the queue has nothing else, at most one per timer due.
#include <algorithm>

#include "user_state.h"
#include "wait.h"

namespace plat {

namespace {
constexpr UINT kMinimumPeriod = 10;  // USER_TIMER_MINIMUM
constexpr UINT kMaximumPeriod = 0x7FFFFFFF;
}  // namespace

void timers_kill_window(HWND hwnd)
{
    ThreadQueue& q = queue_current();
    std::lock_guard lock(q.mutex);
    auto& t = q.timers;
    t.erase(std::remove_if(t.begin(), t.end(), [hwnd](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}

uint64_t timers_next_due(ThreadQueue& q)
{
    std::lock_guard lock(q.mutex);
    uint64_t next = UINT64_MAX;
    for (const Timer& t : q.timers)
        next = std::min(next, t.due);
    return next;
}

void timers_signal_due(ThreadQueue& q, uint64_t now)
{
    std::lock_guard lock(q.mutex);
    for (Timer& t : q.timers)
        if (!t.signalled && t.due <= now) {
            t.signalled = true;
            q.changed |= QS_TIMER;
        }
}

bool timers_take(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove, MSG* out)
{
    uint64_t now = plat_now_ms();
    std::lock_guard lock(q.mutex);
    Timer* best = nullptr;
    for (Timer& t : q.timers) {
        if (t.due > now)
            continue;
        MSG probe{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), 0, {}};
        if (!msg_matches(probe, filter, first, last))
            continue;
        if (best == nullptr || t.due < best->due)
            best = &t;
    }
    if (best == nullptr)
        return false;
    *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), plat_tick_count(), {}};
    if (remove) {
        // The next period counts from now: a late timer does not fire twice to catch up.
        best->due = now + best->period;
        best->signalled = false;
    }
    return true;
}

}  // namespace plat

using namespace plat;

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd != nullptr) {
        auto w = window_get(hwnd);
        if (w == nullptr || w->thread != plat_thread_id()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    UINT period = std::clamp(elapse, kMinimumPeriod, kMaximumPeriod);
    ThreadQueue& q = queue_current();
    uint64_t now = plat_now_ms();
    std::lock_guard lock(q.mutex);
    Timer* existing = nullptr;
    for (Timer& t : q.timers)
        if (t.hwnd == hwnd && t.id == id && (hwnd != nullptr || id != 0))
            existing = &t;
    if (existing == nullptr) {
        Timer t;
        t.hwnd = hwnd;
        t.id = id;
        if (hwnd == nullptr) {
            // Thread timers get an identifier of their own.
            do
                t.id = ++q.next_thread_timer;
            while (std::any_of(q.timers.begin(), q.timers.end(),
                               [&](const Timer& x) { return x.hwnd == nullptr && x.id == t.id; }));
        }
        q.timers.push_back(t);
        existing = &q.timers.back();
    }
    existing->period = period;
    existing->proc = proc;
    existing->due = now + period;
    existing->signalled = false;
    return hwnd != nullptr ? (id != 0 ? id : 1) : existing->id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    ThreadQueue& q = queue_current();
    std::lock_guard lock(q.mutex);
    auto& t = q.timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end())
        return FALSE;
    t.erase(it);
    return TRUE;
}

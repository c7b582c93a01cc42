#include "virtual_clock.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat::vclock {
namespace {

constexpr uint64_t kStart = 1000000;       // a plausible uptime, so code that treats 0 specially is not fooled
constexpr uint32_t kReadsPerCreep = 8;     // clock reads without change before a busy loop earns 1 ms

struct State {
    std::mutex lock;
    uint64_t now = kStart;
    int threads = 1;  // the process's main thread is counted from the start
    std::vector<Waiter*> waiting;
};

State& state()
{
    static State* s = new State;
    return *s;
}

bool env_selects_virtual()
{
    const char* v = std::getenv("PLATFORM_CLOCK");
    return v && std::strcmp(v, "virtual") == 0;
}

std::atomic<bool> on{env_selects_virtual()};

void wake(const Waiter& w)
{
    uint64_t one = 1;
    if (w.wake_fd >= 0 && write(w.wake_fd, &one, sizeof one) < 0) {
        // the count is saturated, so the thread is being woken anyway
    }
}

void wake_due(State& s)
{
    for (Waiter* w : s.waiting) {
        if (w->deadline <= s.now) wake(*w);
    }
}

// Whether a descriptor some waiter polls is ready now, so that its owner is about to run.
bool any_ready(State& s)
{
    std::vector<pollfd> all;
    for (Waiter* w : s.waiting) all.insert(all.end(), w->fds.begin(), w->fds.end());
    if (all.empty()) return false;
    return poll(all.data(), all.size(), 0) > 0;
}

void jump_if_idle(State& s)
{
    if (static_cast<int>(s.waiting.size()) < s.threads || s.waiting.empty()) return;
    uint64_t earliest = kNoDeadline;
    for (Waiter* w : s.waiting) earliest = std::min(earliest, w->deadline);
    if (earliest == kNoDeadline || any_ready(s)) return;
    s.now = std::max(s.now, earliest);
    wake_due(s);
}

}  // namespace

bool active()
{
    return on.load(std::memory_order_relaxed);
}

void set_active(bool value)
{
    on.store(value);
}

uint64_t now()
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    return s.now;
}

bool enter(Waiter& w)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (w.deadline <= s.now) return false;
    s.waiting.push_back(&w);
    jump_if_idle(s);
    return true;
}

void leave(Waiter& w)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.waiting.erase(std::remove(s.waiting.begin(), s.waiting.end(), &w), s.waiting.end());
}

void count_threads(int delta)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.threads += delta;
    if (delta < 0) jump_if_idle(s);
}

uint64_t read_polled(uint32_t& unchanged_reads, uint64_t& last_seen)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (s.now != last_seen) {
        last_seen = s.now;
        unchanged_reads = 0;
    } else if (++unchanged_reads >= kReadsPerCreep) {
        unchanged_reads = 0;
        last_seen = ++s.now;
        wake_due(s);
    }
    return s.now;
}

void advance(uint64_t ms)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.now += ms;
    wake_due(s);
}

}  // namespace plat::vclock

// The one wait of the layer: the caller's descriptors, every armed watch and the thread's wake
// descriptor, polled with a time-out on the program clock.
#include "wait.h"

#include <errno.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "thread_record.h"
#include "virtual_clock.h"

namespace plat {
namespace {

struct Watch {
    int fd;
    short events;
    WatchCallback cb;
    void* ctx;
    std::thread::id running_on{};  // the thread inside cb, if any
};

struct Watches {
    std::mutex lock;
    std::condition_variable idle;  // a callback finished
    std::map<int, std::shared_ptr<Watch>> by_id;
    int next_id = 1;
};

Watches& watches()
{
    static Watches* w = new Watches;
    return *w;
}

// Appends the armed watches to set; ids receives their ids in the same order.
void add_watches(std::vector<pollfd>& set, std::vector<int>& ids)
{
    Watches& w = watches();
    std::lock_guard<std::mutex> g(w.lock);
    for (auto& [id, watch] : w.by_id) {
        if (watch->events == 0) continue;
        set.push_back(pollfd{watch->fd, watch->events, 0});
        ids.push_back(id);
    }
}

// Runs the callback of a watch that polled ready, unless another thread runs it or it was disarmed.
bool fire(int id, short revents)
{
    Watches& w = watches();
    std::shared_ptr<Watch> watch;
    {
        std::lock_guard<std::mutex> g(w.lock);
        auto it = w.by_id.find(id);
        if (it == w.by_id.end()) return false;
        watch = it->second;
        if (watch->events == 0 || watch->running_on != std::thread::id{}) return false;
        watch->running_on = std::this_thread::get_id();
    }
    watch->cb(watch->ctx, watch->fd, revents);
    {
        std::lock_guard<std::mutex> g(w.lock);
        watch->running_on = std::thread::id{};
    }
    w.idle.notify_all();
    return true;
}

int remaining_ms(uint64_t deadline)
{
    if (deadline == vclock::kNoDeadline) return -1;
    uint64_t now = plat_now_ms();
    if (now >= deadline) return 0;
    uint64_t left = deadline - now;
    return left > 0x7fffffff ? 0x7fffffff : static_cast<int>(left);
}

// poll() under the clock in force: on the virtual clock the thread registers as waiting and blocks until
// a descriptor is ready or the clock reaches the deadline (which writes the wake descriptor).
int poll_on_clock(std::vector<pollfd>& set, uint64_t deadline)
{
    if (!vclock::active()) {
        int r = poll(set.data(), set.size(), remaining_ms(deadline));
        return r;
    }
    vclock::Waiter waiter;
    waiter.deadline = deadline;
    waiter.fds = set;
    waiter.wake_fd = thread_current().wake_fd;
    if (!vclock::enter(waiter)) return poll(set.data(), set.size(), 0);  // due already: only what is ready now
    int r = poll(set.data(), set.size(), -1);
    vclock::leave(waiter);
    return r;
}

}  // namespace

int plat_watch_add(int fd, short events, WatchCallback cb, void* ctx)
{
    Watches& w = watches();
    int id;
    {
        std::lock_guard<std::mutex> g(w.lock);
        id = w.next_id++;
        w.by_id[id] = std::make_shared<Watch>(Watch{fd, events, cb, ctx});
    }
    plat_wake_thread(0);  // waiting threads start polling it
    return id;
}

void plat_watch_set_events(int id, short events)
{
    Watches& w = watches();
    {
        std::lock_guard<std::mutex> g(w.lock);
        auto it = w.by_id.find(id);
        if (it == w.by_id.end()) return;
        it->second->events = events;
    }
    if (events) plat_wake_thread(0);
}

void plat_watch_remove(int id)
{
    Watches& w = watches();
    std::unique_lock<std::mutex> g(w.lock);
    auto it = w.by_id.find(id);
    if (it == w.by_id.end()) return;
    std::shared_ptr<Watch> watch = it->second;
    w.by_id.erase(it);
    // The owner frees ctx next: wait until no other thread is inside the callback.
    w.idle.wait(g, [&] {
        return watch->running_on == std::thread::id{} || watch->running_on == std::this_thread::get_id();
    });
}

int plat_wait(struct pollfd* fds, int n, int timeout_ms)
{
    ThreadRecord& me = thread_current();
    thread_count_me();
    uint64_t deadline = timeout_ms < 0 ? vclock::kNoDeadline : plat_now_ms() + static_cast<uint64_t>(timeout_ms);
    if (thread_wake_epoch() != me.seen_epoch) {
        // A broadcast wake came between this thread's last wait and now: it may concern what the caller
        // checked just before calling.
        me.seen_epoch = thread_wake_epoch();
        thread_drain_wake();
        for (int i = 0; i < n; ++i) fds[i].revents = 0;
        return 0;
    }
    std::vector<pollfd> set(fds, fds + (n > 0 ? n : 0));
    set.push_back(pollfd{me.wake_fd, POLLIN, 0});
    std::vector<int> watch_ids;
    add_watches(set, watch_ids);

    int r = poll_on_clock(set, deadline);
    me.seen_epoch = thread_wake_epoch();
    if (r < 0) {
        if (errno == EINTR) r = 0;
        else return -1;
    }
    if (set[n > 0 ? n : 0].revents) thread_drain_wake();
    for (size_t i = 0; i < watch_ids.size(); ++i) {
        short rev = set[(n > 0 ? n : 0) + 1 + i].revents;
        if (rev) fire(watch_ids[i], rev);
    }
    int ready = 0;
    for (int i = 0; i < n; ++i) {
        fds[i].revents = set[i].revents;
        if (set[i].revents) ++ready;
    }
    return ready;
}

namespace {
thread_local vclock::Waiter blocked;  // the calling thread while it blocks outside plat_wait
}

void plat_block_begin()
{
    thread_count_me();
    if (!vclock::active()) return;
    blocked = vclock::Waiter{};
    vclock::enter(blocked);
}

void plat_block_end()
{
    if (vclock::active()) vclock::leave(blocked);
}

}  // namespace plat

#include "thread_record.h"

#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "virtual_clock.h"
#include "wait.h"

namespace plat {
namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<uint32_t, int> wake_fds;  // thread id -> its wake descriptor
};

Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

std::atomic<uint32_t> next_id{1};
std::atomic<uint64_t> wake_epoch{0};

bool is_main_thread()
{
    return syscall(SYS_gettid) == getpid();
}

void poke(int fd)
{
    uint64_t one = 1;
    if (write(fd, &one, sizeof one) < 0) {
        // saturated: the thread will wake anyway
    }
}

struct Holder {
    ThreadRecord rec;
    bool reserved = false;  // counted by the creator, adoption pending

    Holder()
    {
        rec.id = next_id.fetch_add(1);
        rec.wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        rec.counted = is_main_thread();  // the main thread is in the clock's initial count
        // seen_epoch stays 0: a broadcast that came before this thread was known may concern what it
        // checked just before its first wait, so that wait returns at once.
        Registry& r = registry();
        std::lock_guard<std::mutex> g(r.lock);
        r.wake_fds[rec.id] = rec.wake_fd;
    }

    ~Holder()
    {
        {
            Registry& r = registry();
            std::lock_guard<std::mutex> g(r.lock);
            r.wake_fds.erase(rec.id);
        }
        if (rec.wake_fd >= 0) close(rec.wake_fd);
        rec.wake_fd = -1;  // static destructors that still wait on this thread then poll nothing for it
        if (rec.counted && !is_main_thread()) vclock::count_threads(-1);
    }
};

thread_local Holder holder;

}  // namespace

ThreadRecord& thread_current()
{
    return holder.rec;
}

void thread_count_me()
{
    ThreadRecord& r = thread_current();
    if (r.counted) return;
    r.counted = true;
    vclock::count_threads(+1);
}

void thread_reserve_count()
{
    vclock::count_threads(+1);
}

void thread_release_count()
{
    vclock::count_threads(-1);
}

void thread_adopt_count()
{
    ThreadRecord& r = thread_current();
    if (r.counted) {
        vclock::count_threads(-1);  // already counted: give the reservation back
        return;
    }
    r.counted = true;
}

uint64_t thread_wake_epoch()
{
    return wake_epoch.load();
}

void thread_drain_wake()
{
    uint64_t v;
    while (read(thread_current().wake_fd, &v, sizeof v) > 0) {
    }
}

uint32_t plat_thread_id()
{
    return thread_current().id;
}

void plat_wake_thread(uint32_t thread_id)
{
    Registry& r = registry();
    if (thread_id == 0) wake_epoch.fetch_add(1);
    std::lock_guard<std::mutex> g(r.lock);
    if (thread_id == 0) {
        for (auto& [id, fd] : r.wake_fds) poke(fd);
        return;
    }
    auto it = r.wake_fds.find(thread_id);
    if (it != r.wake_fds.end()) poke(it->second);
}

}  // namespace plat

// The one wait: descriptors, watches and wake-ups.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <atomic>

#include "ext/kernel_ext.h"
#include "wait.h"

namespace {

struct Pipe {
    int fd[2];
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe()
    {
        close(fd[0]);
        close(fd[1]);
    }
};

TEST(WaitTest, ReportsReadyDescriptors)
{
    Pipe p;
    pollfd pfd{p.fd[0], POLLIN, 0};
    EXPECT_EQ(plat::plat_wait(&pfd, 1, 0), 0);
    ASSERT_EQ(write(p.fd[1], "x", 1), 1);
    EXPECT_EQ(plat::plat_wait(&pfd, 1, 1000), 1);
    EXPECT_TRUE(pfd.revents & POLLIN);
}

struct Fired {
    std::atomic<int> count{0};
    int watch = 0;
};

void on_ready(void* ctx, int fd, short)
{
    auto* f = static_cast<Fired*>(ctx);
    char c;
    EXPECT_EQ(read(fd, &c, 1), 1);
    f->count++;
    plat::plat_watch_set_events(f->watch, 0);  // disarmed until re-armed
}

DWORD write_later(LPVOID arg)
{
    Sleep(1);
    EXPECT_EQ(write(*static_cast<int*>(arg), "x", 1), 1);
    return 0;
}

TEST(WaitTest, WatchCallbackRunsOnTheWaitingThread)
{
    Pipe p;
    Fired fired;
    fired.watch = plat::plat_watch_add(p.fd[0], POLLIN, on_ready, &fired);
    HANDLE t = CreateThread(nullptr, 0, write_later, &p.fd[1], 0, nullptr);
    for (int i = 0; i < 1000 && fired.count == 0; ++i) plat::plat_wait(nullptr, 0, 1000);
    EXPECT_EQ(fired.count, 1);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);

    ASSERT_EQ(write(p.fd[1], "y", 1), 1);  // disarmed: nothing fires
    plat::plat_wait(nullptr, 0, 0);
    EXPECT_EQ(fired.count, 1);
    plat::plat_watch_set_events(fired.watch, POLLIN);
    for (int i = 0; i < 1000 && fired.count == 1; ++i) plat::plat_wait(nullptr, 0, 1000);
    EXPECT_EQ(fired.count, 2);
    plat::plat_watch_remove(fired.watch);
}

struct Waker {
    uint32_t target;
    std::atomic<bool> done{false};
};

DWORD wake_target(LPVOID arg)
{
    auto* w = static_cast<Waker*>(arg);
    w->done = true;
    plat::plat_wake_thread(w->target);
    return 0;
}

TEST(WaitTest, WakeFromAnotherThreadEndsAnEndlessWait)
{
    Waker w;
    w.target = plat::plat_thread_id();
    EXPECT_EQ(w.target, GetCurrentThreadId());
    HANDLE t = CreateThread(nullptr, 0, wake_target, &w, 0, nullptr);
    while (!w.done) plat::plat_wait(nullptr, 0, -1);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
}

TEST(WaitTest, ZeroTimeOutStillRunsReadyWatchesOnEitherClock)
{
    for (BOOL virtual_clock : {FALSE, TRUE}) {
        platform_clock_set_virtual(virtual_clock);
        Pipe p;
        Fired fired;
        fired.watch = plat::plat_watch_add(p.fd[0], POLLIN, on_ready, &fired);
        ASSERT_EQ(write(p.fd[1], "x", 1), 1);
        plat::plat_wait(nullptr, 0, 0);
        plat::plat_wait(nullptr, 0, 0);  // the first may only see an earlier wake-up
        EXPECT_EQ(fired.count, 1) << "virtual clock: " << virtual_clock;
        plat::plat_watch_remove(fired.watch);
    }
    platform_clock_set_virtual(FALSE);
}

}  // namespace

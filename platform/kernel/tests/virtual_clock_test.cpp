#include <gtest/gtest.h>
#include <platform_ext.h>

#include <chrono>
#include <thread>

#include "wait.h"

namespace {

struct VirtualClockTest : ::testing::Test {
    void SetUp() override { platform_clock_set_virtual(TRUE); }
    void TearDown() override { platform_clock_set_virtual(FALSE); }
};

TEST_F(VirtualClockTest, SleepOfTheOnlyThreadJumpsExactly)
{
    DWORD start = GetTickCount();
    Sleep(5000);
    EXPECT_EQ(GetTickCount() - start, 5000u);
    platform_clock_advance(250);
    EXPECT_EQ(GetTickCount() - start, 5250u);
}

TEST_F(VirtualClockTest, BusyLoopOnTheClockEnds)
{
    DWORD start = GetTickCount();
    long spins = 0;
    while (GetTickCount() - start < 20) ++spins;
    EXPECT_EQ(GetTickCount() - start, 20u);
    EXPECT_GT(spins, 20);
}

DWORD sleep_then_signal(LPVOID arg)
{
    Sleep(100);
    SetEvent(static_cast<HANDLE>(arg));
    Sleep(300);
    return 0;
}

TEST_F(VirtualClockTest, TwoThreadsJumpToTheEarliestDeadline)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DWORD start = GetTickCount();
    HANDLE t = CreateThread(nullptr, 0, sleep_then_signal, event, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 1000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(GetTickCount() - start, 100u);
    EXPECT_EQ(WaitForSingleObject(t, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(GetTickCount() - start, 150u);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(GetTickCount() - start, 400u);
    CloseHandle(t);
    CloseHandle(event);
}

DWORD compute_then_signal(LPVOID arg)
{
    // Running without waiting: the clock must not move under it.
    volatile unsigned long x = 0;
    for (unsigned long i = 0; i < 20000000ul; ++i) x = x + i;
    SetEvent(static_cast<HANDLE>(arg));
    return 0;
}

TEST_F(VirtualClockTest, ClockStandsStillWhileAThreadRuns)
{
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD start = GetTickCount();
    HANDLE t = CreateThread(nullptr, 0, compute_then_signal, event, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 10), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(GetTickCount() - start, 0u);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    CloseHandle(event);
}

TEST_F(VirtualClockTest, AnnouncedWorkOnAForeignThreadKeepsTheClockStill)
{
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD start = GetTickCount();
    plat::plat_work_begin();
    std::thread worker([done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // real work, outside the layer
        SetEvent(done);
        plat::plat_work_end();
    });
    EXPECT_EQ(WaitForSingleObject(done, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(GetTickCount() - start, 0u);
    worker.join();
    CloseHandle(done);
}

}  // namespace

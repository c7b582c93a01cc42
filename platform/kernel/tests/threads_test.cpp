#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include <atomic>

namespace {

DWORD return_argument(LPVOID arg)
{
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(arg));
}

DWORD wait_then_return(LPVOID arg)
{
    WaitForSingleObject(static_cast<HANDLE>(arg), INFINITE);
    return 7;
}

DWORD exit_early(LPVOID)
{
    ExitThread(42);
    return 0;
}

unsigned crt_thread(void* arg)
{
    *static_cast<std::atomic<DWORD>*>(arg) = GetCurrentThreadId();
    return 3;
}

TEST(ThreadsTest, ExitCodesFromReturnAndExitThread)
{
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, return_argument, reinterpret_cast<LPVOID>(uintptr_t{99}), 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 99u);
    EXPECT_TRUE(CloseHandle(t));
    EXPECT_FALSE(GetExitCodeThread(t, &code));

    t = CreateThread(nullptr, 0, exit_early, nullptr, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 42u);
    CloseHandle(t);
}

TEST(ThreadsTest, StillActiveUntilItEnds)
{
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, wait_then_return, go, 0, nullptr);
    EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_LOWEST);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(t, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(t);
    CloseHandle(go);
}

TEST(ThreadsTest, SuspendedThreadRunsAfterResume)
{
    HANDLE t = CreateThread(nullptr, 0, return_argument, nullptr, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(ResumeThread(t), 1u);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(t);
}

TEST(ThreadsTest, BeginThreadEx)
{
    std::atomic<DWORD> seen{0};
    unsigned id = 0;
    uintptr_t h = _beginthreadex(nullptr, 0, crt_thread, &seen, 0, &id);
    ASSERT_NE(h, 0u);
    HANDLE t = reinterpret_cast<HANDLE>(h);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(seen.load(), id);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 3u);
    CloseHandle(t);
}

TEST(ThreadsTest, BadHandlesFail)
{
    HANDLE bogus = reinterpret_cast<HANDLE>(uintptr_t{0x7777});
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetThreadPriority(bogus, THREAD_PRIORITY_LOWEST));
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
}

TEST(SyncTest, EventsResetAsCreated)
{
    HANDLE manual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ResetEvent(manual);
    HANDLE both[] = {manual, automatic};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(automatic);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    SetEvent(automatic);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(manual);
    CloseHandle(automatic);
}

struct Counter {
    CRITICAL_SECTION cs;
    long value = 0;
    LONG atomic_value = 0;
};

DWORD count_up(LPVOID arg)
{
    auto* c = static_cast<Counter*>(arg);
    for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&c->cs);
        EnterCriticalSection(&c->cs);  // recursive, as on Win32
        c->value++;
        LeaveCriticalSection(&c->cs);
        LeaveCriticalSection(&c->cs);
        InterlockedIncrement(&c->atomic_value);
    }
    return 0;
}

TEST(SyncTest, CriticalSectionsAndInterlockedKeepCountsExact)
{
    Counter c;
    InitializeCriticalSection(&c.cs);
    HANDLE threads[3];
    for (HANDLE& t : threads) t = CreateThread(nullptr, 0, count_up, &c, 0, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    for (HANDLE t : threads) CloseHandle(t);
    EXPECT_EQ(c.value, 60000);
    EXPECT_EQ(c.atomic_value, 60000);
    EXPECT_TRUE(TryEnterCriticalSection(&c.cs));
    LeaveCriticalSection(&c.cs);
    DeleteCriticalSection(&c.cs);

    LONG v = 5;
    EXPECT_EQ(InterlockedCompareExchange(&v, 9, 5), 5);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 5), 9);
    EXPECT_EQ(InterlockedExchange(&v, 2), 9);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 2);
    EXPECT_EQ(InterlockedDecrement(&v), 4);
}

}  // namespace

// Message queues: retrieval order, posted and sent messages across threads, timers, and the waits.
#include "user_test_support.h"

namespace {

class Queue : public HeadlessTest {};

TEST_F(Queue, PostedMessagesComeBeforePaintAndTimersAndQuitComesLast)
{
    HWND hwnd = popup(0, 0, 50, 50);  // shown: invalid, so WM_PAINT is pending
    ASSERT_NE(SetTimer(hwnd, 7, 10, nullptr), 0u);
    Sleep(20);  // the timer is due as well
    PostMessageA(hwnd, WM_USER + 1, 1, 2);
    PostQuitMessage(3);
    PostMessageA(hwnd, WM_USER + 2, 0, 0);
    std::vector<UINT> order;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        order.push_back(m.message);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    // After the quit, paint and then the timer.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageA(&m);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 7u);
    KillTimer(hwnd, 7);
}

TEST_F(Queue, FiltersSelectByWindowAndRange)
{
    HWND a = popup(0, 0, 10, 10, false);
    HWND b = popup(0, 0, 10, 10, false);
    PostMessageA(a, WM_USER, 0, 0);
    PostMessageA(b, WM_USER + 5, 0, 0);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, a, WM_USER + 1, WM_USER + 9, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER + 9, PM_REMOVE));
    DestroyWindow(a);
    EXPECT_EQ(GetMessageA(&m, a, 0, 0), -1);
}

struct SendJob {
    HWND target;
    LRESULT result;
    DWORD sender_thread;
};

DWORD WINAPI send_from_thread(LPVOID p)
{
    auto* job = static_cast<SendJob*>(p);
    job->sender_thread = GetCurrentThreadId();
    job->result = SendMessageA(job->target, WM_USER + 3, 40, 2);
    PostMessageA(job->target, WM_USER + 4, 0, 0);
    return 0;
}

LRESULT CALLBACK adding_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    message_log().push_back(LoggedMessage{hwnd, msg, wparam, lparam});
    if (msg == WM_USER + 3)
        return static_cast<LRESULT>(wparam) + lparam;
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

TEST_F(Queue, MessagesSentFromAnotherThreadRunOnTheOwnerAndReturnTheirResult)
{
    HWND hwnd = popup(0, 0, 10, 10, false, test_class(0, adding_proc, "Adding"));
    SendJob job{hwnd, 0, 0};
    HANDLE t = CreateThread(nullptr, 0, send_from_thread, &job, 0, nullptr);
    ASSERT_NE(t, nullptr);
    MSG m;
    // The sent message is handled inside GetMessageA; the posted one that follows ends the loop.
    while (GetMessageA(&m, nullptr, 0, 0) && m.message != WM_USER + 4)
        DispatchMessageA(&m);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    CloseHandle(t);
    EXPECT_EQ(job.result, 42);
    EXPECT_EQ(logged(hwnd, {WM_USER + 3}).size(), 1u);
    EXPECT_EQ(SendMessageA(hwnd, WM_USER + 3, 1, 1), 2);  // same thread: a direct call
}

DWORD WINAPI post_to_thread(LPVOID p)
{
    Sleep(30);
    PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)), WM_USER + 9, 5, 6);
    return 0;
}

TEST_F(Queue, ThreadMessagesHaveNoWindow)
{
    DWORD self = GetCurrentThreadId();
    HANDLE t = CreateThread(nullptr, 0, post_to_thread, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(self)), 0,
                            nullptr);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 9));
    EXPECT_EQ(m.wParam, 5u);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    EXPECT_FALSE(PostThreadMessageA(0x7ffffff0, WM_USER, 0, 0));
}

TEST_F(Queue, TimersFireEveryPeriodAndAChangedPeriodTakesEffect)
{
    HWND hwnd = popup(0, 0, 10, 10, false);
    ASSERT_EQ(SetTimer(hwnd, 86, 100, nullptr), 86u);
    DWORD start = GetTickCount();
    std::vector<DWORD> at;
    MSG m;
    while (at.size() < 5 && GetMessageA(&m, nullptr, 0, 0)) {
        if (m.message != WM_TIMER)
            continue;
        EXPECT_EQ(m.hwnd, hwnd);
        EXPECT_EQ(m.wParam, 86u);
        at.push_back(m.time - start);
        if (at.size() == 2)
            SetTimer(hwnd, 86, 20, nullptr);  // the period changes from now on
    }
    EXPECT_EQ(at, (std::vector<DWORD>{100, 200, 220, 240, 260}));
    EXPECT_TRUE(KillTimer(hwnd, 86));
    EXPECT_FALSE(KillTimer(hwnd, 86));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

int g_timer_proc_calls = 0;
VOID CALLBACK count_timer(HWND, UINT msg, UINT_PTR, DWORD)
{
    if (msg == WM_TIMER)
        ++g_timer_proc_calls;
}

TEST_F(Queue, ThreadTimersGetTheirOwnIdAndCallTheirProcedure)
{
    UINT_PTR id = SetTimer(nullptr, 0, 50, count_timer);
    ASSERT_NE(id, 0u);
    UINT_PTR other = SetTimer(nullptr, 0, 50, count_timer);
    EXPECT_NE(other, id);
    KillTimer(nullptr, other);
    MSG m;
    while (g_timer_proc_calls < 3 && GetMessageA(&m, nullptr, 0, 0))
        DispatchMessageA(&m);
    EXPECT_EQ(g_timer_proc_calls, 3);
    KillTimer(nullptr, id);
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(static_cast<uintptr_t>(999)), 1, 10, nullptr), 0u);
}

TEST_F(Queue, DestroyingAWindowKillsItsTimers)
{
    HWND hwnd = popup(0, 0, 10, 10, false);
    SetTimer(hwnd, 1, 10, nullptr);
    DestroyWindow(hwnd);
    Sleep(50);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

DWORD WINAPI sleep_then_end(LPVOID p)
{
    Sleep(static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)));
    return 9;
}

TEST_F(Queue, MsgWaitWakesWhenTheThreadEnds)
{
    popup(0, 0, 10, 10, false);
    drain();
    HANDLE t = CreateThread(nullptr, 0, sleep_then_end, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(500)), 0,
                            nullptr);
    DWORD start = GetTickCount();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &t, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_GE(GetTickCount() - start, 500u);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 9u);
    CloseHandle(t);
}

TEST_F(Queue, MsgWaitWakesOnInputBeforeTheThreadEnds)
{
    HWND hwnd = popup(0, 0, 10, 10);
    drain();
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_EQ(GetFocus(), hwnd);
    platform_inject_key('X', TRUE);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
    platform_inject_key('X', FALSE);
    drain();
    // Without a wake mask, input does not end the wait; the time-out does.
    platform_inject_key('Y', TRUE);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 40, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    platform_inject_key('Y', FALSE);
    drain();
    CloseHandle(never);
}

TEST_F(Queue, MsgWaitWakesOnAMessagePostedByAnotherThread)
{
    HWND hwnd = popup(0, 0, 10, 10, false);
    drain();
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, post_to_thread,
                            reinterpret_cast<LPVOID>(static_cast<uintptr_t>(GetCurrentThreadId())), 0, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, INFINITE, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    CloseHandle(never);
    (void)hwnd;
}

TEST_F(Queue, MsgWaitTimesOutAndRejectsBadArguments)
{
    DWORD start = GetTickCount();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 250, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(GetTickCount() - start, 250u);
    EXPECT_EQ(MsgWaitForMultipleObjects(2, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
}

TEST_F(Queue, QueueStatusTellsWhatIsWaitingAndWhatIsNew)
{
    HWND hwnd = popup(0, 0, 10, 10);
    drain();
    PostMessageA(hwnd, WM_USER, 0, 0);
    platform_inject_key('Z', TRUE);
    DWORD s = GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(HIWORD(s) & (QS_POSTMESSAGE | QS_KEY), static_cast<DWORD>(QS_POSTMESSAGE | QS_KEY));  // waiting
    EXPECT_EQ(LOWORD(s) & (QS_POSTMESSAGE | QS_KEY), static_cast<DWORD>(QS_POSTMESSAGE | QS_KEY));  // new
    s = GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(LOWORD(s) & (QS_POSTMESSAGE | QS_KEY), 0u);  // no longer new
    EXPECT_EQ(HIWORD(s) & (QS_POSTMESSAGE | QS_KEY), static_cast<DWORD>(QS_POSTMESSAGE | QS_KEY));
    EXPECT_TRUE(WaitMessage());  // returns at once: messages are there
    platform_inject_key('Z', FALSE);
    drain();
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_ALLINPUT)) & (QS_POSTMESSAGE | QS_KEY), 0u);
}

}  // namespace

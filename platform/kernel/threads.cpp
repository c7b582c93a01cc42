// Threads: CreateThread, _beginthreadex and what can be asked of a thread.
#include <windows.h>
#include <process.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

#include "thread_record.h"
#include "wait.h"
#include "waitable.h"

namespace plat {
namespace {

struct ThreadExit {
    DWORD code;
};

struct Thread : Waitable {
    std::function<DWORD()> body;
    std::atomic<bool> finished{false};
    std::atomic<bool> suspended{false};
    std::atomic<DWORD> exit_code{STILL_ACTIVE};
    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
    std::atomic<pid_t> tid{0};
    std::atomic<uint32_t> id{0};

    bool signalled() override { return finished.load(); }
    bool try_acquire() override { return finished.load(); }
};

thread_local Thread* current = nullptr;  // null on threads the layer did not create

// Win32 priorities as nice values; only lowering works without privileges, which is what programs use.
int nice_for(int priority)
{
    if (priority <= THREAD_PRIORITY_IDLE) return 19;
    if (priority <= THREAD_PRIORITY_LOWEST) return 10;
    if (priority <= THREAD_PRIORITY_BELOW_NORMAL) return 5;
    return 0;
}

void apply_priority(pid_t tid, int priority)
{
    if (tid != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice_for(priority));
}

void run(std::shared_ptr<Thread> t)
{
    thread_adopt_count();
    current = t.get();
    t->tid = static_cast<pid_t>(syscall(SYS_gettid));
    apply_priority(t->tid, t->priority);
    while (t->suspended) plat_wait(nullptr, 0, -1);
    DWORD code;
    try {
        code = t->body();
    } catch (const ThreadExit& e) {
        code = e.code;
    }
    t->exit_code = code;
    t->finished = true;
    current = nullptr;
    plat_wake_thread(0);  // waiters for this thread's end re-check
}

HANDLE start(std::function<DWORD()> body, DWORD flags, DWORD* id_out)
{
    auto t = std::make_shared<Thread>();
    t->body = std::move(body);
    t->suspended = (flags & CREATE_SUSPENDED) != 0;
    uint32_t h = handle_create(HandleKind::Thread, t);
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    thread_reserve_count();
    try {
        std::thread worker([t] {
            t->id = plat_thread_id();
            run(t);
        });
        // The id is the new thread's own; wait for it so that the caller gets it.
        while (t->id == 0 && !t->finished) std::this_thread::yield();
        worker.detach();
    } catch (...) {
        thread_release_count();
        handle_release(h, HandleKind::Thread);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (id_out) *id_out = t->id.load();
    return handle_as<HANDLE>(h);
}

const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

std::shared_ptr<Thread> thread(HANDLE h)
{
    return handle_get<Thread>(h, HandleKind::Thread);
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress,
                               LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return start([=] { return lpStartAddress(lpParameter); }, dwCreationFlags, lpThreadId);
}

extern "C" uintptr_t _beginthreadex(void*, unsigned, unsigned (*start_address)(void*), void* arglist,
                                    unsigned initflag, unsigned* thrdaddr)
{
    if (!start_address) return 0;
    DWORD id = 0;
    HANDLE h = start([=] { return static_cast<DWORD>(start_address(arglist)); }, initflag, &id);
    if (thrdaddr) *thrdaddr = id;
    return reinterpret_cast<uintptr_t>(h);
}

extern "C" void _endthreadex(unsigned retval)
{
    ExitThread(retval);
}

extern "C" void ExitThread(DWORD dwExitCode)
{
    if (current) throw ThreadExit{dwExitCode};
    // A thread the layer did not create ends the plain way.
    pthread_exit(nullptr);
}

extern "C" DWORD ResumeThread(HANDLE hThread)
{
    auto t = thread(hThread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    DWORD was = t->suspended.exchange(false) ? 1 : 0;
    plat_wake_thread(t->id);
    return was;
}

extern "C" HANDLE GetCurrentThread(void)
{
    return kCurrentThread;
}

extern "C" DWORD GetCurrentThreadId(void)
{
    return plat_thread_id();
}

extern "C" DWORD GetCurrentProcessId(void)
{
    return static_cast<DWORD>(getpid());
}

extern "C" BOOL SetThreadPriority(HANDLE hThread, int nPriority)
{
    if (hThread == kCurrentThread) {
        if (current) current->priority = nPriority;
        apply_priority(static_cast<pid_t>(syscall(SYS_gettid)), nPriority);
        return TRUE;
    }
    auto t = thread(hThread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    t->priority = nPriority;
    if (!t->finished) apply_priority(t->tid, nPriority);
    return TRUE;
}

extern "C" int GetThreadPriority(HANDLE hThread)
{
    if (hThread == kCurrentThread) return current ? current->priority.load() : THREAD_PRIORITY_NORMAL;
    auto t = thread(hThread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return t->priority;
}

extern "C" BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    auto t = thread(hThread);
    if (!t || !lpExitCode) {
        SetLastError(t ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *lpExitCode = t->exit_code;
    return TRUE;
}

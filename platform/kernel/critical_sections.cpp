// Critical sections: a recursive mutex kept behind the structure's LockSemaphore field.
#include <windows.h>

#include <mutex>

#include "wait.h"

namespace {

std::recursive_mutex* mutex_of(LPCRITICAL_SECTION cs)
{
    return static_cast<std::recursive_mutex*>(cs->LockSemaphore);
}

}  // namespace

extern "C" void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    *lpCriticalSection = CRITICAL_SECTION{};
    lpCriticalSection->LockCount = -1;
    lpCriticalSection->LockSemaphore = new std::recursive_mutex;
}

extern "C" BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount)
{
    InitializeCriticalSection(lpCriticalSection);
    lpCriticalSection->SpinCount = dwSpinCount;
    return TRUE;
}

extern "C" void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    delete mutex_of(lpCriticalSection);
    lpCriticalSection->LockSemaphore = nullptr;
}

extern "C" void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    std::recursive_mutex* m = mutex_of(lpCriticalSection);
    if (!m->try_lock()) {
        // Blocked behind another thread: for the virtual clock this thread is waiting.
        plat::plat_block_begin();
        m->lock();
        plat::plat_block_end();
    }
    lpCriticalSection->RecursionCount++;
}

extern "C" BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (!mutex_of(lpCriticalSection)->try_lock()) return FALSE;
    lpCriticalSection->RecursionCount++;
    return TRUE;
}

extern "C" void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    lpCriticalSection->RecursionCount--;
    mutex_of(lpCriticalSection)->unlock();
}

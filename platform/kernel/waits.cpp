// WaitForSingleObject and WaitForMultipleObjects. Whatever signals an object wakes every waiting thread
// (plat_wake_thread(0)), so a waiter re-checks its objects each time plat_wait returns.
#include <windows.h>

#include <vector>

#include "virtual_clock.h"
#include "wait.h"
#include "waitable.h"

namespace plat {

std::shared_ptr<Waitable> waitable_lookup(HANDLE h)
{
    uint32_t v = handle_value(h);
    switch (handle_kind_of(v)) {
    case HandleKind::Thread:
        return std::static_pointer_cast<Waitable>(handle_lookup(v, HandleKind::Thread));
    case HandleKind::Event:
        return std::static_pointer_cast<Waitable>(handle_lookup(v, HandleKind::Event));
    default:
        return nullptr;
    }
}

namespace {

// Index of the object that satisfied the wait, or -1.
int check(const std::vector<std::shared_ptr<Waitable>>& objects, bool all)
{
    if (!all) {
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->try_acquire()) return static_cast<int>(i);
        }
        return -1;
    }
    for (const auto& o : objects) {
        if (!o->signalled()) return -1;
    }
    for (const auto& o : objects) o->try_acquire();
    return 0;
}

DWORD wait_for(const std::vector<std::shared_ptr<Waitable>>& objects, bool all, DWORD ms)
{
    uint64_t deadline = ms == INFINITE ? vclock::kNoDeadline : plat_now_ms() + ms;
    for (;;) {
        int i = check(objects, all);
        if (i >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        uint64_t now = plat_now_ms();
        if (now >= deadline) return WAIT_TIMEOUT;
        uint64_t left = deadline - now;
        plat_wait(nullptr, 0, deadline == vclock::kNoDeadline ? -1 : static_cast<int>(left > 0x7fffffff ? 0x7fffffff : left));
    }
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    auto object = waitable_lookup(hHandle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return wait_for({object}, false, dwMilliseconds);
}

extern "C" DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = waitable_lookup(lpHandles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    return wait_for(objects, bWaitAll != FALSE, dwMilliseconds);
}

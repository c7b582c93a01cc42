// Event objects.
#include <windows.h>

#include <mutex>

#include "wait.h"
#include "waitable.h"

namespace plat {
namespace {

struct Event : Waitable {
    std::mutex lock;
    bool manual_reset = false;
    bool state = false;

    bool signalled() override
    {
        std::lock_guard<std::mutex> g(lock);
        return state;
    }

    bool try_acquire() override
    {
        std::lock_guard<std::mutex> g(lock);
        if (!state) return false;
        if (!manual_reset) state = false;
        return true;
    }
};

std::shared_ptr<Event> event(HANDLE h)
{
    return handle_get<Event>(h, HandleKind::Event);
}

BOOL set_state(HANDLE h, bool on)
{
    auto e = event(h);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> g(e->lock);
        e->state = on;
    }
    if (on) plat_wake_thread(0);
    return TRUE;
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR)
{
    auto e = std::make_shared<Event>();
    e->manual_reset = bManualReset != FALSE;
    e->state = bInitialState != FALSE;
    uint32_t h = handle_create(HandleKind::Event, e);
    if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle_as<HANDLE>(h);
}

extern "C" BOOL SetEvent(HANDLE hEvent)
{
    return set_state(hEvent, true);
}

extern "C" BOOL ResetEvent(HANDLE hEvent)
{
    return set_state(hEvent, false);
}

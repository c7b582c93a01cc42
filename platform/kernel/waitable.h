// Kernel objects a thread can wait for (threads, events).
#pragma once

#include <windows.h>

#include <memory>

#include "handles.h"

namespace plat {

struct Waitable : HandleObject {
    virtual bool signalled() = 0;
    // Takes the signal: true when signalled (an auto-reset event resets itself).
    virtual bool try_acquire() = 0;
};

// The waitable object behind h (a thread or an event handle), or null.
std::shared_ptr<Waitable> waitable_lookup(HANDLE h);

}  // namespace plat

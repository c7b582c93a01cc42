// Extensions of the kernel part of the layer, for tests, tools and backends.
#pragma once
#include "../windows.h"

WIN_BEGIN_DECLS

// Forced allocation failure: after n more successful allocations (GlobalAlloc, GlobalReAlloc growing a
// block, LocalAlloc, ...) every further one fails as if memory ran out, until reset. n = 0 fails the
// next one. Other parts of the layer ask platform_allocation_allowed() before an allocation a program
// would see fail (it counts as one allocation).
void platform_fail_allocations_after(long n);
void platform_fail_allocations_reset(void);
BOOL platform_allocation_allowed(void);

// Global/local memory blocks currently allocated (fixed and movable), for leak checks.
long platform_global_blocks_live(void);

// The program clock. Virtual: time stands still while a thread of the program runs, jumps to the
// earliest deadline when every thread waits, and creeps forward (1 ms per 8 reads that saw no change)
// under a thread that polls GetTickCount in a busy loop. PLATFORM_CLOCK=virtual in the environment
// selects it at start-up. Switch it before any thread waits.
void platform_clock_set_virtual(BOOL on);
BOOL platform_clock_is_virtual(void);
// Moves the virtual clock forward (waking the threads whose deadline passed); no effect on the real clock.
void platform_clock_advance(DWORD ms);

WIN_END_DECLS

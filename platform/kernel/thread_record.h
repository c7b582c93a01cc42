// What the layer knows of each thread: its id (GetCurrentThreadId), the descriptor that wakes it out of
// plat_wait, and whether the virtual clock counts it as a thread of the program.
#pragma once

#include <cstdint>

namespace plat {

struct ThreadRecord {
    uint32_t id = 0;
    int wake_fd = -1;         // eventfd; a write wakes the thread, the count stays until it is drained
    bool counted = false;     // part of the virtual clock's thread count
    uint64_t seen_epoch = 0;  // broadcast wakes seen when plat_wait last returned
};

// The calling thread's record, made on first use.
ThreadRecord& thread_current();

// Counts the calling thread for the virtual clock from now until it ends (no-op when already counted).
void thread_count_me();

// A thread made by CreateThread is counted by its creator before it runs, so the clock never jumps
// while it starts; the new thread then adopts the count.
void thread_reserve_count();
void thread_adopt_count();
void thread_release_count();  // the thread could not be started after all

// Broadcast wakes so far (plat_wake_thread(0)).
uint64_t thread_wake_epoch();

// Drains the calling thread's wake descriptor.
void thread_drain_wake();

}  // namespace plat

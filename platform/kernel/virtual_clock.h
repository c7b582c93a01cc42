// The virtual program clock: time stands still while any counted thread runs and jumps to the earliest
// deadline once every one of them waits (unless a descriptor some waiter polls is ready already, whose
// owner is about to wake and may change the picture).
#pragma once

#include <poll.h>

#include <cstdint>
#include <vector>

namespace plat::vclock {

constexpr uint64_t kNoDeadline = UINT64_MAX;

struct Waiter {
    uint64_t deadline = kNoDeadline;  // program-clock milliseconds
    std::vector<struct pollfd> fds;  // a copy: the owner's own set is written by its poll()
    int wake_fd = -1;  // written when the deadline is reached
};

bool active();
uint64_t now();

// Registers w as waiting until leave; false (not registered) when the deadline has
// passed already.
bool enter(Waiter& w);
void leave(Waiter& w);

// The number of counted threads changed by delta.
void count_threads(int delta);

// A read of the clock by a thread (for the busy-loop creep); returns the time read.
uint64_t read_polled(uint32_t& unchanged_reads, uint64_t& last_seen);

void set_active(bool on);
void advance(uint64_t ms);

}  // namespace plat::vclock

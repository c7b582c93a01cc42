// The program clock and the one place where a thread of the layer waits.
//
// Every blocking call of the layer (Sleep, WaitForSingleObject, GetMessage, MsgWaitForMultipleObjects,
// the socket component's loops through them) ends in plat_wait. It polls the caller's descriptors plus
// every registered watch (X connection, sockets selected with WSAAsyncSelect, ...), with the time-out
// measured on the program clock.
//
// The program clock is real time, or - for headless tests - a virtual clock: when every thread of the
// program is waiting, time jumps to the earliest deadline; a thread that polls GetTickCount in a busy
// loop also moves time forward (1 ms per 8 reads that saw no change), so pacing loops end. The layer's
// own reads (plat_tick_count, plat_now_ms) never move it.
//
// "Every thread" is the main thread, the threads of CreateThread/_beginthreadex while they run, any other
// thread from its first wait on, and pieces of work announced with plat_work_begin.
#pragma once

#include <poll.h>

#include <cstdint>

namespace plat {

// Milliseconds of the program clock (what GetTickCount returns).
uint32_t plat_tick_count();
uint64_t plat_now_ms();

// Switches the program clock (call before any thread starts waiting).
void plat_clock_set_virtual(bool on);
bool plat_clock_is_virtual();

// A watch: fd polled by whichever thread waits next; cb runs on that thread, outside any layer lock.
// The callback usually disarms itself (events 0) until the owner re-arms it, so that a level-triggered
// descriptor does not spin.
using WatchCallback = void (*)(void* ctx, int fd, short revents);
int plat_watch_add(int fd, short events, WatchCallback cb, void* ctx);
void plat_watch_set_events(int id, short events);
void plat_watch_remove(int id);

// Waits until one of fds[0..n) is ready (revents filled), a watch fired, plat_wake_thread was called
// for this thread, or timeout_ms (-1 = for ever) passed on the program clock.
// Returns the number of ready fds among the caller's, 0 on time-out or watch/wake, -1 on error.
int plat_wait(struct pollfd* fds, int n, int timeout_ms);

// Wakes the given thread (0 = all) out of plat_wait; safe from any thread. Thread ids are plat_thread_id().
// A thread's end and SetEvent wake every waiting thread too: MsgWaitForMultipleObjects waits here for input
// and checks its handles (WaitForSingleObject with time-out 0) each time it wakes.
void plat_wake_thread(uint32_t thread_id);
uint32_t plat_thread_id();  // the same value GetCurrentThreadId returns (PostThreadMessageA takes either)

// For the virtual clock: a thread that is about to block outside plat_wait (e.g. joining) says so.
void plat_block_begin();
void plat_block_end();

// For the virtual clock: work the program waits for on a thread the layer did not start (e.g. a
// std::thread doing a host look-up) keeps the clock still from plat_work_begin (called before the
// worker starts) to plat_work_end (called by the worker when it is done, before it posts its result
// or right after). Calls pair up; they may come from different threads.
void plat_work_begin();
void plat_work_end();

}  // namespace plat

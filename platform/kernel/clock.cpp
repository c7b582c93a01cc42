// The program clock (GetTickCount), Sleep and the calendar.
#include <windows.h>

#include <sched.h>
#include <time.h>

#include "ext/kernel_ext.h"
#include "virtual_clock.h"
#include "wait.h"

namespace plat {
namespace {

uint64_t real_now_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Per thread: reads of the virtual clock that saw no change, for the busy-loop creep.
thread_local uint32_t unchanged_reads = 0;
thread_local uint64_t last_seen = 0;

}  // namespace

uint64_t plat_now_ms()
{
    return vclock::active() ? vclock::now() : real_now_ms();
}

uint32_t plat_tick_count()
{
    return static_cast<uint32_t>(plat_now_ms());
}

void plat_work_begin()
{
    vclock::count_threads(+1);
}

void plat_work_end()
{
    vclock::count_threads(-1);
}

void plat_clock_set_virtual(bool on)
{
    vclock::set_active(on);
}

bool plat_clock_is_virtual()
{
    return vclock::active();
}

}  // namespace plat

using namespace plat;

// The program's own reads of the clock: a busy loop on them moves the virtual clock on.
extern "C" DWORD GetTickCount(void)
{
    if (!vclock::active()) return plat_tick_count();
    return static_cast<DWORD>(vclock::read_polled(unchanged_reads, last_seen));
}

extern "C" void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;) plat_wait(nullptr, 0, -1);
    }
    uint64_t deadline = plat_now_ms() + dwMilliseconds;
    for (uint64_t now = plat_now_ms(); now < deadline; now = plat_now_ms()) {
        uint64_t left = deadline - now;
        plat_wait(nullptr, 0, static_cast<int>(left > 0x7fffffff ? 0x7fffffff : left));
    }
}

namespace {

void fill(LPSYSTEMTIME out, const tm& t, long ms)
{
    out->wYear = static_cast<WORD>(t.tm_year + 1900);
    out->wMonth = static_cast<WORD>(t.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    out->wDay = static_cast<WORD>(t.tm_mday);
    out->wHour = static_cast<WORD>(t.tm_hour);
    out->wMinute = static_cast<WORD>(t.tm_min);
    out->wSecond = static_cast<WORD>(t.tm_sec);
    out->wMilliseconds = static_cast<WORD>(ms);
}

void system_time(LPSYSTEMTIME out, bool local)
{
    if (!out) return;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    if (local) localtime_r(&ts.tv_sec, &t);
    else gmtime_r(&ts.tv_sec, &t);
    fill(out, t, ts.tv_nsec / 1000000);
}

}  // namespace

extern "C" void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    system_time(lpSystemTime, true);
}

extern "C" void GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    system_time(lpSystemTime, false);
}

// The performance counter counts microseconds of the program clock.
extern "C" BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (!lpPerformanceCount) return FALSE;
    if (vclock::active()) {
        lpPerformanceCount->QuadPart = static_cast<LONGLONG>(vclock::now() * 1000u);
        return TRUE;
    }
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    lpPerformanceCount->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    return TRUE;
}

extern "C" BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (!lpFrequency) return FALSE;
    lpFrequency->QuadPart = 1000000;
    return TRUE;
}

extern "C" void platform_clock_set_virtual(BOOL on)
{
    plat_clock_set_virtual(on != FALSE);
}

extern "C" BOOL platform_clock_is_virtual(void)
{
    return plat_clock_is_virtual() ? TRUE : FALSE;
}

extern "C" void platform_clock_advance(DWORD ms)
{
    if (vclock::active()) vclock::advance(ms);
}

// The iris that opens each scene, as the presentation driver runs it (1000 ms scale, 10-pixel steps),
// from a memory DC onto a screen-covering window: its time against the time its steps are paced to.
// PLATFORM_DISPLAY picks the display (an X server gives the real cost of showing each step);
// PLATFORM_SCREEN, 1920x1080x24 unless set, the screen.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>

#include "wipe.h"

namespace {

// The steps' pacing alone: intervals of 2 * duration / larger side, one per step until the box has grown
// past the picture's corners.
double paced_ms(int width, int height, const WipeParams& p)
{
    const int larger = width > height ? width : height;
    const long interval = 2L * p.duration_ms / larger;
    long left = (width - p.step) / 2, top = (height - p.step) / 2, steps = 0;
    while (left > 0 || top > 0) {
        left -= p.step;
        top -= p.step;
        steps++;
    }
    return static_cast<double>(steps * interval);
}

void BM_IrisOpening(benchmark::State& state)
{
    setenv("PLATFORM_SCREEN", "1920x1080x24", 0);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "IrisBench";
    RegisterClassA(&wc);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HWND hwnd = CreateWindowExA(WS_EX_TOPMOST, "IrisBench", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    HDC screen = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ previous = SelectObject(memory, picture);
    PatBlt(memory, 0, 0, w, h, WHITENESS);
    WipeParams p;
    wipe_get_params(WIPE_IRIS_PARAMS, &p);
    p.duration_ms = 1000;
    p.step = 10;
    p.mode = 0;
    double worst = 0;
    for (auto _ : state) {
        PatBlt(screen, 0, 0, w, h, BLACKNESS);
        const auto start = std::chrono::steady_clock::now();
        wipe_iris(screen, 0, 0, w, h, memory, 0, 0, SRCCOPY, &p);
        GdiFlush();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = ms > worst ? ms : worst;
        state.SetIterationTime(ms / 1000.0);
    }
    const double paced = paced_ms(w, h, p);
    state.counters["paced_ms"] = paced;
    state.counters["worst_ms"] = worst;
    state.counters["worst_over_paced"] = paced > 0 ? worst / paced : 0;
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_IrisOpening)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

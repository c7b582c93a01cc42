// gmvtool render: a scene's whole presentation as PNG frames, shown by the saver's own window procedure
// and presentation driver on the headless display with the virtual clock.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue.h"
#include "driver.h"
#include "platform_ext.h"
#include "render_options.h"
#include "saver_state.h"
#include "settings.h"
#include "settings_access.h"
#include "tool_command.h"
#include "window_proc.h"
#include "wipe.h"

namespace fs = std::filesystem;

namespace {

constexpr long kMostTicks = 200000;  // more than five hours of presentation: the scene never ended
constexpr DWORD kWipeFrameMs = 100;  // frames inside one wipe, which runs within a single tick

struct Recorder {
    std::string dir;
    int frames = 0;
    bool failed = false;
    DWORD next_wipe_frame = 0;
};
Recorder g_recorder;

void save_frame()
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", g_recorder.frames);
    const std::string path = (fs::path(g_recorder.dir) / name).string();
    if (platform_capture_screen_png(path.c_str()))
        g_recorder.frames++;
    else
        g_recorder.failed = true;
}

// Called by the wipe on every pass of its wait: a frame now and then, so the iris can be seen.
int frame_during_wipe(DWORD)
{
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(now - g_recorder.next_wipe_frame) >= 0) {
        save_frame();
        g_recorder.next_wipe_frame = now + kWipeFrameMs;
    }
    return 0;
}

// The environment of the saver as the layer reads it when the display first opens.
void prepare_environment(const RenderOptions& o, const fs::path& work)
{
    const std::string screen = std::to_string(o.width) + "x" + std::to_string(o.height) + "x" + std::to_string(o.screen_bits);
    setenv("PLATFORM_DISPLAY", "headless", 1);
    setenv("PLATFORM_SCREEN", screen.c_str(), 1);
    setenv("PLATFORM_REGISTRY", (work / "registry.reg").c_str(), 1);
    unsetenv("PLATFORM_RUN_MS");
    unsetenv("PLATFORM_HEADLESS_CAPTURE_DIR");
    platform_clock_set_virtual(TRUE);
    setting_set_int("Speed", o.speed);
    setting_set_int("ShowCaption", o.captions ? 1 : 0);
    setting_set_int("ShowDescrip", o.captions ? 1 : 0);
}

HWND open_saver_window()
{
    g_saver.mode = MODE_SAVER;
    g_saver.mouse_threshold = 8;
    g_saver.instance = GetModuleHandleA(nullptr);
    lstrcpynA(g_saver.banner, SAVER_FAILURE_TEXT, sizeof g_saver.banner);
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = saver_wnd_proc;
    wc.hInstance = g_saver.instance;
    wc.lpszClassName = SAVER_CLASS_NAME;
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(WS_EX_TOPMOST, SAVER_CLASS_NAME, "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, g_saver.instance, nullptr);
    if (hwnd) {
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
    }
    return hwnd;
}

// One line per transition, so an author sees which pictures take long and how many pixels each changes.
void report_transition(long ticks, long& started_at)
{
    std::printf("at %ld s: picture %ld of %ld after %ld s; %s transition over %ld foliage and %ld ground pixels\n",
                ticks / 10, static_cast<long>(g_scene.current - g_scene.first_picture + 1),
                static_cast<long>(g_scene.entry_count - g_scene.first_picture),
                (ticks - started_at) / 10, g_leaf.falling ? "falling" : "colour", static_cast<long>(g_leaf.spawn_total),
                static_cast<long>(g_leaf.ground_total));
    started_at = ticks;
}

// Runs the saver's message loop until the scene has closed to black (true) or cannot be shown; `ticks`
// counts the timer ticks it took.
bool present_once(HWND hwnd, int every, long& ticks)
{
    MSG msg;
    ticks = 0;
    LONG previous = driver_state;
    LONG shown_picture = -1;
    long started_at = 0;
    bool done = false;
    while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageA(&msg);
        if (msg.message != WM_TIMER) continue;
        ticks++;
        if (ticks % every == 0) save_frame();
        if (driver_state == DRIVER_SHOWING && g_scene.current != shown_picture) {
            shown_picture = g_scene.current;
            report_transition(ticks, started_at);
        }
        if (driver_state == DRIVER_FINISHING && previous == DRIVER_SHOWING)
            std::printf("at %ld s: last picture after %ld s\n", ticks / 10, (ticks - started_at) / 10);
        const bool closed = previous == DRIVER_HOLD && driver_state == DRIVER_IDLE;
        if (closed || (g_saver.flags & SF_FAILED) || ticks >= kMostTicks) {
            if (closed) save_frame();
            done = true;
        }
        previous = driver_state;
    }
    const bool shown = !(g_saver.flags & SF_FAILED) && ticks < kMostTicks;
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_CLOSE, 0, 0);
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return shown;
}

int run_render(const std::vector<std::string>& args)
{
    RenderOptions o;
    std::string error;
    if (!render_parse_options(args, o, error)) return tool_fail("render", error);
    std::error_code ec;
    if (!fs::is_regular_file(o.scene, ec)) return tool_fail("render", o.scene + ": no such file");
    fs::create_directories(o.dir, ec);
    if (!fs::is_directory(o.dir, ec)) return tool_fail("render", o.dir + ": cannot make the directory");

    // The saver takes its scenes from a directory: one holding a copy of this scene alone.
    const fs::path work = fs::temp_directory_path() / ("gmvtool-render-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(work / "scenes", ec);
    fs::copy_file(o.scene, work / "scenes" / fs::path(o.scene).filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) return tool_fail("render", "cannot copy the scene to " + work.string() + ": " + ec.message());

    prepare_environment(o, work);
    g_recorder.dir = o.dir;
    wipe_set_abort_hook(frame_during_wipe, 0);
    HWND hwnd = open_saver_window();
    bool shown = false;
    long ticks = 0;
    if (hwnd) {
        catalogue_find_in((work / "scenes").c_str());
        settings_load_scene_flags("");
        shown = present_once(hwnd, o.every, ticks);
    }
    wipe_set_abort_hook(nullptr, 0);
    fs::remove_all(work, ec);
    if (!hwnd) return tool_fail("render", "cannot open the saver window");
    if (g_recorder.failed) return tool_fail("render", "cannot write frames to " + o.dir);
    if (!shown) return tool_fail("render", o.scene + ": the saver cannot show this scene");
    std::printf("%d frames in %s (%ld ticks, %ld s of presentation)\n", g_recorder.frames, o.dir.c_str(), ticks, ticks / 10);
    return 0;
}

const ToolCommandRegistration registration({
    "render",
    "SCENE.gmv DIR [--size WxH] [--screen-bits 8|16|24|32] [--speed 1-5] [--captions] [--every N]",
    "write a scene's whole presentation as PNG frames, as the saver shows it",
    "Runs the saver's own window and presentation on an emulated screen (default 1024x768, 24 bits) with\n"
    "a virtual clock, so it takes no real time: the opening iris, every picture under the falling leaves,\n"
    "the hold and the closing iris. DIR receives frame-00000.png, frame-00001.png, ...: one every N ticks\n"
    "of 100 ms (default 1), and one every 100 ms inside each iris. --speed is the saver's Speed setting,\n"
    "--captions shows the title and the description. Prints a line for each picture: when it was reached\n"
    "and how many pixels its transition changes, which decides how long the transition takes. Fails when\n"
    "the saver could not show the scene.",
    run_render,
});

}  // namespace

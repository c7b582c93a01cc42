// The display in use, opened on first need: X11 or headless, as PLATFORM_DISPLAY (else DISPLAY) says.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "plat_backend.h"
#include "user_state.h"
#include "wait.h"

namespace plat {
namespace {

std::once_flag g_once;
// Never destroyed: at exit the display may be gone already, and the process end closes the connection.
Backend* g_backend = nullptr;
std::atomic<bool> g_opened{false};

class InputSink final : public BackendSink {
public:
    void on_backend_event(const BackendEvent& e) override { input_handle_event(e); }
};
InputSink g_sink;

std::atomic<int> g_watch{-1};
std::atomic<bool> g_watch_disarmed{false};

// Events are read by threads with a message queue. Any other thread that notices them (a worker in a
// wait) stops watching the connection and wakes the others, which watch it again once they have read.
void on_connection_ready(void*, int, short)
{
    if (queue_current_exists()) {
        display_pump();
        return;
    }
    g_watch_disarmed = true;
    plat_watch_set_events(g_watch.load(), 0);
    plat_wake_thread(0);
}

// On an 8-bit screen every shown pixel depends on the system palette: show everything again, then tell
// the windows, as Windows does with WM_PALETTECHANGED.
void on_palette_changed(HDC dc)
{
    HWND realizer = paint_window_of_dc(dc);
    auto all = window_all();
    for (auto& w : all)
        if ((w->parent == nullptr || w->foreign_parent) && w->surface != nullptr)
            paint_present(w, RECT{0, 0, w->surface->width, w->surface->height});
    uint32_t self = plat_thread_id();
    for (auto& w : all)
        if (w->parent == nullptr && w->thread == self && IsWindow(w->hwnd))
            window_call(w, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(realizer), 0);
}

const char* program_name()
{
    return program_invocation_short_name != nullptr ? program_invocation_short_name : "platform";
}

// Unattended runs on the headless display: PLATFORM_RUN_MS ends the run after that many milliseconds of
// the program clock (a key press for the saver, the foreign windows go away for a preview), writing
// the screen to PLATFORM_CAPTURE first if it is set. PLATFORM_HEADLESS_FOREIGN=WxH makes one foreign
// window at (0, 0), the first of the headless display (its handle is 1048576), to run a preview in.
std::atomic<uint64_t> g_autorun_at{0};
std::atomic<bool> g_autorun_done{false};
std::vector<unsigned long> g_foreign_made;
std::mutex g_foreign_mutex;
std::string g_frames_dir;  // set once at start-up, then published by g_frames_on
uint64_t g_frames_every = 0;
std::atomic<bool> g_frames_on{false};
uint64_t g_frames_start = 0;
std::atomic<uint64_t> g_frames_next{UINT64_MAX};

void setup_unattended_run()
{
    if (const char* f = std::getenv("PLATFORM_HEADLESS_FOREIGN")) {
        int w = 0, h = 0;
        if (std::sscanf(f, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            unsigned long id = g_backend->create_foreign_window(RECT{0, 0, w, h});
            std::lock_guard lock(g_foreign_mutex);
            g_foreign_made.push_back(id);
        }
    }
    if (const char* ms = std::getenv("PLATFORM_RUN_MS")) {
        long v = std::strtol(ms, nullptr, 10);
        if (v > 0)
            g_autorun_at = plat_now_ms() + static_cast<uint64_t>(v);
    }
    if (const char* dir = std::getenv("PLATFORM_HEADLESS_CAPTURE_DIR"); dir != nullptr && *dir != '\0') {
        const char* ms = std::getenv("PLATFORM_HEADLESS_CAPTURE_MS");
        long v = ms != nullptr ? std::strtol(ms, nullptr, 10) : 0;
        g_frames_dir = dir;
        g_frames_every = v > 0 ? static_cast<uint64_t>(v) : 1000;
        g_frames_start = plat_now_ms();
        g_frames_next = g_frames_start + g_frames_every;
        g_frames_on.store(true, std::memory_order_release);
    }
}

// Frames of an unattended run, PLATFORM_HEADLESS_CAPTURE_DIR/frame-NNNNNN.png (NNNNNN: ms of the
// program clock since the display opened), one every PLATFORM_HEADLESS_CAPTURE_MS (default 1000) until the run ends.
void capture_frame_when_due()
{
    if (!g_frames_on.load(std::memory_order_acquire) || g_autorun_done.load())
        return;
    const uint64_t now = plat_now_ms();
    uint64_t due = g_frames_next.load();
    // One frame per period, however many threads look.
    if (now < due || !g_frames_next.compare_exchange_strong(due, now + g_frames_every))
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(now - g_frames_start));
    std::string path = g_frames_dir + name;
    if (!platform_capture_screen_png(path.c_str()))
        std::fprintf(stderr, "%s: cannot write the screen to %s\n", program_name(), path.c_str());
}

void open_display()
{
    const char* choice = std::getenv("PLATFORM_DISPLAY");
    const char* x_display = std::getenv("DISPLAY");
    bool use_x11;
    if (choice != nullptr && *choice != '\0') {
        if (std::strcmp(choice, "x11") != 0 && std::strcmp(choice, "headless") != 0) {
            std::fprintf(stderr, "%s: PLATFORM_DISPLAY must be \"x11\" or \"headless\", not \"%s\"\n",
                         program_name(), choice);
            std::exit(1);
        }
        use_x11 = std::strcmp(choice, "x11") == 0;
    } else {
        use_x11 = x_display != nullptr && *x_display != '\0';
    }
    if (use_x11) {
        std::string error = "this build has no X11 display";
#ifdef PLATFORM_HAS_X11
        g_backend = backend_open_x11(nullptr, &error).release();
#endif
        if (g_backend == nullptr) {
            std::fprintf(stderr, "%s: %s\n", program_name(), error.c_str());
            std::exit(1);
        }
    } else {
        g_backend = backend_open_headless().release();
    }
    ScreenFormat f = g_backend->screen();  // PLATFORM_SCREEN, when set, still decides
    gdi_set_screen_default(f.width, f.height, f.bits);
    int fd = g_backend->connection_fd();
    if (fd >= 0)
        g_watch = plat_watch_add(fd, POLLIN, on_connection_ready, nullptr);
    gdi_set_palette_changed_hook(on_palette_changed);
    g_opened = true;
    if (!use_x11)
        setup_unattended_run();
}

}  // namespace

Backend& display()
{
    std::call_once(g_once, open_display);
    return *g_backend;
}

bool display_opened()
{
    return g_opened.load();
}

void display_pump()
{
    if (!g_opened.load())
        return;
    g_backend->pump(g_sink);
    // Re-arming wakes every waiting thread: only when a worker had to let go of the connection.
    if (g_watch.load() >= 0 && g_watch_disarmed.exchange(false))
        plat_watch_set_events(g_watch.load(), POLLIN);
}

bool display_foreign_rect(HWND hwnd, RECT* screen_rect)
{
    // Our own windows are answered before; any other number may be a window of another program (an X
    // window id can look like a handle of another kind of the table).
    uint32_t value = handle_value(hwnd);
    if (value == 0 || reinterpret_cast<uintptr_t>(hwnd) > 0xffffffffu || window_get(hwnd) != nullptr)
        return false;
    return display().foreign_window_rect(value, screen_rect);
}

uint64_t display_autorun_deadline()
{
    if (g_autorun_done.load())
        return UINT64_MAX;
    const uint64_t end = g_autorun_at.load() == 0 ? UINT64_MAX : g_autorun_at.load();
    return std::min(end, g_frames_on.load(std::memory_order_acquire) ? g_frames_next.load() : UINT64_MAX);
}

void display_autorun_check()
{
    capture_frame_when_due();
    uint64_t at = g_autorun_at.load();
    if (at == 0 || g_autorun_done.load() || plat_now_ms() < at)
        return;
    if (g_autorun_done.exchange(true))
        return;
    if (const char* path = std::getenv("PLATFORM_CAPTURE")) {
        if (!platform_capture_screen_png(path))
            std::fprintf(stderr, "%s: cannot write the screen to %s\n", program_name(), path);
    }
    std::vector<unsigned long> foreign;
    {
        std::lock_guard lock(g_foreign_mutex);
        foreign.swap(g_foreign_made);
    }
    for (unsigned long id : foreign)
        platform_destroy_foreign_window(handle_as<HWND>(static_cast<uint32_t>(id)));
    platform_inject_key(VK_ESCAPE, TRUE);
    platform_inject_key(VK_ESCAPE, FALSE);
}

}  // namespace plat

using namespace plat;

const char* platform_display_name(void)
{
    return display().name();
}

HWND platform_create_foreign_window(int x, int y, int width, int height)
{
    unsigned long id = display().create_foreign_window(RECT{x, y, x + width, y + height});
    if (id == 0)
        return nullptr;
    {
        std::lock_guard lock(g_foreign_mutex);
        g_foreign_made.push_back(id);
    }
    return handle_as<HWND>(static_cast<uint32_t>(id));
}

void platform_destroy_foreign_window(HWND hwnd)
{
    unsigned long id = handle_value(hwnd);
    {
        std::lock_guard lock(g_foreign_mutex);
        std::erase(g_foreign_made, id);
    }
    // Its children go with it, each destroyed by its owner thread.
    for (auto& w : window_all())
        if (w->foreign_parent && w->parent == hwnd && !w->destroying)
            queue_post(w->thread, MSG{w->hwnd, kMsgDestroyFromOutside, 0, 0, plat_tick_count(), {}}, QS_POSTMESSAGE);
    display().destroy_foreign_window(id);
}

unsigned long platform_x11_window_id(HWND hwnd)
{
    auto w = window_get(hwnd);
    if (w == nullptr)
        return 0;
    auto root = window_root(w);
    return root->backend_surface != 0 ? display().native_id(root->backend_surface) : 0;
}

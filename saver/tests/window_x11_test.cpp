// The saver on a real X server: glenmoor /s, run from a directory of its own with the scenes beside it,
// opens a scene, changes it under falling leaves, holds it, closes it to black and opens the next; a key
// ends it. On an emulated 8-bit screen a scene with its own palette shows through that palette.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "private_xvfb.h"
#include "scene_test_files.h"
#include "window_test_fixture.h"

// After gtest: Xlib's macros would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "x11_send_key.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

struct Shot {
    double seconds;               // since the saver started
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

class SaverOnX11 : public PrivateXvfbTest {
protected:
    void SetUp() override
    {
        if (!have_display()) GTEST_SKIP() << "GLENMOOR_TEST_DISPLAY is not set";
        bin_ = fs::read_symlink("/proc/self/exe").parent_path();
        if (!fs::exists(bin_ / "glenmoor")) GTEST_SKIP() << "glenmoor is not built";
        x_ = XOpenDisplay(display_name_.c_str());
        ASSERT_NE(x_, nullptr);
        // The saver looks for scenes beside itself: a copy of it in a directory of the test's scenes.
        dir_ = dir_holder_.file("saver");
        fs::create_directories(dir_);
        fs::copy_file(bin_ / "glenmoor", dir_ / "glenmoor");
    }

    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (x_ != nullptr) XCloseDisplay(x_);
    }

    void start(const std::string& screen)
    {
        std::vector<std::string> env = {"PLATFORM_DISPLAY=x11", "DISPLAY=" + display_name_, "PLATFORM_SCREEN=" + screen,
                                        "PLATFORM_REGISTRY=" + (dir_ / "registry.reg").string(),
                                        "LD_LIBRARY_PATH=" + bin_.string()};
        for (char** e = environ; *e != nullptr; ++e) {
            std::string s = *e;
            if (s.rfind("PLATFORM_", 0) != 0 && s.rfind("DISPLAY=", 0) != 0 && s.rfind("LD_LIBRARY_PATH=", 0) != 0)
                env.push_back(s);
        }
        const std::string exe = (dir_ / "glenmoor").string();
        std::vector<char*> argv{const_cast<char*>(exe.c_str()), const_cast<char*>("/s"), nullptr};
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        started_ = Clock::now();
    }

    // The mapped override-redirect window of the program at the top left, or 0.
    Window saver_window()
    {
        XSync(x_, False);
        Window r, p, *list = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (XQueryTree(x_, DefaultRootWindow(x_), &r, &p, &list, &n)) {
            for (unsigned int i = 0; i < n; i++) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(x_, list[i], &a) && a.map_state == IsViewable && a.override_redirect && a.x == 0 &&
                    a.y == 0 && a.width == kScreenW && a.height == kScreenH)
                    found = list[i];
            }
            if (list) XFree(list);
        }
        return found;
    }

    Shot shot()
    {
        Shot s;
        s.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), 0, 0, kScreenW, kScreenH, AllPlanes, ZPixmap);
        if (!image) return s;
        for (int y = 0; y < kScreenH; y++)
            for (int x = 0; x < kScreenW; x++) s.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return s;
    }

    int wait_exit()
    {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    void end_with_a_key(Window w)
    {
        x11_send_key(x_, w, XK_space);
        XSync(x_, False);
        EXPECT_EQ(wait_exit(), 0);
    }

    // The share of pixels that are not black, in r (default: the whole screen).
    static double lit_share(const Shot& s, RECT r = RECT{0, 0, kScreenW, kScreenH})
    {
        if (s.pixels.empty()) return 0;
        size_t lit = 0;
        for (LONG y = r.top; y < r.bottom; y++)
            for (LONG x = r.left; x < r.right; x++) lit += s.pixels[static_cast<size_t>(y) * kScreenW + x] != 0;
        return static_cast<double>(lit) / static_cast<double>((r.right - r.left) * (r.bottom - r.top));
    }

    TempDir dir_holder_;
    fs::path bin_, dir_;
    Display* x_ = nullptr;
    pid_t pid_ = -1;
    Clock::time_point started_;
};

TEST_F(SaverOnX11, OpensChangesHoldsClosesAndOpensTheNextScene)
{
    write_bytes((dir_ / "small.gmv").string(), make_scene(saver_test_scene(2)));
    {
        // Speed 5 and half the screen's size, so one scene takes seconds.
        setenv("PLATFORM_REGISTRY", (dir_ / "registry.reg").c_str(), 1);
        setting_set_int("Speed", 5);
        setting_set_int("Size", 4);
    }
    start(std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24");
    Window w = 0;
    for (int i = 0; i < 200 && (w = saver_window()) == 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(w, 0u);

    // Screens every 100 ms until the scene has been opened a second time (or 60 s have gone). The picture
    // is centred; the loading notice stays above it.
    const RECT picture{kScreenW / 4, kScreenH / 4, kScreenW * 3 / 4, kScreenH * 3 / 4};
    std::vector<Shot> shots;
    bool opened = false, closed = false, reopened = false;
    while (!reopened && shots.size() < 600) {
        shots.push_back(shot());
        const double lit = lit_share(shots.back(), picture);
        if (!opened) opened = lit > 0.9;
        else if (!closed) closed = lit == 0;
        else reopened = lit > 0.9;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(reopened) << "opened " << opened << " closed " << closed;

    // The opening shows the picture; the leaves change it; the hold keeps one picture for about 5 s.
    size_t first = 0;
    while (lit_share(shots[first], picture) <= 0.9) first++;
    std::set<std::vector<uint32_t>> views;
    size_t longest = 0, run = 0;
    for (size_t i = first; i < shots.size() && lit_share(shots[i], picture) > 0.9; i++) {
        views.insert(shots[i].pixels);
        run = i > first && shots[i].pixels == shots[i - 1].pixels ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(views.size(), 3u);  // the opened picture, views in the change, the last picture
    EXPECT_GE(longest, 30u);      // at least 3 s of the hold's 5 unchanged
    end_with_a_key(w);
}

TEST_F(SaverOnX11, OwnPaletteSceneShowsOnAnEmulated8BitScreen)
{
    const fs::path demo = bin_ / "oak_on_the_hill.gmv";
    if (!fs::exists(demo)) GTEST_SKIP() << "the demo scenes are not painted";
    fs::copy_file(demo, dir_ / demo.filename());
    start(std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x8");
    Window w = 0;
    for (int i = 0; i < 200 && (w = saver_window()) == 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(w, 0u);
    Shot s;
    for (int i = 0; i < 200; i++) {
        s = shot();
        if (lit_share(s) > 0.6) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(lit_share(s), 0.6);
    std::set<uint32_t> colours(s.pixels.begin(), s.pixels.end());
    EXPECT_GT(colours.size(), 40u);  // the scene's colours, not a handful of system ones
    EXPECT_LE(colours.size(), 256u);  // and no more than one palette holds
    end_with_a_key(w);
}

}  // namespace

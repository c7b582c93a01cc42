// The glenmoor program on a real X server: the saver covers the screen and ends on a key; the preview
// draws inside a window of another program and ends when that window goes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "private_xvfb.h"

// After gtest: Xlib's macros would break it.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "x11_send_key.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class GlenmoorOnX11 : public PrivateXvfbTest {
protected:
    void SetUp() override
    {
        if (!have_display())
            GTEST_SKIP() << "GLENMOOR_TEST_DISPLAY is not set";
        exe_ = fs::read_symlink("/proc/self/exe").parent_path() / "glenmoor";
        if (!fs::exists(exe_))
            GTEST_SKIP() << "glenmoor is not built";
        x_ = XOpenDisplay(display_name_.c_str());
        ASSERT_NE(x_, nullptr);
        dir_ = fs::temp_directory_path() / ("glenmoor_x11_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }

    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (x_ != nullptr)
            XCloseDisplay(x_);
        fs::remove_all(dir_);
    }

    void start(const std::vector<std::string>& args)
    {
        std::vector<std::string> env = {"PLATFORM_DISPLAY=x11", "DISPLAY=" + display_name_,
                                         "PLATFORM_REGISTRY=" + (dir_ / "registry.reg").string()};
        for (char** e = environ; *e != nullptr; ++e) {
            std::string s = *e;
            if (s.rfind("PLATFORM_", 0) != 0 && s.rfind("DISPLAY=", 0) != 0)
                env.push_back(s);
        }
        std::vector<char*> argv{const_cast<char*>(exe_.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid_, exe_.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    }

    // The exit status once the program ends within about 10 s; -1 if it does not.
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

    static bool eventually(const std::function<bool()>& f)
    {
        for (int i = 0; i < 200; ++i) {
            if (f())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::vector<Window> children(Window w)
    {
        Window r, p, *list = nullptr;
        unsigned int n = 0;
        std::vector<Window> out;
        if (XQueryTree(x_, w, &r, &p, &list, &n)) {
            out.assign(list, list + n);
            if (list != nullptr)
                XFree(list);
        }
        return out;
    }

    // A mapped window of the program covering the whole screen, or 0.
    Window full_screen_window()
    {
        XSync(x_, False);
        for (Window w : children(DefaultRootWindow(x_))) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable && a.override_redirect &&
                a.width == DisplayWidth(x_, 0) && a.height == DisplayHeight(x_, 0))
                return w;
        }
        return 0;
    }

    fs::path exe_;
    fs::path dir_;
    Display* x_ = nullptr;
    pid_t pid_ = -1;
};

TEST_F(GlenmoorOnX11, SaverCoversTheScreenAndEndsOnAKey)
{
    start({"/s"});
    Window w = 0;
    ASSERT_TRUE(eventually([&] { return (w = full_screen_window()) != 0; }));
    x11_send_key(x_, w, XK_space);
    XSync(x_, False);
    EXPECT_EQ(wait_exit(), 0);
    EXPECT_EQ(full_screen_window(), 0u);
}

TEST_F(GlenmoorOnX11, PreviewDrawsInsideAForeignWindowAndEndsWithIt)
{
    Window foreign = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 40, 40, 152, 112, 0, 0, 0xFFFFFF);
    XMapWindow(x_, foreign);
    XSync(x_, False);
    start({"/p", std::to_string(foreign)});
    ASSERT_TRUE(eventually([&] {
        XSync(x_, False);
        return children(foreign).size() == 1;
    }));
    Window preview = children(foreign)[0];
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(x_, preview, &a));
    EXPECT_EQ(a.width, 152);
    EXPECT_EQ(a.height, 112);
    // The preview ignores input; it ends when its parent goes.
    XDestroyWindow(x_, foreign);
    XSync(x_, False);
    EXPECT_EQ(wait_exit(), 0);
}

TEST_F(GlenmoorOnX11, PreviewOfAWindowThatDoesNotExistEndsAtOnce)
{
    start({"/p", "12345"});
    EXPECT_EQ(wait_exit(), 0);
}

}  // namespace

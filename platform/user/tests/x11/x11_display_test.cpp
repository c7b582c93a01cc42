// The X11 display: full-screen topmost windows, drawing inside a foreign X window, and X input
// becoming window messages. Runs against the X server named by GLENMOOR_TEST_DISPLAY.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include <platform_ext.h>

#include "private_xvfb.h"

// After gtest and windows.h: Xlib's macros (None, Status, ...) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "x11_send_key.h"

namespace {

std::vector<MSG> g_seen;

LRESULT CALLBACK recording_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    g_seen.push_back(MSG{hwnd, msg, wparam, lparam, 0, {}});
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

class X11Display : public PrivateXvfbTest {
protected:
    void SetUp() override
    {
        if (!have_display())
            GTEST_SKIP() << "GLENMOOR_TEST_DISPLAY is not set";
        const char* d = display_name_.c_str();
        setenv("DISPLAY", d, 1);
        setenv("PLATFORM_DISPLAY", "x11", 1);
        unsetenv("PLATFORM_SCREEN");
        x_ = XOpenDisplay(d);
        ASSERT_NE(x_, nullptr);
        ASSERT_STREQ(platform_display_name(), "x11");
        WNDCLASSA wc{};
        if (!GetClassInfoA(nullptr, "X11Test", &wc)) {
            wc.lpfnWndProc = recording_proc;
            wc.lpszClassName = "X11Test";
            ASSERT_NE(RegisterClassA(&wc), 0);
        }
        g_seen.clear();
    }

    void TearDown() override
    {
        for (HWND h : windows_)
            if (IsWindow(h))
                DestroyWindow(h);
        pump_until([] { return false; }, 50);
        if (x_ != nullptr)
            XCloseDisplay(x_);
    }

    // Pumps messages (waiting for X events) until done() or about timeout_ms of real time.
    static bool pump_until(const std::function<bool()>& done, int timeout_ms = 3000)
    {
        for (int waited = 0; waited < timeout_ms; waited += 20) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            if (done())
                return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return done();
    }

    static bool seen(UINT message, WPARAM wparam)
    {
        for (const MSG& m : g_seen)
            if (m.message == message && m.wParam == wparam)
                return true;
        return false;
    }

    uint32_t pixel(Window w, int x, int y)
    {
        XSync(x_, False);
        XImage* img = XGetImage(x_, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (img == nullptr)
            return 0xFFFFFFFF;
        uint32_t p = static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF;
        XDestroyImage(img);
        return p;
    }

    static void fill(HWND hwnd, COLORREF c)
    {
        HDC dc = GetDC(hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(hwnd, dc);
    }

    HWND full_screen()
    {
        HWND hwnd = CreateWindowExA(WS_EX_TOPMOST, "X11Test", "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                    GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
        windows_.push_back(hwnd);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        return hwnd;
    }

    Display* x_ = nullptr;
    std::vector<HWND> windows_;
};

TEST_F(X11Display, TopmostPopupCoversTheScreenAndShowsWhatIsDrawnAtOnce)
{
    HWND hwnd = full_screen();
    ASSERT_NE(hwnd, nullptr);
    Window root = DefaultRootWindow(x_);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), DisplayWidth(x_, DefaultScreen(x_)));
    Window xw = platform_x11_window_id(hwnd);
    ASSERT_NE(xw, 0u);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(x_, xw, &a));
    EXPECT_EQ(a.width, DisplayWidth(x_, DefaultScreen(x_)));
    EXPECT_EQ(a.height, DisplayHeight(x_, DefaultScreen(x_)));
    EXPECT_TRUE(a.override_redirect);
    fill(hwnd, RGB(255, 0, 0));
    // No message is retrieved in between: the drawing is on the display already.
    EXPECT_EQ(pixel(root, a.width / 2, a.height / 2), 0xFF0000u);
    fill(hwnd, RGB(0, 255, 0));
    EXPECT_EQ(pixel(root, 3, 3), 0x00FF00u);
}

TEST_F(X11Display, ChildOfAForeignWindowDrawsInsideItAndEndsWithIt)
{
    Window root = DefaultRootWindow(x_);
    Window foreign = XCreateSimpleWindow(x_, root, 200, 150, 160, 120, 0, 0, 0);
    XMapWindow(x_, foreign);
    XSync(x_, False);
    HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(foreign));
    ASSERT_TRUE(IsWindow(parent));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(parent, &r));
    EXPECT_EQ(r.right - r.left, 160);
    EXPECT_EQ(r.bottom - r.top, 120);

    HWND preview = CreateWindowExA(0, "X11Test", "", WS_CHILD | WS_DISABLED, 0, 0, 160, 120, parent, nullptr,
                                   nullptr, nullptr);
    windows_.push_back(preview);
    ASSERT_NE(preview, nullptr);
    ShowWindow(preview, SW_SHOWNORMAL);
    fill(preview, RGB(0, 0, 255));
    EXPECT_EQ(pixel(foreign, 80, 60), 0x0000FFu);
    EXPECT_EQ(pixel(foreign, 159, 119), 0x0000FFu);

    Window root_return, parent_return, *children = nullptr;
    unsigned int n = 0;
    ASSERT_TRUE(XQueryTree(x_, foreign, &root_return, &parent_return, &children, &n));
    EXPECT_EQ(n, 1u);
    if (children != nullptr)
        XFree(children);

    XDestroyWindow(x_, foreign);
    XSync(x_, False);
    EXPECT_TRUE(pump_until([&] { return !IsWindow(preview); }));
    EXPECT_TRUE(seen(WM_DESTROY, 0));
    EXPECT_FALSE(IsWindow(parent));
}

TEST_F(X11Display, KeysPointerAndFocusBecomeMessages)
{
    HWND hwnd = full_screen();
    Window xw = platform_x11_window_id(hwnd);
    pump_until([] { return false; }, 100);
    g_seen.clear();

    x11_send_key(x_, xw, XK_Escape);
    XWarpPointer(x_, None, DefaultRootWindow(x_), 0, 0, 0, 0, 600, 400);
    XSync(x_, False);
    EXPECT_TRUE(pump_until([] { return seen(WM_KEYDOWN, VK_ESCAPE); }));
    EXPECT_TRUE(pump_until([] {
        for (const MSG& m : g_seen)
            if (m.message == WM_MOUSEMOVE && m.lParam == MAKELPARAM(600, 400))
                return true;
        return false;
    }));

    // Another window taking the keyboard focus deactivates the program.
    Window other = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 10, 10, 0, 0, 0);
    XSetWindowAttributes sa{};
    sa.override_redirect = True;
    XChangeWindowAttributes(x_, other, CWOverrideRedirect, &sa);
    XMapRaised(x_, other);
    XSync(x_, False);
    XSetInputFocus(x_, other, RevertToNone, CurrentTime);
    XSync(x_, False);
    EXPECT_TRUE(pump_until([] { return seen(WM_ACTIVATEAPP, FALSE); }));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    XDestroyWindow(x_, other);
    XSync(x_, False);
}

TEST_F(X11Display, HiddenCursorKeepsDrawingWorking)
{
    HWND hwnd = full_screen();
    ShowCursor(FALSE);
    fill(hwnd, RGB(10, 20, 30));
    EXPECT_EQ(pixel(DefaultRootWindow(x_), 100, 100), 0x0A141Eu);
    ShowCursor(TRUE);
}

}  // namespace

// The X11 display without MIT-SHM (as with a remote server) and with an emulated 8-bit screen: what is
// drawn still shows at once, through the system palette.
#include <gtest/gtest.h>

#include <cstdlib>

#include <platform_ext.h>

#include "private_xvfb.h"

// After gtest and windows.h: Xlib's macros would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

class X11PlainImages : public PrivateXvfbTest {};

TEST_F(X11PlainImages, DrawingOnAnEightBitScreenShowsThroughTheSystemPalette)
{
    if (!have_display())
        GTEST_SKIP() << "GLENMOOR_TEST_DISPLAY is not set";
    setenv("DISPLAY", display_name_.c_str(), 1);
    setenv("PLATFORM_DISPLAY", "x11", 1);
    setenv("PLATFORM_X11_NO_SHM", "1", 1);
    setenv("PLATFORM_SCREEN", "640x480x8", 1);
    Display* x = XOpenDisplay(display_name_.c_str());
    ASSERT_NE(x, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "PlainImages";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hwnd = CreateWindowExA(WS_EX_TOPMOST, "PlainImages", "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    struct Case {
        COLORREF color;
        uint32_t shown;
    };
    // Colours of the static entries of the system palette show exactly.
    const Case cases[] = {{RGB(255, 0, 0), 0xFF0000}, {RGB(0, 0, 255), 0x0000FF}, {RGB(255, 255, 255), 0xFFFFFF}};
    for (const Case& c : cases) {
        HDC dc = GetDC(hwnd);
        HBRUSH b = CreateSolidBrush(c.color);
        RECT r{0, 0, 640, 480};
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(hwnd, dc);
        XSync(x, False);
        XImage* img = XGetImage(x, DefaultRootWindow(x), 320, 240, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF, c.shown);
        XDestroyImage(img);
    }
    DestroyWindow(hwnd);
    XCloseDisplay(x);
}

}  // namespace

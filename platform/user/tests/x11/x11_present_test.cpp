// What the X server shows after each drawing call is what the window's surface holds, however the
// change reached it: a large fill through shared memory, the rings of a growing ellipse, a scatter of
// small pieces sent as tiles, a copy of a whole new picture of which only some pixels differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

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

// A 24-bit picture in a memory DC: colour from position, varied by seed.
struct Picture {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;

    Picture(int w, int h, int seed)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        const int stride = (w * 3 + 3) & ~3;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                uint8_t* p = static_cast<uint8_t*>(bits) + size_t(y) * stride + size_t(x) * 3;
                // Large flat patches, so that a new picture differs from the old one only in places.
                p[0] = uint8_t(((x / 64) * 40 + seed * ((y / 48) % 2)) & 0xff);
                p[1] = uint8_t((y / 32) * 20);
                p[2] = uint8_t(90);
            }
        }
        old = SelectObject(dc, bmp);
    }
    ~Picture()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

class X11Present : public PrivateXvfbTest {
protected:
    void SetUp() override
    {
        if (!have_display())
            GTEST_SKIP() << "GLENMOOR_TEST_DISPLAY is not set";
        setenv("DISPLAY", display_name_.c_str(), 1);
        setenv("PLATFORM_DISPLAY", "x11", 1);
        x_ = XOpenDisplay(display_name_.c_str());
        ASSERT_NE(x_, nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "X11Present";
        RegisterClassA(&wc);
        w_ = GetSystemMetrics(SM_CXSCREEN);
        h_ = GetSystemMetrics(SM_CYSCREEN);
        hwnd_ = CreateWindowExA(WS_EX_TOPMOST, "X11Present", "", WS_POPUP | WS_VISIBLE, 0, 0, w_, h_, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(hwnd_, nullptr);
        dc_ = GetDC(hwnd_);
    }
    void TearDown() override
    {
        if (dc_ != nullptr)
            ReleaseDC(hwnd_, dc_);
        if (hwnd_ != nullptr)
            DestroyWindow(hwnd_);
        if (x_ != nullptr)
            XCloseDisplay(x_);
    }

    // The first pixel where the server's screen and the layer's differ, or -1. The layer sends small
    // changes without waiting for the server, and this test's connection is another client, so the
    // server may answer it before it has read all of them: the screen is read again for a while.
    long first_difference()
    {
        long at = screen_difference();
        for (int tries = 0; at >= 0 && tries < 100; tries++) {
            Sleep(20);
            at = screen_difference();
        }
        return at;
    }

    long screen_difference()
    {
        XSync(x_, False);
        XImage* img = XGetImage(x_, DefaultRootWindow(x_), 0, 0, w_, h_, AllPlanes, ZPixmap);
        if (img == nullptr)
            return 0;
        std::vector<uint32_t> layer(size_t(w_) * h_);
        RECT all{0, 0, w_, h_};
        platform_capture_screen_bgrx(&all, layer.data(), w_);
        long at = -1;
        for (int y = 0; y < h_ && at < 0; y++)
            for (int x = 0; x < w_; x++)
                if ((static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF) != (layer[size_t(y) * w_ + x] & 0xFFFFFF)) {
                    at = long(y) * w_ + x;
                    break;
                }
        XDestroyImage(img);
        return at;
    }

    void copy_clipped(HRGN clip, HDC from)
    {
        SelectClipRgn(dc_, clip);
        BitBlt(dc_, 0, 0, w_, h_, from, 0, 0, SRCCOPY);
        SelectClipRgn(dc_, nullptr);
        DeleteObject(clip);
    }

    Display* x_ = nullptr;
    HWND hwnd_ = nullptr;
    HDC dc_ = nullptr;
    int w_ = 0, h_ = 0;
};

TEST_F(X11Present, EveryDrawingShowsExactlyWhatTheSurfaceHolds)
{
    Picture first(w_, h_, 0), second(w_, h_, 100);
    struct Step {
        const char* what;
        std::function<void()> draw;
    };
    std::vector<Step> steps;
    steps.push_back({"a black screen", [&] { PatBlt(dc_, 0, 0, w_, h_, BLACKNESS); }});
    for (int r = 20; r <= 260; r += 40) {
        steps.push_back({"a growing ellipse", [&, r] {
                             copy_clipped(CreateEllipticRgn(w_ / 2 - r, h_ / 2 - r, w_ / 2 + r, h_ / 2 + r), first.dc);
                         }});
    }
    steps.push_back({"scattered pieces", [&] {
                         HRGN all = CreateRectRgn(0, 0, 0, 0);
                         for (int i = 0; i < 60; i++) {
                             const int x = (i * 197) % (w_ - 8), y = (i * 131) % (h_ - 8);
                             HRGN piece = CreateRectRgn(x, y, x + 3, y + 5);
                             CombineRgn(all, all, piece, RGN_OR);
                             DeleteObject(piece);
                         }
                         copy_clipped(all, second.dc);
                     }});
    steps.push_back({"a whole new picture", [&] { BitBlt(dc_, 0, 0, w_, h_, second.dc, 0, 0, SRCCOPY); }});
    steps.push_back({"the same picture again", [&] { BitBlt(dc_, 0, 0, w_, h_, second.dc, 0, 0, SRCCOPY); }});
    for (const Step& s : steps) {
        s.draw();
        EXPECT_EQ(first_difference(), -1) << "after " << s.what;
    }
}

}  // namespace

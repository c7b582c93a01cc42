// Painting: WM_PAINT from invalid areas, BeginPaint's clip, window DCs drawing into their part of the
// screen only, and the screen capture.
#include <cstdio>
#include <filesystem>

#include "user_test_support.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

class Paint : public HeadlessTest {
protected:
    static uint32_t screen_pixel(int x, int y)
    {
        RECT r{x, y, x + 1, y + 1};
        uint32_t p = 0xDEADBEEF;
        EXPECT_TRUE(platform_capture_screen_bgrx(&r, &p, 1));
        return p & 0xFFFFFF;
    }

    static void fill(HDC dc, RECT r, COLORREF c)
    {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
};

TEST_F(Paint, WindowDcsDrawOnlyInsideTheirWindowAtItsPlaceOnTheScreen)
{
    HWND parent = popup(10, 20, 100, 80);
    HWND kid = child(parent, 30, 30, 20, 20);
    drain();
    HDC dc = GetDC(kid);
    ASSERT_NE(dc, nullptr);
    fill(dc, RECT{-50, -50, 500, 500}, RGB(255, 0, 0));
    ReleaseDC(kid, dc);
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    const Probe probes[] = {
        {40, 50, kRed}, {59, 69, kRed}, {39, 50, 0}, {60, 50, 0}, {40, 49, 0}, {40, 70, 0}, {5, 5, 0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(screen_pixel(p.x, p.y), p.expected);
    }
    // A child sticking out of its parent is clipped to the parent.
    HWND wide = child(parent, 90, 0, 50, 10);
    dc = GetDC(wide);
    fill(dc, RECT{0, 0, 50, 10}, RGB(0, 0, 255));
    ReleaseDC(wide, dc);
    EXPECT_EQ(screen_pixel(109, 25), kBlue);
    EXPECT_EQ(screen_pixel(110, 25), 0u);
}

TEST_F(Paint, OwnDcStaysTheSameAndKeepsItsState)
{
    HWND hwnd = popup(0, 0, 40, 40, true, test_class(CS_OWNDC, logging_proc, "OwnDc"));
    HDC a = GetDC(hwnd);
    SetBkMode(a, TRANSPARENT);
    EXPECT_EQ(ReleaseDC(hwnd, a), 1);
    HDC b = GetDC(hwnd);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GetBkMode(b), TRANSPARENT);
    EXPECT_EQ(WindowFromDC(b), hwnd);
    ReleaseDC(hwnd, b);
}

LRESULT CALLBACK paint_blue(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    message_log().push_back(LoggedMessage{hwnd, msg, wparam, lparam});
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        message_log().push_back(LoggedMessage{hwnd, WM_USER, static_cast<WPARAM>(ps.rcPaint.right),
                                              static_cast<LPARAM>(ps.rcPaint.bottom)});
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        RECT all{0, 0, 1000, 1000};
        FillRect(dc, &all, b);
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND)
        return 1;
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

TEST_F(Paint, PaintComesForTheInvalidAreaAndDrawsOnlyThere)
{
    HWND hwnd = popup(0, 0, 100, 100, true, test_class(0, paint_blue, "PaintBlue"));
    drain();
    EXPECT_EQ(logged(hwnd, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(screen_pixel(99, 99), kBlue);
    HDC dc = GetDC(hwnd);
    fill(dc, RECT{0, 0, 100, 100}, RGB(255, 0, 0));
    ReleaseDC(hwnd, dc);
    message_log().clear();
    RECT part{0, 0, 10, 20};
    InvalidateRect(hwnd, &part, FALSE);
    RECT more{5, 5, 15, 10};
    InvalidateRect(hwnd, &more, FALSE);
    drain();
    EXPECT_EQ(logged(hwnd, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));  // one, without erasing
    EXPECT_EQ(message_log().back().wparam, 15u);  // the union of both rectangles
    EXPECT_EQ(message_log().back().lparam, 20);
    EXPECT_EQ(screen_pixel(14, 19), kBlue);
    EXPECT_EQ(screen_pixel(15, 5), kRed);
    EXPECT_EQ(screen_pixel(0, 20), kRed);
    // Validated areas bring no paint.
    InvalidateRect(hwnd, nullptr, FALSE);
    ValidateRect(hwnd, nullptr);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(Paint, HiddenWindowsGetNoPaintAndAreNotOnTheScreen)
{
    HWND hwnd = popup(0, 0, 30, 30, false, test_class(0, paint_blue, "PaintBlue"));
    InvalidateRect(hwnd, nullptr, TRUE);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    HDC dc = GetDC(hwnd);
    fill(dc, RECT{0, 0, 30, 30}, RGB(255, 0, 0));
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(screen_pixel(5, 5), 0u);
    ShowWindow(hwnd, SW_SHOW);
    drain();
    EXPECT_EQ(screen_pixel(5, 5), kBlue);
}

TEST_F(Paint, CaptureWritesAPngOfTheScreen)
{
    HWND hwnd = popup(0, 0, 1024, 768, true, test_class(0, paint_blue, "PaintBlue"));
    drain();
    auto path = std::filesystem::temp_directory_path() / ("user_capture_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(platform_capture_screen_png(path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    // Width and height of the IHDR chunk, big-endian.
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 1024);
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 768);
    std::filesystem::remove(path);
    EXPECT_FALSE(platform_capture_screen_png("/nonexistent-dir/x.png"));
    (void)hwnd;
}

}  // namespace

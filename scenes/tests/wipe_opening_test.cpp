// The iris opening leaves exactly what copying each step's whole ellipse leaves, whatever the raster
// operation: operations that ignore the destination may copy only where the ellipse grew, the others
// must see every ellipse.
#include <gtest/gtest.h>

#include <cstring>

#include "platform_ext.h"
#include "test_canvas.h"
#include "wipe.h"

using test_canvas::Canvas;

namespace {

constexpr int kW = 180, kH = 100;

void paint_pattern(Canvas& c, int seed)
{
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            BYTE* p = c.at(x, y);
            p[0] = BYTE(x * 3 + seed), p[1] = BYTE(y * 5), p[2] = BYTE((x ^ y) + seed);
        }
}

// The opening step by step as written out: each step the whole ellipse, then the corners.
void open_by_whole_ellipses(HDC dest, HDC src, DWORD rop, int step)
{
    RECT box{(kW - step) / 2, (kH - step) / 2, 0, 0};
    box.right = box.left + step;
    box.bottom = box.top + step;
    while (box.left > 0 || box.top > 0) {
        HRGN e = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
        SelectClipRgn(dest, e);
        BitBlt(dest, 0, 0, kW, kH, src, 0, 0, rop);
        DeleteObject(e);
        box = RECT{box.left - step, box.top - step, box.right + step, box.bottom + step};
    }
    box = RECT{box.left + step, box.top + step, box.right - step, box.bottom - step};
    HRGN corners = CreateRectRgn(0, 0, kW, kH);
    HRGN e = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
    CombineRgn(corners, corners, e, RGN_DIFF);
    SelectClipRgn(dest, corners);
    BitBlt(dest, 0, 0, kW, kH, src, 0, 0, rop);
    SelectClipRgn(dest, nullptr);
    DeleteObject(e);
    DeleteObject(corners);
}

TEST(WipeOpening, LeavesWhatCopyingEveryWholeEllipseLeaves)
{
    platform_clock_set_virtual(TRUE);
    ASSERT_TRUE(platform_gdi_reset_screen(800, 600, 24));
    wipe_reset_params();
    const DWORD rops[] = {SRCCOPY, NOTSRCCOPY, SRCINVERT, SRCPAINT, BLACKNESS};
    for (DWORD rop : rops) {
        for (int step : {10, 7}) {
            Canvas src(kW, kH, 0), wiped(kW, kH, 0), expected(kW, kH, 0);
            paint_pattern(src, 11);
            paint_pattern(wiped, 200);
            paint_pattern(expected, 200);
            WipeParams p{0, 0, step, 0};  // no pacing
            ASSERT_EQ(wipe_iris(wiped.dc, 0, 0, kW, kH, src.dc, 0, 0, rop, &p), 0);
            open_by_whole_ellipses(expected.dc, src.dc, rop, step);
            GdiFlush();
            EXPECT_EQ(std::memcmp(wiped.bits, expected.bits, size_t(wiped.stride) * kH), 0)
                << "rop " << std::hex << rop << std::dec << " step " << step;
        }
    }
}

}  // namespace

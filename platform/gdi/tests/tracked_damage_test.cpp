// Tracked surface DCs: each drawing call reports the rectangles it changed. A plain copy reports only
// the pixels that differ from what the surface held, so copying a growing ellipse again and again
// reports the ring that is new each time; other drawing reports each visible piece of itself.
#include <gdi_surface.h>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

constexpr int kW = 100, kH = 60;

class TrackedDamage : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform_gdi_reset_screen(320, 200, GetParam()));
        surface = plat::gdi_surface_create(kW, kH);
        plain_surface = plat::gdi_surface_create(kW, kH);
        ASSERT_TRUE(surface && plain_surface);
        dc = plat::gdi_create_tracked_surface_dc(surface, POINT{0, 0}, RECT{0, 0, kW, kH},
                                                 [this](const RECT* rects, size_t count) {
                                                     calls++;
                                                     damage.insert(damage.end(), rects, rects + count);
                                                 });
        plain_dc = plat::gdi_create_surface_dc(plain_surface, POINT{0, 0}, RECT{0, 0, kW, kH}, [](const RECT&) {});
        ASSERT_TRUE(dc && plain_dc);
    }
    void TearDown() override
    {
        plat::gdi_release_surface_dc(dc);
        plat::gdi_release_surface_dc(plain_dc);
    }

    std::vector<uint32_t> shown(const plat::Surface& s)
    {
        std::vector<uint32_t> px(size_t(kW) * kH);
        plat::gdi_surface_to_bgrx(s, RECT{0, 0, kW, kH}, px.data(), kW);
        return px;
    }
    bool reported(int x, int y) const
    {
        for (const RECT& r : damage)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    }
    // Does the same on both DCs; expects every changed pixel of the tracked one to be reported and
    // both surfaces to end alike.
    template <typename Draw>
    void draw_both(Draw&& draw)
    {
        damage.clear();
        calls = 0;
        const std::vector<uint32_t> before = shown(*surface);
        draw(dc);
        draw(plain_dc);
        const std::vector<uint32_t> after = shown(*surface);
        for (int y = 0; y < kH; y++) {
            for (int x = 0; x < kW; x++) {
                if (before[size_t(y) * kW + x] != after[size_t(y) * kW + x]) {
                    ASSERT_TRUE(reported(x, y)) << "changed pixel " << x << "," << y << " not reported";
                }
            }
        }
        ASSERT_EQ(after, shown(*plain_surface));
        for (const RECT& r : damage) {
            EXPECT_LT(r.left, r.right);
            EXPECT_LT(r.top, r.bottom);
        }
    }

    std::shared_ptr<plat::Surface> surface, plain_surface;
    HDC dc = nullptr, plain_dc = nullptr;
    std::vector<RECT> damage;
    int calls = 0;
};

void copy_in_ellipse(HDC to, HDC from, const RECT& box)
{
    HRGN e = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
    SelectClipRgn(to, e);
    BitBlt(to, 0, 0, kW, kH, from, 0, 0, SRCCOPY);
    SelectClipRgn(to, nullptr);
    DeleteObject(e);
}

TEST_P(TrackedDamage, CopiesReportOnlyWhatChanges)
{
    // A 24-bit picture (converted on every screen but 24-bit) and one in the screen's own format (copied).
    Dib picture(kW, kH, 24);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            uint8_t* p = picture.bits + size_t(kH - 1 - y) * picture.stride + size_t(x) * 3;
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 7), p[2] = uint8_t(200);
        }
    HDC native = CreateCompatibleDC(dc);
    HBITMAP native_bmp = CreateCompatibleBitmap(dc, kW, kH);
    HGDIOBJ old = SelectObject(native, native_bmp);
    BitBlt(native, 0, 0, kW, kH, picture.dc, 0, 0, SRCCOPY);

    for (HDC source : {picture.dc, native}) {
        draw_both([](HDC d) { PatBlt(d, 0, 0, kW, kH, BLACKNESS); });
        draw_both([&](HDC d) { copy_in_ellipse(d, source, RECT{30, 20, 70, 40}); });
        EXPECT_FALSE(damage.empty());
        EXPECT_FALSE(reported(5, 5)) << "outside the ellipse";

        // The same copy again changes nothing and reports nothing.
        draw_both([&](HDC d) { copy_in_ellipse(d, source, RECT{30, 20, 70, 40}); });
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(damage.empty());

        // A larger ellipse: the ring around the first, not its inside.
        draw_both([&](HDC d) { copy_in_ellipse(d, source, RECT{0, 0, kW, kH}); });
        EXPECT_EQ(calls, 1) << "one report for the call";
        EXPECT_TRUE(reported(50, 2));
        EXPECT_FALSE(reported(50, 30)) << "the centre was shown by the first copy";
    }
    SelectObject(native, old);
    DeleteObject(native_bmp);
    DeleteDC(native);
}

TEST_P(TrackedDamage, OtherDrawingReportsEachVisiblePiece)
{
    HRGN two = CreateRectRgn(0, 0, 10, 10);
    HRGN second = CreateRectRgn(80, 40, 90, 50);
    CombineRgn(two, two, second, RGN_OR);
    DeleteObject(second);
    draw_both([&](HDC d) {
        SelectClipRgn(d, two);
        HBRUSH b = CreateSolidBrush(RGB(255, 255, 255));
        RECT all{0, 0, kW, kH};
        FillRect(d, &all, b);
        DeleteObject(b);
        SelectClipRgn(d, nullptr);
    });
    DeleteObject(two);
    long area = 0;
    for (const RECT& r : damage) area += long(r.right - r.left) * (r.bottom - r.top);
    EXPECT_EQ(area, 200) << "the two pieces, not the box around them";
    EXPECT_FALSE(reported(50, 30));
}

INSTANTIATE_TEST_SUITE_P(Screens, TrackedDamage, ::testing::Values(8, 16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "bit"; });

}  // namespace

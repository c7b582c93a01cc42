// The same drawing on each of the four screen formats, read back as the screen would show it.
#include <gdi_surface.h>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

class Screens : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform_gdi_reset_screen(320, 200, GetParam()));
        surface = plat::gdi_surface_create(16, 8);
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->bits, GetParam());
        dc = plat::gdi_create_surface_dc(surface, POINT{4, 2}, RECT{4, 2, 12, 8}, [this](const RECT& r) { damage.push_back(r); });
    }
    void TearDown() override { plat::gdi_release_surface_dc(dc); }
    uint32_t shown(int x, int y)
    {
        uint32_t px = 0;
        plat::gdi_surface_to_bgrx(*surface, RECT{x, y, x + 1, y + 1}, &px, 1);
        return px;
    }
    // What a colour becomes on a true-colour screen: 5-6-5 keeps the high bits (shown widened).
    uint32_t expect(uint32_t rgb)
    {
        if (GetParam() != 16) return rgb;
        uint32_t r = (rgb >> 16) & 0xF8, g = (rgb >> 8) & 0xFC, b = rgb & 0xF8;
        return ((r | r >> 5) << 16) | ((g | g >> 6) << 8) | (b | b >> 5);
    }
    std::shared_ptr<plat::Surface> surface;
    HDC dc = nullptr;
    std::vector<RECT> damage;
};

TEST_P(Screens, FillBlitStretchAndText)
{
    // Static colours look the same on every screen.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{0, 0, 2, 2};  // client coordinates: surface (4, 2) to (6, 4)
    FillRect(dc, &r, red);
    EXPECT_EQ(shown(4, 2), 0xFF0000u);
    EXPECT_EQ(shown(5, 3), 0xFF0000u);
    EXPECT_EQ(shown(6, 2), 0u);
    EXPECT_EQ(shown(3, 2), 0u);
    ASSERT_FALSE(damage.empty());
    EXPECT_EQ(damage.back().left, 4);
    EXPECT_EQ(damage.back().bottom, 4);
    // Clipped to the client area: nothing lands outside (4, 2)-(12, 8).
    RECT big{-10, -10, 100, 100};
    FillRect(dc, &big, red);
    EXPECT_EQ(shown(3, 1), 0u);
    EXPECT_EQ(shown(12, 7), 0u);
    EXPECT_EQ(shown(11, 7), 0xFF0000u);
    PatBlt(dc, 0, 0, 8, 6, BLACKNESS);
    // A 24-bit DIB with a colour each screen keeps differently.
    Dib pic(2, 1, 24);
    SetPixel(pic.dc, 0, 0, RGB(0x12, 0x34, 0x56));
    SetPixel(pic.dc, 1, 0, RGB(0, 255, 255));
    BitBlt(dc, 1, 1, 2, 1, pic.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(shown(6, 3), 0x00FFFFu);
    if (GetParam() == 8) EXPECT_EQ(shown(5, 3), 0x000080u);  // the nearest static colour
    else EXPECT_EQ(shown(5, 3), expect(0x123456));
    // An 8-bit DIB stretched twice as wide.
    Info info(1, 1, 8);
    info.header().biClrUsed = 1;
    info.colors()[0] = RGBQUAD{0, 255, 0, 0};
    uint8_t row[4] = {0, 0, 0, 0};
    StretchDIBits(dc, 0, 4, 2, 1, 0, 0, 1, 1, row, info.get(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(shown(4, 6), 0x00FF00u);
    EXPECT_EQ(shown(5, 6), 0x00FF00u);
    EXPECT_EQ(shown(6, 6), 0u);
    // Text in white on the client area.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    PatBlt(dc, 0, 0, 8, 6, BLACKNESS);
    TextOutA(dc, 0, -4, "#", 1);
    int white = 0;
    for (int y = 2; y < 8; ++y)
        for (int x = 4; x < 12; ++x) white += shown(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 0);
    DeleteObject(red);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, Screens, ::testing::Values(8, 16, 24, 32));

}  // namespace

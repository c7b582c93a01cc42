// The fixed dither palette made from the screen's system palette, and the fast-dither state that
// falls back to the bare cube when the screen has no palette.
#include <gtest/gtest.h>

#include <platform_ext.h>

#include "dib.h"

namespace {

PALETTEENTRY entry(int r, int g, int b) {
    return PALETTEENTRY{static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b), 0};
}

bool same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

TEST(DitherPaletteTest, PaletteDeviceGetsSystemColoursCubeAndBlackGap) {
    ASSERT_TRUE(platform_gdi_reset_screen(64, 48, 8));
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    ASSERT_EQ(GetDeviceCaps(screen, NUMRESERVED), 20);
    PALETTEENTRY system[256];
    ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system), 256u);
    ReleaseDC(nullptr, screen);

    HPALETTE palette = dib_create_dither_palette(PC_NOCOLLAPSE);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY got[256];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, got), 256u);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(same(got[i], system[i])) << i;
    for (int i = 246; i < 256; ++i) EXPECT_TRUE(same(got[i], system[i])) << i;
    for (int i = 226; i < 246; ++i) EXPECT_TRUE(same(got[i], entry(0, 0, 0))) << i;
    struct Case {
        int index, r, g, b;
    } cube[] = {{10, 0, 0, 0}, {11, 0, 0, 51}, {16, 0, 51, 0}, {46, 51, 0, 0}, {225, 255, 255, 255}};
    for (const Case& c : cube) {
        PALETTEENTRY expected = entry(c.r, c.g, c.b);
        expected.peFlags = PC_NOCOLLAPSE;
        EXPECT_TRUE(same(got[c.index], expected)) << c.index;
    }
    DeleteObject(palette);
}

TEST(DitherPaletteTest, FastDitherAdoptsThePaletteOnAPaletteDevice) {
    ASSERT_TRUE(platform_gdi_reset_screen(64, 48, 8));
    FastDither fast{};
    ASSERT_EQ(dib_fastdither_init(&fast), IMG_OK);
    EXPECT_NE(fast.palette, nullptr);
    EXPECT_EQ(fast.colors[21].rgbGreen, 51);
    EXPECT_EQ(fast.colors[21].rgbBlue, 255);
    EXPECT_EQ(fast.colors[230].rgbRed, 0);
    EXPECT_EQ(fast.xp_index, -1);
    dib_fastdither_free(&fast);
    EXPECT_EQ(fast.palette, nullptr);
}

TEST(DitherPaletteTest, WithoutAPaletteDeviceTheStateStillHoldsTheCube) {
    ASSERT_TRUE(platform_gdi_reset_screen(64, 48, 16));
    EXPECT_EQ(dib_create_dither_palette(0), nullptr);
    FastDither fast{};
    EXPECT_EQ(dib_fastdither_init(&fast), IMG_ERR_NO_PALETTE);
    EXPECT_EQ(fast.palette, nullptr);
    EXPECT_EQ(fast.colors[0].rgbRed, 0);
    EXPECT_EQ(fast.colors[255].rgbRed, 0);
    EXPECT_EQ(fast.colors[225].rgbRed, 255);
    EXPECT_EQ(fast.colors[46].rgbRed, 51);
    EXPECT_EQ(fast.clamp[-1], 0);
    EXPECT_EQ(fast.clamp[300], 255);
    dib_fastdither_free(&fast);
}

} // namespace

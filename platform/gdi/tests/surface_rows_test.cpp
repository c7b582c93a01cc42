// Whole rows of true-colour surfaces converted for presenting: every pixel, up to the last byte of the
// block, lands where it belongs.
#include <gdi_surface.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform_ext.h"

namespace {

class SurfaceRows : public ::testing::TestWithParam<int> {};

TEST_P(SurfaceRows, RectanglesUpToTheBlockEndKeepEveryPixel)
{
    const int bits = GetParam(), bytes = bits / 8;
    ASSERT_TRUE(platform_gdi_reset_screen(320, 200, bits));
    auto surface = plat::gdi_surface_create(11, 5);  // odd width: runs of four pixels and the rest
    ASSERT_TRUE(surface);
    auto expected = [](int x, int y) { return uint32_t(0x10 + x) | (uint32_t(0x40 + y) << 8) | (uint32_t(0x80 + x * y) << 16); };
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 11; x++) {
            uint8_t* p = surface->pixels.get() + y * surface->stride + x * bytes;
            const uint32_t v = expected(x, y);
            p[0] = v & 0xFF;
            p[1] = (v >> 8) & 0xFF;
            p[2] = (v >> 16) & 0xFF;
            if (bytes == 4) p[3] = 0xEE;  // not part of the colour
        }
    const RECT rects[] = {{0, 0, 11, 5}, {2, 3, 11, 5}, {1, 0, 6, 2}, {10, 4, 11, 5}, {-2, -1, 13, 6}};
    for (const RECT& r : rects) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        std::vector<uint32_t> out(size_t(w) * h, 0xDEADBEEF);
        plat::gdi_surface_to_bgrx(*surface, r, out.data(), w);
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) {
                const uint32_t got = out[size_t(y - r.top) * w + (x - r.left)];
                if (x < 0 || y < 0 || x >= 11 || y >= 5)
                    EXPECT_EQ(got, 0xDEADBEEFu) << x << "," << y;  // outside the surface: left alone
                else
                    EXPECT_EQ(got, expected(x, y)) << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(TrueColour, SurfaceRows, ::testing::Values(24, 32));

// A 24-bit picture drawn onto each true-colour screen arrives with every pixel.
TEST_P(SurfaceRows, TwentyFourBitPictureDrawnOntoTheScreen)
{
    ASSERT_TRUE(platform_gdi_reset_screen(320, 200, GetParam()));
    auto surface = plat::gdi_surface_create(9, 3);
    ASSERT_TRUE(surface);
    HDC dc = plat::gdi_create_surface_dc(surface, POINT{0, 0}, RECT{0, 0, 9, 3}, [](const RECT&) {});
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 7;
    info.bmiHeader.biHeight = -3;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const int stride = (7 * 3 + 3) & ~3;
    std::vector<uint8_t> bits(size_t(stride) * 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++) {
            uint8_t* p = bits.data() + y * stride + x * 3;
            p[0] = uint8_t(10 * x);       // blue
            p[1] = uint8_t(100 + y);      // green
            p[2] = uint8_t(200 + x + y);  // red
        }
    ASSERT_EQ(SetDIBitsToDevice(dc, 1, 0, 7, 3, 0, 0, 0, 3, bits.data(), &info, DIB_RGB_COLORS), 3);
    std::vector<uint32_t> out(27);
    plat::gdi_surface_to_bgrx(*surface, RECT{0, 0, 9, 3}, out.data(), 9);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++)
            EXPECT_EQ(out[size_t(y) * 9 + x + 1], (uint32_t(200 + x + y) << 16) | (uint32_t(100 + y) << 8) | uint32_t(10 * x))
                << x << "," << y;
    plat::gdi_release_surface_dc(dc);
}

}  // namespace

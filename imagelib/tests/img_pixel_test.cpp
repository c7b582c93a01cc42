// Pixel access by depth, row expansion and colour-table searches.
#include "img_test_support.h"

using namespace imgtest;

namespace {

class ImgPixel : public TempDirTest {};

TEST_F(ImgPixel, ReadsByDepthCountingRowsFromTheTop) {
    struct Case {
        uint16_t bits;
        Bytes rows; // 4 x 2, bottom row first
        int top_left, top_right, bottom_left;
    };
    const Case cases[] = {
        {1, {0x10, 0, 0, 0, 0x90, 0, 0, 0}, 1, 1, 0},
        {4, {0x00, 0x0C, 0, 0, 0x30, 0x05, 0, 0}, 3, 5, 0},
        {8, {7, 0, 0, 8, 9, 0, 0, 11}, 9, 11, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Dib dib = make_dib(4, 2, c.bits, c.rows, 1 << c.bits);
        EXPECT_EQ(img_get_pixel_idx(&dib, 0, 0), c.top_left);
        EXPECT_EQ(img_get_pixel_idx(&dib, 3, 0), c.top_right);
        EXPECT_EQ(img_get_pixel_idx(&dib, 0, 1), c.bottom_left);
        RGBQUAD q = test_color((uint32_t)c.top_right);
        EXPECT_EQ(img_get_pixel(&dib, 3, 0, 0), RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        dib.mask_colors[c.top_right] = RGBQUAD{1, 2, 3, 0};
        EXPECT_EQ(img_get_pixel(&dib, 3, 0, 1), RGB(3, 2, 1));
        img_free_dib(&dib);
    }
    Dib dib24 = make_dib(2, 1, 24, {1, 2, 3, 4, 5, 6, 0, 0}, 0);
    EXPECT_EQ(img_get_pixel(&dib24, 1, 0, 0), RGB(6, 5, 4));
    EXPECT_EQ(img_get_pixel_idx(&dib24, 1, 0), 0);
    img_free_dib(&dib24);
}

TEST_F(ImgPixel, OutsideThePictureNothingIsTouched) {
    Dib dib = make_dib(4, 2, 8, Bytes(8, 1), 256);
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 2}, {100000, 100000}}) {
        EXPECT_EQ(img_get_pixel(&dib, x, y, 0), 0u);
        EXPECT_EQ(img_get_pixel_idx(&dib, x, y), 0);
        img_set_pixel(&dib, x, y, RGB(0, 0, 0), 0);
    }
    EXPECT_EQ(block_bytes(dib.bits, 8), Bytes(8, 1));
    img_free_dib(&dib);
    Dib empty{};
    EXPECT_EQ(img_get_pixel(&empty, 0, 0, 0), 0u);
    img_set_pixel(&empty, 0, 0, 0, 0);
}

TEST_F(ImgPixel, SetChangesOnlyThePixelsBits) {
    struct Case {
        uint16_t bits;
        LONG x;
        uint8_t before, after; // the first byte of the top row
    };
    // Entry 3 of the test colours is the nearest to its own colour.
    const Case cases[] = {
        {4, 0, 0xAB, 0x3B}, {4, 1, 0xAB, 0xA3}, {1, 0, 0x7F, 0xFF}, {1, 7, 0x00, 0x01}, {8, 0, 0xAB, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, x " << c.x);
        Dib dib = make_dib(8, 1, c.bits, Bytes(4, c.before), 1 << (c.bits < 8 ? c.bits : 8));
        RGBQUAD q = test_color(c.bits == 1 ? 1 : 3);
        img_set_pixel(&dib, c.x, 0, RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), 0);
        EXPECT_EQ(block_bytes(dib.bits, 1)[0], c.after);
        img_free_dib(&dib);
    }
    Dib dib24 = make_dib(2, 1, 24, Bytes(8, 0), 0);
    img_set_pixel(&dib24, 1, 0, RGB(10, 20, 30), 0);
    EXPECT_EQ(block_bytes(dib24.bits, 8), (Bytes{0, 0, 0, 30, 20, 10, 0, 0}));
    img_free_dib(&dib24);
}

TEST_F(ImgPixel, SetUsesTheChosenTable) {
    Dib dib = make_dib(2, 1, 8, Bytes(4, 0), 4);
    dib.mask_colors[2] = RGBQUAD{0, 0, 0, 0};
    dib.mask_colors[0] = dib.mask_colors[1] = dib.mask_colors[3] = RGBQUAD{255, 255, 255, 0};
    img_set_pixel(&dib, 0, 0, RGB(0, 0, 0), 1);
    EXPECT_EQ(img_get_pixel_idx(&dib, 0, 0), 2);
    img_free_dib(&dib);
}

TEST(ImgColorSearch, NearestAndExact) {
    const RGBQUAD entries[] = {{0, 0, 0, 0}, {10, 10, 10, 0}, {30, 30, 30, 0}, {10, 10, 10, 0}, {20, 20, 20, 7}};
    struct Case {
        COLORREF color;
        int count, nearest, exact;
    };
    const Case cases[] = {
        {RGB(20, 20, 20), 5, 4, 4}, // reserved byte ignored
        {RGB(10, 10, 10), 5, 1, 1}, // the first of equal entries
        {RGB(20, 20, 19), 4, 1, -1}, // 1 at 29, 2 at 31, 3 at 29 but later
        {RGB(15, 15, 15), 3, 1, -1}, // 1 and 2 at 15 and 45
        {RGB(20, 20, 20), 3, 1, -1}, // 1 and 2 equally far: the lower index
        {RGB(255, 255, 255), 0, 0, -1},
        {RGB(255, 255, 255), 5, 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(img_get_nearest_rgbquad(c.color, entries, c.count), c.nearest) << std::hex << c.color;
        EXPECT_EQ(img_lookup_rgbquad(c.color, entries, c.count), c.exact) << std::hex << c.color;
    }
}

TEST_F(ImgPixel, RowsExpandThroughTheDisplayTable) {
    Dib dib = make_dib(3, 1, 8, {}, 256);
    dib.display_colors[1] = RGBQUAD{1, 2, 3, 0};
    dib.display_colors[2] = RGBQUAD{4, 5, 6, 0};
    dib.display_colors[0xF] = RGBQUAD{7, 8, 9, 0};
    BYTE out[9];
    const BYTE row8[] = {1, 2, 0xF};
    img_copy_scan_8_to_24(out, row8, &dib);
    EXPECT_EQ(Bytes(out, out + 9), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const BYTE row4[] = {0x12, 0xF0};
    img_copy_scan_4_to_24(out, row4, &dib);
    EXPECT_EQ(Bytes(out, out + 9), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    dib.display_colors[0] = RGBQUAD{0, 0, 0, 0};
    const BYTE row1[] = {0xA0};
    img_copy_scan_1_to_24(out, row1, &dib);
    EXPECT_EQ(Bytes(out, out + 9), (Bytes{1, 2, 3, 0, 0, 0, 1, 2, 3}));
    img_free_dib(&dib);
}

TEST_F(ImgPixel, CopyOwnsItsPixelsAndFreeEmptiesTheRecord) {
    Dib src = make_dib(4, 1, 8, {1, 2, 3, 4}, 256);
    src.gray_bits = GlobalAlloc(GMEM_MOVEABLE, 4);
    src.xp_index = 5;
    Dib copy{};
    ASSERT_EQ(img_copy_dib(&copy, &src), IMG_OK);
    EXPECT_NE(copy.bits, src.bits);
    EXPECT_EQ(copy.gray_bits, (HGLOBAL)0);
    EXPECT_EQ(copy.ddb, (HBITMAP)0);
    EXPECT_EQ(copy.mask, (HBITMAP)0);
    EXPECT_EQ(copy.xp_index, 5);
    EXPECT_EQ(std::memcmp(&copy.header, &src.header, sizeof src.header), 0);
    img_free_dib(&copy);
    EXPECT_EQ(copy.bits, (HGLOBAL)0);
    EXPECT_EQ(copy.xp_index, 5); // the rest untouched
    EXPECT_EQ(block_bytes(src.bits, 4), (Bytes{1, 2, 3, 4}));
    img_free_dib(&copy); // nothing left: harmless

    platform_fail_allocations_after(0);
    EXPECT_EQ(img_copy_dib(&copy, &src), IMG_ERR_MEMORY);
    EXPECT_EQ(copy.bits, (HGLOBAL)0);
    platform_fail_allocations_reset();
    img_free_dib(&src);
    EXPECT_EQ(src.gray_bits, (HGLOBAL)0);
}

} // namespace

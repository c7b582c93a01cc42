// The greyed copy of a picture: which bytes of which rows img_gray_image changes.
#include "img_test_support.h"

using namespace imgtest;

namespace {

class ImgGray : public TempDirTest {};

TEST_F(ImgGray, PalettePicturesGetTheHighestIndexOnEverySecondPixel) {
    struct Case {
        uint16_t depth;
        int colors;
        uint8_t first_row, second_row;  // what every byte of a zeroed row becomes
    };
    for (Case c : {Case{1, 2, 0x55, 0xAA}, Case{4, 16, 0x0F, 0xF0}}) {
        SCOPED_TRACE(c.depth);
        Dib d = make_dib(32, 3, c.depth, Bytes(), c.colors);
        ASSERT_EQ(img_gray_image(&d), IMG_OK);
        Bytes grey = block_bytes(d.gray_bits, (size_t)d.scan_length * 3);
        for (LONG i = 0; i < d.scan_length; ++i) {
            EXPECT_EQ(grey[(size_t)i], c.first_row) << i;
            EXPECT_EQ(grey[(size_t)(d.scan_length + i)], c.second_row) << i;
            EXPECT_EQ(grey[(size_t)(2 * d.scan_length + i)], c.first_row) << i;
        }
        img_free_dib(&d);
    }
    // 8 bits: bytes 0, 2, 4 ... of the first row in memory, 1, 3, 5 ... of the second; the rest kept.
    Bytes rows(16);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = (uint8_t)(i + 1);
    Dib d = make_dib(8, 2, 8, rows, 256);
    ASSERT_EQ(img_gray_image(&d), IMG_OK);
    const Bytes grey = block_bytes(d.gray_bits, 16);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(grey[i], i % 2 == 0 ? 255 : rows[i]) << i;
        EXPECT_EQ(grey[8 + i], i % 2 == 1 ? 255 : rows[8 + i]) << i;
    }
    EXPECT_EQ(block_bytes(d.bits, 16), rows);
    img_free_dib(&d);
}

TEST_F(ImgGray, TrueColourPicturesBlackenEverySecondPixelButTheTransparentColour) {
    // Two rows of three pixels: white, the transparent colour, white.
    const Bytes pixel_row = {255, 255, 255, 3, 2, 1, 255, 255, 255};
    Bytes rows = pixel_row;
    rows.resize(12);
    rows.insert(rows.end(), pixel_row.begin(), pixel_row.end());
    Dib d = make_dib(3, 2, 24, rows, 0);
    d.xp_color = RGB(1, 2, 3);
    ASSERT_EQ(img_gray_image(&d), IMG_OK);
    const Bytes grey = block_bytes(d.gray_bits, 24);
    const Bytes first = {255, 255, 255, 3, 2, 1, 255, 255, 255};  // the second pixel is transparent
    const Bytes second = {0, 0, 0, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(Bytes(grey.begin(), grey.begin() + 9), first);
    EXPECT_EQ(Bytes(grey.begin() + 12, grey.begin() + 21), second);
    // Made again, the old copy is replaced.
    ASSERT_EQ(img_gray_image(&d), IMG_OK);
    img_free_dib(&d);
}

TEST_F(ImgGray, OutOfMemoryLeavesNoCopy) {
    Dib d = make_dib(4, 2, 8, Bytes(8), 256);
    platform_fail_allocations_after(0);
    EXPECT_EQ(img_gray_image(&d), IMG_ERR_MEMORY);
    platform_fail_allocations_reset();
    EXPECT_EQ(d.gray_bits, (HGLOBAL)0);
    img_free_dib(&d);
}

} // namespace

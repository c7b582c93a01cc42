// Size rules of pictures.
#include "img_test_support.h"

namespace {

struct ScanCase {
    LONG width;
    WORD bits;
    LONG expected;
};

TEST(ImgCalc, ScanLengthFollowsTheRowRule) {
    const ScanCase cases[] = {
        {1, 24, 4},  {3, 8, 4},      {33, 1, 8},      {9, 4, 8},     {1, 1, 4},     {32, 1, 4},
        {8, 4, 4},   {4, 8, 4},      {5, 8, 8},       {4, 24, 12},   {21844, 24, 65532},
        // The rule is 16-bit: wider rows wrap.
        {21845, 24, 0}, {65535, 8, 0}, {65530, 1, 0},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(img_calc_scanlength(c.width, c.bits), c.expected) << c.width << " x " << c.bits;
}

TEST(ImgCalc, ColourCountsAndSizes) {
    struct Case {
        WORD bits;
        DWORD clr_used, clr_important, size_image;
        WORD colors;
        DWORD bits_size;
    };
    // 10 x 3 pictures.
    const Case cases[] = {
        {1, 0, 0, 0, 2, 12},    {4, 0, 0, 0, 16, 24},  {8, 0, 0, 0, 256, 36}, {24, 0, 0, 0, 0, 96},
        {8, 16, 0, 0, 16, 36},  {8, 0, 7, 0, 7, 36},   {8, 5, 7, 0, 5, 36},   {8, 0, 0, 99, 256, 99},
        {24, 3, 0, 0, 3, 96},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biWidth = 10;
        h.biHeight = 3;
        h.biBitCount = c.bits;
        h.biClrUsed = c.clr_used;
        h.biClrImportant = c.clr_important;
        h.biSizeImage = c.size_image;
        EXPECT_EQ(img_calc_numcolors(&h), c.colors);
        EXPECT_EQ(img_calc_color_size(&h), c.colors * 4u);
        EXPECT_EQ(img_calc_header_size(&h), 40 + c.colors * 4u);
        EXPECT_EQ(img_calc_bits_size(&h), c.bits_size);
        EXPECT_EQ(img_calc_size(&h), 40 + c.colors * 4u + c.bits_size);
    }
}

} // namespace

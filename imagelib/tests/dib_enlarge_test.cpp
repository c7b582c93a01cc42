// Placing a picture on a new canvas: offsets, centring, the fill by nearest file colour, packed
// pixels written without disturbing their neighbours, and the refusals.
#include <gtest/gtest.h>

#include "dib.h"
#include "dib_test_pictures.h"

namespace {

// Every pixel's index, top row first, for palette pictures.
std::vector<std::vector<int>> indices_of(const Dib& dib) {
    std::vector<std::vector<int>> out;
    for (LONG y = 0; y < dib.header.biHeight; ++y) {
        std::vector<int> row;
        for (LONG x = 0; x < dib.header.biWidth; ++x) row.push_back(img_get_pixel_idx(&dib, x, y));
        out.push_back(row);
    }
    return out;
}

const std::vector<TestRgb> kColors = {{0, 0, 0}, {250, 0, 0}, {0, 0, 250}, {255, 255, 255}};

struct EnlargeCase {
    int depth;
    BOOL centre;
    COLORREF fill;
};

class EnlargeTest : public ::testing::TestWithParam<EnlargeCase> {};

TEST_P(EnlargeTest, CentredPictureLiesInTheMiddleOfTheFill) {
    const EnlargeCase& c = GetParam();
    Dib dib = make_index_dib(c.depth, {{1, 0}, {0, 1}}, kColors);
    ASSERT_EQ(dib_enlarge_image(&dib, 5, 5, c.fill, c.centre, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biWidth, 5);
    EXPECT_EQ(dib.header.biHeight, 5);
    EXPECT_EQ(dib.scan_length, img_calc_scanlength(5, static_cast<WORD>(c.depth)));
    // The fill is the nearest file colour: (255, 10, 10) is nearest to entry 1 of 2 or 4.
    int f = 1;
    std::vector<std::vector<int>> expected(5, std::vector<int>(5, f));
    // Offsets count rows from the bottom: centred rows 1 ... 2 are the middle rows seen from the top too.
    int top = c.centre ? 2 : 3, left = c.centre ? 1 : 0;
    expected[top][left] = 1;
    expected[top][left + 1] = 0;
    expected[top + 1][left] = 0;
    expected[top + 1][left + 1] = 1;
    EXPECT_EQ(indices_of(dib), expected);
    free_dib(dib);
}

INSTANTIATE_TEST_SUITE_P(Depths, EnlargeTest,
                         ::testing::Values(EnlargeCase{1, TRUE, RGB(255, 10, 10)}, EnlargeCase{4, TRUE, RGB(255, 10, 10)},
                                           EnlargeCase{8, TRUE, RGB(255, 10, 10)}, EnlargeCase{8, FALSE, RGB(255, 10, 10)},
                                           EnlargeCase{4, FALSE, RGB(255, 10, 10)}));

TEST(EnlargeFillTest, TwentyFourBitFillUsesTheColourBytes) {
    Dib dib = make_rgb_dib({{{1, 2, 3}}});
    dib.header.biSizeImage = 4;
    ASSERT_EQ(dib_enlarge_image(&dib, 3, 1, RGB(10, 20, 30), TRUE, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(row_bytes(dib, 0, 9), (std::vector<BYTE>{30, 20, 10, 3, 2, 1, 30, 20, 10}));
    EXPECT_EQ(img_calc_bits_size(&dib.header), 12u);
    free_dib(dib);
}

TEST(EnlargeFillTest, EqualDistancesTakeTheLowestIndex) {
    // (125, 0, 125) is 250 away from red, blue and black alike; red comes first.
    Dib dib = make_index_dib(8, {{3}}, {{255, 255, 255}, {250, 0, 0}, {0, 0, 250}, {0, 0, 0}});
    dib.num_colors = 4;
    ASSERT_EQ(dib_enlarge_image(&dib, 2, 1, RGB(125, 0, 125), FALSE, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(row_bytes(dib, 0, 2), (std::vector<BYTE>{3, 1}));
    free_dib(dib);
}

TEST(EnlargeRefusalTest, CentringOnASmallerCanvasIsRefusedUnchanged) {
    Dib dib = make_index_dib(8, {{1, 2, 3}}, kColors);
    HGLOBAL before = dib.bits;
    EXPECT_EQ(dib_enlarge_image(&dib, 2, 3, 0, TRUE, nullptr, nullptr), IMG_ERR_FORMAT);
    EXPECT_EQ(dib.bits, before);
    EXPECT_EQ(dib.header.biWidth, 3);
    free_dib(dib);
}

TEST(EnlargeRefusalTest, SmallerCanvasWithoutCentringKeepsTheBottomLeftPart) {
    Dib dib = make_index_dib(8, {{1, 2, 3}, {3, 2, 1}}, kColors);
    ASSERT_EQ(dib_enlarge_image(&dib, 2, 1, 0, FALSE, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(indices_of(dib), (std::vector<std::vector<int>>{{3, 2}}));
    free_dib(dib);
}

TEST(EnlargeRefusalTest, CancellationAndCurrentSizeKeepTheOldBlock) {
    Dib dib = make_index_dib(8, {{1, 2}}, kColors);
    HGLOBAL before = dib.bits;
    EXPECT_EQ(dib_enlarge_image(&dib, 2, 1, 0, TRUE, cancel_always, nullptr), IMG_OK);
    int budget = 1;
    EXPECT_EQ(dib_enlarge_image(&dib, 4, 4, 0, TRUE, cancel_after, &budget), IMG_ERR_CANCELLED);
    EXPECT_EQ(dib.bits, before);
    EXPECT_EQ(dib.header.biHeight, 1);
    EXPECT_EQ(dib.scan_length, 4);
    free_dib(dib);
}

} // namespace

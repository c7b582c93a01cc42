// Scaling 24-bit pictures: sampling positions, the smooth filter's four directions, and the frame
// that keeps the picture unchanged on refusal or cancellation.
#include <gtest/gtest.h>

#include "dib.h"
#include "dib_test_pictures.h"

namespace {

// A one-channel grey picture; values[y][x] with y = 0 the top row.
Dib grey_dib(const std::vector<std::vector<int>>& values) {
    std::vector<std::vector<TestRgb>> pixels;
    for (const auto& row : values) {
        std::vector<TestRgb> out;
        for (int v : row) out.push_back({static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v)});
        pixels.push_back(out);
    }
    return make_rgb_dib(pixels);
}

// The red channel of every pixel, top row first.
std::vector<std::vector<int>> red_of(const Dib& dib) {
    std::vector<std::vector<int>> out;
    for (LONG y = dib.header.biHeight - 1; y >= 0; --y) {
        std::vector<BYTE> row = memory_row(dib, y);
        std::vector<int> reds;
        for (LONG x = 0; x < dib.header.biWidth; ++x) reds.push_back(row[3 * x + 2]);
        out.push_back(reds);
    }
    return out;
}

using Grid = std::vector<std::vector<int>>;

struct ResizeCase {
    const char* name;
    Grid source;
    LONG width, height;
    WORD filter;
    Grid expected;
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeTest, SamplesTheWorkedPositions) {
    const ResizeCase& c = GetParam();
    Dib dib = grey_dib(c.source);
    ASSERT_EQ(dib_resize_image(&dib, c.width, c.height, c.filter, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biWidth, c.width);
    EXPECT_EQ(dib.header.biHeight, c.height);
    EXPECT_EQ(dib.scan_length, img_calc_scanlength(c.width, 24));
    EXPECT_EQ(red_of(dib), c.expected);
    free_dib(dib);
}

// Rows are listed top first; row 0 of the sampling rules is the bottom row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeTest,
    ::testing::Values(
        ResizeCase{"PointShrinkTakesColumns0And2OfTheBottomRow", {{5, 6, 7, 8}, {1, 2, 3, 4}}, 2, 1, 0, {{1, 3}}},
        ResizeCase{"PointGrowRepeatsEachPixelInA2x2Block", {{1, 2}, {3, 4}}, 4, 4, 0,
                   {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}}},
        ResizeCase{"AnyFilterButOneIsPointSampling", {{1, 2}, {3, 4}}, 1, 1, 7, {{3}}},
        ResizeCase{"SmoothShrinkAveragesTheClipped2x2Box", {{90, 90, 90}, {10, 20, 90}, {30, 40, 90}}, 1, 1, 1, {{25}}},
        ResizeCase{"SmoothHeightShrinkAveragesRowBoxes", {{40}, {30}, {20}, {10}}, 2, 2, 1, {{25, 25}, {15, 15}}},
        ResizeCase{"SmoothWidthShrinkAveragesColumnBoxes", {{10, 20, 30, 40}}, 2, 2, 1, {{15, 25}, {15, 25}}},
        ResizeCase{"SmoothGrowthInterpolatesLinearly", {{0, 100}}, 4, 1, 1, {{0, 50, 100, 100}}},
        ResizeCase{"SmoothGrowthInBothDimensions", {{100, 100}, {0, 0}}, 2, 4, 1, {{100, 100}, {100, 100}, {50, 50}, {0, 0}}}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST(ResizeFrameTest, CurrentSizeReturnsAtOnceWithTheSameBlock) {
    Dib dib = grey_dib({{1, 2}, {3, 4}});
    HGLOBAL before = dib.bits;
    EXPECT_EQ(dib_resize_image(&dib, 2, 2, 0, cancel_always, nullptr), IMG_OK);
    EXPECT_EQ(dib.bits, before);
    free_dib(dib);
}

TEST(ResizeFrameTest, OtherDepthsAndImpossibleSizesAreRefusedUnchanged) {
    Dib dib = make_index_dib(8, {{1, 2, 3}}, {{0, 0, 0}});
    HGLOBAL before = dib.bits;
    EXPECT_EQ(dib_resize_image(&dib, 6, 2, 0, nullptr, nullptr), IMG_ERR_FORMAT);
    EXPECT_EQ(dib.bits, before);
    EXPECT_EQ(dib.header.biWidth, 3);
    free_dib(dib);
    Dib rgb = grey_dib({{1, 2}});
    for (LONG width : {0L, -3L, 30000L}) EXPECT_EQ(dib_resize_image(&rgb, width, 1, 0, nullptr, nullptr), IMG_ERR_FORMAT) << width;
    EXPECT_EQ(rgb.header.biWidth, 2);
    free_dib(rgb);
}

TEST(ResizeFrameTest, CancellationKeepsTheOldBlockAndSize) {
    for (WORD filter : {0, 1}) {
        Dib dib = grey_dib({{1, 2}, {3, 4}});
        HGLOBAL before = dib.bits;
        int budget = 1;
        EXPECT_EQ(dib_resize_image(&dib, 5, 5, filter, cancel_after, &budget), IMG_ERR_CANCELLED);
        EXPECT_EQ(dib.bits, before);
        EXPECT_EQ(dib.header.biWidth, 2);
        EXPECT_EQ(dib.scan_length, 8);
        free_dib(dib);
    }
}

TEST(ResizeFrameTest, HeaderKeepsItsOtherFieldsButDropsTheStaleImageSize) {
    Dib dib = grey_dib({{1, 2}, {3, 4}});
    dib.header.biXPelsPerMeter = 2835;
    dib.header.biSizeImage = 16;
    ASSERT_EQ(dib_resize_image(&dib, 3, 1, 0, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biXPelsPerMeter, 2835);
    EXPECT_EQ(dib.header.biBitCount, 24);
    EXPECT_EQ(img_calc_bits_size(&dib.header), 12u);
    free_dib(dib);
}

} // namespace

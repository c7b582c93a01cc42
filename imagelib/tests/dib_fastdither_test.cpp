// The fast dither onto the fixed 6x6x6 palette and the 16-bit rounding dither.
#include <gtest/gtest.h>

#include "dib.h"
#include "dib_test_pictures.h"

namespace {

class FastDitherTest : public ::testing::Test {
protected:
    void SetUp() override {
        int result = dib_fastdither_init(&fast);
        ASSERT_TRUE(result == IMG_OK || result == IMG_ERR_NO_PALETTE);
    }
    void TearDown() override {
        dib_fastdither_free(&fast);
        free_dib(dib);
    }
    FastDither fast{};
    Dib dib{};
};

TEST_F(FastDitherTest, PaletteHoldsTheColourCubeFromEntry10) {
    struct Case {
        int index;
        BYTE r, g, b;
    } cases[] = {{10, 0, 0, 0}, {11, 0, 0, 51}, {16, 0, 51, 0}, {46, 51, 0, 0}, {21, 0, 51, 255}, {225, 255, 255, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(fast.colors[c.index].rgbRed, c.r) << c.index;
        EXPECT_EQ(fast.colors[c.index].rgbGreen, c.g) << c.index;
        EXPECT_EQ(fast.colors[c.index].rgbBlue, c.b) << c.index;
        EXPECT_EQ(fast.colors[c.index].rgbReserved, 0);
    }
    EXPECT_EQ(fast.clamp[-256], 0);
    EXPECT_EQ(fast.clamp[77], 77);
    EXPECT_EQ(fast.clamp[511], 255);
}

TEST_F(FastDitherTest, IndexIsComputedFromTruncatedSixths) {
    struct Case {
        TestRgb pixel;
        BYTE index;
    } cases[] = {{{50, 51, 255}, 21}, {{0, 0, 0}, 10}, {{255, 255, 255}, 225}, {{51, 50, 102}, 48}, {{101, 204, 152}, 72}};
    for (const Case& c : cases) {
        Dib one = make_rgb_dib({{c.pixel}});
        ASSERT_EQ(dib_dither_image_fast(&fast, &one, nullptr, nullptr), IMG_OK);
        EXPECT_EQ(row_bytes(one, 0, 1)[0], c.index) << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b);
        free_dib(one);
    }
}

TEST_F(FastDitherTest, PictureMatchesHandWorkedDiffusion) {
    // Bottom row: 50 -> index 21 (red error 50); 30 + 350/16 = 51 -> 46; 10 -> 10 (error 10).
    // Top row, red sums 250, 80, 50: 45 + 15 = 60 -> 46 (+9); 45 + 143/16 = 53 -> 46 (+2); 45 + 64/16 = 49 -> 10.
    dib = make_rgb_dib({{{45, 0, 0}, {45, 0, 0}, {45, 0, 0}}, {{50, 51, 255}, {30, 0, 0}, {10, 0, 0}}});
    ASSERT_EQ(dib_dither_image_fast(&fast, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biBitCount, 8);
    EXPECT_EQ(dib.num_colors, 256);
    EXPECT_EQ(dib.scan_length, 4);
    EXPECT_EQ(memory_row(dib, 0), (std::vector<BYTE>{21, 46, 10, 0}));
    EXPECT_EQ(memory_row(dib, 1), (std::vector<BYTE>{46, 46, 10, 0}));
    EXPECT_EQ(dib.file_colors[46].rgbRed, 51);
}

TEST_F(FastDitherTest, TransparentPixelsTakeTheTransparentIndexAndPassNoError) {
    fast.xp_index = 3;
    fast.xp_red = 200;
    fast.xp_green = 10;
    fast.xp_blue = 10;
    dib = make_rgb_dib({{{50, 0, 0}, {200, 10, 10}, {0, 0, 0}}});
    ASSERT_EQ(dib_dither_image_fast(&fast, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(row_bytes(dib, 0, 3), (std::vector<BYTE>{10, 3, 10}));
}

TEST_F(FastDitherTest, PackedPicturesGetANewEightBitBlockOfTheSameSize) {
    dib = make_index_dib(4, {{0, 1, 2, 3, 0}}, {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 0, 0}});
    ASSERT_EQ(dib_dither_image_fast(&fast, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biBitCount, 8);
    EXPECT_EQ(dib.header.biWidth, 5);
    EXPECT_EQ(dib.scan_length, 8);
    EXPECT_EQ(row_bytes(dib, 0, 5), (std::vector<BYTE>{10, 225, 15, 190, 10}));
}

TEST_F(FastDitherTest, UnsupportedDepthIsRefusedAndCancellationOfAPackedPictureChangesNothing) {
    dib = make_dib(2, 2, 16);
    EXPECT_EQ(dib_dither_image_fast(&fast, &dib, nullptr, nullptr), IMG_ERR_FORMAT);
    free_dib(dib);
    dib = make_index_dib(1, {{0, 1}, {1, 0}}, {{0, 0, 0}, {255, 255, 255}});
    HGLOBAL before = dib.bits;
    int budget = 1;
    EXPECT_EQ(dib_dither_image_fast(&fast, &dib, cancel_after, &budget), IMG_ERR_CANCELLED);
    EXPECT_EQ(dib.bits, before);
    EXPECT_EQ(dib.header.biBitCount, 1);
}

class Dither16Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(dib_dither_init(&state, nullptr, 0, 4), IMG_OK); }
    void TearDown() override {
        dib_dither_free(&state);
        free_dib(dib);
    }
    DitherState state{};
    Dib dib{};
};

TEST_F(Dither16Test, PictureMatchesHandWorkedRounding) {
    // Bottom row: white -> (252, 248, 248), error (3, 7, 7); 100 + (1, 3, 3) -> (100, 96, 96).
    // Top row, sums (18, 56, 56) and (8, 42, 42): 10 + (1, 4, 4) -> (8, 8, 8); then (12, 8, 8).
    dib = make_rgb_dib({{{10, 10, 10}, {10, 10, 10}}, {{255, 255, 255}, {100, 100, 100}}});
    ASSERT_EQ(dib_dither_24to16(&state, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biBitCount, 24);
    EXPECT_EQ(row_bytes(dib, 0, 6), (std::vector<BYTE>{248, 248, 252, 96, 96, 100}));
    EXPECT_EQ(row_bytes(dib, 1, 6), (std::vector<BYTE>{8, 8, 8, 8, 8, 12}));
}

TEST_F(Dither16Test, OnlyTwentyFourBitPicturesAreRounded) {
    dib = make_index_dib(8, {{1}}, {{0, 0, 0}, {255, 255, 255}});
    EXPECT_EQ(dib_dither_24to16(&state, &dib, nullptr, nullptr), IMG_ERR_FORMAT);
    EXPECT_EQ(row_bytes(dib, 0, 1)[0], 1);
}

TEST_F(Dither16Test, CancellationStopsBeforeTheNextRow) {
    dib = make_rgb_dib({{{255, 255, 255}}, {{255, 255, 255}}});
    int budget = 1;
    EXPECT_EQ(dib_dither_24to16(&state, &dib, cancel_after, &budget), IMG_ERR_CANCELLED);
    EXPECT_EQ(row_bytes(dib, 0, 3), (std::vector<BYTE>{248, 248, 252}));
    EXPECT_EQ(row_bytes(dib, 1, 3), (std::vector<BYTE>{255, 255, 255}));
}

} // namespace

// The colour cube: depth derivation, nearest-colour lookups, the transparent reservation, and the
// quantiser's palette.
#include <gtest/gtest.h>

#include "dib.h"
#include "dib_test_pictures.h"

namespace {

RGBQUAD quad(int r, int g, int b) {
    return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

bool same_rgb(const RGBQUAD& a, const RGBQUAD& b) {
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

class CubeTest : public ::testing::Test {
protected:
    void TearDown() override { dib_colorcube_free(&cube); }
    void map(int depth, const std::vector<COLORREF>& colors) {
        ASSERT_EQ(dib_colorcube_init(&cube, depth, static_cast<int>(colors.size())), IMG_OK);
        ASSERT_EQ(dib_map_palette(&cube, colors.data(), static_cast<int>(colors.size())), IMG_OK);
    }
    ColorCube cube{};
};

TEST_F(CubeTest, DepthIsDerivedFromTheColourCountAndClamped) {
    struct Case {
        int depth, colors;
        DWORD expected;
    } cases[] = {{0, 236, 3}, {0, 256, 4}, {0, 16, 2}, {0, 64, 3}, {0, 0, 2}, {0, 1, 2}, {12, 16, 8}, {1, 256, 2}, {5, 2, 5}};
    for (const Case& c : cases) {
        ColorCube fresh{};
        ASSERT_EQ(dib_colorcube_init(&fresh, c.depth, c.colors), IMG_OK);
        EXPECT_EQ(fresh.depth, c.expected) << "depth " << c.depth << " colors " << c.colors;
        EXPECT_EQ(fresh.squares[0], 255u * 255u);
        EXPECT_EQ(fresh.squares[255], 0u);
        EXPECT_EQ(fresh.root->weight, 0xFFFFFFFFu);
        dib_colorcube_free(&fresh);
    }
}

TEST_F(CubeTest, EveryPaletteColourLooksUpItsOwnIndexAndExcludeIsNeverReturned) {
    std::vector<COLORREF> colors = {RGB(0, 0, 0),     RGB(255, 255, 255), RGB(255, 0, 0),   RGB(0, 255, 0),
                                    RGB(0, 0, 255),   RGB(128, 128, 128), RGB(200, 100, 50), RGB(20, 90, 160)};
    map(8, colors);
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
        int r = GetRValue(colors[i]), g = GetGValue(colors[i]), b = GetBValue(colors[i]);
        EXPECT_EQ(dib_lookup_color(&cube, r, g, b, -1), i);
        EXPECT_NE(dib_lookup_color(&cube, r, g, b, i), i);
        EXPECT_TRUE(same_rgb(cube.palette[i], quad(r, g, b)));
    }
}

TEST_F(CubeTest, TwoEntriesInOneDeepestNodeLeaveTheLaterIndex) {
    map(2, {RGB(10, 10, 10), RGB(20, 20, 20), RGB(240, 240, 240)});
    EXPECT_EQ(dib_lookup_color(&cube, 10, 10, 10, -1), 1);
    EXPECT_EQ(dib_lookup_color(&cube, 15, 15, 15, -1), 1);
    EXPECT_EQ(dib_lookup_color(&cube, 250, 250, 250, -1), 2);
}

TEST_F(CubeTest, LookupOnlySearchesUnderTheParentOfTheDeepestNode) {
    // Depth 2: (70,70,70) ends in the grey node, whose parent also holds black but not white.
    map(0, {RGB(0, 0, 0), RGB(128, 128, 128), RGB(255, 255, 255)});
    EXPECT_EQ(dib_lookup_color(&cube, 70, 70, 70, -1), 1);
    EXPECT_EQ(dib_lookup_color(&cube, 46, 46, 46, -1), 0);
}

TEST_F(CubeTest, LookupIsApproximateButAnExcludedSearchCoversTheWholeTree) {
    // (120,120,120) is nearest to entry 2, which lies outside the subtree its own path ends in.
    map(0, {RGB(0, 0, 0), RGB(100, 100, 100), RGB(129, 129, 129)});
    EXPECT_EQ(dib_lookup_color(&cube, 120, 120, 120, -1), 1);
    EXPECT_EQ(dib_lookup_color(&cube, 120, 120, 120, 0), 2);
}

TEST_F(CubeTest, TransparentReservationHandsTheEntryToItsNearestNeighbourUntilUndone) {
    map(8, {RGB(0, 0, 0), RGB(60, 60, 60), RGB(128, 128, 128), RGB(255, 255, 255)});
    dib_map_xp_color(&cube, 128, 128, 128);
    EXPECT_EQ(cube.xp_saved_index, 2);
    EXPECT_NE(cube.xp_node, nullptr);
    EXPECT_EQ(dib_lookup_color(&cube, 128, 128, 128, -1), 1);
    dib_unmap_xp_color(&cube);
    EXPECT_EQ(cube.xp_saved_index, -1);
    EXPECT_EQ(cube.xp_node, nullptr);
    EXPECT_EQ(dib_lookup_color(&cube, 128, 128, 128, -1), 2);
}

TEST_F(CubeTest, GrayscaleStepsByCountAndWrapsAsAByte) {
    ASSERT_EQ(dib_colorcube_init(&cube, 8, 4), IMG_OK);
    ASSERT_EQ(dib_map_grayscale(&cube, 4), IMG_OK);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(same_rgb(cube.palette[i], quad(64 * i, 64 * i, 64 * i))) << i;
    EXPECT_EQ(dib_lookup_color(&cube, 190, 190, 190, -1), 3);
    EXPECT_EQ(cube.xp_saved_index, -1);
}

TEST_F(CubeTest, QuantizeRefusesDepthsOtherThan4And8And24) {
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 256), IMG_OK);
    Dib one_bit = make_index_dib(1, {{0, 1}}, {{0, 0, 0}, {255, 255, 255}});
    EXPECT_EQ(dib_quantize_image(&cube, &one_bit, nullptr, nullptr), IMG_ERR_FORMAT);
    free_dib(one_bit);
}

TEST_F(CubeTest, FewColoursComeBackExactlyInTreeOrder) {
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 256), IMG_OK);
    Dib dib = make_rgb_dib({{{0, 0, 255}, {255, 0, 0}, {255, 0, 0}, {0, 255, 0}}});
    ASSERT_EQ(dib_quantize_image(&cube, &dib, nullptr, nullptr), IMG_OK);
    ASSERT_EQ(dib_assign_colors(&cube, 256, FALSE, nullptr, nullptr), 3);
    // Red lies in octant 1, green in 2, blue in 4 of the root.
    EXPECT_TRUE(same_rgb(cube.palette[0], quad(255, 0, 0)));
    EXPECT_TRUE(same_rgb(cube.palette[1], quad(0, 255, 0)));
    EXPECT_TRUE(same_rgb(cube.palette[2], quad(0, 0, 255)));
    EXPECT_TRUE(same_rgb(cube.palette[3], quad(255, 255, 255)));
    EXPECT_EQ(dib_lookup_color(&cube, 250, 5, 5, -1), 0);
    EXPECT_EQ(dib_lookup_color(&cube, 0, 0, 250, -1), 2);
    free_dib(dib);
}

TEST_F(CubeTest, MergedColoursTakeTheRoundedMeanOfTheirWeights) {
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 256), IMG_OK);
    Dib dib = make_rgb_dib({{{10, 0, 0}, {11, 0, 0}}});
    ASSERT_EQ(dib_quantize_image(&cube, &dib, nullptr, nullptr), IMG_OK);
    ASSERT_EQ(dib_assign_colors(&cube, 1, FALSE, nullptr, nullptr), 1);
    EXPECT_TRUE(same_rgb(cube.palette[0], quad(11, 0, 0))); // (4 / 2 + 42) / 4
    free_dib(dib);
}

TEST_F(CubeTest, StandardColoursFrameThePaletteAndArePassedOverInThePicture) {
    struct Case {
        int count;
        int expected_used;
        int size;
    } cases[] = {{8, 8, 16}, {20, 9, 20}};
    for (const Case& c : cases) {
        ColorCube fresh{};
        ASSERT_EQ(dib_colorcube_init(&fresh, 0, 256), IMG_OK);
        Dib dib = make_rgb_dib({{{255, 0, 0}, {10, 20, 30}, {10, 20, 30}}});
        ASSERT_EQ(dib_quantize_image(&fresh, &dib, nullptr, nullptr), IMG_OK);
        EXPECT_EQ(dib_assign_colors(&fresh, c.count, TRUE, nullptr, nullptr), c.expected_used) << c.count;
        EXPECT_TRUE(same_rgb(fresh.palette[0], quad(0, 0, 0)));
        EXPECT_TRUE(same_rgb(fresh.palette[7], quad(192, 192, 192)));
        EXPECT_TRUE(same_rgb(fresh.palette[c.size - 8], quad(128, 128, 128)));
        EXPECT_TRUE(same_rgb(fresh.palette[c.size - 1], quad(255, 255, 255)));
        EXPECT_EQ(dib_lookup_color(&fresh, 255, 0, 0, -1), c.size - 7);
        if (c.expected_used == 9) {
            EXPECT_TRUE(same_rgb(fresh.palette[8], quad(10, 20, 30)));
        }
        dib_colorcube_free(&fresh);
        free_dib(dib);
    }
}

TEST_F(CubeTest, ManyColoursReduceToTheRequestedCount) {
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 16), IMG_OK);
    std::vector<std::vector<TestRgb>> pixels(16, std::vector<TestRgb>(16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) pixels[y][x] = {static_cast<BYTE>(x * 16), static_cast<BYTE>(y * 16), static_cast<BYTE>((x * y) & 0xFF)};
    }
    Dib dib = make_rgb_dib(pixels);
    ASSERT_EQ(dib_quantize_image(&cube, &dib, nullptr, nullptr), IMG_OK);
    int used = dib_assign_colors(&cube, 16, FALSE, nullptr, nullptr);
    EXPECT_GT(used, 0);
    EXPECT_LE(used, 16);
    for (int i = 0; i < used; ++i) {
        const RGBQUAD& c = cube.palette[i];
        EXPECT_EQ(dib_lookup_color(&cube, c.rgbRed, c.rgbGreen, c.rgbBlue, -1), i);
    }
    free_dib(dib);
}

TEST_F(CubeTest, CancellationStopsQuantizingAndReducing) {
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 256), IMG_OK);
    Dib dib = make_rgb_dib({{{1, 2, 3}, {200, 0, 0}}, {{0, 9, 0}, {4, 4, 4}}});
    EXPECT_EQ(dib_quantize_image(&cube, &dib, cancel_always, nullptr), IMG_ERR_CANCELLED);
    ASSERT_EQ(dib_quantize_image(&cube, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib_assign_colors(&cube, 1, FALSE, cancel_always, nullptr), -1);
    free_dib(dib);
}

} // namespace

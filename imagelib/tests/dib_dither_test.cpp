// The general dither: its curve and clamp tables, the index rules, whole pictures worked out by
// hand, transparency, depth conversion and cancellation.
#include <gtest/gtest.h>

#include "dib.h"
#include "dib_test_pictures.h"

namespace {

class DitherTest : public ::testing::Test {
protected:
    void TearDown() override {
        dib_dither_free(&state);
        dib_colorcube_free(&cube);
        free_dib(dib);
    }
    // A cube holding `colors` and a state dithering onto its first num_colors entries.
    void prepare(const std::vector<COLORREF>& colors, int strength, LONG num_colors = 0, int depth = 0) {
        if (num_colors == 0) num_colors = static_cast<LONG>(colors.size());
        ASSERT_EQ(dib_colorcube_init(&cube, depth, static_cast<int>(colors.size())), IMG_OK);
        ASSERT_EQ(dib_map_palette(&cube, colors.data(), static_cast<int>(colors.size())), IMG_OK);
        ASSERT_EQ(dib_dither_init(&state, &cube, num_colors, strength), IMG_OK);
    }
    ColorCube cube{};
    DitherState state{};
    Dib dib{};
};

TEST_F(DitherTest, CurveFollowsTheStrength) {
    struct Case {
        int strength, error;
        LONG expected;
    } cases[] = {{1, 1, 1},     {1, 100, 100}, {1, 255, 255}, {1, -255, -255}, {4, 32, 32},  {4, 33, 33},
                 {4, 34, 34},   {4, 35, 34},   {4, 48, 41},   {4, 64, 49},     {4, 128, 61}, {4, 255, 65},
                 {4, -48, -41}, {4, 0, 0},     {8, 255, 7},   {8, 3, 3},       {8, 4, 4},    {8, 5, 4},
                 {12, 255, 7},  {0, 255, 0},   {0, -40, 0},   {-3, 100, 0}};
    for (const Case& c : cases) {
        DitherState s{};
        ASSERT_EQ(dib_dither_init(&s, nullptr, 0, c.strength), IMG_OK);
        EXPECT_EQ(s.curve[c.error], c.expected) << "strength " << c.strength << " error " << c.error;
        dib_dither_free(&s);
    }
}

TEST_F(DitherTest, ClampTableCoversMinus256To511AndTheCacheStartsEmpty) {
    ASSERT_EQ(dib_dither_init(&state, nullptr, 0, 4), IMG_OK);
    struct Case {
        int value, expected;
    } cases[] = {{-256, 0}, {-1, 0}, {0, 0}, {200, 200}, {255, 255}, {256, 255}, {511, 255}};
    for (const Case& c : cases) EXPECT_EQ(state.clamp[c.value], c.expected) << c.value;
    EXPECT_EQ(state.cache[0], -1);
    EXPECT_EQ(state.cache[DIB_DITHER_CACHE_ENTRIES - 1], -1);
}

TEST_F(DitherTest, FreeClearsEveryHandleAndIsSafeTwice) {
    ASSERT_EQ(dib_dither_init(&state, nullptr, 0, 4), IMG_OK);
    dib_dither_free(&state);
    EXPECT_EQ(state.cache_block, nullptr);
    EXPECT_EQ(state.curve, nullptr);
    EXPECT_EQ(state.clamp, nullptr);
    dib_dither_free(&state);
}

TEST_F(DitherTest, TwoColourStateSplitsBrightnessAt384) {
    prepare({RGB(0, 0, 0), RGB(255, 255, 255)}, 4);
    struct Case {
        TestRgb pixel;
        BYTE expected_bit;
    } cases[] = {{{128, 128, 127}, 0}, {{128, 128, 128}, 1}, {{255, 0, 128}, 0}, {{255, 129, 0}, 1}};
    for (const Case& c : cases) {
        Dib one = make_rgb_dib({{c.pixel}});
        ASSERT_EQ(dib_dither_image(&state, &one, nullptr, nullptr), IMG_OK);
        EXPECT_EQ(one.header.biBitCount, 1);
        EXPECT_EQ(row_bytes(one, 0, 1)[0] >> 7, c.expected_bit);
        free_dib(one);
    }
}

TEST_F(DitherTest, TwoColourPictureMatchesHandWorkedDiffusion) {
    // Bottom row grey 100 (processed first), top row grey 150; strength 1 passes errors unchanged.
    // Bottom: 0 (+100), 44 -> 144 white (-111), -48 -> 52 black. Top: 160 white, 91 black, 199 white.
    prepare({RGB(0, 0, 0), RGB(255, 255, 255)}, 1);
    dib = make_rgb_dib({{{150, 150, 150}, {150, 150, 150}, {150, 150, 150}},
                        {{100, 100, 100}, {100, 100, 100}, {100, 100, 100}}});
    ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.scan_length, 4);
    EXPECT_EQ(memory_row(dib, 0), (std::vector<BYTE>{0x40, 0, 0, 0}));
    EXPECT_EQ(memory_row(dib, 1), (std::vector<BYTE>{0xA0, 0, 0, 0}));
}

TEST_F(DitherTest, PalettePictureMatchesHandWorkedDiffusionThroughTheCube) {
    // Grey 70 -> 128 (-58); 70 - 24 = 46 -> black (+46); 70 + 20 = 90 -> 128.
    prepare({RGB(0, 0, 0), RGB(128, 128, 128), RGB(255, 255, 255)}, 1);
    dib = make_rgb_dib({{{70, 70, 70}, {70, 70, 70}, {70, 70, 70}}});
    ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biBitCount, 4);
    EXPECT_EQ(memory_row(dib, 0), (std::vector<BYTE>{0x10, 0x10, 0, 0}));
    EXPECT_EQ(state.cache[(70 / 4) * 4096 + (70 / 4) * 64 + 70 / 4], 1);
}

TEST_F(DitherTest, WithoutStrengthEveryPixelTakesItsNearestCubeColour) {
    std::vector<COLORREF> colors;
    for (int i = 0; i < 20; ++i) colors.push_back(RGB(i * 13, 255 - i * 11, (i * 71) & 0xFF));
    prepare(colors, 0);
    std::vector<std::vector<TestRgb>> pixels(8, std::vector<TestRgb>(8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) pixels[y][x] = {static_cast<BYTE>(x * 32), static_cast<BYTE>(y * 30), static_cast<BYTE>(x * y * 4)};
    }
    dib = make_rgb_dib(pixels);
    ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
    ASSERT_EQ(dib.header.biBitCount, 8);
    for (int y = 0; y < 8; ++y) {
        std::vector<BYTE> row = memory_row(dib, 7 - y);
        for (int x = 0; x < 8; ++x) {
            const TestRgb& p = pixels[y][x];
            EXPECT_EQ(row[x], dib_lookup_color(&cube, p.r, p.g, p.b, -1)) << x << "," << y;
        }
    }
}

TEST_F(DitherTest, WithoutStrengthAReservedCubeStillAnswersAsItsOwnLookup) {
    std::vector<COLORREF> colors;
    for (int i = 0; i < 100; ++i) colors.push_back(RGB((i * 67) & 0xFF, (i * 31) & 0xFF, (i * 149) & 0xFF));
    prepare(colors, 0);
    dib_map_xp_color(&cube, 67, 31, 149);
    ASSERT_GE(cube.xp_saved_index, 0);
    state.xp_red = 67;
    state.xp_green = 31;
    state.xp_blue = 149;
    // Colours four apart in every channel have keys of their own, so each pixel is looked up.
    std::vector<std::vector<TestRgb>> pixels(16, std::vector<TestRgb>(16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) pixels[y][x] = {static_cast<BYTE>(x * 16), static_cast<BYTE>(y * 16), static_cast<BYTE>((x * 4 + y * 64) & 0xFF)};
    }
    dib = make_rgb_dib(pixels);
    ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
    for (int y = 0; y < 16; ++y) {
        std::vector<BYTE> row = memory_row(dib, 15 - y);
        for (int x = 0; x < 16; ++x) {
            const TestRgb& p = pixels[y][x];
            int expected = dib_lookup_color(&cube, p.r, p.g, p.b, -1);
            EXPECT_EQ(row[x], expected) << x << "," << y;
            EXPECT_NE(row[x], cube.xp_saved_index);
        }
    }
}

TEST_F(DitherTest, ResultTakesTheStatesDepthAndTheCubesColours) {
    prepare({RGB(0, 0, 0), RGB(128, 128, 128), RGB(255, 255, 255)}, 4, 3);
    dib = make_rgb_dib({{{1, 2, 3}}});
    dib.header.biSizeImage = 12;
    dib.header.biClrUsed = 7;
    ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biBitCount, 4);
    EXPECT_EQ(dib.header.biSizeImage, 0u);
    EXPECT_EQ(dib.header.biClrUsed, 0u);
    EXPECT_EQ(dib.num_colors, 3);
    EXPECT_EQ(dib.color_bytes, 12);
    EXPECT_EQ(dib.file_colors[1].rgbRed, 128);
    EXPECT_EQ(dib.xp_mode, DIB_XP_NONE);
}

TEST_F(DitherTest, OutputDeeperThanTheInputIsRefused) {
    std::vector<COLORREF> colors(256, RGB(9, 9, 9));
    prepare(colors, 4);
    dib = make_index_dib(4, {{1, 2, 3}}, {{0, 0, 0}, {50, 50, 50}, {90, 90, 90}, {200, 0, 0}});
    HGLOBAL before = dib.bits;
    EXPECT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_ERR_FORMAT);
    EXPECT_EQ(dib.bits, before);
    EXPECT_EQ(dib.header.biBitCount, 4);
    EXPECT_EQ(memory_row(dib, 0)[0], 0x12);
}

TEST_F(DitherTest, ReservedTransparentColourKeepsItsIndexAndNoOtherPixelTakesIt) {
    prepare({RGB(0, 0, 0), RGB(60, 60, 60), RGB(128, 128, 128), RGB(255, 255, 255)}, 4);
    dib = make_rgb_dib({{{128, 128, 128}, {130, 130, 130}, {128, 128, 128}, {0, 0, 0}}});
    ASSERT_EQ(dib_is_transparent(&dib, DIB_XP_COLOR, RGB(128, 128, 128)), 1);
    dib_dither_set_xp(&state, &dib);
    EXPECT_EQ(cube.xp_saved_index, 2);
    ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
    std::vector<BYTE> row = memory_row(dib, 0); // four colours: 4-bit pixels
    EXPECT_EQ(row[0] >> 4, 2);
    EXPECT_NE(row[0] & 0x0F, 2);
    EXPECT_EQ(row[1] >> 4, 2);
    EXPECT_EQ(dib.xp_mode, DIB_XP_INDEX);
    EXPECT_EQ(dib.xp_value, 2u);
}

TEST_F(DitherTest, TransparentColourComesFromTheChosenMode) {
    prepare({RGB(0, 0, 0), RGB(60, 60, 60), RGB(128, 128, 128), RGB(255, 255, 255)}, 4, 4, 8);
    struct Case {
        int mode;
        DWORD value;
        DWORD red;
        LONG reserved;
    } cases[] = {{DIB_XP_COLOR, RGB(255, 255, 250), 255, 3}, {DIB_XP_INDEX, 1, 60, 1}, {DIB_XP_INDEX, 16, 0, -1},
                 {DIB_XP_FIRST_PIXEL, 0, 0, 0},              {DIB_XP_NONE, 0, 0, -1}};
    for (const Case& c : cases) {
        Dib picture = make_index_dib(4, {{0, 2}}, {{0, 0, 0}, {60, 60, 60}, {128, 128, 128}});
        picture.xp_mode = static_cast<SHORT>(c.mode);
        picture.xp_value = c.value;
        state.xp_red = 0;
        dib_dither_set_xp(&state, &picture);
        EXPECT_EQ(cube.xp_saved_index, c.reserved) << "mode " << c.mode;
        EXPECT_EQ(state.xp_red, c.red) << "mode " << c.mode;
        free_dib(picture);
    }
}

TEST_F(DitherTest, TransparencyChoiceIsAcceptedOnlyWhereItNamesSomething) {
    struct Case {
        int depth;
        int mode;
        DWORD value;
        int accepted;
    } cases[] = {{24, DIB_XP_COLOR, RGB(1, 2, 3), 1}, {8, DIB_XP_COLOR, RGB(50, 60, 70), 1}, {8, DIB_XP_COLOR, RGB(50, 60, 71), 0},
                 {4, DIB_XP_INDEX, 15, 1},           {4, DIB_XP_INDEX, 16, 0},             {1, DIB_XP_INDEX, 2, 0},
                 {8, DIB_XP_INDEX, 255, 1},          {24, DIB_XP_INDEX, 0, 0},             {24, DIB_XP_FIRST_PIXEL, 0, 1},
                 {8, 4, 0, 0}};
    for (const Case& c : cases) {
        Dib picture = c.depth == 24 ? make_rgb_dib({{{9, 8, 7}}}) : make_index_dib(c.depth, {{1}}, {{0, 0, 0}, {50, 60, 70}});
        picture.xp_mode = 0;
        picture.xp_value = 12345;
        EXPECT_EQ(dib_is_transparent(&picture, c.mode, c.value), c.accepted) << c.depth << "/" << c.mode << "/" << c.value;
        EXPECT_EQ(picture.xp_mode, c.accepted ? c.mode : 0);
        DWORD stored = !c.accepted ? 12345 : c.mode == DIB_XP_FIRST_PIXEL ? RGB(9, 8, 7) : c.value;
        EXPECT_EQ(picture.xp_value, stored);
        free_dib(picture);
    }
}

TEST_F(DitherTest, CancelledDitherReturns16) {
    prepare({RGB(0, 0, 0), RGB(255, 255, 255)}, 4);
    dib = make_rgb_dib({{{1, 2, 3}}, {{4, 5, 6}}});
    int budget = 1;
    EXPECT_EQ(dib_dither_image(&state, &dib, cancel_after, &budget), IMG_ERR_CANCELLED);
    EXPECT_EQ(dib.header.biBitCount, 24);
}

TEST_F(DitherTest, IncreaseDepthOfA4BitPictureWithA256ColourStateGives8Bits) {
    std::vector<COLORREF> colors;
    for (int i = 0; i < 256; ++i) colors.push_back(RGB(i, i, i));
    prepare(colors, 0, 256, 8);
    dib = make_index_dib(4, {{1, 2, 3}, {3, 2, 1}}, {{0, 0, 0}, {10, 10, 10}, {100, 100, 100}, {250, 250, 250}});
    ASSERT_EQ(dib_increase_depth(&state, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biBitCount, 8);
    EXPECT_EQ(dib.header.biWidth, 3);
    EXPECT_EQ(dib.header.biHeight, 2);
    EXPECT_EQ(dib.scan_length, 4);
    EXPECT_EQ(dib.num_colors, 256);
    EXPECT_EQ(row_bytes(dib, 0, 3), (std::vector<BYTE>{250, 100, 10}));
}

TEST_F(DitherTest, IncreaseDepthWithoutStateGivesPlain24BitColoursAndKeepsTheTransparentColour) {
    dib = make_index_dib(1, {{0, 1, 1}}, {{10, 20, 30}, {200, 150, 100}});
    dib.xp_mode = DIB_XP_INDEX;
    dib.xp_value = 1;
    ASSERT_EQ(dib_increase_depth(nullptr, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_EQ(dib.header.biBitCount, 24);
    EXPECT_EQ(dib.num_colors, 0);
    EXPECT_EQ(dib.color_bytes, 0);
    EXPECT_EQ(dib.scan_length, 12);
    EXPECT_EQ(row_bytes(dib, 0, 9), (std::vector<BYTE>{30, 20, 10, 100, 150, 200, 100, 150, 200}));
    EXPECT_EQ(dib.xp_mode, DIB_XP_COLOR);
    EXPECT_EQ(dib.xp_value, RGB(200, 150, 100));
}

TEST_F(DitherTest, CancelledIncreaseDepthLeavesThePictureAsItWas) {
    dib = make_index_dib(8, {{0, 1}, {1, 0}}, {{10, 20, 30}, {200, 150, 100}});
    HGLOBAL before = dib.bits;
    int budget = 1;
    EXPECT_EQ(dib_increase_depth(nullptr, &dib, cancel_after, &budget), IMG_ERR_CANCELLED);
    EXPECT_EQ(dib.bits, before);
    EXPECT_EQ(dib.header.biBitCount, 8);
    EXPECT_EQ(dib.scan_length, 4);
    EXPECT_EQ(row_bytes(dib, 0, 2), (std::vector<BYTE>{1, 0}));
}

} // namespace

// Running out of global memory: every operation answers 7 and leaves the picture as it was, and a
// half-made dither state is released. Also the cube's bound on live nodes while counting colours.
#include <gtest/gtest.h>

#include <platform_ext.h>

#include "dib.h"
#include "dib_test_pictures.h"

namespace {

class OutOfMemoryTest : public ::testing::Test {
protected:
    void TearDown() override { platform_fail_allocations_reset(); }
};

TEST_F(OutOfMemoryTest, DitherInitReleasesWhatItMade) {
    for (long allowed : {0L, 1L, 2L}) {
        DitherState state{};
        platform_fail_allocations_after(allowed);
        EXPECT_EQ(dib_dither_init(&state, nullptr, 0, 4), IMG_ERR_MEMORY) << allowed;
        platform_fail_allocations_reset();
        EXPECT_EQ(state.cache_block, nullptr);
        EXPECT_EQ(state.curve_block, nullptr);
        EXPECT_EQ(state.clamp_block, nullptr);
        EXPECT_EQ(state.cache, nullptr);
    }
}

TEST_F(OutOfMemoryTest, PictureOperationsAnswer7AndKeepThePicture) {
    DitherState state{};
    ASSERT_EQ(dib_dither_init(&state, nullptr, 0, 4), IMG_OK);
    FastDither fast{};
    dib_fastdither_init(&fast);
    struct Case {
        const char* name;
        int (*run)(Dib*, DitherState*, FastDither*);
    } cases[] = {
        {"resize", [](Dib* d, DitherState*, FastDither*) { return dib_resize_image(d, 5, 3, 0, nullptr, nullptr); }},
        {"smooth resize", [](Dib* d, DitherState*, FastDither*) { return dib_resize_image(d, 1, 1, 1, nullptr, nullptr); }},
        {"enlarge", [](Dib* d, DitherState*, FastDither*) { return dib_enlarge_image(d, 5, 3, 0, TRUE, nullptr, nullptr); }},
        {"increase depth", [](Dib* d, DitherState*, FastDither*) { return dib_increase_depth(nullptr, d, nullptr, nullptr); }},
        {"16-bit dither", [](Dib* d, DitherState* s, FastDither*) { return dib_dither_24to16(s, d, nullptr, nullptr); }},
        {"fast dither", [](Dib* d, DitherState*, FastDither* f) { return dib_dither_image_fast(f, d, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        Dib dib = make_rgb_dib({{{1, 2, 3}, {200, 100, 50}}, {{9, 9, 9}, {255, 255, 255}}});
        HGLOBAL before = dib.bits;
        platform_fail_allocations_after(0);
        EXPECT_EQ(c.run(&dib, &state, &fast), IMG_ERR_MEMORY) << c.name;
        platform_fail_allocations_reset();
        EXPECT_EQ(dib.bits, before) << c.name;
        EXPECT_EQ(dib.header.biWidth, 2) << c.name;
        EXPECT_EQ(dib.header.biBitCount, 24) << c.name;
        EXPECT_EQ(row_bytes(dib, 0, 6), (std::vector<BYTE>{9, 9, 9, 255, 255, 255})) << c.name;
        free_dib(dib);
    }
    dib_fastdither_free(&fast);
    dib_dither_free(&state);
}

TEST(CubeBoundTest, ManyColoursCutTheTreeBackByALevel) {
    ColorCube cube{};
    ASSERT_EQ(dib_colorcube_init(&cube, 8, 256), IMG_OK);
    // 512 x 512 pixels of different colours: more deepest-level nodes than the bound allows.
    std::vector<std::vector<TestRgb>> pixels(512, std::vector<TestRgb>(512));
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            int quadrant = (x >> 8) + 2 * (y >> 8);
            pixels[y][x] = {static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>(quadrant * 64 + ((x * 7 + y * 13) & 63))};
        }
    }
    Dib dib = make_rgb_dib(pixels);
    ASSERT_EQ(dib_quantize_image(&cube, &dib, nullptr, nullptr), IMG_OK);
    EXPECT_LT(cube.depth, 8u);
    EXPECT_LE(cube.node_count, DIB_CUBE_MAX_NODES + 8u);
    int used = dib_assign_colors(&cube, 256, FALSE, nullptr, nullptr);
    EXPECT_GT(used, 128); // a pass prunes every node at the threshold, so it may overshoot
    EXPECT_LE(used, 256);
    dib_colorcube_free(&cube);
    free_dib(dib);
}

} // namespace

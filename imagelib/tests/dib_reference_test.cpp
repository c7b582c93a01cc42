// The dithers against a plain model of error diffusion written straight from its rules: two rows of
// width + 2 accumulators that are added into as errors arise and cleared as they are used. The
// model and the library must agree to the byte on pictures with gradients, noise and clipping.
#include <gtest/gtest.h>

#include <algorithm>

#include "dib.h"
#include "dib_test_pictures.h"

namespace {

// Red, green, blue of every pixel in memory order (bottom row first).
using Pixels = std::vector<std::vector<TestRgb>>;

Pixels noisy_picture(int width, int height, unsigned seed) {
    Pixels rows(height, std::vector<TestRgb>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            int noise = static_cast<int>((seed >> 16) % 61) - 30;
            auto channel = [&](int base) { return static_cast<BYTE>(std::min(255, std::max(0, base + noise))); };
            rows[y][x] = {channel(x * 255 / width), channel(y * 255 / height), channel(((x + y) * 37) % 256)};
        }
    }
    return rows;
}

Dib picture_of(const Pixels& memory_rows) {
    return make_rgb_dib(Pixels(memory_rows.rbegin(), memory_rows.rend()));
}

// One pixel's outcome: the value written per channel (or the index in out[0]) and the error passed on.
struct Step {
    int out[3];
    int error[3];
};

// Runs the model over rows in memory order; prepare(v, sums) turns a pixel and its three sums into
// the step to take.
template <typename Prepare>
std::vector<std::vector<Step>> model(const Pixels& rows, Prepare prepare) {
    size_t width = rows[0].size();
    std::vector<std::vector<int>> current(width + 2, std::vector<int>(3, 0)), below = current;
    std::vector<std::vector<Step>> steps;
    for (const auto& row : rows) {
        std::vector<Step> done;
        for (size_t x = 0; x < width; ++x) {
            int v[3] = {row[x].r, row[x].g, row[x].b};
            int sums[3] = {current[x + 1][0], current[x + 1][1], current[x + 1][2]};
            current[x + 1] = {0, 0, 0};
            Step step = prepare(v, sums);
            for (int c = 0; c < 3; ++c) {
                current[x + 2][c] += 7 * step.error[c];
                below[x][c] += 3 * step.error[c];
                below[x + 1][c] += 5 * step.error[c];
                below[x + 2][c] += step.error[c];
            }
            done.push_back(step);
        }
        std::swap(current, below);
        for (auto& entry : below) entry = {0, 0, 0};
        steps.push_back(done);
    }
    return steps;
}

int truncating_sixteenth(int sum) {
    return (sum + 8) / 16; // C++ division truncates towards zero
}

// Sizes that meet the edges of rows processed in pairs: one or two pixels wide, an odd last row,
// a row length without padding.
struct PictureSize {
    int width, height;
};
const PictureSize kSizes[] = {{37, 23}, {1, 3}, {2, 1}, {2, 2}, {3, 5}, {4, 4}, {64, 9}};

TEST(DitherModelTest, SixteenBitRoundingMatchesTheModelAtEveryStrength) {
    for (int strength : {0, 1, 4, 8}) {
      for (const PictureSize& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        DitherState state{};
        ASSERT_EQ(dib_dither_init(&state, nullptr, 0, strength), IMG_OK);
        Pixels rows = noisy_picture(size.width, size.height, 7u + static_cast<unsigned>(strength));
        auto steps = model(rows, [&](const int* v, const int* sums) {
            Step s{};
            const int masks[3] = {0xFC, 0xF8, 0xF8};
            for (int c = 0; c < 3; ++c) {
                int value = state.clamp[v[c] + state.curve[truncating_sixteenth(sums[c])]];
                s.out[c] = value & masks[c];
                s.error[c] = value - s.out[c];
            }
            return s;
        });
        Dib dib = picture_of(rows);
        ASSERT_EQ(dib_dither_24to16(&state, &dib, nullptr, nullptr), IMG_OK);
        for (LONG y = 0; y < size.height; ++y) {
            std::vector<BYTE> row = memory_row(dib, y);
            for (int x = 0; x < size.width; ++x) {
                ASSERT_EQ(row[3 * x + 2], steps[y][x].out[0]) << "strength " << strength << " at " << x << "," << y;
                ASSERT_EQ(row[3 * x + 1], steps[y][x].out[1]) << "strength " << strength << " at " << x << "," << y;
                ASSERT_EQ(row[3 * x], steps[y][x].out[2]) << "strength " << strength << " at " << x << "," << y;
            }
        }
        free_dib(dib);
        dib_dither_free(&state);
      }
    }
}

TEST(DitherModelTest, FastDitherMatchesTheModel) {
    FastDither fast{};
    int result = dib_fastdither_init(&fast);
    ASSERT_TRUE(result == IMG_OK || result == IMG_ERR_NO_PALETTE);
    for (const PictureSize& size : {PictureSize{41, 19}, kSizes[1], kSizes[2], kSizes[3], kSizes[4], kSizes[5], kSizes[6]}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Pixels rows = noisy_picture(size.width, size.height, 99u);
        auto steps = model(rows, [&](const int* v, const int* sums) {
            int value[3];
            for (int c = 0; c < 3; ++c) value[c] = fast.clamp[v[c] + (sums[c] >> 4)];
            int index = 10 + 36 * (value[0] / 51) + 6 * (value[1] / 51) + value[2] / 51;
            const RGBQUAD& p = fast.colors[index];
            return Step{{index, 0, 0}, {value[0] - p.rgbRed, value[1] - p.rgbGreen, value[2] - p.rgbBlue}};
        });
        Dib dib = picture_of(rows);
        ASSERT_EQ(dib_dither_image_fast(&fast, &dib, nullptr, nullptr), IMG_OK);
        for (LONG y = 0; y < size.height; ++y) {
            std::vector<BYTE> row = memory_row(dib, y);
            for (int x = 0; x < size.width; ++x) ASSERT_EQ(row[x], steps[y][x].out[0]) << x << "," << y;
        }
        free_dib(dib);
    }
    dib_fastdither_free(&fast);
}

// Rows are dithered in groups; a stop asked before any row of a group still leaves exactly the
// rows before it converted, and the 16-bit dither leaves the rest as they were.
TEST(DitherModelTest, CancellingBeforeAnyRowKeepsTheRowsBeforeItConverted) {
    const int width = 9, height = 11;
    Pixels rows = noisy_picture(width, height, 31u);
    DitherState state{};
    ASSERT_EQ(dib_dither_init(&state, nullptr, 0, 4), IMG_OK);
    auto rounded = model(rows, [&](const int* v, const int* sums) {
        Step s{};
        const int masks[3] = {0xFC, 0xF8, 0xF8};
        for (int c = 0; c < 3; ++c) {
            int value = state.clamp[v[c] + state.curve[truncating_sixteenth(sums[c])]];
            s.out[c] = value & masks[c];
            s.error[c] = value - s.out[c];
        }
        return s;
    });
    FastDither fast{};
    int made = dib_fastdither_init(&fast);
    ASSERT_TRUE(made == IMG_OK || made == IMG_ERR_NO_PALETTE);
    auto indexed = model(rows, [&](const int* v, const int* sums) {
        int value[3];
        for (int c = 0; c < 3; ++c) value[c] = fast.clamp[v[c] + (sums[c] >> 4)];
        int index = 10 + 36 * (value[0] / 51) + 6 * (value[1] / 51) + value[2] / 51;
        const RGBQUAD& p = fast.colors[index];
        return Step{{index, 0, 0}, {value[0] - p.rgbRed, value[1] - p.rgbGreen, value[2] - p.rgbBlue}};
    });
    for (int rows_let_through : {0, 1, 2, 3, 5, 6, 10}) {
        SCOPED_TRACE(testing::Message() << rows_let_through << " rows");
        Dib dib = picture_of(rows);
        int budget = rows_let_through;
        ASSERT_EQ(dib_dither_24to16(&state, &dib, cancel_after, &budget), IMG_ERR_CANCELLED);
        for (LONG y = 0; y < height; ++y) {
            std::vector<BYTE> row = memory_row(dib, y);
            for (int x = 0; x < width; ++x) {
                const bool converted = y < rows_let_through;
                ASSERT_EQ(row[3 * x + 2], converted ? rounded[y][x].out[0] : rows[y][x].r) << x << "," << y;
                ASSERT_EQ(row[3 * x + 1], converted ? rounded[y][x].out[1] : rows[y][x].g) << x << "," << y;
                ASSERT_EQ(row[3 * x], converted ? rounded[y][x].out[2] : rows[y][x].b) << x << "," << y;
            }
        }
        free_dib(dib);
        dib = picture_of(rows);
        budget = rows_let_through;
        ASSERT_EQ(dib_dither_image_fast(&fast, &dib, cancel_after, &budget), IMG_ERR_CANCELLED);
        auto* bits = static_cast<const BYTE*>(GlobalLock(dib.bits));
        const LONG out_scan = img_calc_scanlength(width, 8);
        for (LONG y = 0; y < rows_let_through; ++y) {
            for (int x = 0; x < width; ++x) ASSERT_EQ(bits[y * out_scan + x], indexed[y][x].out[0]) << x << "," << y;
        }
        GlobalUnlock(dib.bits);
        free_dib(dib);
    }
    dib_fastdither_free(&fast);
    dib_dither_free(&state);
}

TEST(DitherModelTest, GeneralDitherMatchesTheModelAtEveryStrength) {
    std::vector<COLORREF> colors;
    for (int i = 0; i < 236; ++i) colors.push_back(RGB((i * 53) & 0xFF, (i * 97) & 0xFF, (i * 29) & 0xFF));
    for (int strength : {0, 1, 4, 8}) {
        ColorCube cube{};
        ASSERT_EQ(dib_colorcube_init(&cube, 0, 236), IMG_OK);
        ASSERT_EQ(dib_map_palette(&cube, colors.data(), 236), IMG_OK);
        DitherState state{};
        ASSERT_EQ(dib_dither_init(&state, &cube, 236, strength), IMG_OK);
        Pixels rows = noisy_picture(33, 21, 1234u + static_cast<unsigned>(strength));
        auto steps = model(rows, [&](const int* v, const int* sums) {
            int value[3];
            for (int c = 0; c < 3; ++c) value[c] = state.clamp[v[c] + state.curve[truncating_sixteenth(sums[c])]];
            int index = dib_lookup_color(&cube, value[0], value[1], value[2], -1);
            const RGBQUAD& p = cube.palette[index];
            return Step{{index, 0, 0}, {value[0] - p.rgbRed, value[1] - p.rgbGreen, value[2] - p.rgbBlue}};
        });
        Dib dib = picture_of(rows);
        ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
        for (LONG y = 0; y < 21; ++y) {
            std::vector<BYTE> row = memory_row(dib, y);
            for (int x = 0; x < 33; ++x) ASSERT_EQ(row[x], steps[y][x].out[0]) << "strength " << strength << " at " << x << "," << y;
        }
        free_dib(dib);
        dib_dither_free(&state);
        dib_colorcube_free(&cube);
    }
}

TEST(DitherModelTest, PalettePictureDitheredInPlaceToPackedPixelsMatchesTheModel) {
    // An 8-bit picture whose colours come from its file table, onto 16 colours: 4-bit output
    // written over the rows it is read from.
    std::vector<COLORREF> colors;
    for (int i = 0; i < 16; ++i) colors.push_back(RGB(i * 17, 255 - i * 17, (i * 85) & 0xFF));
    ColorCube cube{};
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 16), IMG_OK);
    ASSERT_EQ(dib_map_palette(&cube, colors.data(), 16), IMG_OK);
    DitherState state{};
    ASSERT_EQ(dib_dither_init(&state, &cube, 16, 4), IMG_OK);
    std::vector<TestRgb> table;
    for (int i = 0; i < 256; ++i) table.push_back({static_cast<BYTE>(i), static_cast<BYTE>((i * 3) & 0xFF), static_cast<BYTE>(255 - i)});
    std::vector<std::vector<int>> indices(13, std::vector<int>(27));
    Pixels rows(13, std::vector<TestRgb>(27)); // memory order
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 27; ++x) {
            int index = (x * 11 + y * 29) & 0xFF;
            indices[12 - y][x] = index;
            rows[y][x] = table[index];
        }
    }
    auto steps = model(rows, [&](const int* v, const int* sums) {
        int value[3];
        for (int c = 0; c < 3; ++c) value[c] = state.clamp[v[c] + state.curve[truncating_sixteenth(sums[c])]];
        int index = dib_lookup_color(&cube, value[0], value[1], value[2], -1);
        const RGBQUAD& p = cube.palette[index];
        return Step{{index, 0, 0}, {value[0] - p.rgbRed, value[1] - p.rgbGreen, value[2] - p.rgbBlue}};
    });
    Dib dib = make_index_dib(8, indices, table);
    ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
    ASSERT_EQ(dib.header.biBitCount, 4);
    ASSERT_EQ(dib.scan_length, 16);
    for (LONG y = 0; y < 13; ++y) {
        std::vector<BYTE> row = memory_row(dib, y);
        for (int x = 0; x < 27; ++x) {
            int got = x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
            ASSERT_EQ(got, steps[y][x].out[0]) << x << "," << y;
        }
    }
    free_dib(dib);
    dib_dither_free(&state);
    dib_colorcube_free(&cube);
}

TEST(DitherModelTest, TwoRunsGiveTheSameBytes) {
    std::vector<COLORREF> colors;
    for (int i = 0; i < 64; ++i) colors.push_back(RGB(i * 4, 255 - i * 4, (i * 16) & 0xFF));
    ColorCube cube{};
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 64), IMG_OK);
    ASSERT_EQ(dib_map_palette(&cube, colors.data(), 64), IMG_OK);
    DitherState state{};
    ASSERT_EQ(dib_dither_init(&state, &cube, 64, 4), IMG_OK);
    Pixels rows = noisy_picture(29, 17, 5u);
    Dib first = picture_of(rows), second = picture_of(rows);
    ASSERT_EQ(dib_dither_image(&state, &first, nullptr, nullptr), IMG_OK);
    dib_dither_reset_cache(&state);
    ASSERT_EQ(dib_dither_image(&state, &second, nullptr, nullptr), IMG_OK);
    for (LONG y = 0; y < 17; ++y) EXPECT_EQ(memory_row(first, y), memory_row(second, y)) << y;
    free_dib(first);
    free_dib(second);
    dib_dither_free(&state);
    dib_colorcube_free(&cube);
}

} // namespace

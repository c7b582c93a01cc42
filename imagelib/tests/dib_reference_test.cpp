// The dithers against a plain model of error diffusion written straight from its rules: two rows of
// width + 2 accumulators that are added into as errors arise and cleared as they are used. The
// model and the library must agree to the byte on pictures with gradients, noise and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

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
// The fast dither also runs sixteen or eight rows at once, each four pixels behind the row above, in
// blocks of four pixels: groups too narrow for a block, with one block, and groups followed by
// smaller ones down to a single row.
const PictureSize kWideGroupSizes[] = {{2, 8}, {34, 8}, {35, 12}, {40, 12}, {2, 16}, {66, 16}, {67, 17}, {200, 24}, {130, 31}};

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
    std::vector<PictureSize> sizes = {PictureSize{41, 19}, kSizes[1], kSizes[2], kSizes[3], kSizes[4], kSizes[5], kSizes[6]};
    sizes.insert(sizes.end(), std::begin(kWideGroupSizes), std::end(kWideGroupSizes));
    for (const PictureSize& size : sizes) {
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

// The general dither with its cache as row order fills it: a key's entry is the nearest colour of
// the first pixel (in row order) that has the key, for every later pixel of this picture and the
// next. The cases mix widths at the edges of rows run side by side, every output depth, strengths,
// transparent pixels, and pictures noisy enough that colours of one key often have different
// nearest entries.
struct CachedCase {
    int width, height;
    int colors; // 236 -> 8-bit output, 16 -> 4-bit, 1 -> 1-bit
    int strength;
    int noise;
    bool transparent;
};

const CachedCase kCachedCases[] = {
    {61, 17, 236, 4, 30, false}, {61, 17, 236, 4, 120, false}, {1, 5, 236, 4, 60, false},   {2, 4, 236, 4, 60, false},
    {3, 3, 236, 1, 60, false},   {4, 6, 236, 8, 60, false},    {5, 1, 236, 4, 60, false},   {64, 9, 236, 0, 90, false},
    {37, 12, 16, 4, 90, false},  {38, 7, 1, 4, 40, false},     {45, 13, 236, 4, 90, true},  {20, 11, 16, 8, 90, true},
    {33, 21, 2, 4, 60, false},
};

Pixels wild_picture(int width, int height, unsigned seed, int noise, bool with_transparent) {
    Pixels rows(height, std::vector<TestRgb>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto channel = [&](int base) {
                seed = seed * 1103515245u + 12345u;
                int v = base + static_cast<int>((seed >> 16) % static_cast<unsigned>(2 * noise + 1)) - noise;
                return static_cast<BYTE>(std::min(255, std::max(0, v)));
            };
            rows[y][x] = {channel(x * 255 / width), channel(y * 255 / height), channel(((x + 2 * y) * 37) % 256)};
            if (with_transparent && (x * 7 + y * 3) % 5 == 0) rows[y][x] = {10, 200, 30};
        }
    }
    return rows;
}

std::vector<COLORREF> scattered_palette(int count, unsigned seed) {
    std::vector<COLORREF> colors;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        colors.push_back((seed >> 8) & 0xFFFFFF);
    }
    return colors;
}

int index_at(const std::vector<BYTE>& row, int depth, int x) {
    if (depth == 8) return row[x];
    if (depth == 4) return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

TEST(DitherModelTest, GeneralDitherWithItsCacheMatchesRowOrderColdAndWarm) {
    for (const CachedCase& c : kCachedCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.colors << " colours, strength " << c.strength
                                        << ", noise " << c.noise << (c.transparent ? ", transparent" : ""));
        std::vector<COLORREF> colors = scattered_palette(c.colors, static_cast<unsigned>(c.width * 31 + c.colors));
        ColorCube cube{};
        ASSERT_EQ(dib_colorcube_init(&cube, 0, c.colors), IMG_OK);
        ASSERT_EQ(dib_map_palette(&cube, colors.data(), c.colors), IMG_OK);
        DitherState state{};
        ASSERT_EQ(dib_dither_init(&state, &cube, c.colors, c.strength), IMG_OK);
        std::vector<LONG> cache(state.cache, state.cache + DIB_DITHER_CACHE_ENTRIES);
        const int depth = c.colors <= 2 ? 1 : c.colors <= 16 ? 4 : 8;
        for (unsigned picture = 0; picture < 2; ++picture) { // the second finds the cache warm
            SCOPED_TRACE(picture == 0 ? "cold" : "warm");
            Pixels rows = wild_picture(c.width, c.height, 77u + picture * 1000u + static_cast<unsigned>(c.noise), c.noise, c.transparent);
            Dib dib = picture_of(rows);
            if (c.transparent) {
                ASSERT_EQ(dib_is_transparent(&dib, 1, RGB(10, 200, 30)), 1);
                dib_dither_set_xp(&state, &dib);
                ASSERT_GE(cube.xp_saved_index, 0);
            }
            auto steps = model(rows, [&](const int* v, const int* sums) {
                if (c.transparent && v[0] == 10 && v[1] == 200 && v[2] == 30) return Step{{cube.xp_saved_index, 0, 0}, {0, 0, 0}};
                int value[3];
                for (int k = 0; k < 3; ++k) value[k] = state.clamp[v[k] + state.curve[truncating_sixteenth(sums[k])]];
                int index;
                if (c.colors == 2) {
                    index = (value[0] + value[1] + value[2]) / 384;
                } else {
                    LONG key = (value[2] / 4) * 4096 + (value[1] / 4) * 64 + value[0] / 4;
                    if (cache[key] == -1) cache[key] = dib_lookup_color(&cube, value[0], value[1], value[2], -1);
                    index = cache[key];
                }
                const RGBQUAD& p = cube.palette[index];
                return Step{{index, 0, 0}, {value[0] - p.rgbRed, value[1] - p.rgbGreen, value[2] - p.rgbBlue}};
            });
            ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
            ASSERT_EQ(dib.header.biBitCount, depth);
            for (LONG y = 0; y < c.height; ++y) {
                std::vector<BYTE> row = memory_row(dib, y);
                for (int x = 0; x < c.width; ++x) ASSERT_EQ(index_at(row, depth, x), steps[y][x].out[0]) << x << "," << y;
                const int used = (c.width * depth + 7) / 8;
                for (size_t pad = static_cast<size_t>(used); pad < row.size(); ++pad) ASSERT_EQ(row[pad], 0) << "padding of row " << y;
            }
            ASSERT_TRUE(std::equal(cache.begin(), cache.end(), state.cache)) << "the cache differs from row order's";
            free_dib(dib);
        }
        dib_dither_free(&state);
        dib_colorcube_free(&cube);
    }
}

// The conversion into a new block runs the same rows; a stop before any row leaves the picture as
// it was, and in place the rows before it dithered as row order has them.
TEST(DitherModelTest, GeneralDitherIntoANewBlockAndCancelledMatchesRowOrder) {
    const int width = 29, height = 9;
    std::vector<COLORREF> colors = scattered_palette(236, 5u);
    ColorCube cube{};
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 236), IMG_OK);
    ASSERT_EQ(dib_map_palette(&cube, colors.data(), 236), IMG_OK);
    DitherState state{};
    ASSERT_EQ(dib_dither_init(&state, &cube, 236, 4), IMG_OK);
    Pixels rows = wild_picture(width, height, 3u, 100, false);
    std::vector<LONG> cache(DIB_DITHER_CACHE_ENTRIES, -1);
    auto steps = model(rows, [&](const int* v, const int* sums) {
        int value[3];
        for (int k = 0; k < 3; ++k) value[k] = state.clamp[v[k] + state.curve[truncating_sixteenth(sums[k])]];
        LONG key = (value[2] / 4) * 4096 + (value[1] / 4) * 64 + value[0] / 4;
        if (cache[key] == -1) cache[key] = dib_lookup_color(&cube, value[0], value[1], value[2], -1);
        const RGBQUAD& p = cube.palette[cache[key]];
        return Step{{cache[key], 0, 0}, {value[0] - p.rgbRed, value[1] - p.rgbGreen, value[2] - p.rgbBlue}};
    });
    Dib dib = picture_of(rows);
    ASSERT_EQ(dib_increase_depth(&state, &dib, nullptr, nullptr), IMG_OK);
    ASSERT_EQ(dib.header.biBitCount, 8);
    for (LONG y = 0; y < height; ++y) {
        std::vector<BYTE> row = memory_row(dib, y);
        for (int x = 0; x < width; ++x) ASSERT_EQ(row[x], steps[y][x].out[0]) << x << "," << y;
    }
    free_dib(dib);
    for (int rows_let_through : {0, 1, 2, 5, 8}) {
        SCOPED_TRACE(testing::Message() << rows_let_through << " rows");
        dib_dither_reset_cache(&state);
        dib = picture_of(rows);
        int budget = rows_let_through;
        ASSERT_EQ(dib_dither_image(&state, &dib, cancel_after, &budget), IMG_ERR_CANCELLED);
        ASSERT_EQ(dib.header.biBitCount, 24);
        auto* bits = static_cast<const BYTE*>(GlobalLock(dib.bits));
        const LONG out_scan = img_calc_scanlength(width, 8);
        for (LONG y = 0; y < rows_let_through; ++y) {
            for (int x = 0; x < width; ++x) ASSERT_EQ(bits[y * out_scan + x], steps[y][x].out[0]) << x << "," << y;
        }
        GlobalUnlock(dib.bits);
        free_dib(dib);
    }
    dib_dither_free(&state);
    dib_colorcube_free(&cube);
}

// Rows run side by side meet keys out of row order: here the lower row meets two keys before the
// row above does, once with a colour whose nearest entry differs from that of the row above's
// colour (so the entry must be the upper row's) and once with the same nearest entry (which must
// then stay, however often the upper row meets the key again).
TEST(DitherModelTest, GeneralDitherKeepsRowOrderWhenTheRowBelowMeetsAKeyFirst) {
    std::vector<COLORREF> colors = scattered_palette(236, 11u);
    ColorCube cube{};
    ASSERT_EQ(dib_colorcube_init(&cube, 0, 236), IMG_OK);
    ASSERT_EQ(dib_map_palette(&cube, colors.data(), 236), IMG_OK);
    DitherState state{};
    ASSERT_EQ(dib_dither_init(&state, &cube, 236, 0), IMG_OK); // no error passed on: colours stay as given
    // Key cells holding colours of two different nearest entries: [0] answers like [1], [2] not.
    std::vector<std::vector<TestRgb>> cells;
    for (int cell = 0; cell < 4096 * 64 && cells.size() < 2; cell += 97) {
        const int r0 = (cell % 64) * 4, g0 = (cell / 64 % 64) * 4, b0 = (cell / 4096) * 4;
        std::vector<TestRgb> by_answer[2];
        int first_answer = -1;
        for (int i = 0; i < 64; ++i) {
            TestRgb c{static_cast<BYTE>(r0 + i % 4), static_cast<BYTE>(g0 + i / 4 % 4), static_cast<BYTE>(b0 + i / 16)};
            int answer = dib_lookup_color(&cube, c.r, c.g, c.b, -1);
            if (first_answer < 0) first_answer = answer;
            by_answer[answer == first_answer ? 0 : 1].push_back(c);
        }
        if (by_answer[0].size() >= 2 && !by_answer[1].empty()) cells.push_back({by_answer[0][0], by_answer[0][1], by_answer[1][0]});
    }
    ASSERT_EQ(cells.size(), 2u);
    const TestRgb a = cells[0][0], b = cells[0][2]; // one key, different entries
    const TestRgb g1 = cells[1][0], g2 = cells[1][1], g3 = cells[1][2];
    const int width = 16;
    const TestRgb filler{128, 128, 128};
    Pixels rows(3, std::vector<TestRgb>(width, filler)); // memory order
    rows[0][width - 5] = g1;
    rows[0][width - 3] = a;
    rows[0][width - 1] = g3;
    rows[1][0] = b;
    rows[1][1] = g2;
    rows[1][2] = {200, 10, 10};
    rows[1][3] = {10, 200, 10};
    rows[2] = rows[1];
    std::vector<LONG> cache(DIB_DITHER_CACHE_ENTRIES, -1);
    auto steps = model(rows, [&](const int* v, const int*) {
        LONG key = (v[2] / 4) * 4096 + (v[1] / 4) * 64 + v[0] / 4;
        if (cache[key] == -1) cache[key] = dib_lookup_color(&cube, v[0], v[1], v[2], -1);
        return Step{{cache[key], 0, 0}, {0, 0, 0}};
    });
    Dib dib = picture_of(rows);
    ASSERT_EQ(dib_dither_image(&state, &dib, nullptr, nullptr), IMG_OK);
    for (LONG y = 0; y < 3; ++y) {
        std::vector<BYTE> row = memory_row(dib, y);
        for (int x = 0; x < width; ++x) ASSERT_EQ(row[x], steps[y][x].out[0]) << x << "," << y;
    }
    ASSERT_TRUE(std::equal(cache.begin(), cache.end(), state.cache)) << "the cache differs from row order's";
    free_dib(dib);
    dib_dither_free(&state);
    dib_colorcube_free(&cube);
}

} // namespace

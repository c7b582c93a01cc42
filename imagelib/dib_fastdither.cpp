// The fast dither onto the fixed 6x6x6 dither palette: the palette itself, its state, and the
// dither, whose index is computed arithmetically instead of searched.
#include <cstdlib>
#include <cstring>

#include "dib_depth.h"
#include "dib_dither.h"
#include "dib_fastdither_avx2.h"
#include "dib_fastdither_avx512.h"
#include "dib_pixels.h"
#include "dib_row_pairs.h"
#include "img_file.h"

namespace {

const int kCubeFirst = 10;
const int kCubeEnd = kCubeFirst + 216;

// The colour of dither-palette entry 10 + 36i + 6j + k: red 51i, green 51j, blue 51k.
PALETTEENTRY cube_entry(int offset, BYTE flags) {
    return PALETTEENTRY{static_cast<BYTE>(51 * (offset / 36)), static_cast<BYTE>(51 * (offset / 6 % 6)),
                        static_cast<BYTE>(51 * (offset % 6)), flags};
}

// Per channel value 0 ... 255: its sixth of the cube (value / 51) weighted for the index, and the
// remainder of 51 that is the error against the plain cube. Tables keep the divisions out of the
// chain from one pixel's error to the next.
struct SixthTables {
    BYTE red[256], green[256], blue[256], remainder[256];
};

constexpr SixthTables make_sixth_tables() {
    SixthTables t{};
    for (int v = 0; v < 256; ++v) {
        t.red[v] = static_cast<BYTE>(36 * (v / 51));
        t.green[v] = static_cast<BYTE>(6 * (v / 51));
        t.blue[v] = static_cast<BYTE>(v / 51);
        t.remainder[v] = static_cast<BYTE>(v % 51);
    }
    return t;
}

constexpr SixthTables kSixths = make_sixth_tables();

int fast_index(const DibRgb& c) {
    return kCubeFirst + kSixths.red[c.r] + kSixths.green[c.g] + kSixths.blue[c.b];
}

// True when the palette read back holds the plain cube, so that an error is the remainder of 51.
bool colors_are_cube(const FastDither* fast) {
    for (int i = kCubeFirst; i < kCubeEnd; ++i) {
        PALETTEENTRY e = cube_entry(i - kCubeFirst, 0);
        const RGBQUAD& c = fast->colors[i];
        if (c.rgbRed != e.peRed || c.rgbGreen != e.peGreen || c.rgbBlue != e.peBlue) return false;
    }
    return true;
}

// One row. With the plain cube an error is the value's remainder of 51, never negative, so the
// sums are never negative either and only the upper clamp can apply.
template <bool kPlainCube, int kDepth>
void fast_row(const FastDither* fast, const Dib* dib, const BYTE* in, BYTE* out_row, DibErrorRows& errors) {
    const LONG xp_index = fast->xp_index;
    const DibRgb xp{fast->xp_red, fast->xp_green, fast->xp_blue};
    const RGBQUAD* table = dib->file_colors;
    const RGBQUAD* colors = fast->colors;
    errors.row([=](LONG x, const DibRgb& sums) {
        DibRgb v = dib_row_rgb(in, kDepth, x, table);
        if (xp_index >= 0 && v == xp) {
            out_row[x] = static_cast<BYTE>(xp_index);
            return DibRgb{0, 0, 0};
        }
        if constexpr (kPlainCube) {
            v.r += sums.r >> 4;
            v.g += sums.g >> 4;
            v.b += sums.b >> 4;
            v.r = v.r > 255 ? 255 : v.r;
            v.g = v.g > 255 ? 255 : v.g;
            v.b = v.b > 255 ? 255 : v.b;
        } else {
            v.r = dib_clamp_byte(v.r + (sums.r >> 4));
            v.g = dib_clamp_byte(v.g + (sums.g >> 4));
            v.b = dib_clamp_byte(v.b + (sums.b >> 4));
        }
        int index = fast_index(v);
        out_row[x] = static_cast<BYTE>(index);
        if constexpr (kPlainCube) return DibRgb{kSixths.remainder[v.r], kSixths.remainder[v.g], kSixths.remainder[v.b]};
        const RGBQUAD& p = colors[index];
        return DibRgb{v.r - p.rgbRed, v.g - p.rgbGreen, v.b - p.rgbBlue};
    });
}

template <bool kPlainCube>
void fast_row_at_depth(const FastDither* fast, const Dib* dib, const BYTE* in, BYTE* out, DibErrorRows& errors) {
    switch (dib->header.biBitCount) {
    case 24: fast_row<kPlainCube, 24>(fast, dib, in, out, errors); break;
    case 8: fast_row<kPlainCube, 8>(fast, dib, in, out, errors); break;
    case 4: fast_row<kPlainCube, 4>(fast, dib, in, out, errors); break;
    default: fast_row<kPlainCube, 1>(fast, dib, in, out, errors); break;
    }
}

#if defined(DIB_HAVE_ROW_PAIRS)
// value / 51 for every value 0 ... 305 (255 plus the largest error sixteenth) as the high half of
// value * 1286; above 255 that is 5, the sixth of 255.
const int kSixthMultiplier = 1286;

constexpr bool sixth_multiplier_is_exact() {
    for (int v = 0; v <= 305; ++v) {
        if ((v * kSixthMultiplier) >> 16 != (v < 255 ? v : 255) / 51) return false;
    }
    return true;
}
static_assert(sixth_multiplier_is_exact());

// Two rows of a 24-bit picture onto the plain cube.
struct FastPairKernel {
    const BYTE* first;
    const BYTE* second;
    BYTE* out_first;
    BYTE* out_second;
    __m128i cube_step; // 51 in every lane, read from the palette: one multiply, not a chain of shifts

    template <bool kFirst, bool kSecond, bool kLastFirst, bool kLastSecond>
    [[gnu::always_inline]] __m128i pixel(LONG t, __m128i sums) const {
        // The spare lanes hold the byte after each pixel; they never meet the other lanes, and
        // the index weighs them 0.
        __m128i v = dib_pair_load_bgr<kFirst, kSecond, kLastFirst, kLastSecond>(first + 3 * t, second + 3 * (t - 2));
        // Values run to 255 + 50; the sixth of one above 255 is already 5, that of 255, so it can be
        // taken before the clamp, which then stays out of the chain to the error.
        __m128i y = _mm_add_epi16(v, _mm_srai_epi16(sums, 4));
        __m128i x = _mm_min_epi16(y, _mm_set1_epi16(255));
        __m128i sixth = _mm_mulhi_epu16(y, _mm_set1_epi16(kSixthMultiplier));
        // Each weighted sixth is below 256, so the byte sums of each half, with the first cube
        // entry in the spare lane, are the two indices.
        __m128i weighted = _mm_mullo_epi16(sixth, _mm_set_epi16(0, 36, 6, 1, 0, 36, 6, 1));
        __m128i index = _mm_sad_epu8(_mm_or_si128(weighted, _mm_set_epi16(kCubeFirst, 0, 0, 0, kCubeFirst, 0, 0, 0)), _mm_setzero_si128());
        if constexpr (kFirst) out_first[t] = static_cast<BYTE>(_mm_cvtsi128_si32(index));
        if constexpr (kSecond) out_second[t - 2] = static_cast<BYTE>(_mm_extract_epi16(index, 4));
        return _mm_sub_epi16(x, _mm_mullo_epi16(sixth, cube_step));
    }
};

// The rows of a group for the wide kernels.
template <int kRows>
struct RowPointers {
    template <typename InRow, typename OutRow>
    RowPointers(InRow&& in_row, OutRow&& out_row) {
        for (int r = 0; r < kRows; ++r) {
            in[r] = in_row(r);
            out[r] = out_row(r);
        }
    }
    const BYTE* in[kRows];
    BYTE* out[kRows];
};

#endif

int fast_rows(const FastDither* fast, const Dib* dib, const BYTE* src, BYTE* dst, LONG out_scan, ImgCancelFn cancel,
              void* cancel_data) {
    const bool plain_cube = colors_are_cube(fast);
    const LONG width = dib->header.biWidth;
#if defined(DIB_HAVE_ROW_PAIRS)
    if (plain_cube && dib->header.biBitCount == 24 && fast->xp_index < 0 && width >= 2) {
        const __m128i cube_step = _mm_set1_epi16(fast->colors[kCubeFirst + 36].rgbRed);
        auto make = [cube_step](const BYTE* in_first, const BYTE* in_second, BYTE* out_first, BYTE* out_second) {
            return FastPairKernel{in_first, in_second, out_first, out_second, cube_step};
        };
        if (!dib_fast_eight_rows_available()) return dib_pairs_24_to_8(dib, src, dst, out_scan, cancel, cancel_data, make);
        // Sixteen or eight rows at a time where the processor allows, the last few rows in pairs.
        const bool sixteen = dib_fast_sixteen_rows_available();
        return dib_groups_24_to_8(dib, src, dst, out_scan, cancel, cancel_data, sixteen ? 16 : 8,
                                  [&](int rows, const DibPairSums& sums, auto&& in_row, auto&& out_row) {
                                      if (rows == 16) {
                                          RowPointers<16> group(in_row, out_row);
                                          dib_fast_sixteen_rows(group.in, group.out, width, sums.row(0));
                                      } else if (rows == 8) {
                                          RowPointers<8> group(in_row, out_row);
                                          dib_fast_eight_rows(group.in, group.out, width, sums.row(0));
                                      } else {
                                          dib_run_pair_group(rows, width, sums, in_row, out_row, make);
                                      }
                                  });
    }
#endif
    DibErrorRows errors(width);
    if (!errors.ok()) return IMG_ERR_MEMORY;
    for (LONG y = 0; y < dib->header.biHeight; ++y) {
        if (cancel != nullptr && cancel(cancel_data) != 0) return IMG_ERR_CANCELLED;
        const BYTE* in = src + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length);
        BYTE* out = dst + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(out_scan);
        if (plain_cube) {
            fast_row_at_depth<true>(fast, dib, in, out, errors);
        } else {
            fast_row_at_depth<false>(fast, dib, in, out, errors);
        }
        if (width < out_scan) std::memset(out + width, 0, static_cast<size_t>(out_scan - width));
    }
    return IMG_OK;
}

} // namespace

extern "C" HPALETTE dib_create_dither_palette(BYTE flags) {
    HDC screen = GetDC(nullptr);
    int n = GetDeviceCaps(screen, SIZEPALETTE);
    int reserved = GetDeviceCaps(screen, NUMRESERVED);
    // The cube needs entries 10 ... 225, so a smaller palette cannot hold it however few are reserved.
    if (n - reserved <= 215 || n < kCubeEnd) {
        ReleaseDC(nullptr, screen);
        return nullptr;
    }
    auto* log = static_cast<LOGPALETTE*>(std::calloc(1, sizeof(LOGPALETTE) + static_cast<size_t>(n) * sizeof(PALETTEENTRY)));
    if (log == nullptr) {
        ReleaseDC(nullptr, screen);
        return nullptr;
    }
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(n);
    PALETTEENTRY* entries = log->palPalEntry;
    GetSystemPaletteEntries(screen, 0, static_cast<UINT>(n), entries);
    ReleaseDC(nullptr, screen);
    for (int i = reserved / 2; i < kCubeFirst; ++i) entries[i] = PALETTEENTRY{0, 0, 0, 0};
    for (int i = kCubeFirst; i < kCubeEnd; ++i) entries[i] = cube_entry(i - kCubeFirst, flags);
    for (int i = kCubeEnd; i < n - reserved / 2; ++i) entries[i] = PALETTEENTRY{0, 0, 0, 0};
    HPALETTE palette = CreatePalette(log);
    std::free(log);
    return palette;
}

extern "C" int dib_fastdither_init(FastDither* fast) {
    for (int v = -256; v < 512; ++v) fast->clamp_table[v + 256] = v < 0 ? 0 : v > 255 ? 255 : v;
    fast->clamp = fast->clamp_table + 256;
    fast->xp_index = -1;
    std::memset(fast->colors, 0, sizeof fast->colors);
    fast->palette = dib_create_dither_palette(0);
    if (fast->palette == nullptr) {
        for (int i = kCubeFirst; i < kCubeEnd; ++i) {
            PALETTEENTRY e = cube_entry(i - kCubeFirst, 0);
            fast->colors[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        }
        return IMG_ERR_NO_PALETTE;
    }
    PALETTEENTRY entries[256] = {};
    UINT got = GetPaletteEntries(fast->palette, 0, 256, entries);
    for (UINT i = 0; i < got && i < 256; ++i) fast->colors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return IMG_OK;
}

extern "C" void dib_fastdither_free(FastDither* fast) {
    if (fast->palette != nullptr) DeleteObject(fast->palette);
    fast->palette = nullptr;
}

extern "C" int dib_dither_image_fast(FastDither* fast, Dib* dib, ImgCancelFn cancel, void* cancel_data) {
    const int depth = dib->header.biBitCount;
    if (!dib_is_supported_depth(depth) || dib->bits == nullptr || fast->clamp == nullptr) return IMG_ERR_FORMAT;
    const LONG out_scan = img_calc_scanlength(dib->header.biWidth, 8);
    if (depth == 24 || depth == 8) {
        int result;
        {
            DibLockedBlock bits(dib->bits);
            if (bits.data() == nullptr) return IMG_ERR_MEMORY;
            result = fast_rows(fast, dib, bits.data(), bits.data(), out_scan, cancel, cancel_data);
        }
        if (result != IMG_OK) return result;
    } else {
        DibNewBlock block(static_cast<SIZE_T>(out_scan) * static_cast<SIZE_T>(dib->header.biHeight));
        if (block.get() == nullptr) return IMG_ERR_MEMORY;
        {
            DibLockedBlock src(dib->bits);
            DibLockedBlock dst(block.get());
            if (src.data() == nullptr || dst.data() == nullptr) return IMG_ERR_MEMORY;
            int result = fast_rows(fast, dib, src.data(), dst.data(), out_scan, cancel, cancel_data);
            if (result != IMG_OK) return result;
        }
        GlobalFree(dib->bits);
        dib->bits = block.release();
    }
    dib_set_depth(dib, 8, 256, fast->colors);
    return IMG_OK;
}

// Rounding a 24-bit picture to the colours a 16-bit display shows, diffusing the rounding error so
// that gradients do not band. Red keeps six bits, green and blue five.
#include "dib_dither.h"
#include "dib_pixels.h"
#include "dib_row_pairs.h"

namespace {

// The rounding errors are never negative and at most 7, so every sum that reaches a pixel lies in
// 0 ... 112 and its sixteenth in 0 ... 7. When the curve passes those unchanged, the division and
// the curve reduce to a shift and only the upper clamp can apply.
template <bool kPlainCurve>
void round_row(BYTE* bits, const Dib* dib, const DibCurve& curve, DibErrorRows& errors, LONG y) {
    BYTE* row = bits + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length);
    errors.row([=](LONG x, const DibRgb& sums) {
        BYTE* p = row + 3 * x;
        int r, g, b;
        if constexpr (kPlainCurve) {
            r = p[2] + ((sums.r + 8) >> 4);
            g = p[1] + ((sums.g + 8) >> 4);
            b = p[0] + ((sums.b + 8) >> 4);
            r = r > 255 ? 255 : r;
            g = g > 255 ? 255 : g;
            b = b > 255 ? 255 : b;
        } else {
            r = dib_clamp_byte(p[2] + curve((sums.r + 8) / 16));
            g = dib_clamp_byte(p[1] + curve((sums.g + 8) / 16));
            b = dib_clamp_byte(p[0] + curve((sums.b + 8) / 16));
        }
        p[0] = static_cast<BYTE>(b & 0xF8);
        p[1] = static_cast<BYTE>(g & 0xF8);
        p[2] = static_cast<BYTE>(r & 0xFC);
        return DibRgb{r & 3, g & 7, b & 7};
    });
}

#if defined(DIB_HAVE_ROW_PAIRS)
// The plain-curve rounding of two rows at once, in place. Pixels are read four bytes at a time
// and stored as two and one, so that no read overlaps a store still in flight.
struct RoundPairKernel {
    BYTE* first;
    BYTE* second;

    template <bool kFirst, bool kSecond, bool kLastFirst, bool kLastSecond>
    [[gnu::always_inline]] __m128i pixel(LONG t, __m128i sums) const {
        BYTE* a = first + 3 * t;
        BYTE* b = second + 3 * (t - 2);
        __m128i v = dib_pair_load_bgr<kFirst, kSecond, kLastFirst, kLastSecond>(a, b);
        __m128i x = _mm_min_epi16(_mm_add_epi16(v, _mm_srli_epi16(_mm_add_epi16(sums, _mm_set1_epi16(8)), 4)), _mm_set1_epi16(255));
        __m128i e = _mm_and_si128(x, _mm_set_epi16(0, 3, 7, 7, 0, 3, 7, 7));
        __m128i kept = _mm_packus_epi16(_mm_xor_si128(x, e), _mm_setzero_si128());
        if constexpr (kFirst) store(a, _mm_cvtsi128_si32(kept));
        if constexpr (kSecond) store(b, _mm_cvtsi128_si32(_mm_shuffle_epi32(kept, 1)));
        return e;
    }
    static void store(BYTE* p, int v) {
        const WORD blue_green = static_cast<WORD>(v);
        std::memcpy(p, &blue_green, sizeof blue_green);
        p[2] = static_cast<BYTE>(v >> 16);
    }
};

// A group of rows at a time; a last odd row is paired with a scratch row whose results are dropped.
int round_pairs(BYTE* bits, const Dib* dib, ImgCancelFn cancel, void* cancel_data) {
    const LONG width = dib->header.biWidth;
    DibPairSums sums(width);
    DibNewBlock scratch_block(3 * static_cast<SIZE_T>(width) + 4);
    DibLockedBlock scratch(scratch_block.get());
    if (!sums.ok() || scratch.data() == nullptr) return IMG_ERR_MEMORY;
    return dib_pair_picture(dib->header.biHeight, cancel, cancel_data, [&](LONG y, int rows) {
        BYTE* first = bits + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length);
        auto row = [&](int r) { return r < rows ? first + static_cast<SIZE_T>(r) * static_cast<SIZE_T>(dib->scan_length) : scratch.data(); };
        dib_run_group(rows, width, sums, [&](int pair) { return RoundPairKernel{row(2 * pair), row(2 * pair + 1)}; });
    });
}
#endif

} // namespace

extern "C" int dib_dither_24to16(DitherState* state, Dib* dib, ImgCancelFn cancel, void* cancel_data) {
    if (dib->header.biBitCount != 24 || dib->bits == nullptr || state->curve == nullptr) return IMG_ERR_FORMAT;
    const DibCurve curve(state->curve);
    const bool plain = curve.passes_unchanged(7);
#if defined(DIB_HAVE_ROW_PAIRS)
    if (plain && dib->header.biWidth >= 2) {
        DibLockedBlock bits(dib->bits);
        if (bits.data() == nullptr) return IMG_ERR_MEMORY;
        return round_pairs(bits.data(), dib, cancel, cancel_data);
    }
#endif
    DibErrorRows errors(dib->header.biWidth);
    if (!errors.ok()) return IMG_ERR_MEMORY;
    DibLockedBlock bits(dib->bits);
    if (bits.data() == nullptr) return IMG_ERR_MEMORY;
    for (LONG y = 0; y < dib->header.biHeight; ++y) {
        if (cancel != nullptr && cancel(cancel_data) != 0) return IMG_ERR_CANCELLED;
        if (plain) {
            round_row<true>(bits.data(), dib, curve, errors, y);
        } else {
            round_row<false>(bits.data(), dib, curve, errors, y);
        }
    }
    return IMG_OK;
}

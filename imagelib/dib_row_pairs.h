// Floyd-Steinberg error diffusion over two rows at once, for the dithers whose arithmetic fits
// sixteen-bit lanes. A pixel needs only the errors of its left neighbour and of the three pixels
// above it, so the second row of a pair can run two pixels behind the first: the two rows' chains
// of dependent steps are then independent and the processor overlaps them. The sums are those of
// one row after the other, so the results are too.
//
// Lanes: blue, green, red and a spare of the first row's pixel t in the low half, the same for the
// second row's pixel t - 2 in the high half.
#pragma once

#include <windows.h>

#include <cstring>

#include "img_dib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define DIB_HAVE_ROW_PAIRS 1

// The sums (in sixteenths) that reach the first row of the next pair, four lanes per pixel, kept
// from pair to pair. Three spare entries before pixel 0 take the sums of pixels left of the row
// that the start of a pair produces.
class DibPairSums {
public:
    explicit DibPairSums(LONG width)
        : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4 * static_cast<SIZE_T>(width + kSpare) * sizeof(SHORT))),
          base_(block_ ? static_cast<SHORT*>(GlobalLock(block_)) : nullptr) {}
    ~DibPairSums() {
        if (base_ != nullptr) GlobalUnlock(block_);
        if (block_ != nullptr) GlobalFree(block_);
    }
    DibPairSums(const DibPairSums&) = delete;
    DibPairSums& operator=(const DibPairSums&) = delete;
    bool ok() const { return base_ != nullptr; }
    SHORT* pixel0() const { return base_ + 4 * kSpare; }

private:
    static const LONG kSpare = 3;
    HGLOBAL block_;
    SHORT* base_;
};

// The errors of the last two steps and the sums below them that were computed last.
struct DibPairChain {
    __m128i e1, e2, below;
};

// Errors of a half whose row has no pixel at this step must not travel on.
template <bool kFirst, bool kSecond>
inline __m128i dib_pair_keep(__m128i errors) {
    if constexpr (kFirst && kSecond) return errors;
    if constexpr (!kFirst && !kSecond) return _mm_setzero_si128();
    const __m128i low = _mm_set_epi32(0, 0, -1, -1);
    return kFirst ? _mm_and_si128(errors, low) : _mm_andnot_si128(low, errors);
}

// A 24-bit pixel's bytes (blue, green, red) and the byte after it; the last pixel of a row reads
// only its own three, since the row may end its block.
template <bool kLast>
inline int dib_pair_read_pixel(const BYTE* p) {
    if constexpr (kLast) return p[0] | p[1] << 8 | p[2] << 16;
    int v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Both rows' pixels in lanes; a half whose row has no pixel at this step reads nothing.
template <bool kFirst, bool kSecond, bool kLastFirst, bool kLastSecond>
inline __m128i dib_pair_load_bgr(const BYTE* first, const BYTE* second) {
    int a = kFirst ? dib_pair_read_pixel<kLastFirst>(first) : 0;
    int b = kSecond ? dib_pair_read_pixel<kLastSecond>(second) : 0;
    return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)), _mm_setzero_si128());
}

// One step: the first row's pixel t and the second row's pixel t - 2. Kernel::pixel gets the sums
// that reached both pixels and returns their errors.
template <bool kFirst, bool kSecond, bool kLastFirst, bool kLastSecond, typename Kernel>
[[gnu::always_inline]] inline void dib_pair_step(const Kernel& kernel, LONG t, SHORT* sums_row, DibPairChain& c) {
    __m128i above = kFirst ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums_row + 4 * t)) : _mm_setzero_si128();
    __m128i in = _mm_unpacklo_epi64(above, c.below);
    __m128i sums = _mm_add_epi16(_mm_sub_epi16(in, c.e1), _mm_slli_epi16(c.e1, 3));
    __m128i e = dib_pair_keep<kFirst, kSecond>(kernel.template pixel<kFirst, kSecond, kLastFirst, kLastSecond>(t, sums));
    // Below pixel t - 1 of the first row and pixel t - 3 of the second: 1, 5 and 3 sixteenths.
    __m128i five = _mm_add_epi16(c.e1, _mm_slli_epi16(c.e1, 2));
    __m128i three = _mm_add_epi16(e, _mm_add_epi16(e, e));
    c.below = _mm_add_epi16(_mm_add_epi16(c.e2, five), three);
    _mm_storeh_pi(reinterpret_cast<__m64*>(sums_row + 4 * (t - 3)), _mm_castsi128_ps(c.below));
    c.e2 = c.e1;
    c.e1 = e;
}

// Runs a pair of rows (width >= 2) through the kernel; sums_row holds the sums for the first row
// and receives those for the row after the second.
template <typename Kernel>
void dib_pair_rows(const Kernel& kernel, LONG width, SHORT* sums_row) {
    DibPairChain c{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    dib_pair_step<true, false, false, false>(kernel, 0, sums_row, c);
    if (width == 2) {
        dib_pair_step<true, false, true, false>(kernel, 1, sums_row, c);
    } else {
        dib_pair_step<true, false, false, false>(kernel, 1, sums_row, c);
        for (LONG t = 2; t < width - 1; ++t) dib_pair_step<true, true, false, false>(kernel, t, sums_row, c);
        dib_pair_step<true, true, true, false>(kernel, width - 1, sums_row, c);
    }
    dib_pair_step<false, true, false, false>(kernel, width, sums_row, c);
    dib_pair_step<false, true, false, true>(kernel, width + 1, sums_row, c);
    dib_pair_step<false, false, false, false>(kernel, width + 2, sums_row, c);
}

// Runs pair(y, rows) over the picture's rows two at a time (rows 1 for a last odd row), asking
// cancel before each row as the one-row dithers do: a stop before the second row of a pair still
// converts the first, so the rows converted are the same.
template <typename Pair>
int dib_pair_picture(LONG height, ImgCancelFn cancel, void* cancel_data, Pair&& pair) {
    for (LONG y = 0; y < height; y += 2) {
        if (cancel != nullptr && cancel(cancel_data) != 0) return IMG_ERR_CANCELLED;
        const bool two = y + 1 < height;
        if (two && cancel != nullptr && cancel(cancel_data) != 0) {
            pair(y, 1);
            return IMG_ERR_CANCELLED;
        }
        pair(y, two ? 2 : 1);
    }
    return IMG_OK;
}

#endif

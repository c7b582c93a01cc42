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
#include <utility>

#include "dib_pixels.h"
#include "img_dib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define DIB_HAVE_ROW_PAIRS 1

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
// that reached both pixels and returns their errors. The sums of the first row come from in_row,
// those below the second go to out_row.
template <bool kFirst, bool kSecond, bool kLastFirst, bool kLastSecond, typename Kernel>
[[gnu::always_inline]] inline void dib_pair_step(const Kernel& kernel, LONG t, const SHORT* in_row, SHORT* out_row,
                                                 DibPairChain& c) {
    __m128i above = kFirst ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in_row + 4 * t)) : _mm_setzero_si128();
    __m128i in = _mm_unpacklo_epi64(above, c.below);
    __m128i sums = _mm_add_epi16(_mm_sub_epi16(in, c.e1), _mm_slli_epi16(c.e1, 3));
    __m128i e = dib_pair_keep<kFirst, kSecond>(kernel.template pixel<kFirst, kSecond, kLastFirst, kLastSecond>(t, sums));
    // Below pixel t - 1 of the first row and pixel t - 3 of the second: 1, 5 and 3 sixteenths.
    __m128i five = _mm_add_epi16(c.e1, _mm_slli_epi16(c.e1, 2));
    __m128i three = _mm_add_epi16(e, _mm_add_epi16(e, e));
    c.below = _mm_add_epi16(_mm_add_epi16(c.e2, five), three);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out_row + 4 * (t - 3)), _mm_castsi128_ps(c.below));
    c.e2 = c.e1;
    c.e1 = e;
}

// A step at the ends of a pair (t in 0 ... width + 2), where a row may have no pixel or its last.
template <typename Kernel>
[[gnu::always_inline]] inline void dib_pair_edge_step(const Kernel& kernel, LONG t, LONG width, const SHORT* in_row,
                                                      SHORT* out_row, DibPairChain& c) {
    const bool first = t < width, second = t >= 2 && t < width + 2;
    const bool last_first = t == width - 1, last_second = t == width + 1;
    if (first && second) {
        if (last_first) {
            dib_pair_step<true, true, true, false>(kernel, t, in_row, out_row, c);
        } else {
            dib_pair_step<true, true, false, false>(kernel, t, in_row, out_row, c);
        }
    } else if (first) {
        if (last_first) {
            dib_pair_step<true, false, true, false>(kernel, t, in_row, out_row, c);
        } else {
            dib_pair_step<true, false, false, false>(kernel, t, in_row, out_row, c);
        }
    } else if (second) {
        if (last_second) {
            dib_pair_step<false, true, false, true>(kernel, t, in_row, out_row, c);
        } else {
            dib_pair_step<false, true, false, false>(kernel, t, in_row, out_row, c);
        }
    } else {
        dib_pair_step<false, false, false, false>(kernel, t, in_row, out_row, c);
    }
}

// Rows of up to this many pairs run at once: two keep four chains in flight; with three, the
// chains' state no longer fits the sixteen vector registers.
const int kDibMaxPairs = 2;

// The sums (in sixteenths) that reach the first row of the next group of rows, four lanes per
// pixel, kept from group to group (row 0), and those between the pairs of a group (rows 1 ...).
// Three spare entries before pixel 0 take the sums of pixels left of the row that the start of a
// pair produces.
class DibPairSums {
public:
    explicit DibPairSums(LONG width)
        : entries_(width + kSpare),
          block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDibMaxPairs * 4 * static_cast<SIZE_T>(entries_) * sizeof(SHORT))),
          base_(block_ ? static_cast<SHORT*>(GlobalLock(block_)) : nullptr) {}
    ~DibPairSums() {
        if (base_ != nullptr) GlobalUnlock(block_);
        if (block_ != nullptr) GlobalFree(block_);
    }
    DibPairSums(const DibPairSums&) = delete;
    DibPairSums& operator=(const DibPairSums&) = delete;
    bool ok() const { return base_ != nullptr; }
    SHORT* row(int pair) const { return base_ + 4 * (static_cast<LONG>(pair) * entries_ + kSpare); }

private:
    static const LONG kSpare = 3;
    LONG entries_;
    HGLOBAL block_;
    SHORT* base_;
};

// Each pair of a group runs four pixels behind the one before it and reads the sums that pair
// leaves in the row between them; the last pair leaves its sums for the next group.
template <size_t kPairs, typename Kernel, size_t... P>
[[gnu::always_inline]] inline void dib_group_main_step(const Kernel (&kernels)[kPairs], LONG t, SHORT* const (&rows)[kPairs],
                                                       DibPairChain (&c)[kPairs], std::index_sequence<P...>) {
    (dib_pair_step<true, true, false, false>(kernels[P], t - 4 * static_cast<LONG>(P), rows[P], rows[(P + 1) % kPairs], c[P]), ...);
}

template <size_t kPairs, typename Kernel, size_t... P>
[[gnu::always_inline]] inline void dib_group_edge_step(const Kernel (&kernels)[kPairs], LONG t, LONG width,
                                                       SHORT* const (&rows)[kPairs], DibPairChain (&c)[kPairs],
                                                       std::index_sequence<P...>) {
    auto one = [&](const Kernel& kernel, LONG u, SHORT* in_row, SHORT* out_row, DibPairChain& chain) {
        if (u >= 0 && u <= width + 2) dib_pair_edge_step(kernel, u, width, in_row, out_row, chain);
    };
    (one(kernels[P], t - 4 * static_cast<LONG>(P), rows[P], rows[(P + 1) % kPairs], c[P]), ...);
}

// Runs 2 * kPairs rows (width >= 2) through their pairs' kernels.
template <size_t kPairs, typename Kernel>
void dib_group_rows(const Kernel (&kernels)[kPairs], LONG width, const DibPairSums& sums) {
    SHORT* rows[kPairs];
    DibPairChain c[kPairs];
    for (size_t p = 0; p < kPairs; ++p) {
        rows[p] = sums.row(static_cast<int>(p));
        c[p] = DibPairChain{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    }
    const auto pairs = std::make_index_sequence<kPairs>();
    const LONG lag = 4 * static_cast<LONG>(kPairs - 1);
    LONG t = 0;
    for (; t < 2 + lag; ++t) dib_group_edge_step(kernels, t, width, rows, c, pairs);
    {
        DibPairChain m[kPairs]; // copies whose addresses are never taken stay in registers
        for (size_t p = 0; p < kPairs; ++p) m[p] = c[p];
        for (; t < width - 1; ++t) dib_group_main_step(kernels, t, rows, m, pairs);
        for (size_t p = 0; p < kPairs; ++p) c[p] = m[p];
    }
    for (; t <= width + 2 + lag; ++t) dib_group_edge_step(kernels, t, width, rows, c, pairs);
}

// The rows of the next group when left rows remain: most (a power of two) or the largest power of
// two below it that fits.
inline LONG dib_group_size(LONG left, LONG most) {
    LONG rows = most;
    while (rows > left) rows /= 2;
    return rows;
}

// Runs group(y, rows) over the picture's rows, most (a power of two) at a time while that many remain,
// then halves. cancel is asked before each row as the one-row dithers do: a stop before a row still
// converts the rows before it, so the rows converted are the same.
template <typename Group>
int dib_pair_picture(LONG height, ImgCancelFn cancel, void* cancel_data, Group&& group, LONG most = 2 * kDibMaxPairs) {
    LONG y = 0;
    while (y < height) {
        const LONG want = dib_group_size(height - y, most);
        LONG allowed = 0;
        while (allowed < want && (cancel == nullptr || cancel(cancel_data) == 0)) ++allowed;
        for (LONG done = 0; done < allowed;) {
            const LONG rows = dib_group_size(allowed - done, most);
            group(y + done, static_cast<int>(rows));
            done += rows;
        }
        if (allowed < want) return IMG_ERR_CANCELLED;
        y += allowed;
    }
    return IMG_OK;
}

// Runs the rows of a group: make(pair) gives the kernel of each pair (0 first), rows 4, 2 or 1
// (a last odd row, which the kernel pairs with a row whose results are dropped).
template <typename MakeKernel>
void dib_run_group(int rows, LONG width, const DibPairSums& sums, MakeKernel&& make) {
    using Kernel = decltype(make(0));
    if (rows == 4) {
        const Kernel kernels[2] = {make(0), make(1)};
        dib_group_rows(kernels, width, sums);
    } else {
        const Kernel kernels[1] = {make(0)};
        dib_group_rows(kernels, width, sums);
    }
}

// A group of rows 4, 2 or 1 of a 24-to-8-bit dither in pairs, make(in_first, in_second, out_first,
// out_second) giving a pair's kernel.
template <typename InRow, typename OutRow, typename MakeKernel>
void dib_run_pair_group(int rows, LONG width, const DibPairSums& sums, InRow&& in_row, OutRow&& out_row, MakeKernel&& make) {
    dib_run_group(rows, width, sums, [&](int pair) { return make(in_row(2 * pair), in_row(2 * pair + 1), out_row(2 * pair), out_row(2 * pair + 1)); });
}

// A dither of 24-bit rows into 8-bit rows of out_scan bytes, src and dst possibly the same block,
// up to most rows (a power of two) at a time: run(rows, sums, in_row, out_row) dithers a group, in_row(r)
// and out_row(r) giving its rows (a blank row past the last). In place, the first row of a group is
// written over itself; the others go straight to their place once it lies wholly before the group's
// input (every group but the first few), and otherwise wait in rows of their own until the group is done.
template <typename RunGroup>
int dib_groups_24_to_8(const Dib* dib, const BYTE* src, BYTE* dst, LONG out_scan, ImgCancelFn cancel, void* cancel_data,
                       LONG most, RunGroup&& run) {
    const LONG width = dib->header.biWidth;
    const LONG in_scan = dib->scan_length;
    DibPairSums sums(width);
    DibNewBlock blank_block(3 * static_cast<SIZE_T>(width) + 4);
    DibNewBlock later_block(static_cast<SIZE_T>(most - 1) * static_cast<SIZE_T>(out_scan));
    DibLockedBlock blank(blank_block.get());
    DibLockedBlock later(later_block.get());
    if (!sums.ok() || blank.data() == nullptr || later.data() == nullptr) return IMG_ERR_MEMORY;
    return dib_pair_picture(
        dib->header.biHeight, cancel, cancel_data,
        [&](LONG y, int rows) {
            const BYTE* in = src + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(in_scan);
            BYTE* out = dst + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(out_scan);
            const bool direct = src != dst || static_cast<SIZE_T>(y + rows) * static_cast<SIZE_T>(out_scan) <= static_cast<SIZE_T>(y) * static_cast<SIZE_T>(in_scan);
            BYTE* held = direct ? out + out_scan : later.data();
            auto in_row = [&](int r) { return r < rows ? in + static_cast<SIZE_T>(r) * static_cast<SIZE_T>(in_scan) : blank.data(); };
            auto out_row = [&](int r) { return r == 0 ? out : held + static_cast<SIZE_T>(r - 1) * static_cast<SIZE_T>(out_scan); };
            run(rows, sums, in_row, out_row);
            for (int r = 0; r < rows; ++r) {
                if (width < out_scan) std::memset(out + static_cast<SIZE_T>(r) * static_cast<SIZE_T>(out_scan) + width, 0, static_cast<size_t>(out_scan - width));
            }
            if (rows > 1 && !direct) std::memcpy(out + out_scan, held, static_cast<size_t>(rows - 1) * static_cast<size_t>(out_scan));
        },
        most);
}

// The same two rows at a time: make(in_first, in_second, out_first, out_second) gives the kernel of a pair.
template <typename MakeKernel>
int dib_pairs_24_to_8(const Dib* dib, const BYTE* src, BYTE* dst, LONG out_scan, ImgCancelFn cancel, void* cancel_data,
                      MakeKernel&& make) {
    const LONG width = dib->header.biWidth;
    return dib_groups_24_to_8(dib, src, dst, out_scan, cancel, cancel_data, 2 * kDibMaxPairs,
                              [&](int rows, const DibPairSums& sums, auto&& in_row, auto&& out_row) {
                                  dib_run_pair_group(rows, width, sums, in_row, out_row, make);
                              });
}

#endif

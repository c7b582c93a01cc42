// The fast dither's wide kernels, for any register width: a register holds one pixel of each of
// several rows in its 64-bit lanes (blue, green, red and a spare that holds the byte after the pixel
// and weighs 0 in the index), two registers run side by side, and each row runs four pixels behind
// the row above it. The sums a row takes from above were then finished three steps earlier and
// reach its lane by a move of one lane off the critical path: from one step to the next only the
// 7/16 chain along each row remains, and the two registers' chains overlap. The sums are those of
// one row after the other, so the results are the one-row dither's.
//
// The includer defines DIB_WIDE_TARGET (the instruction sets of its kernel) and a lanes type L:
//   V, Narrow                 a register of words, and of the pixel bytes it widens from
//   kRows                     rows in a register
//   set16, set64, set8        a register of one value
//   add16, sub16, srai4, min16, mulhi16, mullo16, sad   arithmetic on registers
//   keep(e, valid)            e in the lanes whose bit is set in valid, 0 elsewhere
//   widen(narrow)             pixel bytes as words
//   pixels(px)                kRows pixels of four bytes as words
//   lanes(v, out)             each lane into out[kRows]
//   above(sums)               a row of sums from memory placed where advance takes it
//   first_above(sums)         the same in row 0's lane alone, for the first steps
//   advance(in0, in1, below0, below1, above)   the sums from above for the two registers, next
//                             steps' (in0, in1), from the sums below them; the result holds the
//                             last row's for store_last
//   store_last(sums, last)    the sums below the last row into memory
//   load_block(in, t, step)   four steps' pixels of a register's rows (each row four short of its end)
//   store_block(first, out, t, index)   four steps' indices of a register's rows
#pragma once

#include <windows.h>

#include <cstring>

#define DIB_WIDE_INLINE __attribute__((target(DIB_WIDE_TARGET), always_inline)) inline

const int kDibWideCubeFirst = 10;
const LONG kDibWideLag = 4; // pixels each row runs behind the row above it
// Bytes ahead that a row's pixels are fetched: many rows read at once are more streams than the
// processor follows ahead by itself.
const LONG kDibWidePrefetch = 384;

// The multipliers are hidden from the compiler, which would otherwise turn some of them into shifts
// and adds, longer in the chain.
template <class L>
struct DibWideConsts {
    typename L::V max, sixth, weights, first, step, seven, seven_steps, three, five;
};

template <class L>
DIB_WIDE_INLINE DibWideConsts<L> dib_wide_consts() {
    DibWideConsts<L> k{L::set16(255),
                       L::set16(1286), // value / 51 as the high half of value * 1286, exact to 305
                       L::set64(0x0000002400060001LL),
                       L::set8(kDibWideCubeFirst),
                       L::set16(51),
                       L::set16(7),
                       L::set16(7 * 51),
                       L::set16(3),
                       L::set16(5)};
    asm("" : "+x"(k.sixth), "+x"(k.step), "+x"(k.seven), "+x"(k.seven_steps));
    asm("" : "+x"(k.three), "+x"(k.five), "+x"(k.weights));
    return k;
}

// A register's rows between steps, in sixteenths.
template <class L>
struct DibWideChain {
    typename L::V e1;    // the errors of the last step
    typename L::V q;     // the errors of the step before it plus five times the last
    typename L::V p;     // seven times the last errors, for the pixels to their right
    typename L::V in[3]; // the sums from above for this step and the next two
};

struct DibWideRows {
    const BYTE* const* in;
    BYTE* const* out;
    LONG width;
    SHORT* sums;
};

// One step of a register's rows: v holds their pixels, valid (edges only) the lanes whose row has a
// pixel at this step. Returns the indices less the cube's first entry, which the stores add (low byte
// of each lane), and leaves in below the sums below the pixels left of them.
template <class L, bool kEdge>
DIB_WIDE_INLINE typename L::V dib_wide_step(const DibWideConsts<L>& k, DibWideChain<L>& c, typename L::V v, unsigned valid,
                                            typename L::V& below) {
    using V = typename L::V;
    // Values run to 255 + 50; the sixth of one above 255 is already 5, that of 255, so it is taken
    // before the clamp.
    V y = L::add16(L::srai4(L::add16(c.in[0], c.p)), v);
    V x = L::min16(y, k.max);
    V sixth = L::mulhi16(y, k.sixth);
    V index = L::sad(L::mullo16(sixth, k.weights));
    V e = L::sub16(x, L::mullo16(sixth, k.step));
    if constexpr (kEdge) {
        e = L::keep(e, valid);
        c.p = L::mullo16(e, k.seven);
    } else {
        // 7e from the clamped value and the sixth: two multiplies side by side instead of one after e.
        c.p = L::sub16(L::mullo16(x, k.seven), L::mullo16(sixth, k.seven_steps));
    }
    below = L::add16(c.q, L::mullo16(e, k.three));
    c.q = L::add16(c.e1, L::mullo16(e, k.five));
    c.e1 = e;
    return index;
}

template <class L, bool kEdge>
DIB_WIDE_INLINE void dib_wide_advance(DibWideChain<L> (&c)[2], const DibWideRows& rows, LONG t, typename L::V below0,
                                      typename L::V below1, typename L::V above) {
    for (DibWideChain<L>& chain : c) {
        chain.in[0] = chain.in[1];
        chain.in[1] = chain.in[2];
    }
    typename L::V last = L::advance(c[0].in[2], c[1].in[2], below0, below1, above);
    // The last row's sums below pixel x; those left of the row go to the scratch entry before it.
    const LONG x = t - kDibWideLag * (2 * L::kRows - 1) - 1;
    if (!kEdge || (x >= -1 && x < rows.width)) L::store_last(rows.sums + 4 * x, last);
}

// A step where some row has no pixel, or its last: pixels read one at a time, a missing one from a
// zero word, passing no error on and writing to a spare byte.
template <class L>
DIB_WIDE_INLINE void dib_wide_edge_step(const DibWideConsts<L>& k, DibWideChain<L> (&c)[2], const DibWideRows& rows, LONG t) {
    static const int kNoPixel = 0;
    typename L::V below[2];
#pragma GCC unroll 2
    for (int chain = 0; chain < 2; ++chain) {
        alignas(64) int pixels[L::kRows];
        BYTE* out[L::kRows];
        unsigned valid = 0;
        BYTE spare;
#pragma GCC unroll 8
        for (int lane = 0; lane < L::kRows; ++lane) {
            const int r = L::kRows * chain + lane;
            const LONG x = t - kDibWideLag * r;
            const bool has = x >= 0 && x < rows.width;
            // The last pixel of a row reads the byte before it instead of the one after, since the
            // row may end its block.
            const bool last = x == rows.width - 1;
            const BYTE* p = has ? rows.in[r] + 3 * x - (last ? 1 : 0) : reinterpret_cast<const BYTE*>(&kNoPixel);
            unsigned v;
            std::memcpy(&v, p, sizeof v);
            pixels[lane] = static_cast<int>(last ? v >> 8 : v);
            valid |= (has ? 1u : 0u) << lane;
            out[lane] = has ? rows.out[r] + x : &spare;
        }
        alignas(64) long long index[L::kRows];
        L::lanes(dib_wide_step<L, true>(k, c[chain], L::pixels(pixels), valid, below[chain]), index);
#pragma GCC unroll 8
        for (int lane = 0; lane < L::kRows; ++lane) *out[lane] = static_cast<BYTE>(kDibWideCubeFirst + index[lane]);
    }
    const LONG ahead = t + 3;
    dib_wide_advance<L, true>(c, rows, t, below[0], below[1], ahead < rows.width ? L::above(rows.sums + 4 * ahead) : L::set64(0));
}

// Four steps in which every row is inside its pixels.
template <class L>
DIB_WIDE_INLINE void dib_wide_main_block(const DibWideConsts<L>& k, DibWideChain<L> (&c)[2], const DibWideRows& rows, LONG t) {
    typename L::Narrow pixels[2][4];
    L::load_block(rows.in, t, pixels[0]);
    L::load_block(rows.in + L::kRows, t - kDibWideLag * L::kRows, pixels[1]);
    typename L::V index[2][4];
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
        typename L::V below[2];
#pragma GCC unroll 2
        for (int chain = 0; chain < 2; ++chain) {
            index[chain][s] = dib_wide_step<L, false>(k, c[chain], L::widen(pixels[chain][s]), 0, below[chain]);
        }
        dib_wide_advance<L, false>(c, rows, t + s, below[0], below[1], L::above(rows.sums + 4 * (t + s + 3)));
    }
    L::store_block(k.first, rows.out, t, index[0]);
    L::store_block(k.first, rows.out + L::kRows, t - kDibWideLag * L::kRows, index[1]);
}

// Dithers the 2 * L::kRows rows of rows (width >= 2), rows.sums holding the sums reaching the first
// on entry and those below the last on return.
template <class L>
DIB_WIDE_INLINE void dib_wide_rows(const DibWideRows& rows) {
    const DibWideConsts<L> k = dib_wide_consts<L>();
    DibWideChain<L> c[2]{};
    for (LONG s = 0; s < 3 && s < rows.width; ++s) c[0].in[s] = L::first_above(rows.sums + 4 * s);
    const LONG skew = kDibWideLag * (2 * L::kRows - 1);
    LONG t = 0;
    for (; t < skew; ++t) dib_wide_edge_step(k, c, rows, t);
    // Sixteen bytes from row 0's pixel t and its sums three steps on stay inside its row.
    for (; t + 7 <= rows.width; t += 4) dib_wide_main_block(k, c, rows, t);
    for (; t <= rows.width + skew; ++t) dib_wide_edge_step(k, c, rows, t);
}

// The fast dither's eight-row kernel: two AVX2 registers of four rows each, one row's pixel in each
// 64-bit lane (blue, green, red and a spare that holds the byte after the pixel and weighs 0 in the
// index). Each row runs four pixels behind the row above it, so that the sums a row takes from above
// were finished three steps earlier and reach its lane through a lane rotation off the critical path:
// from one step to the next only the 7/16 chain along each row remains, and the two registers' chains
// overlap. The sums are those of one row after the other, so the results are the one-row dither's.
#include "dib_fastdither_avx2.h"

#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__)
#include <immintrin.h>

#define DIB_AVX2 __attribute__((target("avx2")))
#define DIB_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace {

const int kCubeFirst = 10;
const LONG kLag = 4;          // pixels each row runs behind the row above it
const LONG kSkew = 7 * kLag;  // row 7's lag behind row 0
// Eight rows read at once are more streams than the processor follows ahead by itself.
const LONG kPrefetch = 384;

// The multipliers are hidden from the compiler, which would otherwise turn some of them into shifts
// and adds, longer in the chain.
struct Consts {
    __m256i max, sixth, weights, first, step, seven, seven_steps, three, five;
};

DIB_AVX2 Consts make_consts() {
    Consts k{_mm256_set1_epi16(255),
             _mm256_set1_epi16(1286), // value / 51 as the high half of value * 1286, exact to 305
             _mm256_set1_epi64x(0x0000002400060001LL),
             _mm256_set1_epi8(kCubeFirst),
             _mm256_set1_epi16(51),
             _mm256_set1_epi16(7),
             _mm256_set1_epi16(7 * 51),
             _mm256_set1_epi16(3),
             _mm256_set1_epi16(5)};
    asm("" : "+x"(k.sixth), "+x"(k.step), "+x"(k.seven), "+x"(k.seven_steps));
    asm("" : "+x"(k.three), "+x"(k.five), "+x"(k.weights));
    return k;
}

// A register's four rows between steps, in sixteenths.
struct Chain {
    __m256i e1;      // the errors of the last step
    __m256i q;       // the errors of the step before it plus five times the last
    __m256i p;       // seven times the last errors, for the pixels to their right
    __m256i in[3];   // the sums from above for this step and the next two
};

struct Rows {
    const BYTE* const* in;
    BYTE* const* out;
    LONG width;
    SHORT* sums;
};

// One step of a register's rows: v holds their pixels, valid (edges only) the lanes whose
// row has a pixel at this step. Returns the indices less the cube's first entry, which the stores add
// (low byte of each lane), and leaves in below the sums below the pixels left of them.
template <bool kEdge>
DIB_AVX2_INLINE __m256i dither_step(const Consts& k, Chain& c, __m256i v, __m256i valid, __m256i& below) {
    // Values run to 255 + 50; the sixth of one above 255 is already 5, that of 255, so it is taken
    // before the clamp.
    __m256i y = _mm256_add_epi16(_mm256_srai_epi16(_mm256_add_epi16(c.in[0], c.p), 4), v);
    __m256i x = _mm256_min_epi16(y, k.max);
    __m256i sixth = _mm256_mulhi_epu16(y, k.sixth);
    __m256i index = _mm256_sad_epu8(_mm256_mullo_epi16(sixth, k.weights), _mm256_setzero_si256());
    __m256i e = _mm256_sub_epi16(x, _mm256_mullo_epi16(sixth, k.step));
    if constexpr (kEdge) {
        e = _mm256_and_si256(e, valid);
        c.p = _mm256_mullo_epi16(e, k.seven);
    } else {
        // 7e from the clamped value and the sixth: two multiplies side by side instead of one after e.
        c.p = _mm256_sub_epi16(_mm256_mullo_epi16(x, k.seven), _mm256_mullo_epi16(sixth, k.seven_steps));
    }
    below = _mm256_add_epi16(c.q, _mm256_mullo_epi16(e, k.three));
    c.q = _mm256_add_epi16(c.e1, _mm256_mullo_epi16(e, k.five));
    c.e1 = e;
    return index;
}

// After a step: the sums for three steps on. Row 0 takes them from above (the row before the
// group), every other row from the row above it, one lane up; row 7's come back to be stored.
DIB_AVX2_INLINE __m256i dither_advance(Chain (&c)[2], __m256i below0, __m256i below1, __m128i above) {
    __m256i up0 = _mm256_permute4x64_epi64(below0, 0x93);
    __m256i up1 = _mm256_permute4x64_epi64(below1, 0x93);
    c[0].in[0] = c[0].in[1];
    c[0].in[1] = c[0].in[2];
    c[0].in[2] = _mm256_blend_epi32(up0, _mm256_castsi128_si256(above), 0x03);
    c[1].in[0] = c[1].in[1];
    c[1].in[1] = c[1].in[2];
    c[1].in[2] = _mm256_blend_epi32(up1, up0, 0x03);
    return up1;
}

// A step where some row has no pixel, or its last: pixels read one at a time, a missing one from a
// zero word, passing no error on and writing to a spare byte.
DIB_AVX2_INLINE void edge_step(const Consts& k, Chain (&c)[2], const Rows& rows, LONG t) {
    static const int kNoPixel = 0;
    __m256i below[2];
#pragma GCC unroll 2
    for (int chain = 0; chain < 2; ++chain) {
        int pixels[4];
        long long valid[4];
        BYTE* out[4];
        BYTE spare;
#pragma GCC unroll 4
        for (int lane = 0; lane < 4; ++lane) {
            const int r = 4 * chain + lane;
            const LONG x = t - kLag * r;
            const bool has = x >= 0 && x < rows.width;
            // The last pixel of a row reads the byte before it instead of the one after, since the
            // row may end its block.
            const bool last = x == rows.width - 1;
            const BYTE* p = has ? rows.in[r] + 3 * x - (last ? 1 : 0) : reinterpret_cast<const BYTE*>(&kNoPixel);
            unsigned v;
            std::memcpy(&v, p, sizeof v);
            pixels[lane] = static_cast<int>(last ? v >> 8 : v);
            valid[lane] = has ? -1 : 0;
            out[lane] = has ? rows.out[r] + x : &spare;
        }
        __m256i v = _mm256_cvtepu8_epi16(_mm_setr_epi32(pixels[0], pixels[1], pixels[2], pixels[3]));
        __m256i mask = _mm256_setr_epi64x(valid[0], valid[1], valid[2], valid[3]);
        __m256i index = dither_step<true>(k, c[chain], v, mask, below[chain]);
        __m128i low = _mm256_castsi256_si128(index);
        __m128i high = _mm256_extracti128_si256(index, 1);
        *out[0] = static_cast<BYTE>(kCubeFirst + _mm_cvtsi128_si32(low));
        *out[1] = static_cast<BYTE>(kCubeFirst + _mm_extract_epi16(low, 4));
        *out[2] = static_cast<BYTE>(kCubeFirst + _mm_cvtsi128_si32(high));
        *out[3] = static_cast<BYTE>(kCubeFirst + _mm_extract_epi16(high, 4));
    }
    const LONG ahead = t + 3;
    __m128i above = ahead < rows.width ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.sums + 4 * ahead)) : _mm_setzero_si128();
    __m256i last = dither_advance(c, below[0], below[1], above);
    const LONG x = t - kSkew - 1;
    if (x >= 0 && x < rows.width) _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.sums + 4 * x), _mm256_castsi256_si128(last));
}

// Four rows' next four pixels each (every row at least four pixels short of its last, and sixteen
// bytes readable) as one register a step: pixel s of every row in register s.
DIB_AVX2_INLINE void load_block(const BYTE* const* in, LONG t, __m128i (&step)[4]) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12);
    __m128i p[4];
#pragma GCC unroll 4
    for (int lane = 0; lane < 4; ++lane) {
        _mm_prefetch(reinterpret_cast<const char*>(in[lane] + 3 * (t - kLag * lane) + kPrefetch), _MM_HINT_T0);
        p[lane] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in[lane] + 3 * (t - kLag * lane))), spread);
    }
    __m128i a = _mm_unpacklo_epi32(p[0], p[1]);
    __m128i b = _mm_unpacklo_epi32(p[2], p[3]);
    __m128i c = _mm_unpackhi_epi32(p[0], p[1]);
    __m128i d = _mm_unpackhi_epi32(p[2], p[3]);
    step[0] = _mm_unpacklo_epi64(a, b);
    step[1] = _mm_unpackhi_epi64(a, b);
    step[2] = _mm_unpacklo_epi64(c, d);
    step[3] = _mm_unpackhi_epi64(c, d);
}

// The four steps' indices of four rows as four bytes a row.
DIB_AVX2_INLINE void store_block(const Consts& k, BYTE* const* out, LONG t, const __m256i (&index)[4]) {
    __m256i bytes = _mm256_or_si256(_mm256_or_si256(index[0], _mm256_slli_epi64(index[1], 8)),
                                    _mm256_or_si256(_mm256_slli_epi64(index[2], 16), _mm256_slli_epi64(index[3], 24)));
    bytes = _mm256_add_epi8(bytes, k.first);
    __m128i low = _mm256_castsi256_si128(bytes);
    __m128i high = _mm256_extracti128_si256(bytes, 1);
    const int lanes[4] = {_mm_cvtsi128_si32(low), _mm_extract_epi32(low, 2), _mm_cvtsi128_si32(high), _mm_extract_epi32(high, 2)};
#pragma GCC unroll 4
    for (int lane = 0; lane < 4; ++lane) std::memcpy(out[lane] + t - kLag * lane, &lanes[lane], sizeof lanes[lane]);
}

// Four steps in which every row is inside its pixels.
DIB_AVX2_INLINE void main_block(const Consts& k, Chain (&c)[2], const Rows& rows, LONG t) {
    __m128i pixels[2][4];
    load_block(rows.in, t, pixels[0]);
    load_block(rows.in + 4, t - 4 * kLag, pixels[1]);
    __m256i index[2][4];
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
        __m256i below[2];
#pragma GCC unroll 2
        for (int chain = 0; chain < 2; ++chain) {
            __m256i v = _mm256_cvtepu8_epi16(pixels[chain][s]);
            index[chain][s] = dither_step<false>(k, c[chain], v, v, below[chain]);
        }
        __m128i above = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.sums + 4 * (t + s + 3)));
        __m256i last = dither_advance(c, below[0], below[1], above);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.sums + 4 * (t + s - kSkew - 1)), _mm256_castsi256_si128(last));
    }
    store_block(k, rows.out, t, index[0]);
    store_block(k, rows.out + 4, t - 4 * kLag, index[1]);
}

DIB_AVX2 void eight_rows(const BYTE* const* in, BYTE* const* out, LONG width, SHORT* sums) {
    const Consts k = make_consts();
    const Rows rows{in, out, width, sums};
    Chain c[2]{};
    for (LONG s = 0; s < 3 && s < width; ++s) c[0].in[s] = _mm256_zextsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + 4 * s)));
    LONG t = 0;
    for (; t < kSkew; ++t) edge_step(k, c, rows, t);
    // Sixteen bytes from row 0's pixel t and its sums three steps on stay inside its row.
    for (; t + 7 <= width; t += 4) main_block(k, c, rows, t);
    for (; t <= width + kSkew; ++t) edge_step(k, c, rows, t);
}

} // namespace

bool dib_fast_eight_rows_available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

void dib_fast_eight_rows(const BYTE* const (&in)[8], BYTE* const (&out)[8], LONG width, SHORT* sums) {
    eight_rows(in, out, width, sums);
}

#else

bool dib_fast_eight_rows_available() {
    return false;
}

void dib_fast_eight_rows(const BYTE* const (&)[8], BYTE* const (&)[8], LONG, SHORT*) {}

#endif

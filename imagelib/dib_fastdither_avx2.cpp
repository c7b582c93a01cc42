// The fast dither's eight-row kernel: two AVX2 registers of four rows (dib_fastdither_wide.h).
#include "dib_fastdither_avx2.h"

#if defined(__SSE2__) && defined(__GNUC__)
#include <immintrin.h>

#define DIB_WIDE_TARGET "avx2"
#include "dib_fastdither_wide.h"

namespace {

struct Avx2Lanes {
    using V = __m256i;
    using Narrow = __m128i;
    static const int kRows = 4;

    DIB_WIDE_INLINE static V set16(short v) { return _mm256_set1_epi16(v); }
    DIB_WIDE_INLINE static V set64(long long v) { return _mm256_set1_epi64x(v); }
    DIB_WIDE_INLINE static V set8(char v) { return _mm256_set1_epi8(v); }
    DIB_WIDE_INLINE static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
    DIB_WIDE_INLINE static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    DIB_WIDE_INLINE static V srai4(V a) { return _mm256_srai_epi16(a, 4); }
    DIB_WIDE_INLINE static V min16(V a, V b) { return _mm256_min_epi16(a, b); }
    DIB_WIDE_INLINE static V mulhi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    DIB_WIDE_INLINE static V mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    DIB_WIDE_INLINE static V sad(V a) { return _mm256_sad_epu8(a, _mm256_setzero_si256()); }
    DIB_WIDE_INLINE static V keep(V e, unsigned valid) {
        return _mm256_and_si256(e, _mm256_setr_epi64x(valid & 1 ? -1 : 0, valid & 2 ? -1 : 0, valid & 4 ? -1 : 0, valid & 8 ? -1 : 0));
    }
    DIB_WIDE_INLINE static V widen(Narrow n) { return _mm256_cvtepu8_epi16(n); }
    DIB_WIDE_INLINE static V pixels(const int* px) { return widen(_mm_setr_epi32(px[0], px[1], px[2], px[3])); }
    DIB_WIDE_INLINE static void lanes(V v, long long* out) { _mm256_store_si256(reinterpret_cast<__m256i*>(out), v); }
    DIB_WIDE_INLINE static V above(const SHORT* sums) { return _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums))); }
    DIB_WIDE_INLINE static V first_above(const SHORT* sums) { return _mm256_zextsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums))); }

    // Each register's lanes move up one, row 0 taking above and row 4 row 3's; lane 0 of the result
    // holds row 7's.
    DIB_WIDE_INLINE static V advance(V& in0, V& in1, V below0, V below1, V above) {
        V up0 = _mm256_permute4x64_epi64(below0, 0x93);
        V up1 = _mm256_permute4x64_epi64(below1, 0x93);
        in0 = _mm256_blend_epi32(up0, above, 0x03);
        in1 = _mm256_blend_epi32(up1, up0, 0x03);
        return up1;
    }
    DIB_WIDE_INLINE static void store_last(SHORT* sums, V last) { _mm_storel_epi64(reinterpret_cast<__m128i*>(sums), _mm256_castsi256_si128(last)); }

    // Sixteen bytes a row, pixel s of every row in register s.
    DIB_WIDE_INLINE static void load_block(const BYTE* const* in, LONG t, Narrow (&step)[4]) {
        const __m128i spread = _mm_setr_epi8(0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12);
        __m128i p[4];
#pragma GCC unroll 4
        for (int lane = 0; lane < 4; ++lane) {
            const BYTE* row = in[lane] + 3 * (t - kDibWideLag * lane);
            _mm_prefetch(reinterpret_cast<const char*>(row + kDibWidePrefetch), _MM_HINT_T0);
            p[lane] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), spread);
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

    // Four bytes a row.
    DIB_WIDE_INLINE static void store_block(V first, BYTE* const* out, LONG t, const V (&index)[4]) {
        V bytes = _mm256_or_si256(_mm256_or_si256(index[0], _mm256_slli_epi64(index[1], 8)),
                                  _mm256_or_si256(_mm256_slli_epi64(index[2], 16), _mm256_slli_epi64(index[3], 24)));
        bytes = _mm256_add_epi8(bytes, first);
        __m128i low = _mm256_castsi256_si128(bytes);
        __m128i high = _mm256_extracti128_si256(bytes, 1);
        const int lanes[4] = {_mm_cvtsi128_si32(low), _mm_extract_epi32(low, 2), _mm_cvtsi128_si32(high), _mm_extract_epi32(high, 2)};
#pragma GCC unroll 4
        for (int lane = 0; lane < 4; ++lane) std::memcpy(out[lane] + t - kDibWideLag * lane, &lanes[lane], sizeof lanes[lane]);
    }
};

__attribute__((target(DIB_WIDE_TARGET))) void eight_rows(const BYTE* const* in, BYTE* const* out, LONG width, SHORT* sums) {
    dib_wide_rows<Avx2Lanes>(DibWideRows{in, out, width, sums});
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

// The fast dither's sixteen-row kernel: two AVX-512 registers of eight rows (dib_fastdither_wide.h),
// so that every instruction serves eight pixels; the sums a row takes from above move up one lane
// with a single align across the two registers.
#include "dib_fastdither_avx512.h"

#if defined(__SSE2__) && defined(__GNUC__)
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start from an undefined register that its own flow analysis then
// reports as used uninitialized, inside the intrinsics.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define DIB_WIDE_TARGET "avx2,avx512f,avx512bw"
#include "dib_fastdither_wide.h"

namespace {

struct Avx512Lanes {
    using V = __m512i;
    using Narrow = __m256i;
    static const int kRows = 8;

    DIB_WIDE_INLINE static V set16(short v) { return _mm512_set1_epi16(v); }
    DIB_WIDE_INLINE static V set64(long long v) { return _mm512_set1_epi64(v); }
    DIB_WIDE_INLINE static V set8(char v) { return _mm512_set1_epi8(v); }
    DIB_WIDE_INLINE static V add16(V a, V b) { return _mm512_add_epi16(a, b); }
    DIB_WIDE_INLINE static V sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    DIB_WIDE_INLINE static V srai4(V a) { return _mm512_srai_epi16(a, 4); }
    DIB_WIDE_INLINE static V min16(V a, V b) { return _mm512_min_epi16(a, b); }
    DIB_WIDE_INLINE static V mulhi16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
    DIB_WIDE_INLINE static V mullo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    DIB_WIDE_INLINE static V sad(V a) { return _mm512_sad_epu8(a, _mm512_setzero_si512()); }
    DIB_WIDE_INLINE static V keep(V e, unsigned valid) { return _mm512_maskz_mov_epi64(static_cast<__mmask8>(valid), e); }
    DIB_WIDE_INLINE static V widen(Narrow n) { return _mm512_cvtepu8_epi16(n); }
    DIB_WIDE_INLINE static V pixels(const int* px) { return widen(_mm256_setr_epi32(px[0], px[1], px[2], px[3], px[4], px[5], px[6], px[7])); }
    DIB_WIDE_INLINE static void lanes(V v, long long* out) { _mm512_store_si512(out, v); }
    // In lane 7, where the align takes it.
    DIB_WIDE_INLINE static V above(const SHORT* sums) {
        long long v;
        std::memcpy(&v, sums, sizeof v);
        return _mm512_set1_epi64(v);
    }
    DIB_WIDE_INLINE static V first_above(const SHORT* sums) { return _mm512_zextsi128_si512(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums))); }

    // Each register's lanes move up one, row 0 taking above and row 8 row 7's; lane 7 of the result
    // holds row 15's.
    DIB_WIDE_INLINE static V advance(V& in0, V& in1, V below0, V below1, V above) {
        in0 = _mm512_alignr_epi64(below0, above, 7);
        in1 = _mm512_alignr_epi64(below1, below0, 7);
        return below1;
    }
    DIB_WIDE_INLINE static void store_last(SHORT* sums, V last) {
        _mm_storeh_pd(reinterpret_cast<double*>(sums), _mm_castsi128_pd(_mm512_extracti32x4_epi32(last, 3)));
    }

    // Sixteen bytes a row, rows r and r + 4 side by side; pixel s of every row in register s.
    DIB_WIDE_INLINE static void load_block(const BYTE* const* in, LONG t, Narrow (&step)[4]) {
        const __m256i spread = _mm256_setr_epi8(0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12,
                                                0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12);
        __m256i p[4];
#pragma GCC unroll 4
        for (int lane = 0; lane < 4; ++lane) {
            const BYTE* a = in[lane] + 3 * (t - kDibWideLag * lane);
            const BYTE* b = in[lane + 4] + 3 * (t - kDibWideLag * (lane + 4));
            _mm_prefetch(reinterpret_cast<const char*>(a + kDibWidePrefetch), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(b + kDibWidePrefetch), _MM_HINT_T0);
            __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
            p[lane] = _mm256_shuffle_epi8(both, spread);
        }
        __m256i a = _mm256_unpacklo_epi32(p[0], p[1]);
        __m256i b = _mm256_unpacklo_epi32(p[2], p[3]);
        __m256i c = _mm256_unpackhi_epi32(p[0], p[1]);
        __m256i d = _mm256_unpackhi_epi32(p[2], p[3]);
        step[0] = _mm256_unpacklo_epi64(a, b);
        step[1] = _mm256_unpackhi_epi64(a, b);
        step[2] = _mm256_unpacklo_epi64(c, d);
        step[3] = _mm256_unpackhi_epi64(c, d);
    }

    // Four bytes a row.
    DIB_WIDE_INLINE static void store_block(V first, BYTE* const* out, LONG t, const V (&index)[4]) {
        V bytes = _mm512_or_si512(_mm512_or_si512(index[0], _mm512_slli_epi64(index[1], 8)),
                                  _mm512_or_si512(_mm512_slli_epi64(index[2], 16), _mm512_slli_epi64(index[3], 24)));
        alignas(32) int lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm512_cvtepi64_epi32(_mm512_add_epi8(bytes, first)));
#pragma GCC unroll 8
        for (int lane = 0; lane < 8; ++lane) std::memcpy(out[lane] + t - kDibWideLag * lane, &lanes[lane], sizeof lanes[lane]);
    }
};

__attribute__((target(DIB_WIDE_TARGET))) void sixteen_rows(const BYTE* const* in, BYTE* const* out, LONG width, SHORT* sums) {
    dib_wide_rows<Avx512Lanes>(DibWideRows{in, out, width, sums});
}

} // namespace

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool dib_fast_sixteen_rows_available() {
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return available;
}

void dib_fast_sixteen_rows(const BYTE* const (&in)[16], BYTE* const (&out)[16], LONG width, SHORT* sums) {
    sixteen_rows(in, out, width, sums);
}

#else

bool dib_fast_sixteen_rows_available() {
    return false;
}

void dib_fast_sixteen_rows(const BYTE* const (&)[16], BYTE* const (&)[16], LONG, SHORT*) {}

#endif

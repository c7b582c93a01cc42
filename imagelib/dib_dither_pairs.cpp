// Two rows in flight: the lower row (the lag) runs at least two pixels behind the row above it
// (the lead), which is all its errors need. Both rows' pixels go through one set of sixteen-bit
// vector steps (lead in the low half, lag in the high half), so their two chains from one pixel's
// error to the next overlap.
//
// The cache is what makes this delicate: a key's entry is the nearest colour of the first pixel
// in row order that has the key, and colours of one key can have different nearest entries. A
// lead pixel comes before every lag pixel in row order and every pixel before it is done, so its
// fills are those of one row after the other. A lag fill is tentative until the lead finishes its
// row: when a later lead pixel meets a tentative key, its own nearest colour is the one row order
// gives; if that differs, the key takes it and the lag goes back to just before its fill (its
// later tentative fills undone) to run that part again. Lag pixels only read their own rows'
// results and those of the lead, so running them again is exact.
//
// A byte-wide copy of the cache (a quarter of its size, so it stays close to the processor) is
// read in the chain; fills go to both.
#include "dib_dither_pairs.h"

#include <cstring>
#include <utility>

#include "dib_pixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// Sums are kept in sixteenths plus this, so that rounding needs no addition in the chain.
const SHORT kRounding = 8;

// The error curve as vector arithmetic: odd, the identity up to a knee, then segments whose
// slope halves, f(a) = min(a, knee) + sum of (min(max(a - start, 0), length) + offset) >> shift,
// the last of them (those that add at most 1) as steps a >= at. kFull segments of shift 1 ...
// kFull and kSteps steps; fitted to the state's table and used only when it gives every entry.
template <int kFull, int kSteps>
class VectorCurve {
public:
    bool fit(const LONG* curve) {
        if (curve[0] != 0) return false;
        for (int i = 1; i <= 255; ++i) {
            if (curve[-i] != -curve[i]) return false;
        }
        for (Segment& s : full_) set(s, 256, 0, 0, 0);
        for (int i = 0; i < kSteps; ++i) set_step(i, 0x7FFF);
        int knee = 0;
        while (knee < 255 && curve[knee + 1] == knee + 1) ++knee;
        knee_ = _mm_set1_epi16(static_cast<SHORT>(knee));
        knee_value_ = knee;
        // Each segment runs as far as one offset at its shift follows the table.
        int start = knee, full = 0, steps = 0;
        for (int k = 1; start < 255 && (knee > 0 || curve[1] != 0); ++k) {
            if (k > 8) return false;
            int best_end = start, best_offset = 0;
            for (int offset = 0; offset < 1 << k; ++offset) {
                int end = start;
                while (end < 255 && curve[end + 1] == curve[start] + ((end + 1 - start + offset) >> k)) ++end;
                if (end > best_end) {
                    best_end = end;
                    best_offset = offset;
                }
            }
            if (best_end == start) return false;
            const int length = best_end - start;
            const int most = (length + best_offset) >> k;
            if (kSteps > 0 && most <= 1) {
                if (most == 1) {
                    if (steps == kSteps) return false;
                    set_step(steps++, start + (1 << k) - best_offset);
                }
            } else {
                if (full != k - 1 || full == kFull) return false; // shifts go with positions
                set(full_[full++], start, length, best_offset, k);
            }
            start = best_end;
        }
        for (int a = 0; a <= 255; ++a) {
            if (value(a) != curve[a]) return false;
        }
        return true;
    }

    // The curve of magnitudes 0 ... 255 (the curve is odd).
    [[gnu::always_inline]] __m128i magnitude(__m128i a) const {
        __m128i f = _mm_add_epi16(_mm_min_epi16(a, knee_), full_sum(a, std::make_index_sequence<kFull>()));
        for (int i = 0; i < kSteps; ++i) f = _mm_sub_epi16(f, _mm_cmpgt_epi16(a, step_below_[i]));
        return f;
    }

private:
    struct Segment {
        __m128i start, length, offset;
        int start_value, length_value, offset_value, shift_value;
        int at(int a) const {
            int over = a - start_value;
            over = over < 0 ? 0 : over > length_value ? length_value : over;
            return (over + offset_value) >> shift_value;
        }
    };

    static void set(Segment& s, int start, int length, int offset, int shift) {
        s.start_value = start;
        s.length_value = length;
        s.offset_value = offset;
        s.shift_value = shift;
        s.start = _mm_set1_epi16(static_cast<SHORT>(start));
        s.length = _mm_set1_epi16(static_cast<SHORT>(length));
        s.offset = _mm_set1_epi16(static_cast<SHORT>(offset));
    }

    void set_step(int i, int at) {
        step_at_[i] = at;
        step_below_[i] = _mm_set1_epi16(static_cast<SHORT>(at - 1));
    }

    // Segment k shifts by k + 1.
    template <size_t k>
    [[gnu::always_inline]] __m128i term(__m128i a) const {
        const Segment& s = full_[k];
        return _mm_srli_epi16(_mm_add_epi16(_mm_min_epi16(_mm_subs_epu16(a, s.start), s.length), s.offset), k + 1);
    }

    template <size_t... k>
    [[gnu::always_inline]] __m128i full_sum(__m128i a, std::index_sequence<k...>) const {
        const __m128i t[] = {term<k>(a)...};
        return tree<0, sizeof...(k)>(t);
    }

    // Sums in pairs, so that the additions do not form one long chain.
    template <size_t kFirst, size_t kCount>
    [[gnu::always_inline]] static __m128i tree(const __m128i* t) {
        if constexpr (kCount == 1) {
            return t[kFirst];
        } else {
            return _mm_add_epi16(tree<kFirst, kCount / 2>(t), tree<kFirst + kCount / 2, kCount - kCount / 2>(t));
        }
    }

    int value(int a) const {
        int f = a < knee_value_ ? a : knee_value_;
        for (const Segment& s : full_) f += s.at(a);
        for (int i = 0; i < kSteps; ++i) f += a >= step_at_[i] ? 1 : 0;
        return f;
    }

    __m128i knee_ = _mm_setzero_si128();
    int knee_value_ = 0;
    Segment full_[kFull];
    __m128i step_below_[kSteps > 0 ? kSteps : 1];
    int step_at_[kSteps > 0 ? kSteps : 1] = {};
};

// The saver's strength in few steps, and any other in eight segments.
using CompactCurve = VectorCurve<4, 2>;
using GeneralCurve = VectorCurve<8, 0>;

// A fill by the lag: its key, and the lag's position and errors (the high halves) just before it.
struct LagFill {
    LONG key;
    LONG x;
    long long e1, e2;
};

// What the rare paths change: the cache and its byte copy, the tentative marks, the lag's fills.
struct Fills {
    BYTE* shadow;
    BYTE* tentative; // one bit a key
    LONG* cache;
    const DibCubeIndex* flat;
    BYTE unknown;
    LagFill* log;
    LONG count = 0;
    LONG back_to = -1; // the lag fill to go back to, after a lead pixel found it wrong

    bool is_tentative(LONG key) const { return (tentative[key >> 3] >> (key & 7)) & 1; }
    void mark(LONG key) { tentative[key >> 3] = static_cast<BYTE>(tentative[key >> 3] | 1 << (key & 7)); }
    void unmark(LONG key) { tentative[key >> 3] = static_cast<BYTE>(tentative[key >> 3] & ~(1 << (key & 7))); }

    void store(LONG key, int index) {
        shadow[key] = static_cast<BYTE>(index);
        cache[key] = index;
    }

    [[gnu::noinline]] int lead_miss(LONG key, int r, int g, int b) {
        int index = flat->nearest(r, g, b);
        store(key, index);
        return index;
    }

    [[gnu::noinline]] int lag_miss(LONG key, int r, int g, int b, LONG x, long long e1, long long e2) {
        int index = shadow[key]; // the lead may have filled it in this very step
        if (index != unknown) return index;
        index = flat->nearest(r, g, b);
        store(key, index);
        mark(key);
        log[count++] = LagFill{key, x, e1, e2};
        return index;
    }

    // A lead pixel meets a key the lag filled: the entry becomes the lead's answer.
    [[gnu::noinline]] int confirm(LONG key, int r, int g, int b) {
        int index = flat->nearest(r, g, b);
        unmark(key);
        if (index == shadow[key]) return index;
        LONG at = count - 1;
        while (log[at].key != key) --at;
        for (LONG i = count - 1; i > at; --i) {
            if (!is_tentative(log[i].key)) continue; // confirmed by the lead already: it stays
            unmark(log[i].key);
            shadow[log[i].key] = unknown;
            cache[log[i].key] = -1;
        }
        store(key, index);
        back_to = at;
        return index;
    }

    // The lead finished its row: the lag's fills are those of row order now.
    void settle() {
        for (LONG i = 0; i < count; ++i) unmark(log[i].key);
        count = 0;
    }
};

// Pixel x of a 24-bit row as blue, green, red in the low three bytes; the last pixel of a row
// reads only its own bytes, since the row may end its block. The fourth byte is left as it is: it
// goes into the spare lane, which nothing reads.
inline unsigned read_bgr(const BYTE* row, LONG x, LONG width) {
    const BYTE* p = row + 3 * x;
    if (x == width - 1) return static_cast<unsigned>(p[0] | p[1] << 8 | p[2] << 16);
    unsigned v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One row in flight. sums and below point at the sums of pixel 0; entry -1 takes the share
// below-left of pixel 0.
struct Row {
    LONG y;
    const BYTE* in;
    const SHORT* sums;
    SHORT* below;
    BYTE* out;
    LONG x;
};

void write_row(const BYTE* indices, LONG width, BYTE* out, int out_depth, LONG out_scan) {
    if (out_depth == 8) {
        std::memcpy(out, indices, static_cast<size_t>(width));
        if (width < out_scan) std::memset(out + width, 0, static_cast<size_t>(out_scan - width));
        return;
    }
    DibRowPacker packer(out, out_depth);
    for (LONG x = 0; x < width; ++x) packer.put(indices[x]);
    packer.finish(out_scan);
}

// The byte to mark unknown keys with: one that no lookup answers and no entry holds; -1 when
// there is none or an entry is not a byte.
int unknown_marker(const DibCubeIndex& flat, const LONG* cache) {
    bool used[256] = {};
    if (!flat.mark_answers(used)) return -1;
    for (LONG i = 0; i < DIB_DITHER_CACHE_ENTRIES; ++i) {
        const LONG v = cache[i];
        if (v == -1) continue;
        if (v < 0 || v > 255) return -1;
        used[v] = true;
    }
    for (int u = 255; u >= 0; --u) {
        if (!used[u]) return u;
    }
    return -1;
}

// What every step reads.
template <typename Curve>
struct Kernel {
    const BYTE* shadow;
    const BYTE* tentative;
    const long long* palette; // blue, green, red, 0 of each index as sixteen-bit lanes
    const Curve* curve;
    LONG width;
    int unknown;
    bool keep_xp;
    unsigned xp_bgr;
    BYTE xp_index;

    bool transparent(unsigned bgr) const { return keep_xp && (bgr & 0xFFFFFF) == xp_bgr; }
};

long long high_half(__m128i v) {
    return _mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v));
}

// The chain's errors: e1 of the pixels just done, e2 of those before.
struct Chain {
    __m128i e1, e2;
};

// The part of a step up to the cache keys: lead pixel l.x in the low half, with kLag lag pixel
// g.x in the high half, as blue, green, red and a spare lane.
struct Front {
    unsigned bgr_l, bgr_g;
    __m128i clamped; // the values after the error, clamped to 0 ... 255
    unsigned long long bytes; // the same as bytes: the lead's in 0 ... 3, the lag's in 4 ... 7
    LONG key_l, key_g;

    int red(int half) const { return static_cast<int>(bytes >> (32 * half + 16) & 0xFF); }
    int green(int half) const { return static_cast<int>(bytes >> (32 * half + 8) & 0xFF); }
    int blue(int half) const { return static_cast<int>(bytes >> (32 * half) & 0xFF); }
};

template <bool kLag, typename Curve>
[[gnu::always_inline]] inline Front front(const Kernel<Curve>& k, const Row& l, const Row& g, const Chain& c) {
    Front f;
    f.bgr_l = read_bgr(l.in, l.x, k.width);
    f.bgr_g = kLag ? read_bgr(g.in, g.x, k.width) : 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i pixels = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(f.bgr_l)), _mm_cvtsi32_si128(static_cast<int>(f.bgr_g))), zero);
    const __m128i above = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(l.sums + 4 * l.x));
    const __m128i sums_g = kLag ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(g.sums + 4 * g.x)) : zero;
    const __m128i sums = _mm_add_epi16(_mm_sub_epi16(_mm_unpacklo_epi64(above, sums_g), c.e1), _mm_slli_epi16(c.e1, 3));
    // The curve of (sums + 8) / 16 truncating towards zero (the 8 is in the stored sums): the
    // magnitude of that quotient is the sum's magnitude / 16.
    const __m128i sign = _mm_srai_epi16(sums, 15);
    const __m128i magnitude = _mm_srli_epi16(_mm_sub_epi16(_mm_xor_si128(sums, sign), sign), 4);
    const __m128i curved = _mm_sub_epi16(_mm_xor_si128(k.curve->magnitude(magnitude), sign), sign);
    const __m128i packed = _mm_packus_epi16(_mm_add_epi16(pixels, curved), zero); // the clamp
    f.clamped = _mm_unpacklo_epi8(packed, zero);
    f.bytes = static_cast<unsigned long long>(_mm_cvtsi128_si64(packed));
    // Key (blue / 4) * 4096 + (green / 4) * 64 + red / 4 of each half, from bytes blue, green, red.
    const auto key = [](unsigned bgr) {
        const unsigned m = (bgr >> 2) & 0x3F3F3F;
        return static_cast<LONG>(((m & 0x3F) << 12) | ((m >> 2) & 0xFC0) | (m >> 16));
    };
    f.key_l = key(static_cast<unsigned>(f.bytes));
    f.key_g = key(static_cast<unsigned>(f.bytes >> 32));
    return f;
}

// The rest of a step: the errors of the chosen colours, the shares below, the indices.
template <bool kLag, typename Curve>
[[gnu::always_inline]] inline void back(const Kernel<Curve>& k, const Row& l, const Row& g, Chain& c, const Front& f, int index_l,
                                        int index_g, bool keep_lag, bool xp_l, bool xp_g) {
    const __m128i chosen = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(k.palette + index_l)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k.palette + index_g)));
    __m128i error = _mm_sub_epi16(f.clamped, chosen);
    if (!kLag || !keep_lag) error = _mm_unpacklo_epi64(error, _mm_setzero_si128());
    if (xp_l || xp_g) {
        // A transparent pixel passes no error on.
        error = _mm_and_si128(error, _mm_set_epi32(xp_g ? 0 : -1, xp_g ? 0 : -1, xp_l ? 0 : -1, xp_l ? 0 : -1));
    }
    // Below the pixels before these: 1, 5 and 3 sixteenths, plus the rounding.
    const __m128i five = _mm_add_epi16(c.e1, _mm_slli_epi16(c.e1, 2));
    const __m128i three = _mm_add_epi16(error, _mm_add_epi16(error, error));
    const __m128i below = _mm_add_epi16(_mm_add_epi16(c.e2, five), _mm_add_epi16(three, _mm_set1_epi16(kRounding)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(l.below + 4 * (l.x - 1)), below);
    l.out[l.x] = static_cast<BYTE>(index_l);
    if (kLag && keep_lag) {
        _mm_storeh_pi(reinterpret_cast<__m64*>(g.below + 4 * (g.x - 1)), _mm_castsi128_ps(below));
        g.out[g.x] = static_cast<BYTE>(index_g);
    }
    c.e2 = c.e1;
    c.e1 = error;
}

// One step with every case: lead pixel l.x and, with kLag, lag pixel g.x. Returns false when the
// lead found a lag fill wrong; the lag's half of this step is then dropped and the lag goes back.
template <bool kLag, typename Curve>
[[gnu::always_inline]] inline bool pair_step(const Kernel<Curve>& k, Fills& fills, const Row& l, const Row& g, Chain& c) {
    const Front f = front<kLag>(k, l, g, c);
    int index_l = k.shadow[f.key_l];
    const bool xp_l = k.transparent(f.bgr_l), xp_g = kLag && k.transparent(f.bgr_g);
    bool keep_lag = true;
    if (xp_l) {
        index_l = k.xp_index;
    } else if (index_l == k.unknown) {
        index_l = fills.lead_miss(f.key_l, f.red(0), f.green(0), f.blue(0));
    } else if (kLag && fills.count != 0 && (k.tentative[f.key_l >> 3] >> (f.key_l & 7) & 1)) {
        index_l = fills.confirm(f.key_l, f.red(0), f.green(0), f.blue(0));
        keep_lag = fills.back_to < 0;
    }
    int index_g = 0;
    if (kLag && keep_lag) {
        index_g = k.shadow[f.key_g]; // after the lead's fill, which may have been this key
        if (xp_g) {
            index_g = k.xp_index;
        } else if (index_g == k.unknown) {
            index_g = fills.lag_miss(f.key_g, f.red(1), f.green(1), f.blue(1), g.x, high_half(c.e1), high_half(c.e2));
        }
    }
    back<kLag>(k, l, g, c, f, index_l, index_g, keep_lag, xp_l, xp_g);
    return keep_lag;
}

// The same step for the common case, with nothing but arithmetic and loads in the chain: false
// (with nothing written) when a key is not known, a lead key is tentative or a pixel is
// transparent; the full step then runs instead.
template <bool kLag, typename Curve>
[[gnu::always_inline]] inline bool quick_step(const Kernel<Curve>& k, bool tentative_fills, const Row& l, const Row& g, Chain& c) {
    const Front f = front<kLag>(k, l, g, c);
    const int index_l = k.shadow[f.key_l];
    const int index_g = kLag ? k.shadow[f.key_g] : 0;
    bool rare = index_l == k.unknown || k.transparent(f.bgr_l);
    if constexpr (kLag) {
        rare |= index_g == k.unknown || k.transparent(f.bgr_g);
        rare |= tentative_fills && (k.tentative[f.key_l >> 3] >> (f.key_l & 7) & 1);
    }
    if (rare) return false;
    back<kLag>(k, l, g, c, f, index_l, index_g, true, false, false);
    return true;
}

// The full step out of line, so that the quick loop keeps its values in registers.
struct SlowResult {
    Chain chain;
    bool kept; // false: the lag's half was dropped
};

template <bool kLag, typename Curve>
[[gnu::noinline]] SlowResult slow_step(const Kernel<Curve>& k, Fills& fills, const Row l, const Row g, Chain c) {
    const bool kept = pair_step<kLag>(k, fills, l, g, c);
    return SlowResult{c, kept};
}

// The rows with the curve in the form it fits.
template <typename Curve>
int run_rows(const Curve& curve, int unknown, DitherState* state, const DibCubeIndex& flat, const Dib* dib, const BYTE* src,
             BYTE* dst, int out_depth, LONG out_scan, ImgCancelFn cancel, void* cancel_data) {
    const LONG width = dib->header.biWidth, height = dib->header.biHeight;
    const ColorCube* cube = state->cube;
    const bool keep_xp = cube->xp_saved_index >= 0;
    // One block: the byte cache, the tentative marks, three rows of sums, the lag's fills, two rows of indices.
    const SIZE_T keys = DIB_DITHER_CACHE_ENTRIES;
    const SIZE_T w = static_cast<SIZE_T>(width);
    const SIZE_T row_entries = 4 * (w + 1);
    const SIZE_T sums_bytes = 3 * row_entries * sizeof(SHORT), log_bytes = w * sizeof(LagFill);
    DibNewBlock block(keys + keys / 8 + sums_bytes + log_bytes + 2 * w + 16);
    DibLockedBlock locked(block.get());
    if (locked.data() == nullptr) return IMG_ERR_MEMORY;
    BYTE* shadow = locked.data();
    BYTE* tentative = shadow + keys;
    auto* sums = reinterpret_cast<SHORT*>(tentative + keys / 8);
    auto* log = reinterpret_cast<LagFill*>(reinterpret_cast<BYTE*>(sums) + sums_bytes);
    BYTE* indices = reinterpret_cast<BYTE*>(log) + log_bytes;
    for (SIZE_T i = 0; i < keys; ++i) {
        const LONG v = state->cache[i];
        shadow[i] = static_cast<BYTE>(v == -1 ? unknown : v);
    }
    for (SIZE_T i = 0; i < row_entries; ++i) sums[i] = kRounding; // what reaches row 0
    long long palette[256];
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = cube->palette[i];
        palette[i] = static_cast<long long>(c.rgbBlue) | static_cast<long long>(c.rgbGreen) << 16 | static_cast<long long>(c.rgbRed) << 32;
    }
    const unsigned xp_bgr = (state->xp_blue & 0xFF) | (state->xp_green & 0xFF) << 8 | (state->xp_red & 0xFF) << 16;
    const Kernel<Curve> kernel{shadow, tentative, palette, &curve, width, unknown, keep_xp, xp_bgr,
                        static_cast<BYTE>(keep_xp ? cube->xp_saved_index : 0)};
    Fills fills{shadow, tentative, state->cache, &flat, static_cast<BYTE>(unknown), log};

    // Row y reads sums row y % 3 and writes row (y + 1) % 3.
    auto row_at = [&](LONG y, BYTE* out) {
        return Row{y,
                   src + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length),
                   sums + row_entries * static_cast<SIZE_T>(y % 3) + 4,
                   sums + row_entries * static_cast<SIZE_T>((y + 1) % 3) + 4,
                   out,
                   0};
    };
    // cancel is asked before each row starts, as by the one-row dither; a row that may not start
    // leaves the rows before it to finish.
    bool stopped = false;
    auto may_start = [&](LONG y) {
        if (y >= height || stopped) return false;
        if (cancel != nullptr && cancel(cancel_data) != 0) stopped = true;
        return !stopped;
    };
    if (!may_start(0)) return stopped ? IMG_ERR_CANCELLED : IMG_OK;
    Row lead = row_at(0, indices);
    bool lagging = may_start(1);
    Row lag = lagging ? row_at(1, indices + w) : Row{};
    Chain chain{_mm_setzero_si128(), _mm_setzero_si128()};
    for (;;) {
        {
            // Copies whose addresses are never taken stay in registers.
            Row l = lead, g = lag;
            Chain c = chain;
            // The lead alone until the lag may start: the lag needs the errors of the pixel above
            // and right of its own.
            while (l.x < width && (!lagging || g.x + 2 > l.x)) {
                if (!quick_step<false>(kernel, false, l, g, c)) c = slow_step<false>(kernel, fills, l, g, c).chain;
                ++l.x;
            }
            bool tentative_fills = fills.count != 0;
            while (l.x < width) {
                if (quick_step<true>(kernel, tentative_fills, l, g, c)) {
                    ++l.x;
                    ++g.x;
                    continue;
                }
                const SlowResult slow = slow_step<true>(kernel, fills, l, g, c);
                c = slow.chain;
                ++l.x;
                if (slow.kept) {
                    ++g.x;
                } else {
                    const LagFill& back = log[fills.back_to];
                    g.x = back.x;
                    c.e1 = _mm_unpacklo_epi64(c.e1, _mm_cvtsi64_si128(back.e1));
                    c.e2 = _mm_unpacklo_epi64(c.e2, _mm_cvtsi64_si128(back.e2));
                    fills.count = fills.back_to;
                    fills.back_to = -1;
                }
                tentative_fills = fills.count != 0;
            }
            lead = l;
            lag = g;
            chain = c;
        }
        // The last pixel's shares below itself and below-left.
        const __m128i tail = _mm_add_epi16(_mm_add_epi16(chain.e2, _mm_add_epi16(chain.e1, _mm_slli_epi16(chain.e1, 2))),
                                           _mm_set1_epi16(kRounding));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lead.below + 4 * (width - 1)), tail);
        fills.settle();
        write_row(lead.out, width, dst + static_cast<SIZE_T>(lead.y) * static_cast<SIZE_T>(out_scan), out_depth, out_scan);
        if (!lagging) break;
        BYTE* free_out = lead.out;
        lead = lag;
        chain.e1 = _mm_unpackhi_epi64(chain.e1, _mm_setzero_si128());
        chain.e2 = _mm_unpackhi_epi64(chain.e2, _mm_setzero_si128());
        lagging = may_start(lead.y + 1);
        if (lagging) lag = row_at(lead.y + 1, free_out);
    }
    return stopped ? IMG_ERR_CANCELLED : IMG_OK;
}

} // namespace

int dib_dither_24_in_pairs(DitherState* state, const DibCubeIndex& flat, const Dib* dib, const BYTE* src, BYTE* dst,
                           int out_depth, LONG out_scan, ImgCancelFn cancel, void* cancel_data) {
    const LONG width = dib->header.biWidth;
    const ColorCube* cube = state->cube;
    const bool keep_xp = cube->xp_saved_index >= 0;
    if (dib->header.biBitCount != 24 || state->num_colors == 2 || width <= 0 || (keep_xp && cube->xp_saved_index > 255)) {
        return kDibPairsNotHere;
    }
    const int unknown = unknown_marker(flat, state->cache);
    if (unknown < 0) return kDibPairsNotHere;
    CompactCurve compact;
    if (compact.fit(state->curve)) return run_rows(compact, unknown, state, flat, dib, src, dst, out_depth, out_scan, cancel, cancel_data);
    GeneralCurve general;
    if (general.fit(state->curve)) return run_rows(general, unknown, state, flat, dib, src, dst, out_depth, out_scan, cancel, cancel_data);
    return kDibPairsNotHere;
}

#else

int dib_dither_24_in_pairs(DitherState*, const DibCubeIndex&, const Dib*, const BYTE*, BYTE*, int, LONG, ImgCancelFn, void*) {
    return kDibPairsNotHere;
}

#endif

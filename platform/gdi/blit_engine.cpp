#include "blit_engine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "screen.h"

namespace plat::gdi {
namespace {

// ---- reading and writing pixels of one row ----

template <int SB>
inline uint32_t get_index(const uint8_t* s, int x)
{
    if constexpr (SB == 1) return (s[x >> 3] >> (7 - (x & 7))) & 1;
    else if constexpr (SB == 4) return (s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    else return s[x];
}

template <int DB>
inline void put(uint8_t* o, uint32_t v)
{
    if constexpr (DB == 1) {
        o[0] = uint8_t(v);
    } else if constexpr (DB == 2) {
        o[0] = uint8_t(v);
        o[1] = uint8_t(v >> 8);
    } else if constexpr (DB == 3) {
        o[0] = uint8_t(v);
        o[1] = uint8_t(v >> 8);
        o[2] = uint8_t(v >> 16);
    } else {
        std::memcpy(o, &v, 4);
    }
}

template <PixFmt F>
inline Rgb get_rgb(const uint8_t* s, int x)
{
    if constexpr (F == PixFmt::Rgb555 || F == PixFmt::Rgb565) {
        uint32_t v = uint32_t(s[2 * x]) | (uint32_t(s[2 * x + 1]) << 8);
        return native_to_rgb(F, v);
    } else if constexpr (F == PixFmt::Bgr24) {
        return Rgb{s[3 * x + 2], s[3 * x + 1], s[3 * x]};
    } else {
        return Rgb{s[4 * x + 2], s[4 * x + 1], s[4 * x]};
    }
}

template <PixFmt F>
inline uint32_t get_native(const uint8_t* s, int x)
{
    if constexpr (F == PixFmt::Mono1) return get_index<1>(s, x);
    else if constexpr (F == PixFmt::Idx4) return get_index<4>(s, x);
    else if constexpr (F == PixFmt::Idx8 || F == PixFmt::Sys8) return s[x];
    else if constexpr (F == PixFmt::Rgb555 || F == PixFmt::Rgb565) return uint32_t(s[2 * x]) | (uint32_t(s[2 * x + 1]) << 8);
    else if constexpr (F == PixFmt::Bgr24) return uint32_t(s[3 * x]) | (uint32_t(s[3 * x + 1]) << 8) | (uint32_t(s[3 * x + 2]) << 16);
    else return (uint32_t(s[4 * x]) | (uint32_t(s[4 * x + 1]) << 8) | (uint32_t(s[4 * x + 2]) << 16));
}

constexpr int fmt_bytes(PixFmt f)
{
    return f == PixFmt::Rgb555 || f == PixFmt::Rgb565 ? 2 : f == PixFmt::Bgr24 ? 3 : f == PixFmt::Bgrx32 ? 4 : 1;
}

// One converted run: n destination pixels from source row s, at sx0 + i or at xm[i].
using RowFn = void (*)(const Blit& b, const uint8_t* s, int sx0, const int* xm, int n, uint8_t* o);

template <int SB, int DB>
void row_lut(const Blit& b, const uint8_t* s, int sx0, const int* xm, int n, uint8_t* o)
{
    const uint32_t* lut = b.lut;
    if (xm) {
        for (int i = 0; i < n; ++i) put<DB>(o + i * DB, lut[get_index<SB>(s, xm[i])]);
    } else {
        for (int i = 0; i < n; ++i) put<DB>(o + i * DB, lut[get_index<SB>(s, sx0 + i)]);
    }
}

template <PixFmt S, PixFmt D>
void row_true(const Blit&, const uint8_t* s, int sx0, const int* xm, int n, uint8_t* o)
{
    constexpr int DB = fmt_bytes(D);
    for (int i = 0; i < n; ++i) put<DB>(o + i * DB, rgb_to_native(D, get_rgb<S>(s, xm ? xm[i] : sx0 + i)));
}

// The commonest pair, 24-bit pictures onto a 32-bit screen, as a plain byte loop the compiler can widen.
void row_bgr24_to_bgrx32(const Blit& b, const uint8_t* s, int sx0, const int* xm, int n, uint8_t* o)
{
    if (xm) {
        row_true<PixFmt::Bgr24, PixFmt::Bgrx32>(b, s, sx0, xm, n, o);
        return;
    }
    const uint8_t* in = s + size_t(sx0) * 3;
    for (int i = 0; i < n; ++i, in += 3, o += 4) {
        o[0] = in[0];
        o[1] = in[1];
        o[2] = in[2];
        o[3] = 0;
    }
}

template <PixFmt S>
void row_true_inv(const Blit& b, const uint8_t* s, int sx0, const int* xm, int n, uint8_t* o)
{
    const InverseMap& inv = *b.inv;
    for (int i = 0; i < n; ++i) {
        Rgb c = get_rgb<S>(s, xm ? xm[i] : sx0 + i);
        o[i] = uint8_t(inv.lookup(c.r, c.g, c.b));
    }
}

template <PixFmt S>
void row_key(const Blit& b, const uint8_t* s, int sx0, const int* xm, int n, uint8_t* o)
{
    for (int i = 0; i < n; ++i) o[i] = get_native<S>(s, xm ? xm[i] : sx0 + i) == b.key ? 1 : 0;
}

template <int B>
void row_copy(const Blit&, const uint8_t* s, int sx0, const int* xm, int n, uint8_t* o)
{
    if (!xm) {
        std::memcpy(o, s + size_t(sx0) * B, size_t(n) * B);
        return;
    }
    for (int i = 0; i < n; ++i) std::memcpy(o + i * B, s + size_t(xm[i]) * B, B);
}

template <int SB>
RowFn lut_for(int db)
{
    switch (db) {
    case 1: return row_lut<SB, 1>;
    case 2: return row_lut<SB, 2>;
    case 3: return row_lut<SB, 3>;
    default: return row_lut<SB, 4>;
    }
}

template <PixFmt S>
RowFn true_for(PixFmt d)
{
    if constexpr (S == PixFmt::Bgr24)
        if (d == PixFmt::Bgrx32) return row_bgr24_to_bgrx32;
    switch (d) {
    case PixFmt::Rgb555: return row_true<S, PixFmt::Rgb555>;
    case PixFmt::Rgb565: return row_true<S, PixFmt::Rgb565>;
    case PixFmt::Bgr24: return row_true<S, PixFmt::Bgr24>;
    default: return row_true<S, PixFmt::Bgrx32>;
    }
}

template <template <PixFmt> class Pick>
RowFn by_source(PixFmt s)
{
    switch (s) {
    case PixFmt::Mono1: return Pick<PixFmt::Mono1>::fn;
    case PixFmt::Idx4: return Pick<PixFmt::Idx4>::fn;
    case PixFmt::Idx8: return Pick<PixFmt::Idx8>::fn;
    case PixFmt::Sys8: return Pick<PixFmt::Sys8>::fn;
    case PixFmt::Rgb555: return Pick<PixFmt::Rgb555>::fn;
    case PixFmt::Rgb565: return Pick<PixFmt::Rgb565>::fn;
    case PixFmt::Bgr24: return Pick<PixFmt::Bgr24>::fn;
    default: return Pick<PixFmt::Bgrx32>::fn;
    }
}
template <PixFmt S>
struct PickKey {
    static constexpr RowFn fn = row_key<S>;
};
RowFn choose_row_fn(const Blit& b)
{
    const PixFmt s = b.src->fmt, d = b.dst->pm.fmt;
    const int db = work_bytes(d);
    switch (b.conv) {
    case Conv::Copy:
        if (fmt_bits(s) < 8) return lut_for<1>(1);  // not reached: sub-byte sources use the table
        switch (fmt_bytes(s)) {
        case 1: return row_copy<1>;
        case 2: return row_copy<2>;
        case 3: return row_copy<3>;
        default: return row_copy<4>;
        }
    case Conv::Lut:
        switch (fmt_bits(s)) {
        case 1: return lut_for<1>(db);
        case 4: return lut_for<4>(db);
        default: return lut_for<8>(db);
        }
    case Conv::True:
        switch (s) {
        case PixFmt::Rgb555: return true_for<PixFmt::Rgb555>(d);
        case PixFmt::Rgb565: return true_for<PixFmt::Rgb565>(d);
        case PixFmt::Bgr24: return true_for<PixFmt::Bgr24>(d);
        default: return true_for<PixFmt::Bgrx32>(d);
        }
    case Conv::TrueInv:
        switch (s) {
        case PixFmt::Rgb555: return row_true_inv<PixFmt::Rgb555>;
        case PixFmt::Rgb565: return row_true_inv<PixFmt::Rgb565>;
        case PixFmt::Bgr24: return row_true_inv<PixFmt::Bgr24>;
        default: return row_true_inv<PixFmt::Bgrx32>;
        }
    case Conv::Key: return by_source<PickKey>(s);
    }
    return nullptr;
}

// ---- raster operations over working bytes ----

inline uint64_t rop_word(uint8_t rop, uint64_t p, uint64_t s, uint64_t d)
{
    uint64_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (rop & (1 << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

template <typename Op>
void each_byte(uint8_t* d, const uint8_t* s, const uint8_t* p, size_t n, Op op)
{
    for (size_t i = 0; i < n; ++i) d[i] = op(p ? p[i] : 0, s ? s[i] : 0, d[i]);
}

void combine(uint8_t rop, uint8_t* d, const uint8_t* s, const uint8_t* p, size_t n)
{
    using B = uint8_t;
    switch (rop) {
    case 0xCC: std::memcpy(d, s, n); return;
    case 0xF0: std::memcpy(d, p, n); return;
    case 0xAA: return;
    case 0x00: std::memset(d, 0, n); return;
    case 0xFF: std::memset(d, 0xFF, n); return;
    case 0x88: each_byte(d, s, p, n, [](B, B sv, B dv) { return B(sv & dv); }); return;
    case 0xEE: each_byte(d, s, p, n, [](B, B sv, B dv) { return B(sv | dv); }); return;
    case 0x66: each_byte(d, s, p, n, [](B, B sv, B dv) { return B(sv ^ dv); }); return;
    case 0x33: each_byte(d, s, p, n, [](B, B sv, B) { return B(~sv); }); return;
    case 0x55: each_byte(d, s, p, n, [](B, B, B dv) { return B(~dv); }); return;
    case 0x5A: each_byte(d, s, p, n, [](B pv, B, B dv) { return B(pv ^ dv); }); return;
    case 0x44: each_byte(d, s, p, n, [](B, B sv, B dv) { return B(sv & ~dv); }); return;
    case 0xBB: each_byte(d, s, p, n, [](B, B sv, B dv) { return B(~sv | dv); }); return;
    case 0xC0: each_byte(d, s, p, n, [](B pv, B sv, B) { return B(pv & sv); }); return;
    default:
        each_byte(d, s, p, n, [rop](B pv, B sv, B dv) { return B(rop_word(rop, pv, sv, dv)); });
        return;
    }
}

// ---- coordinates ----

// Nearest source index for destination index k of n, over a source run of m (centre sampling).
inline int nearest_src(int k, int n, int m) { return int((int64_t(2 * k + 1) * m) / (int64_t(2) * n)); }

struct AxisMap {
    std::vector<int> map;  // destination offset -> source coordinate
    int first = 0, last = 0;  // valid destination offsets [first, last)
};

AxisMap map_axis(int dst_len, int src_start, int src_len, bool mirror, int src_limit)
{
    AxisMap a;
    a.map.resize(size_t(dst_len));
    for (int k = 0; k < dst_len; ++k) {
        int off = dst_len == src_len ? k : nearest_src(k, dst_len, src_len);
        a.map[size_t(k)] = mirror ? src_start + src_len - 1 - off : src_start + off;
    }
    a.first = 0;
    a.last = dst_len;
    auto valid = [&](int k) { return a.map[size_t(k)] >= 0 && a.map[size_t(k)] < src_limit; };
    while (a.first < a.last && !valid(a.first)) a.first++;
    while (a.last > a.first && !valid(a.last - 1)) a.last--;
    return a;
}

void fill_pattern(std::vector<uint8_t>& row, uint32_t value, int wb, int n)
{
    row.resize(size_t(n) * size_t(wb));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < wb; ++k) row[size_t(i * wb + k)] = uint8_t(value >> (8 * k));
    }
}

}  // namespace

bool brush_pixel(const DcState& st, const Pixmap& pm, const BrushObj* brush, uint32_t& out)
{
    if (!brush || brush->log.lbStyle == BS_NULL) return false;
    out = colorref_pixel(st, pm, brush->log.lbColor);
    return true;
}

void prepare_conversion(Blit& b, const DcState& dst_st, const DcState* src_st, const uint16_t* pal_indices)
{
    const Pixmap& s = *b.src;
    const Pixmap& d = b.dst->pm;
    const PixFmt sf = s.fmt, df = d.fmt;
    auto fill_lut = [&](auto colour_of, int n) {
        for (int i = 0; i < 256; ++i) b.lut[i] = rgb_pixel(dst_st, d, i < n ? colour_of(i) : Rgb{0, 0, 0});
        b.conv = Conv::Lut;
    };
    if (src_st && sf == PixFmt::Mono1 && df != PixFmt::Mono1) {
        b.lut[0] = colorref_pixel(dst_st, d, dst_st.text_color);
        b.lut[1] = colorref_pixel(dst_st, d, dst_st.bk_color);
        b.conv = Conv::Lut;
        return;
    }
    if (src_st && df == PixFmt::Mono1 && sf != PixFmt::Mono1) {
        b.key = colorref_pixel(*src_st, s, src_st->bk_color);
        b.conv = Conv::Key;
        return;
    }
    if (sf == PixFmt::Sys8) {
        if (df == PixFmt::Sys8) {
            b.conv = Conv::Copy;
            return;
        }
        const PALETTEENTRY* sys = system_palette();
        bool same = df == PixFmt::Idx8 && d.ncolors == 256;
        for (int i = 0; same && i < 256; ++i) {
            same = d.colors[i].rgbRed == sys[i].peRed && d.colors[i].rgbGreen == sys[i].peGreen &&
                   d.colors[i].rgbBlue == sys[i].peBlue;
        }
        if (same) {
            b.conv = Conv::Copy;  // a DIB of the system palette: the indices themselves
            return;
        }
        fill_lut([&](int i) { return entry_rgb(sys[i]); }, 256);
        return;
    }
    if (fmt_indexed(sf)) {
        const int n = s.ncolors;
        const bool same_table = fmt_indexed(df) && df != PixFmt::Sys8 && d.ncolors == n && n > 0 &&
                                std::memcmp(d.colors, s.colors, size_t(n) * sizeof(RGBQUAD)) == 0;
        if (same_table || (sf == PixFmt::Mono1 && df == PixFmt::Mono1 && !pal_indices && src_st)) {
            for (int i = 0; i < 256; ++i) b.lut[i] = uint32_t(i < (1 << fmt_bits(df)) ? i : 0);
            b.conv = (sf == df && fmt_bits(sf) == 8) ? Conv::Copy : Conv::Lut;
            return;
        }
        if (df == PixFmt::Sys8 && pal_indices && dst_st.palette) {
            for (int i = 0; i < 256; ++i) b.lut[i] = i < n ? palette_system_index(*dst_st.palette.get(), pal_indices[i]) : 0;
            b.conv = Conv::Lut;
            return;
        }
        fill_lut([&](int i) { return quad_rgb(s.colors[i]); }, n);
        return;
    }
    // True-colour source.
    if (!fmt_indexed(df)) {
        b.conv = sf == df ? Conv::Copy : Conv::True;
        return;
    }
    std::vector<Rgb> colors;
    std::vector<uint32_t> values;
    if (df == PixFmt::Sys8) {
        PaletteObj* pal = dst_st.palette.get();
        if (pal) {
            for (size_t i = 0; i < pal->entries.size(); ++i) {
                colors.push_back(entry_rgb(pal->entries[i]));
                values.push_back(palette_system_index(*pal, int(i)));
            }
        }
    } else {
        for (int i = 0; i < d.ncolors; ++i) {
            colors.push_back(quad_rgb(d.colors[i]));
            values.push_back(uint32_t(i));
        }
    }
    if (colors.empty()) {
        colors.push_back(Rgb{0, 0, 0});
        values.push_back(0);
    }
    b.inv = inverse_map_for(colors, values);
    b.conv = Conv::TrueInv;
}

namespace {

// Copies pixels x0..x1 of a converted row into the destination row where they differ, a block of 16 at a
// time (blocks aligned on the pixmap, so that the runs of neighbouring rows line up); changed(a, e) for
// each run of changed blocks. Wide stretches that are already equal are passed over 256 pixels at a time.
template <typename Changed>
void copy_changed(const uint8_t* from, uint8_t* row, int x0, int x1, int wb, Changed&& changed)
{
    constexpr int kBlock = 16, kWide = 256;
    int run = -1;
    auto end_run = [&](int x) {
        if (run >= 0) changed(run, x);
        run = -1;
    };
    for (int x = x0; x < x1;) {
        const int wide_end = std::min(x1, (x / kWide + 1) * kWide);
        const uint8_t* to = row + size_t(x) * size_t(wb);
        if (std::memcmp(from, to, size_t(wide_end - x) * size_t(wb)) == 0) {
            end_run(x);
            from += size_t(wide_end - x) * size_t(wb);
            x = wide_end;
            continue;
        }
        while (x < wide_end) {
            const int e = std::min(wide_end, (x / kBlock + 1) * kBlock);
            const size_t bytes = size_t(e - x) * size_t(wb);
            uint8_t* at = row + size_t(x) * size_t(wb);
            if (std::memcmp(from, at, bytes) != 0) {
                std::memcpy(at, from, bytes);
                if (run < 0) run = x;
            } else {
                end_run(x);
            }
            from += bytes;
            x = e;
        }
    }
    end_run(x1);
}

}  // namespace

void run_blit(Blit& b)
{
    Target& t = *b.dst;
    const Pixmap& dp = t.pm;
    const PixFmt df = dp.fmt;
    const int wb = work_bytes(df);
    const bool packed = fmt_bits(df) < 8;
    const bool use_src = b.src && rop_uses_source(b.rop3);
    const bool use_pat = rop_uses_pattern(b.rop3);
    RECT r = b.dst_rect;
    const int dw = r.right - r.left, dh = r.bottom - r.top;
    if (dw <= 0 || dh <= 0) return;

    AxisMap xs, ys;
    bool stretched = false, stretched_y = false;
    RowFn row_fn = nullptr;
    Pixmap src_copy;
    std::unique_ptr<uint8_t[]> src_copy_pixels;
    const Pixmap* sp = b.src;
    if (use_src) {
        const int sw = b.src_rect.right - b.src_rect.left, sh = b.src_rect.bottom - b.src_rect.top;
        if (sw <= 0 || sh <= 0) return;
        stretched = sw != dw || b.mirror_x;
        stretched_y = sh != dh || b.mirror_y;
        xs = map_axis(dw, b.src_rect.left, sw, b.mirror_x, sp->width);
        ys = map_axis(dh, b.src_rect.top, sh, b.mirror_y, sp->height);
        r = RECT{r.left + xs.first, r.top + ys.first, r.left + xs.last, r.top + ys.last};
        if (r.left >= r.right || r.top >= r.bottom) return;
        // Source and destination in the same pixels: read from a copy of the source rows.
        const uint8_t* s_lo = sp->stride > 0 ? sp->top : sp->top + (sp->height - 1) * sp->stride;
        const uint8_t* d_lo = dp.stride > 0 ? dp.top : dp.top + (dp.height - 1) * dp.stride;
        if (s_lo == d_lo) {
            size_t row_bytes = size_t(sp->stride > 0 ? sp->stride : -sp->stride);
            src_copy_pixels = std::unique_ptr<uint8_t[]>(new uint8_t[row_bytes * size_t(sp->height)]);
            src_copy = *sp;
            src_copy.top = src_copy_pixels.get();
            src_copy.stride = ptrdiff_t(row_bytes);
            for (int y = 0; y < sp->height; ++y) std::memcpy(src_copy.row(y), sp->row(y), row_bytes);
            sp = &src_copy;
        }
        row_fn = choose_row_fn(b);
        if (!row_fn) return;
    }

    std::vector<uint8_t> pat, tmp, dtmp;
    const int maxn = r.right - r.left;
    if (use_pat) fill_pattern(pat, b.pattern, wb, maxn);
    tmp.resize(size_t(maxn) * size_t(wb) + 8);
    if (packed) dtmp.resize(size_t(maxn) + 8);
    const bool direct = !packed && b.rop3 == 0xCC;

    // Whole rows of two pixmaps laid out alike: one block copy instead of one per row.
    const ptrdiff_t row_bytes = ptrdiff_t(dp.width) * wb;
    const bool block = direct && use_src && !stretched && !stretched_y && b.conv == Conv::Copy && sp->stride == dp.stride &&
                       (dp.stride == row_bytes || dp.stride == -row_bytes) && sp->width == dp.width;
    // Copies onto a tracked surface write and report only the pixels that change.
    const bool exact = direct && use_src && t.dc && damage_is_listed(*t.dc);

    for_each_clip(t, r, [&](const RECT& c) {
        const int n = c.right - c.left;
        const int koff = c.left - b.dst_rect.left;
        if (block && !exact && n == dp.width && xs.map[size_t(koff)] == 0) {
            const int y0 = c.top, y1 = c.bottom - 1;
            const int s0 = ys.map[size_t(y0 - b.dst_rect.top)], s1 = ys.map[size_t(y1 - b.dst_rect.top)];
            const uint8_t* from = dp.stride > 0 ? sp->row(s0) : sp->row(s1);
            uint8_t* to = dp.stride > 0 ? dp.row(y0) : dp.row(y1);
            std::memmove(to, from, size_t(row_bytes) * size_t(y1 - y0 + 1));
            return;
        }
        for (int y = c.top; y < c.bottom; ++y) {
            const uint8_t* srow = nullptr;
            if (use_src) srow = sp->row(ys.map[size_t(y - b.dst_rect.top)]);
            const int sx0 = use_src ? xs.map[size_t(koff)] : 0;
            const int* xm = stretched ? &xs.map[size_t(koff)] : nullptr;
            uint8_t* drow = dp.row(y);
            if (exact) {
                // Clip pieces of one row each (the edge of an ellipse) reach new rows at every step: ask
                // for the next row's pixels while this one is compared.
                if (y + 1 < dp.height) __builtin_prefetch(dp.row(y + 1) + size_t(c.left) * size_t(wb), 1);
                if (use_src && y + 1 < b.dst_rect.bottom)
                    __builtin_prefetch(sp->row(ys.map[size_t(y + 1 - b.dst_rect.top)]) + size_t(sx0) * size_t(fmt_bytes(sp->fmt)), 0);
                // A plain copy compares the source row itself.
                const uint8_t* from = tmp.data();
                if (b.conv == Conv::Copy && !xm && fmt_bits(sp->fmt) >= 8) from = srow + size_t(sx0) * size_t(wb);
                else row_fn(b, srow, sx0, xm, n, tmp.data());
                copy_changed(from, drow, c.left, c.right, wb, [&](int a, int e) {
                    add_damage(*t.dc, RECT{a, y, e, y + 1});
                });
                continue;
            }
            if (direct && use_src) {
                row_fn(b, srow, sx0, xm, n, drow + size_t(c.left) * size_t(wb));
                continue;
            }
            if (use_src) row_fn(b, srow, sx0, xm, n, tmp.data());
            const uint8_t* s = use_src ? tmp.data() : nullptr;
            const uint8_t* p = use_pat ? pat.data() : nullptr;
            if (!packed) {
                combine(b.rop3, drow + size_t(c.left) * size_t(wb), s, p, size_t(n) * size_t(wb));
                continue;
            }
            for (int i = 0; i < n; ++i) dtmp[size_t(i)] = uint8_t(read_pixel(dp, c.left + i, y));
            combine(b.rop3, dtmp.data(), s, p, size_t(n));
            for (int i = 0; i < n; ++i) write_pixel(dp, c.left + i, y, dtmp[size_t(i)]);
        }
    }, !exact);
}

}  // namespace plat::gdi

// Pixel formats and views of pixel rows, shared by every pixel loop of the gdi part.
#pragma once

#include <cstddef>
#include <cstdint>

#include "windows.h"

namespace plat::gdi {

// Sys8 holds indices into the system palette (screen-format pixels on 8-bit screens); Idx1/4/8 hold
// indices into the pixmap's own colour table (DIBs and monochrome bitmaps).
enum class PixFmt : uint8_t { Mono1, Idx4, Idx8, Sys8, Rgb555, Rgb565, Bgr24, Bgrx32 };

constexpr int fmt_bits(PixFmt f)
{
    switch (f) {
    case PixFmt::Mono1: return 1;
    case PixFmt::Idx4: return 4;
    case PixFmt::Idx8:
    case PixFmt::Sys8: return 8;
    case PixFmt::Rgb555:
    case PixFmt::Rgb565: return 16;
    case PixFmt::Bgr24: return 24;
    case PixFmt::Bgrx32: return 32;
    }
    return 0;
}
constexpr bool fmt_indexed(PixFmt f) { return fmt_bits(f) <= 8; }
// Bytes a pixel takes in a working row (sub-byte formats are unpacked to one byte per pixel).
constexpr int work_bytes(PixFmt f) { return fmt_bits(f) <= 8 ? 1 : fmt_bits(f) / 8; }

struct Rgb {
    uint8_t r, g, b;
};

struct Pixmap {
    uint8_t* top = nullptr;  // the top row
    ptrdiff_t stride = 0;    // from a row to the one below it (negative for bottom-up memory)
    int width = 0;
    int height = 0;
    PixFmt fmt = PixFmt::Bgr24;
    const RGBQUAD* colors = nullptr;  // Mono1/Idx4/Idx8
    int ncolors = 0;
    uint8_t* row(int y) const { return top + y * stride; }
};

constexpr uint32_t rgb_to_native(PixFmt f, Rgb c)
{
    switch (f) {
    case PixFmt::Rgb555: return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
    case PixFmt::Rgb565: return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3);
    case PixFmt::Bgr24:
    case PixFmt::Bgrx32: return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    default: return 0;
    }
}

// 16-bit pixels widen by repeating their top bits, so full intensity stays full (31 -> 255).
constexpr uint8_t widen5(uint32_t v) { return uint8_t(((v & 31) << 3) | ((v & 31) >> 2)); }
constexpr uint8_t widen6(uint32_t v) { return uint8_t(((v & 63) << 2) | ((v & 63) >> 4)); }

constexpr Rgb native_to_rgb(PixFmt f, uint32_t v)
{
    switch (f) {
    case PixFmt::Rgb555: return {widen5(v >> 10), widen5(v >> 5), widen5(v)};
    case PixFmt::Rgb565: return {widen5(v >> 11), widen6(v >> 5), widen5(v)};
    default: return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }
}

inline uint32_t read_pixel(const Pixmap& pm, int x, int y)
{
    const uint8_t* r = pm.row(y);
    switch (fmt_bits(pm.fmt)) {
    case 1: return (r[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8: return r[x];
    case 16: return uint32_t(r[2 * x]) | (uint32_t(r[2 * x + 1]) << 8);
    case 24: return uint32_t(r[3 * x]) | (uint32_t(r[3 * x + 1]) << 8) | (uint32_t(r[3 * x + 2]) << 16);
    default: return (uint32_t(r[4 * x]) | (uint32_t(r[4 * x + 1]) << 8) | (uint32_t(r[4 * x + 2]) << 16)) & 0xFFFFFF;
    }
}

inline void write_pixel(const Pixmap& pm, int x, int y, uint32_t v)
{
    uint8_t* r = pm.row(y);
    switch (fmt_bits(pm.fmt)) {
    case 1: {
        uint8_t bit = uint8_t(0x80 >> (x & 7));
        r[x >> 3] = (v & 1) ? (r[x >> 3] | bit) : (r[x >> 3] & ~bit);
        break;
    }
    case 4:
        if (x & 1) r[x >> 1] = uint8_t((r[x >> 1] & 0xF0) | (v & 0xF));
        else r[x >> 1] = uint8_t((r[x >> 1] & 0x0F) | ((v & 0xF) << 4));
        break;
    case 8: r[x] = uint8_t(v); break;
    case 16:
        r[2 * x] = uint8_t(v);
        r[2 * x + 1] = uint8_t(v >> 8);
        break;
    case 24:
        r[3 * x] = uint8_t(v);
        r[3 * x + 1] = uint8_t(v >> 8);
        r[3 * x + 2] = uint8_t(v >> 16);
        break;
    default:
        r[4 * x] = uint8_t(v);
        r[4 * x + 1] = uint8_t(v >> 8);
        r[4 * x + 2] = uint8_t(v >> 16);
        r[4 * x + 3] = 0;
        break;
    }
}

// Row stride of a DIB of the given width and depth: padded to 4 bytes.
inline int dib_stride(int width, int bits) { return int(((int64_t(width) * bits + 31) / 32) * 4); }

}  // namespace plat::gdi

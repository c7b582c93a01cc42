// Pixel access shared by the dithers, the quantiser and the resizers: reading a pixel of a row at
// any supported depth, packing output indices into a row, the Floyd-Steinberg error rows and a
// locked view of a global memory block.
#pragma once

#include <windows.h>

#include <cstring>

#include "img_dib.h"

struct DibRgb {
    int r, g, b;
    bool operator==(const DibRgb&) const = default;
};

// The colour-table index of pixel x of a 1-, 4- or 8-bit row (leftmost pixel in the high bits).
inline int dib_row_index(const BYTE* row, int depth, LONG x) {
    switch (depth) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default: return row[x];
    }
}

// Stores index as pixel x of a 1-, 4- or 8-bit row without disturbing the other pixels of its byte.
inline void dib_row_set_index(BYTE* row, int depth, LONG x, int index) {
    switch (depth) {
    case 1: {
        BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<BYTE>(index & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        break;
    }
    case 4:
        row[x >> 1] = static_cast<BYTE>((x & 1) ? (row[x >> 1] & 0xF0) | (index & 0x0F)
                                                : (row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default: row[x] = static_cast<BYTE>(index);
    }
}

// Pixel x of a row: 24-bit pixels from their bytes (blue, green, red), others through table.
inline DibRgb dib_row_rgb(const BYTE* row, int depth, LONG x, const RGBQUAD* table) {
    if (depth == 24) {
        const BYTE* p = row + 3 * x;
        return {p[2], p[1], p[0]};
    }
    const RGBQUAD& c = table[dib_row_index(row, depth, x)];
    return {c.rgbRed, c.rgbGreen, c.rgbBlue};
}

// Writes indices of 1, 4 or 8 bits left to right; whole bytes only, so a row may be written over the
// row it is read from as long as the output is no wider than the input.
class DibRowPacker {
public:
    DibRowPacker(BYTE* row, int depth) : row_(row), depth_(depth) {}
    void put(int index) {
        if (depth_ == 8) {
            row_[written_++] = static_cast<BYTE>(index);
            return;
        }
        pending_ = (pending_ << depth_) | (index & ((1 << depth_) - 1));
        pending_bits_ += depth_;
        if (pending_bits_ == 8) {
            row_[written_++] = static_cast<BYTE>(pending_);
            pending_ = 0;
            pending_bits_ = 0;
        }
    }
    // Flushes a partial last byte and zeroes the padding up to scan_length.
    void finish(LONG scan_length) {
        if (pending_bits_ != 0) row_[written_++] = static_cast<BYTE>(pending_ << (8 - pending_bits_));
        if (written_ < scan_length) std::memset(row_ + written_, 0, static_cast<size_t>(scan_length - written_));
    }

private:
    BYTE* row_;
    int depth_;
    LONG written_ = 0;
    int pending_ = 0;
    int pending_bits_ = 0;
};

// GlobalLock for the lifetime of the object.
class DibLockedBlock {
public:
    explicit DibLockedBlock(HGLOBAL block) : block_(block), data_(block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr) {}
    ~DibLockedBlock() {
        if (data_ != nullptr) GlobalUnlock(block_);
    }
    DibLockedBlock(const DibLockedBlock&) = delete;
    DibLockedBlock& operator=(const DibLockedBlock&) = delete;
    BYTE* data() const { return data_; }

private:
    HGLOBAL block_;
    BYTE* data_;
};

// A pixel block being built for a picture: freed unless release() hands it over.
class DibNewBlock {
public:
    explicit DibNewBlock(SIZE_T size) : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size)) {}
    ~DibNewBlock() {
        if (block_ != nullptr) GlobalFree(block_);
    }
    DibNewBlock(const DibNewBlock&) = delete;
    DibNewBlock& operator=(const DibNewBlock&) = delete;
    HGLOBAL get() const { return block_; }
    HGLOBAL release() {
        HGLOBAL block = block_;
        block_ = nullptr;
        return block;
    }

private:
    HGLOBAL block_;
};

// The clamp of the dithers' tables (0 below 0, 255 above 255) as arithmetic, to keep a memory load
// out of the chain that runs from one pixel's error to the next.
inline int dib_clamp_byte(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// An error curve (entry 0 of errors -255 ... 255) that answers errors in its identity range
// without reading the table; the curve's own values decide the range, so answers are the table's.
class DibCurve {
public:
    explicit DibCurve(const LONG* curve) : curve_(curve) {
        if (curve[0] != 0) return;
        identity_ = 0;
        while (identity_ < 255 && curve[identity_ + 1] == identity_ + 1 && curve[-identity_ - 1] == -identity_ - 1) ++identity_;
    }
    LONG operator()(LONG error) const {
        if (error >= -identity_ && error <= identity_) return error;
        return curve_[error];
    }
    bool passes_unchanged(LONG limit) const { return identity_ >= limit; }

private:
    const LONG* curve_;
    LONG identity_ = -1; // errors -identity_ ... identity_ pass unchanged
};

// Floyd-Steinberg error rows. Each pixel's error goes 7/16 right, 3/16 below-left, 5/16 below and
// 1/16 below-right, kept as sums of sixteenths. The share to the right is carried in registers and
// the three shares below are summed before they are stored, one store per pixel and channel, so the
// sums are those of adding every share into the rows as they arise.
class DibErrorRows {
public:
    explicit DibErrorRows(LONG width)
        : width_(width), block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * 3 * static_cast<SIZE_T>(width > 0 ? width : 1) * sizeof(LONG))),
          in_(block_ ? static_cast<LONG*>(GlobalLock(block_)) : nullptr), out_(in_ ? in_ + 3 * width : nullptr) {}
    ~DibErrorRows() {
        if (in_ != nullptr) GlobalUnlock(block_);
        if (block_ != nullptr) GlobalFree(block_);
    }
    DibErrorRows(const DibErrorRows&) = delete;
    DibErrorRows& operator=(const DibErrorRows&) = delete;

    bool ok() const { return in_ != nullptr; }

    // Runs pixel(x, sums) for every pixel of a row left to right; it returns the pixel's error
    // (zero to pass nothing on). sums are the sixteenths that reached the pixel. Pixel functions
    // that capture by value let their state stay in registers across their byte stores.
    template <typename Pixel>
    void row(Pixel&& pixel) {
        const LONG* in = in_;
        LONG* out = out_;
        const LONG width = width_; // locals: the pixel's byte stores could alias any member
        // Plain scalars: kept apart, the three channels' chains stay in integer registers.
        LONG r1 = 0, g1 = 0, b1 = 0; // error of the pixel to the left
        LONG r2 = 0, g2 = 0, b2 = 0; // error of the pixel before that
        for (LONG x = 0; x < width; ++x, in += 3) {
            DibRgb e = pixel(x, DibRgb{in[0] + 7 * r1, in[1] + 7 * g1, in[2] + 7 * b1});
            if (x > 0) {
                out[0] = r2 + 5 * r1 + 3 * e.r;
                out[1] = g2 + 5 * g1 + 3 * e.g;
                out[2] = b2 + 5 * b1 + 3 * e.b;
                out += 3;
            }
            r2 = r1;
            g2 = g1;
            b2 = b1;
            r1 = e.r;
            g1 = e.g;
            b1 = e.b;
        }
        if (width > 0) {
            out[0] = r2 + 5 * r1;
            out[1] = g2 + 5 * g1;
            out[2] = b2 + 5 * b1;
        }
        LONG* done = in_;
        in_ = out_;
        out_ = done;
    }

private:
    LONG width_;
    HGLOBAL block_;
    LONG* in_;
    LONG* out_;
};

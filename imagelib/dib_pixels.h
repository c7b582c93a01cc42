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

// Two rows of per-channel error sums in sixteenths; pixel x uses entry x + 1 of the current row so
// that the below-left share of pixel 0 has a place.
class DibErrorRows {
public:
    explicit DibErrorRows(LONG width)
        : entries_(static_cast<SIZE_T>(width) + 2),
          block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * entries_ * 3 * sizeof(LONG))),
          base_(block_ ? static_cast<LONG*>(GlobalLock(block_)) : nullptr), current_(base_),
          below_(base_ ? base_ + entries_ * 3 : nullptr) {}
    ~DibErrorRows() {
        if (base_ != nullptr) GlobalUnlock(block_);
        if (block_ != nullptr) GlobalFree(block_);
    }
    DibErrorRows(const DibErrorRows&) = delete;
    DibErrorRows& operator=(const DibErrorRows&) = delete;

    bool ok() const { return base_ != nullptr; }

    // The sums waiting for pixel x, which are reset as they are taken.
    DibRgb take(LONG x) {
        LONG* e = current_ + 3 * (x + 1);
        DibRgb sums{e[0], e[1], e[2]};
        e[0] = e[1] = e[2] = 0;
        return sums;
    }

    // Passes pixel x's error on: 7/16 right, 3/16 below-left, 5/16 below, 1/16 below-right.
    void spread(LONG x, const DibRgb& error) {
        const int c[3] = {error.r, error.g, error.b};
        LONG* right = current_ + 3 * (x + 2);
        LONG* below = below_ + 3 * x;
        for (int k = 0; k < 3; ++k) {
            right[k] += 7 * c[k];
            below[k] += 3 * c[k];
            below[3 + k] += 5 * c[k];
            below[6 + k] += c[k];
        }
    }

    // Moves on to the next row. The two edge entries are never read, so they are cleared here to
    // keep their sums from growing over a tall picture.
    void next_row() {
        LONG* done = current_;
        current_ = below_;
        below_ = done;
        std::memset(below_, 0, 3 * sizeof(LONG));
        std::memset(below_ + 3 * (entries_ - 1), 0, 3 * sizeof(LONG));
    }

private:
    SIZE_T entries_;
    HGLOBAL block_;
    LONG* base_;
    LONG* current_;
    LONG* below_;
};

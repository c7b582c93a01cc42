// Small pictures for the dib tests, built in memory with rows given top row first as they read.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

#include "img_dib.h"
#include "img_file.h"

struct TestRgb {
    BYTE r, g, b;
};

// A zeroed picture of the given size and depth with its pixel block allocated.
inline Dib make_dib(LONG width, LONG height, int depth) {
    Dib dib{};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = static_cast<WORD>(depth);
    dib.num_colors = static_cast<SHORT>(depth == 24 ? 0 : 1 << depth);
    dib.color_bytes = static_cast<WORD>(dib.num_colors * 4);
    dib.scan_length = img_calc_scanlength(width, static_cast<WORD>(depth));
    dib.bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(dib.scan_length) * height);
    dib.xp_index = -1;
    return dib;
}

// A 24-bit picture; pixels[y][x] with y = 0 the top row.
inline Dib make_rgb_dib(const std::vector<std::vector<TestRgb>>& pixels) {
    LONG height = static_cast<LONG>(pixels.size());
    LONG width = static_cast<LONG>(pixels[0].size());
    Dib dib = make_dib(width, height, 24);
    auto* bits = static_cast<BYTE*>(GlobalLock(dib.bits));
    for (LONG y = 0; y < height; ++y) {
        BYTE* row = bits + (height - 1 - y) * dib.scan_length;
        for (LONG x = 0; x < width; ++x) {
            row[3 * x] = pixels[y][x].b;
            row[3 * x + 1] = pixels[y][x].g;
            row[3 * x + 2] = pixels[y][x].r;
        }
    }
    GlobalUnlock(dib.bits);
    return dib;
}

// A palette picture of depth 1, 4 or 8; indices[y][x] with y = 0 the top row. The colours go into
// the file, display and working tables.
inline Dib make_index_dib(int depth, const std::vector<std::vector<int>>& indices, const std::vector<TestRgb>& colors) {
    LONG height = static_cast<LONG>(indices.size());
    LONG width = static_cast<LONG>(indices[0].size());
    Dib dib = make_dib(width, height, depth);
    for (size_t i = 0; i < colors.size(); ++i) {
        dib.file_colors[i] = RGBQUAD{colors[i].b, colors[i].g, colors[i].r, 0};
    }
    std::memcpy(dib.display_colors, dib.file_colors, sizeof dib.file_colors);
    std::memcpy(dib.colors, dib.file_colors, sizeof dib.file_colors);
    auto* bits = static_cast<BYTE*>(GlobalLock(dib.bits));
    for (LONG y = 0; y < height; ++y) {
        BYTE* row = bits + (height - 1 - y) * dib.scan_length;
        for (LONG x = 0; x < width; ++x) {
            int v = indices[y][x];
            if (depth == 8) row[x] = static_cast<BYTE>(v);
            if (depth == 4) row[x / 2] |= static_cast<BYTE>(x % 2 ? v : v << 4);
            if (depth == 1) row[x / 8] |= static_cast<BYTE>(v << (7 - x % 8));
        }
    }
    GlobalUnlock(dib.bits);
    return dib;
}

// The bytes of memory row y (y = 0 the bottom row), whole scan length.
inline std::vector<BYTE> memory_row(const Dib& dib, LONG y) {
    auto* bits = static_cast<const BYTE*>(GlobalLock(dib.bits));
    std::vector<BYTE> row(bits + y * dib.scan_length, bits + (y + 1) * dib.scan_length);
    GlobalUnlock(dib.bits);
    return row;
}

// The first `count` bytes of memory row y.
inline std::vector<BYTE> row_bytes(const Dib& dib, LONG y, size_t count) {
    std::vector<BYTE> row = memory_row(dib, y);
    row.resize(count);
    return row;
}

inline void free_dib(Dib& dib) {
    if (dib.bits != nullptr) GlobalFree(dib.bits);
    dib.bits = nullptr;
}

// Cancel hooks for the tests.
inline int cancel_always(void*) {
    return 1;
}

// Lets `*budget` calls through, then cancels.
inline int cancel_after(void* budget) {
    int* left = static_cast<int*>(budget);
    return (*left)-- <= 0 ? 1 : 0;
}

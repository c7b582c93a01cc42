// A run-length expander fed with a stream: the first four bytes give the picture's width and height.
#pragma once

#include "fuzz_support.h"
#include "img_rle.h"

inline int fuzz_expand(const uint8_t* data, size_t size, int bits, int (*expand)(Dib*, DWORD)) {
    if (size < 4)
        return 0;
    Dib dib{};
    dib.header.biSize = 40;
    dib.header.biWidth = data[0] | (data[1] & 0x0F) << 8; // up to 4095
    dib.header.biHeight = data[2] | (data[3] & 0x0F) << 8;
    dib.header.biBitCount = (WORD)bits;
    dib.header.biCompression = bits == 8 ? BI_RLE8 : BI_RLE4;
    dib.scan_length = img_calc_scanlength(dib.header.biWidth, (WORD)bits);
    DWORD stream = (DWORD)(size - 4);
    dib.bits = GlobalAlloc(GMEM_MOVEABLE, stream ? stream : 1);
    if (stream)
        memcpy(GlobalLock(dib.bits), data + 4, stream);
    GlobalUnlock(dib.bits);
    expand(&dib, stream);
    fuzz::free_bits(&dib);
    return 0;
}

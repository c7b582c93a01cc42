// The frame shared by resizing and canvas enlargement: a new pixel block of the new size is filled
// from the old one and swapped in only when filling succeeded.
#pragma once

#include <cstdint>

#include "dib_pixels.h"
#include "img_dib.h"
#include "img_file.h"

struct DibReshape {
    const BYTE* src;
    LONG src_scan;
    LONG src_width;
    LONG src_height;
    BYTE* dst;
    LONG dst_scan;
    LONG dst_width;
    LONG dst_height;
    ImgCancelFn cancel;
    void* cancel_data;

    const BYTE* src_row(LONG y) const { return src + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(src_scan); }
    BYTE* dst_row(LONG y) const { return dst + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dst_scan); }
    bool cancelled() const { return cancel != nullptr && cancel(cancel_data) != 0; }
};

// Runs fill(const DibReshape&) into a new block of new_width x new_height and installs it; the
// picture keeps its old block and size on any failure.
template <typename Fill>
int dib_reshape(Dib* dib, LONG new_width, LONG new_height, ImgCancelFn cancel, void* cancel_data, Fill fill) {
    if (new_width == dib->header.biWidth && new_height == dib->header.biHeight) return IMG_OK;
    if (new_width <= 0 || new_height <= 0 || dib->bits == nullptr) return IMG_ERR_FORMAT;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = new_width;
    header.biHeight = new_height;
    header.biPlanes = 1;
    header.biBitCount = dib->header.biBitCount;
    header.biCompression = dib->header.biCompression;
    const LONG dst_scan = img_calc_scanlength(new_width, header.biBitCount);
    // Row lengths are 16-bit quantities; a row that does not fit one would be cut short.
    if (dst_scan < (static_cast<int64_t>(new_width) * header.biBitCount + 7) / 8) return IMG_ERR_FORMAT;
    DibNewBlock block(img_calc_bits_size(&header));
    if (block.get() == nullptr) return IMG_ERR_MEMORY;
    {
        DibLockedBlock src(dib->bits);
        DibLockedBlock dst(block.get());
        if (src.data() == nullptr || dst.data() == nullptr) return IMG_ERR_MEMORY;
        DibReshape job{src.data(), dib->scan_length, dib->header.biWidth, dib->header.biHeight, dst.data(), dst_scan,
                       new_width, new_height, cancel, cancel_data};
        int result = fill(job);
        if (result != IMG_OK) return result;
    }
    GlobalFree(dib->bits);
    dib->bits = block.release();
    dib->header.biWidth = new_width;
    dib->header.biHeight = new_height;
    // A stale image size would make every later size calculation report the old block.
    dib->header.biSizeImage = 0;
    dib->scan_length = dst_scan;
    return IMG_OK;
}

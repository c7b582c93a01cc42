/* Single-pixel access and row expansion through a picture's colour tables. */
#include "img_internal.h"

#include <stdlib.h>

namespace {

/* Byte offset of the pixel's row, or -1 outside the picture or its block. */
long long row_offset(const Dib* dib, LONG x, LONG y) {
    const BITMAPINFOHEADER& h = dib->header;
    if (!dib->bits || x < 0 || y < 0 || x >= h.biWidth || y >= h.biHeight || dib->scan_length <= 0)
        return -1;
    long long offset = (long long)(h.biHeight - 1 - y) * dib->scan_length;
    unsigned long long pixel_end = (((unsigned long long)x + 1) * h.biBitCount + 7) / 8;
    if ((unsigned long long)offset + pixel_end > GlobalSize(dib->bits))
        return -1;
    return offset;
}

int index_in_row(const BYTE* row, LONG x, WORD bits_per_pixel) {
    switch (bits_per_pixel) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    case 8:
        return row[x];
    default:
        return 0;
    }
}

const RGBQUAD* table_of(const Dib* dib, int table) {
    return table == 1 ? dib->mask_colors : dib->display_colors;
}

int table_count(const Dib* dib) {
    return dib->num_colors < 0 ? 0 : dib->num_colors > 256 ? 256 : dib->num_colors;
}

void copy_scan_to_24(BYTE* out, const BYTE* row, const Dib* dib, WORD bits_per_pixel) {
    for (LONG x = 0; x < dib->header.biWidth; ++x) {
        const RGBQUAD& q = dib->display_colors[index_in_row(row, x, bits_per_pixel)];
        *out++ = q.rgbBlue;
        *out++ = q.rgbGreen;
        *out++ = q.rgbRed;
    }
}

} // namespace

extern "C" {

COLORREF img_get_pixel(const Dib* dib, LONG x, LONG y, int table) {
    long long offset = row_offset(dib, x, y);
    if (offset < 0)
        return 0;
    LockedBlock block(dib->bits);
    if (!block)
        return 0;
    const BYTE* row = block.data() + offset;
    WORD depth = dib->header.biBitCount;
    if (depth == 24)
        return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    if (depth != 1 && depth != 4 && depth != 8)
        return 0;
    return img_rgbquad_color(table_of(dib, table)[index_in_row(row, x, depth)]);
}

int img_get_pixel_idx(const Dib* dib, LONG x, LONG y) {
    long long offset = row_offset(dib, x, y);
    if (offset < 0)
        return 0;
    LockedBlock block(dib->bits);
    return block ? index_in_row(block.data() + offset, x, dib->header.biBitCount) : 0;
}

void img_set_pixel(Dib* dib, LONG x, LONG y, COLORREF color, int table) {
    long long offset = row_offset(dib, x, y);
    if (offset < 0)
        return;
    LockedBlock block(dib->bits);
    if (!block)
        return;
    BYTE* row = block.data() + offset;
    WORD depth = dib->header.biBitCount;
    if (depth == 24) {
        row[x * 3] = GetBValue(color);
        row[x * 3 + 1] = GetGValue(color);
        row[x * 3 + 2] = GetRValue(color);
        return;
    }
    int index = img_get_nearest_rgbquad(color, table_of(dib, table), table_count(dib));
    switch (depth) {
    case 1: {
        BYTE bit = (BYTE)(0x80 >> (x % 8));
        row[x / 8] = (BYTE)((row[x / 8] & ~bit) | ((index & 1) ? bit : 0));
        break;
    }
    case 4:
        if (x % 2)
            row[x / 2] = (BYTE)((row[x / 2] & 0xF0) | (index & 0x0F));
        else
            row[x / 2] = (BYTE)((row[x / 2] & 0x0F) | (index & 0x0F) << 4);
        break;
    case 8:
        row[x] = (BYTE)index;
        break;
    }
}

void img_copy_scan_8_to_24(BYTE* out, const BYTE* row, const Dib* dib) {
    copy_scan_to_24(out, row, dib, 8);
}

void img_copy_scan_4_to_24(BYTE* out, const BYTE* row, const Dib* dib) {
    copy_scan_to_24(out, row, dib, 4);
}

void img_copy_scan_1_to_24(BYTE* out, const BYTE* row, const Dib* dib) {
    copy_scan_to_24(out, row, dib, 1);
}

int img_lookup_rgbquad(COLORREF color, const RGBQUAD* entries, int count) {
    for (int i = 0; i < count; ++i)
        if (entries[i].rgbRed == GetRValue(color) && entries[i].rgbGreen == GetGValue(color) &&
            entries[i].rgbBlue == GetBValue(color))
            return i;
    return -1;
}

int img_get_nearest_rgbquad(COLORREF color, const RGBQUAD* entries, int count) {
    int best = 768, best_index = 0;
    for (int i = 0; i < count; ++i) {
        int distance = abs(entries[i].rgbRed - GetRValue(color)) + abs(entries[i].rgbGreen - GetGValue(color)) +
                       abs(entries[i].rgbBlue - GetBValue(color));
        if (distance < best) {
            best = distance;
            best_index = i;
            if (distance == 0)
                break;
        }
    }
    return best_index;
}

} // extern "C"

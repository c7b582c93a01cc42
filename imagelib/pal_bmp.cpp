/* The colour table of a Windows bitmap file taken as a palette. */
#include "img_internal.h"
#include "pal_internal.h"

namespace {

int read_bmp(HFILE file, PaletteTable* table) {
    BITMAPFILEHEADER file_header;
    BITMAPINFOHEADER info;
    if (!pal_read_exact(file, &file_header, sizeof file_header))
        return IMG_ERR_READ;
    if (file_header.bfType != 0x4D42)
        return IMG_ERR_FORMAT;
    if (!pal_read_exact(file, &info, sizeof info))
        return IMG_ERR_READ;
    DWORD count = info.biClrUsed;
    if (count > 256)
        return IMG_ERR_FORMAT;
    if (!count && !(count = (DWORD)img_default_colors(info.biBitCount)))
        return IMG_ERR_FORMAT;
    RGBQUAD colors[256];
    if (!pal_read_exact(file, colors, count * 4))
        return IMG_ERR_READ;
    for (DWORD i = 0; i < count; ++i)
        table->entries[i] = RGB(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue);
    table->count = (SHORT)count;
    return IMG_OK;
}

} // namespace

extern "C" {

int pal_read_palette_bmp(LPCSTR path, PaletteTable* table) {
    return pal_read_file(path, table, read_bmp);
}

} // extern "C"

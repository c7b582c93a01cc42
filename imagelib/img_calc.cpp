/* Size rules of pictures, computed as the bitmap format defines them. */
#include "img_internal.h"

extern "C" {

LONG img_calc_scanlength(LONG width, WORD bits_per_pixel) {
    /* 16-bit arithmetic on purpose: the row rule of the format this library writes and reads. */
    WORD w = (WORD)width;
    switch (bits_per_pixel) {
    case 1:
        return (WORD)((WORD)(w + 31) & 0xFFE0) / 8;
    case 4:
        return (WORD)((WORD)(w + 7) & 0xFFF8) / 2;
    case 8:
        return (WORD)((WORD)(w + 3) & 0xFFFC);
    default:
        return (WORD)((WORD)(w * 3 + 3) & 0xFFFC);
    }
}

DWORD img_calc_bits_size(const BITMAPINFOHEADER* header) {
    if (header->biSizeImage)
        return header->biSizeImage;
    return (DWORD)img_calc_scanlength(header->biWidth, header->biBitCount) * (DWORD)header->biHeight;
}

WORD img_calc_numcolors(const BITMAPINFOHEADER* header) {
    if (header->biClrUsed)
        return (WORD)header->biClrUsed;
    if (header->biClrImportant)
        return (WORD)header->biClrImportant;
    return (WORD)img_default_colors(header->biBitCount);
}

DWORD img_calc_color_size(const BITMAPINFOHEADER* header) {
    return (DWORD)img_calc_numcolors(header) * 4;
}

DWORD img_calc_header_size(const BITMAPINFOHEADER* header) {
    return 40 + img_calc_color_size(header);
}

DWORD img_calc_size(const BITMAPINFOHEADER* header) {
    return img_calc_header_size(header) + img_calc_bits_size(header);
}

} // extern "C"

/* The checks every loader makes on a picture's header before it trusts it. */
#include "img_internal.h"

int img_default_colors(WORD bits_per_pixel) {
    switch (bits_per_pixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

LONG img_check_geometry(const BITMAPINFOHEADER* h) {
    /* The row rule is 16-bit: a width it wraps for would get a wrong row length. Top-down pictures
       (negative heights) are not supported. */
    if (h->biWidth <= 0 || h->biHeight <= 0)
        return 0;
    unsigned long long true_row = ((unsigned long long)h->biWidth * h->biBitCount + 31) / 32 * 4;
    LONG scan = img_calc_scanlength(h->biWidth, h->biBitCount);
    if ((unsigned long long)scan != true_row)
        return 0;
    if ((unsigned long long)scan * (unsigned long long)h->biHeight > 0xFFFFFFFFull)
        return 0;
    return scan;
}

int img_set_layout(Dib* dib, int colors) {
    LONG scan = img_check_geometry(&dib->header);
    if (!scan)
        return IMG_ERR_FORMAT;
    dib->num_colors = (SHORT)colors;
    dib->color_bytes = (WORD)(colors * 4);
    dib->scan_length = scan;
    return IMG_OK;
}

int img_check_header(Dib* dib) {
    const BITMAPINFOHEADER& h = dib->header;
    bool supported;
    switch (h.biBitCount) {
    case 1:
    case 24:
        supported = h.biCompression == BI_RGB;
        break;
    case 4:
        supported = h.biCompression == BI_RGB || h.biCompression == BI_RLE4;
        break;
    case 8:
        supported = h.biCompression == BI_RGB || h.biCompression == BI_RLE8;
        break;
    default:
        supported = false;
    }
    if (!supported || h.biClrUsed > 256)
        return IMG_ERR_FORMAT;
    return img_set_layout(dib, h.biClrUsed ? (int)h.biClrUsed : img_default_colors(h.biBitCount));
}

DWORD img_rows_size(const Dib* dib) {
    return (DWORD)dib->scan_length * (DWORD)dib->header.biHeight;
}

DWORD img_pixel_block_size(const Dib* dib, DWORD data_size) {
    return dib->header.biCompression == BI_RGB ? img_rows_size(dib) : data_size;
}

DWORD img_pixel_read_size(const Dib* dib, DWORD data_size) {
    DWORD block = img_pixel_block_size(dib, data_size);
    return data_size < block ? data_size : block;
}

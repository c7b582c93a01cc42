/* Writing pictures as Windows bitmap files, run-length compressed when that is smaller. */
#include "img_internal.h"
#include "img_rle.h"

#include <string.h>

namespace {

bool write_all(HFILE file, const void* data, DWORD size) {
    const BYTE* p = (const BYTE*)data;
    const DWORD piece = 1u << 30;
    while (size) {
        DWORD n = size < piece ? size : piece;
        long written = _hwrite(file, (LPCCH)p, (long)n);
        if (written != (long)n)
            return false;
        p += n;
        size -= n;
    }
    return true;
}

/* Colour count a reader derives from a header: biClrUsed, or the depth's full table. */
DWORD colors_a_reader_expects(const BITMAPINFOHEADER& h) {
    return h.biClrUsed ? h.biClrUsed : (DWORD)img_default_colors(h.biBitCount);
}

} // namespace

extern "C" {

int img_write_file(LPCSTR path, Dib* dib, int compress) {
    HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR)
        return IMG_ERR_CREATE;
    int result = img_write_open_file(file, dib, compress);
    _lclose(file);
    if (result != IMG_OK)
        DeleteFileA(path);
    return result;
}

int img_write_open_file(HFILE file, Dib* dib, int compress) {
    /* A record without pixels would make a file that reads back as a black picture. */
    if (!dib->bits)
        return IMG_ERR_FORMAT;
    dib->header.biSize = sizeof(BITMAPINFOHEADER);
    /* The colour table written is the one the record holds, and the written header says how long it
       is, so that readers find the pixels right behind it. */
    DWORD color_bytes = dib->color_bytes <= sizeof dib->colors ? dib->color_bytes & ~3u : sizeof dib->colors;
    if (color_bytes)
        memcpy(dib->colors, dib->file_colors, color_bytes);
    BITMAPINFOHEADER info = dib->header;
    if (colors_a_reader_expects(info) != color_bytes / 4)
        info.biClrUsed = color_bytes / 4;

    DWORD data_size = img_calc_bits_size(&dib->header);
    SIZE_T held = GlobalSize(dib->bits);
    if (data_size > held)
        data_size = (DWORD)held; /* never write from past the block */
    DWORD header_size = sizeof info + color_bytes;

    HGLOBAL packed = 0;
    DWORD packed_size = 0;
    if (compress && info.biCompression == BI_RGB && (info.biBitCount == 4 || info.biBitCount == 8)) {
        int packed_result = info.biBitCount == 4 ? img_compress_RLE4(dib, &packed, &packed_size)
                                                 : img_compress_RLE8(dib, &packed, &packed_size);
        if (packed_result != IMG_OK) {
            packed = 0;
        } else if ((unsigned long long)packed_size + 2 < data_size) {
            info.biCompression = info.biBitCount == 4 ? BI_RLE4 : BI_RLE8;
            info.biSizeImage = packed_size;
        } else {
            GlobalFree(packed);
            packed = 0;
        }
    }
    HGLOBAL pixels = packed ? packed : dib->bits;
    DWORD pixel_size = packed ? packed_size : data_size;

    BITMAPFILEHEADER file_header;
    file_header.bfType = 0x4D42;
    file_header.bfSize = sizeof file_header + header_size + pixel_size;
    file_header.bfReserved1 = 0;
    file_header.bfReserved2 = 0;
    file_header.bfOffBits = sizeof file_header + header_size;

    bool ok = write_all(file, &file_header, sizeof file_header) && write_all(file, &info, sizeof info) &&
              write_all(file, dib->colors, color_bytes);
    if (ok && pixel_size) {
        LockedBlock block(pixels);
        ok = block && write_all(file, block.data(), pixel_size);
    }
    if (packed)
        GlobalFree(packed);
    return ok ? IMG_OK : IMG_ERR_WRITE;
}

} // extern "C"

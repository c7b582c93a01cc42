/* Run-length compression of 8- and 4-bit pictures: rows encoded one by one, each closed with end of
   line, the whole closed with end of bitmap. */
#include "img_internal.h"
#include "img_rle.h"
#include "img_rle_rows.h"

#include <string.h>

namespace {

typedef void (*EncodeRow)(const BYTE* row, LONG width, RleBytes& out);

int compress(const Dib* dib, HGLOBAL* block_out, DWORD* size_out, int bits_per_pixel, EncodeRow encode,
             EncodeRow encode_raw) {
    const BITMAPINFOHEADER& h = dib->header;
    LONG scan = img_check_geometry(&h);
    if (h.biBitCount != bits_per_pixel || !scan || !dib->bits)
        return IMG_ERR_FORMAT;
    DWORD rows_size = (DWORD)scan * (DWORD)h.biHeight;
    if (GlobalSize(dib->bits) < rows_size)
        return IMG_ERR_FORMAT;
    HGLOBAL block = GlobalAlloc(IMG_BLOCK_FLAGS, rows_size);
    if (!block)
        return IMG_ERR_MEMORY;
    /* The output has the size of the rows and must stay 8 bytes clear of its end, so that only
       encodings that really save space succeed. */
    const unsigned long long limit = rows_size > 8 ? rows_size - 8 : 0;
    unsigned long long used = 0;
    bool fits = true;
    {
        LockedBlock in(dib->bits);
        LockedBlock out(block);
        fits = in && out;
        RleBytes encoded;
        for (LONG y = 0; fits && y <= h.biHeight; ++y) {
            encoded.clear();
            if (y < h.biHeight) {
                const BYTE* row = in.data() + (size_t)y * (size_t)scan;
                encode(row, h.biWidth, encoded);
                if ((LONG)encoded.size() + 2 > h.biWidth) {
                    encoded.clear();
                    encode_raw(row, h.biWidth, encoded);
                }
                encoded.insert(encoded.end(), {0, 0});
            } else {
                encoded.insert(encoded.end(), {0, 1});
            }
            if (used + encoded.size() > limit) {
                fits = false;
            } else {
                memcpy(out.data() + used, encoded.data(), encoded.size());
                used += encoded.size();
            }
        }
    }
    if (!fits) {
        GlobalFree(block);
        return IMG_ERR_FORMAT;
    }
    *block_out = block;
    *size_out = (DWORD)used;
    return IMG_OK;
}

} // namespace

extern "C" {

int img_compress_RLE8(const Dib* dib, HGLOBAL* block_out, DWORD* size_out) {
    return compress(dib, block_out, size_out, 8, img_rle8_encode_row, img_rle8_encode_row_raw);
}

int img_compress_RLE4(const Dib* dib, HGLOBAL* block_out, DWORD* size_out) {
    return compress(dib, block_out, size_out, 4, img_rle4_encode_row, img_rle4_encode_row_raw);
}

} // extern "C"

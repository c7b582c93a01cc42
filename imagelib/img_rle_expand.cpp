/* Expansion of run-length encoded 8- and 4-bit pixel data into plain rows. Every read is checked
   against the encoded data and every write against the rows, so no stream reaches outside either. */
#include "img_internal.h"
#include "img_rle.h"

namespace {

/* Writes pixels at a nibble position for 4-bit rows or a byte position for 8-bit rows. */
struct RowWriter {
    BYTE* rows;
    unsigned long long size;      /* bytes of the rows */
    unsigned long long row_start; /* byte offset of the current row */
    unsigned long long pos;       /* write position: bytes (8-bit) or nibbles (4-bit) */
};

bool put_nibble(RowWriter& w, BYTE value) {
    unsigned long long byte = w.pos / 2;
    if (byte >= w.size)
        return false;
    if (w.pos % 2 == 0)
        w.rows[byte] = (BYTE)(value << 4);
    else
        w.rows[byte] |= (BYTE)(value & 0x0F);
    ++w.pos;
    return true;
}

/* Decodes one stream; bits_per_pixel is 4 or 8. */
int expand(const BYTE* in, DWORD in_size, RowWriter& w, LONG scan, int bits_per_pixel) {
    const unsigned per_byte = bits_per_pixel == 4 ? 2 : 1; /* positions per byte */
    DWORD r = 0;
    for (;;) {
        if (in_size - r < 2)
            return IMG_ERR_FORMAT;
        BYTE first = in[r], second = in[r + 1];
        r += 2;
        if (first) {
            if (per_byte == 1) {
                if (w.pos > w.size || w.size - w.pos < first)
                    return IMG_ERR_FORMAT;
                for (unsigned i = 0; i < first; ++i)
                    w.rows[w.pos++] = second;
            } else {
                for (unsigned i = 0; i < first; ++i)
                    if (!put_nibble(w, i % 2 ? second & 0x0F : second >> 4))
                        return IMG_ERR_FORMAT;
            }
            continue;
        }
        switch (second) {
        case 0: /* end of line */
            w.row_start += (unsigned long long)scan;
            w.pos = w.row_start * per_byte;
            break;
        case 1: /* end of bitmap */
            return IMG_OK;
        case 2: { /* delta */
            if (in_size - r < 2)
                return IMG_ERR_FORMAT;
            BYTE dx = in[r], dy = in[r + 1];
            r += 2;
            unsigned long long up = (unsigned long long)dy * (unsigned long long)scan;
            w.pos += dx + up * per_byte;
            w.row_start += up;
            break;
        }
        default: { /* absolute run of `second` pixels */
            unsigned n = second;
            unsigned bytes = (n + per_byte - 1) / per_byte;
            if (in_size - r < bytes)
                return IMG_ERR_FORMAT;
            if (per_byte == 1) {
                if (w.pos > w.size || w.size - w.pos < n)
                    return IMG_ERR_FORMAT;
                for (unsigned i = 0; i < n; ++i)
                    w.rows[w.pos++] = in[r + i];
            } else {
                for (unsigned i = 0; i < n; ++i) {
                    BYTE b = in[r + i / 2];
                    if (!put_nibble(w, i % 2 ? b & 0x0F : b >> 4))
                        return IMG_ERR_FORMAT;
                }
            }
            /* Runs occupy an even number of bytes; the pad byte may be missing at the very end. */
            r += bytes + (bytes % 2);
            if (r > in_size)
                r = in_size;
            break;
        }
        }
    }
}

int expand_dib(Dib* dib, DWORD compressed_size, int bits_per_pixel) {
    if (compressed_size == 0 || dib->header.biBitCount != bits_per_pixel || !dib->bits)
        return IMG_ERR_FORMAT;
    LONG scan = img_check_geometry(&dib->header);
    if (!scan)
        return IMG_ERR_FORMAT;
    /* The stream cannot be longer than the block that holds it. */
    SIZE_T held = GlobalSize(dib->bits);
    if (compressed_size > held)
        compressed_size = (DWORD)held;
    DWORD rows_size = (DWORD)scan * (DWORD)dib->header.biHeight;
    HGLOBAL rows = GlobalAlloc(IMG_BLOCK_FLAGS, rows_size);
    if (!rows)
        return IMG_ERR_MEMORY;
    int result;
    {
        LockedBlock in(dib->bits);
        LockedBlock out(rows);
        if (!in || !out) {
            result = IMG_ERR_MEMORY;
        } else {
            RowWriter w{out.data(), rows_size, 0, 0};
            result = expand(in.data(), compressed_size, w, scan, bits_per_pixel);
        }
    }
    if (result != IMG_OK) {
        GlobalFree(rows);
        return result;
    }
    GlobalFree(dib->bits);
    dib->bits = rows;
    dib->header.biCompression = BI_RGB;
    dib->header.biSizeImage = 0;
    return IMG_OK;
}

} // namespace

extern "C" {

int img_expand_RLE8(Dib* dib, DWORD compressed_size) {
    return expand_dib(dib, compressed_size, 8);
}

int img_expand_RLE4(Dib* dib, DWORD compressed_size) {
    return expand_dib(dib, compressed_size, 4);
}

} // extern "C"

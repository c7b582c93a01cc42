/* Run choice of the 4-bit run-length encoder, which works on bytes holding two pixels. */
#include "img_rle_rows.h"

namespace {

BYTE nibble(const BYTE* row, LONG i) {
    return i % 2 ? row[i / 2] & 0x0F : row[i / 2] >> 4;
}

/* Emits an absolute run of pixels held back until its length is known: an odd count leaves the last
   low nibble clear, an odd byte count gets a pad byte. */
void flush_absolute(std::vector<BYTE>& pixels, RleBytes& out) {
    if (pixels.empty())
        return;
    out.push_back(0);
    out.push_back((BYTE)pixels.size());
    size_t bytes = (pixels.size() + 1) / 2;
    for (size_t b = 0; b < bytes; ++b) {
        BYTE low = 2 * b + 1 < pixels.size() ? pixels[2 * b + 1] : 0;
        out.push_back((BYTE)(pixels[2 * b] << 4 | low));
    }
    if (bytes % 2)
        out.push_back(0);
    pixels.clear();
}

void append_pixels(std::vector<BYTE>& pixels, const BYTE* row, LONG from, LONG count) {
    for (LONG i = from; i < from + count; ++i)
        pixels.push_back(nibble(row, i));
}

/* An encoded run starting at pixel i: two pixels of a byte alternate; a single pixel on an odd position
   moves into the high nibble. */
void encoded_run(const BYTE* row, LONG i, LONG run, RleBytes& out) {
    out.push_back((BYTE)run);
    out.push_back(i % 2 ? (BYTE)(nibble(row, i) << 4) : row[i / 2]);
}

} // namespace

void img_rle4_encode_row(const BYTE* row, LONG width, RleBytes& out) {
    const LONG row_bytes = (width + 1) / 2;
    std::vector<BYTE> pending;
    LONG i = 0;
    while (i < width) {
        LONG remaining = width - i;
        LONG run = 1;
        if (i % 2 == 0 && remaining > 1) {
            LONG b = i / 2, k = 1;
            while (b + k < row_bytes && k < 127 && row[b + k] == row[b])
                ++k;
            run = 2 * k < remaining ? 2 * k : remaining;
        }
        if (run > 3 || remaining - run < 4) {
            flush_absolute(pending, out);
            encoded_run(row, i, run, out);
            i += run;
            continue;
        }
        if (pending.size() > 253)
            flush_absolute(pending, out);
        LONG take = !pending.empty() ? (remaining == 1 ? 1 : 2) : (remaining <= 4 ? 3 : 4);
        append_pixels(pending, row, i, take);
        i += take;
    }
    flush_absolute(pending, out);
}

void img_rle4_encode_row_raw(const BYTE* row, LONG width, RleBytes& out) {
    std::vector<BYTE> pending;
    LONG i = 0;
    while (width - i > 3) {
        LONG n = width - i < 255 ? width - i : 255;
        append_pixels(pending, row, i, n);
        flush_absolute(pending, out);
        i += n;
    }
    while (i < width) {
        LONG run = i % 2 == 0 && width - i >= 2 ? 2 : 1;
        encoded_run(row, i, run, out);
        i += run;
    }
}

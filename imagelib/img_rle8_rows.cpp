/* Run choice of the 8-bit run-length encoder. */
#include "img_rle_rows.h"

namespace {

/* Emits an absolute run held back until its length is known, with its pad byte. */
void flush_absolute(std::vector<BYTE>& pending, RleBytes& out) {
    if (pending.empty())
        return;
    out.push_back(0);
    out.push_back((BYTE)pending.size());
    out.insert(out.end(), pending.begin(), pending.end());
    if (pending.size() % 2)
        out.push_back(0);
    pending.clear();
}

} // namespace

void img_rle8_encode_row(const BYTE* row, LONG width, RleBytes& out) {
    std::vector<BYTE> pending;
    LONG i = 0;
    while (i < width) {
        LONG run = 1;
        while (i + run < width && run < 255 && row[i + run] == row[i])
            ++run;
        if (run > 3 || width - i - run < 3) {
            flush_absolute(pending, out);
            out.push_back((BYTE)run);
            out.push_back(row[i]);
            i += run;
        } else if (!pending.empty() && pending.size() < 255) {
            pending.push_back(row[i++]);
        } else {
            flush_absolute(pending, out);
            pending.assign(row + i, row + i + 3);
            i += 3;
        }
    }
    flush_absolute(pending, out);
}

void img_rle8_encode_row_raw(const BYTE* row, LONG width, RleBytes& out) {
    LONG i = 0;
    std::vector<BYTE> pending;
    while (width - i > 2) {
        LONG n = width - i < 254 ? width - i : 254;
        pending.assign(row + i, row + i + n);
        flush_absolute(pending, out);
        i += n;
    }
    for (; i < width; ++i) {
        out.push_back(1);
        out.push_back(row[i]);
    }
}

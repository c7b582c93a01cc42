// The greyed copy of a picture: every second pixel, alternating by row, made the highest index of its
// depth (palette pictures) or black (24-bit pictures), for img_blt's greyed pass.
#include <cstring>

#include "img.h"
#include "img_internal.h"

namespace {

void checker_indices(BYTE* rows, const Dib* dib)
{
    const int bits = dib->header.biBitCount;
    WORD pattern = bits == 1 ? 0x5555 : bits == 4 ? 0x0F0F : 0x00FF;
    for (LONG y = 0; y < dib->header.biHeight; y++) {
        BYTE* row = rows + static_cast<size_t>(y) * static_cast<size_t>(dib->scan_length);
        // 16-bit little-endian words.
        for (LONG i = 0; i + 1 < dib->scan_length; i += 2) {
            row[i] |= static_cast<BYTE>(pattern & 0xFF);
            row[i + 1] |= static_cast<BYTE>(pattern >> 8);
        }
        pattern = static_cast<WORD>(~pattern);
    }
}

void checker_black(BYTE* rows, const Dib* dib)
{
    const COLORREF xp = dib->xp_color;
    bool keep_first = true;
    for (LONG y = 0; y < dib->header.biHeight; y++) {
        BYTE* p = rows + static_cast<size_t>(y) * static_cast<size_t>(dib->scan_length);
        for (LONG x = 0; x < dib->header.biWidth; x++, p += 3) {
            const bool first_of_pair = (x & 1) == 0;
            if (first_of_pair == keep_first) continue;
            if (xp != 0 && RGB(p[2], p[1], p[0]) == xp) continue;  // transparent pixels stay transparent
            p[0] = p[1] = p[2] = 0;
        }
        keep_first = !keep_first;
    }
}

}  // namespace

extern "C" int img_gray_image(Dib* dib)
{
    if (dib->gray_bits) {
        GlobalFree(dib->gray_bits);
        dib->gray_bits = nullptr;
    }
    if (!dib->bits || dib->header.biHeight <= 0 || dib->scan_length <= 0) return IMG_ERR_FORMAT;
    const size_t bytes = static_cast<size_t>(dib->scan_length) * static_cast<size_t>(dib->header.biHeight);
    HGLOBAL grey = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (!grey) return IMG_ERR_MEMORY;
    bool copied = false;
    {
        LockedBlock out(grey);
        LockedBlock in(dib->bits);
        if (out && in) {
            std::memcpy(out.data(), in.data(), bytes);
            const int depth = dib->header.biBitCount;
            if (depth == 1 || depth == 4 || depth == 8) checker_indices(out.data(), dib);
            else if (depth == 24) checker_black(out.data(), dib);
            copied = true;
        }
    }
    if (!copied) {
        GlobalFree(grey);
        return IMG_ERR_MEMORY;
    }
    dib->gray_bits = grey;
    return IMG_OK;
}

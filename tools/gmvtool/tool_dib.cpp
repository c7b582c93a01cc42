#include "tool_dib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

bool dib_make(Dib& dib, LONG width, LONG height, WORD bits) {
    std::memset(&dib, 0, sizeof(dib));
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = bits;
    dib.header.biCompression = BI_RGB;
    dib.scan_length = img_calc_scanlength(width, bits);
    if (bits == 1) {
        dib.num_colors = 2;
        dib.color_bytes = 8;
        dib.header.biClrUsed = 2;
        RGBQUAD black{0, 0, 0, 0};
        RGBQUAD white{255, 255, 255, 0};
        for (RGBQUAD* table : {dib.colors, dib.display_colors, dib.file_colors}) {
            table[0] = black;
            table[1] = white;
        }
    }
    dib.bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(dib.scan_length) * height);
    return dib.bits != 0;
}

BYTE* dib_rows(Dib& dib) {
    return static_cast<BYTE*>(GlobalLock(dib.bits));
}

namespace {

bool is_light(BYTE r, BYTE g, BYTE b) {
    return r * 30 + g * 59 + b * 11 >= 128 * 100;
}

} // namespace

bool dib_to_black_white(const Dib& src, Dib& out) {
    LONG w = src.header.biWidth;
    LONG h = src.header.biHeight;
    WORD bits = src.header.biBitCount;
    if (!dib_make(out, w, h, 1)) return false;
    bool light_index[256];
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = src.display_colors[i];
        light_index[i] = is_light(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    const BYTE* in = static_cast<const BYTE*>(GlobalLock(src.bits));
    BYTE* rows = dib_rows(out);
    // Both pictures are bottom-up with the same rows, so row n of one is row n of the other.
    for (LONG y = 0; y < h; ++y) {
        const BYTE* s = in + static_cast<size_t>(y) * src.scan_length;
        BYTE* row = rows + static_cast<size_t>(y) * out.scan_length;
        for (LONG x = 0; x < w; ++x) {
            bool light;
            switch (bits) {
            case 1: light = light_index[(s[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: light = light_index[(s[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
            case 8: light = light_index[s[x]]; break;
            default: light = is_light(s[3 * x + 2], s[3 * x + 1], s[3 * x]); break;
            }
            if (light) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    GlobalUnlock(out.bits);
    GlobalUnlock(src.bits);
    return true;
}

bool dib_bitmap_bytes(Dib& dib, Bytes& out, std::string& error) {
    char path[] = "/tmp/gmvtool-bmp-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        error = "cannot make a temporary file";
        return false;
    }
    close(fd);
    int code = img_write_file(path, &dib, 0);
    bool ok = code == IMG_OK && read_whole_file(path, out);
    std::remove(path);
    if (!ok) error = "cannot write a bitmap (image library code " + std::to_string(code) + ")";
    return ok;
}

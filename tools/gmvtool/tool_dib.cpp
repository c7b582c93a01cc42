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

bool dib_to_black_white(const Dib& src, Dib& out) {
    LONG w = src.header.biWidth;
    LONG h = src.header.biHeight;
    if (!dib_make(out, w, h, 1)) return false;
    BYTE* rows = dib_rows(out);
    for (LONG y = 0; y < h; ++y) {
        BYTE* row = rows + static_cast<size_t>(h - 1 - y) * out.scan_length;
        for (LONG x = 0; x < w; ++x) {
            COLORREF c = img_get_pixel(&src, x, y, 0);
            int light = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
            if (light >= 128 * 100) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    GlobalUnlock(out.bits);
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

#include "dib_depth.h"

#include <cstring>

#include "img_file.h"

void dib_set_depth(Dib* dib, int depth, LONG num_colors, const RGBQUAD* table) {
    if (num_colors < 0 || table == nullptr) num_colors = 0;
    if (num_colors > 256) num_colors = 256;
    dib->header.biBitCount = static_cast<WORD>(depth);
    dib->header.biClrUsed = 0;
    dib->header.biClrImportant = 0;
    dib->header.biSizeImage = 0;
    dib->num_colors = static_cast<SHORT>(num_colors);
    dib->color_bytes = static_cast<WORD>(num_colors * 4);
    dib->scan_length = img_calc_scanlength(dib->header.biWidth, depth);
    if (num_colors > 0) std::memcpy(dib->file_colors, table, static_cast<size_t>(num_colors) * sizeof(RGBQUAD));
}

// Depth bookkeeping shared by the dithers and the depth conversion.
#pragma once

#include "img_dib.h"

// Output depth for a palette of num_colors entries: 1 or 2 -> 1 bit, 3 ... 16 -> 4, more -> 8.
inline int dib_depth_for_colors(LONG num_colors) {
    return num_colors <= 2 ? 1 : num_colors <= 16 ? 4 : 8;
}

inline bool dib_is_supported_depth(int depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 24;
}

// Number of colour-table indices a pixel of this depth can name; 0 for 24-bit pixels.
inline DWORD dib_index_limit(int depth) {
    return depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 256 : 0;
}

// Gives the picture its new depth after a conversion: header fields, counts, row length, and the
// first num_colors entries of table (when given) as its file colours.
void dib_set_depth(Dib* dib, int depth, LONG num_colors, const RGBQUAD* table);

// Reading a BITMAPINFO: a checked description of DIB pixels and their colour table.
#pragma once

#include <vector>

#include "gdi_objects.h"

namespace plat::gdi {

struct DibDesc {
    int width = 0;
    int height = 0;  // rows, always positive
    bool top_down = false;
    int bits = 0;
    PixFmt fmt = PixFmt::Bgr24;
    int stride = 0;
    DWORD masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> colors;         // the colour table as RGB (resolved through the palette for DIB_PAL_COLORS)
    std::vector<uint16_t> pal_indices;  // DIB_PAL_COLORS: the logical palette indices as given
    size_t image_bytes() const { return size_t(stride) * size_t(height); }
};

// False for a header this layer does not take (Windows fails the call the same way). pal is the
// palette that DIB_PAL_COLORS indices refer to (may be null for DIB_RGB_COLORS).
bool parse_dib(const BITMAPINFO* info, UINT usage, const PaletteObj* pal, DibDesc& out);
// A view of DIB pixels as top-down rows.
Pixmap dib_pixmap(const DibDesc& d, const void* bits);

}  // namespace plat::gdi

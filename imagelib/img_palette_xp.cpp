// Which colour of a picture is transparent, and the colour tables that make it so.
#include <cstring>

#include "img.h"
#include "img_internal.h"
#include "img_palette_internal.h"

namespace {

COLORREF quad_color(const RGBQUAD& c)
{
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// The first pixel of the top row, which is the last row in memory.
void resolve_first_pixel(Dib* dib)
{
    if (dib->header.biHeight <= 0 || dib->scan_length <= 0) return;
    LockedBlock rows(dib->bits);
    if (!rows) return;
    const BYTE* top = rows.data() + static_cast<size_t>(dib->header.biHeight - 1) * static_cast<size_t>(dib->scan_length);
    switch (dib->header.biBitCount) {
    case 1: dib->xp_index = static_cast<SHORT>(top[0] >> 7); break;
    case 4: dib->xp_index = static_cast<SHORT>(top[0] >> 4); break;
    case 8: dib->xp_index = static_cast<SHORT>(top[0]); break;
    case 24: dib->xp_color = RGB(top[2], top[1], top[0]); break;
    default: break;
    }
    // A pixel beyond a short colour table has no colour to take.
    if (dib->xp_index >= dib->num_colors) dib->xp_index = -1;
}

}  // namespace

void img_resolve_transparency(Dib* dib)
{
    dib->xp_index = -1;
    dib->xp_color = 0;
    dib->flags &= static_cast<WORD>(~DIB_FLAG_TRANSPARENT);
    switch (dib->xp_mode) {
    case DIB_XP_COLOR:
        dib->xp_color = dib->xp_value & 0xFFFFFF;
        for (int i = 0; i < dib->num_colors; i++) {
            if (quad_color(dib->file_colors[i]) == dib->xp_color) {
                dib->xp_index = static_cast<SHORT>(i);
                break;
            }
        }
        break;
    case DIB_XP_INDEX: {
        const int index = static_cast<int>(dib->xp_value & 0xFFFF);
        dib->xp_index = index < dib->num_colors ? static_cast<SHORT>(index) : -1;
        break;
    }
    case DIB_XP_FIRST_PIXEL: resolve_first_pixel(dib); break;
    default: break;
    }
    if (dib->xp_index >= 0) dib->xp_color = quad_color(dib->file_colors[dib->xp_index]);
}

void img_set_mapped_transparency(PaletteManager* pm, Dib* dib)
{
    if (dib->xp_index < 0) return;
    dib->flags |= DIB_FLAG_TRANSPARENT;
    img_index_table(dib->display_colors)[dib->xp_index] = 0;
    std::memset(dib->mask_colors, 0, dib->color_bytes);
    img_index_table(dib->mask_colors)[dib->xp_index] = static_cast<WORD>(pm->palette_size - 1);
}

void img_set_own_color_transparency(Dib* dib)
{
    if (dib->xp_index < 0) return;
    dib->flags |= DIB_FLAG_TRANSPARENT;
    std::memcpy(dib->display_colors, dib->file_colors, dib->color_bytes);
    RGBQUAD& shown = dib->display_colors[dib->xp_index];
    shown.rgbRed = shown.rgbGreen = shown.rgbBlue = 0;
    std::memset(dib->mask_colors, 0, dib->color_bytes);
    dib->mask_colors[dib->xp_index] = RGBQUAD{255, 255, 255, 0};
}

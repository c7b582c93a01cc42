// Preparing pictures for drawing through the palette manager: the four mapping cases, and dithering to
// the fixed dither palette.
#include "dib.h"
#include "img.h"
#include "img_internal.h"
#include "img_palette_internal.h"

namespace {

bool is_level(BYTE v, BYTE level)
{
    return v == 0 || v == level;
}

// Static colours of every palette device, and colours the palette already holds, are not added again.
bool already_available(const PaletteManager* pm, BYTE r, BYTE g, BYTE b)
{
    if (is_level(r, 128) && is_level(g, 128) && is_level(b, 128)) return true;
    if (is_level(r, 191) && is_level(g, 191) && is_level(b, 191)) return true;
    if (r == 192 && g == 192 && b == 192) return true;
    if (is_level(r, 255) && is_level(g, 255) && is_level(b, 255)) return true;
    for (int i = 0; i < pm->log_palette.palNumEntries; i++) {
        const PALETTEENTRY& e = pm->log_palette.palPalEntry[i];
        if (e.peRed == r && e.peGreen == g && e.peBlue == b) return true;
    }
    return false;
}

bool has_free_slot(const PaletteManager* pm)
{
    return pm->next_free < pm->end_free;
}

// Adds one colour to the free range; true when it was added.
bool add_color(PaletteManager* pm, BYTE r, BYTE g, BYTE b)
{
    if (!has_free_slot(pm) || already_available(pm, r, g, b)) return false;
    pm->log_palette.palPalEntry[pm->next_free++] = PALETTEENTRY{r, g, b, 0};
    return true;
}

void create_or_update_palette(PaletteManager* pm, bool added)
{
    if (!pm->palette) pm->palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&pm->log_palette));
    else if (added) SetPaletteEntries(pm->palette, 0, pm->log_palette.palNumEntries, pm->log_palette.palPalEntry);
}

void make_bitmaps_if_enabled(PaletteManager* pm, Dib* dib)
{
    if (pm->flags & PM_FLAG_DDBS) img_make_device_bitmaps(pm, dib);
}

// Case B: a palette picture keeps its own colours; only transparency is prepared.
void prepare_own_colors(PaletteManager* pm, Dib* dib)
{
    img_resolve_transparency(dib);
    img_set_own_color_transparency(dib);
    make_bitmaps_if_enabled(pm, dib);
}

// Case A: a palette picture on a palette device.
void map_palette_picture(PaletteManager* pm, Dib* dib)
{
    dib->flags |= DIB_FLAG_MAPPED;
    img_resolve_transparency(dib);
    bool added = false;
    for (int i = 0; i < dib->num_colors && has_free_slot(pm); i++)
        added |= add_color(pm, dib->file_colors[i].rgbRed, dib->file_colors[i].rgbGreen, dib->file_colors[i].rgbBlue);
    create_or_update_palette(pm, added);
    if (!pm->palette) {
        // Without a palette the tables cannot hold palette indices: the picture is drawn unmapped.
        dib->flags &= static_cast<WORD>(~DIB_FLAG_MAPPED);
        prepare_own_colors(pm, dib);
        return;
    }
    for (int i = 0; i < dib->num_colors; i++) {
        const RGBQUAD& c = dib->file_colors[i];
        img_index_table(dib->display_colors)[i] =
            static_cast<WORD>(GetNearestPaletteIndex(pm->palette, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue)));
    }
    img_set_mapped_transparency(pm, dib);
    make_bitmaps_if_enabled(pm, dib);
}

// Case D.2, also the end of case C.
void finish_true_color_picture(PaletteManager* pm, Dib* dib)
{
    // The device-bitmap path draws no true-colour transparency, so such a picture keeps its mask and rows.
    if ((pm->flags & PM_FLAG_DDBS) && dib->xp_color == 0) {
        img_make_device_bitmaps(pm, dib);
    } else if (dib->xp_color != 0) {
        if (dib->ddb) DeleteObject(dib->ddb);
        dib->ddb = nullptr;
        img_make_true_color_mask(pm, dib);
    } else if (dib->mask) {
        DeleteObject(dib->mask);
        dib->mask = nullptr;
    }
}

// Case C: the colours of a 24-bit picture, top row first, fill the free range.
void map_true_color_picture(PaletteManager* pm, Dib* dib)
{
    dib->flags |= DIB_FLAG_MAPPED;
    img_resolve_transparency(dib);
    bool added = false;
    if (LockedBlock rows{dib->bits}) {
        bool have_last = false;
        BYTE last[3] = {0, 0, 0};
        for (LONG y = dib->header.biHeight - 1; y >= 0 && has_free_slot(pm); y--) {
            const BYTE* p = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(dib->scan_length);
            for (LONG x = 0; x < dib->header.biWidth && has_free_slot(pm); x++, p += 3) {
                // A run of one colour was settled at its first pixel.
                if (have_last && p[0] == last[0] && p[1] == last[1] && p[2] == last[2]) continue;
                added |= add_color(pm, p[2], p[1], p[0]);
                last[0] = p[0], last[1] = p[1], last[2] = p[2];
                have_last = true;
            }
        }
    }
    create_or_update_palette(pm, added);
    finish_true_color_picture(pm, dib);
}

}  // namespace

extern "C" {

void img_map_to_palette(PaletteManager* pm, Dib* dib)
{
    if (dib->flags & DIB_FLAG_MAPPED) return;
    const bool palette_device = (pm->flags & PM_FLAG_PALETTE_DEVICE) != 0;
    const bool palette_picture = dib->num_colors != 0;
    if (palette_picture && palette_device) {
        map_palette_picture(pm, dib);
    } else if (palette_picture) {
        prepare_own_colors(pm, dib);
    } else if (palette_device) {
        map_true_color_picture(pm, dib);
    } else {
        img_resolve_transparency(dib);
        finish_true_color_picture(pm, dib);
    }
}

void img_dither_to_palette(PaletteManager* pm, Dib* dib, ImgCancelFn progress, void* progress_data)
{
    if (dib->flags & DIB_FLAG_MAPPED) return;
    if (!(pm->flags & PM_FLAG_PALETTE_DEVICE) || !pm->fast_dither.palette) {
        img_map_to_palette(pm, dib);
        return;
    }
    img_resolve_transparency(dib);
    FastDither& fd = pm->fast_dither;
    fd.xp_index = dib->xp_index;
    fd.xp_red = GetRValue(dib->xp_color);
    fd.xp_green = GetGValue(dib->xp_color);
    fd.xp_blue = GetBValue(dib->xp_color);
    const bool wants_transparency = dib->xp_mode != DIB_XP_NONE;
    if (wants_transparency && dib->xp_index < 0) {
        for (int i = 0; i < 256; i++) {
            const RGBQUAD& c = fd.colors[i];
            if (RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) == dib->xp_color) {
                fd.xp_index = i;
                break;
            }
        }
    }
    if (dib_dither_image_fast(&fd, dib, progress, progress_data) != IMG_OK) return;
    if (wants_transparency && dib->xp_index < 0) img_resolve_transparency(dib);
    for (int i = 0; i < 256; i++) img_index_table(dib->display_colors)[i] = static_cast<WORD>(i);
    dib->flags |= DIB_FLAG_MAPPED;
    img_set_mapped_transparency(pm, dib);
}

}  // extern "C"

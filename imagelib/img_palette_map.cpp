// Preparing pictures for drawing through the palette manager: transparency, palette mapping, device
// bitmaps and masks, and dithering to the fixed dither palette.
#include <cstring>

#include "dib.h"
#include "img.h"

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

// Adds one colour to the free range; true when it was added.
bool add_color(PaletteManager* pm, BYTE r, BYTE g, BYTE b)
{
    if (pm->next_free >= pm->end_free || already_available(pm, r, g, b)) return false;
    pm->log_palette.palPalEntry[pm->next_free++] = PALETTEENTRY{r, g, b, 0};
    return true;
}

void create_or_update_palette(PaletteManager* pm, bool added)
{
    if (!pm->palette) pm->palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&pm->log_palette));
    else if (added) SetPaletteEntries(pm->palette, 0, pm->log_palette.palNumEntries, pm->log_palette.palPalEntry);
}

WORD* index_table(RGBQUAD* table)
{
    return reinterpret_cast<WORD*>(table);
}

void resolve_transparency(Dib* dib)
{
    dib->xp_index = -1;
    dib->xp_color = 0;
    dib->flags &= static_cast<WORD>(~DIB_FLAG_TRANSPARENT);
    switch (dib->xp_mode) {
    case DIB_XP_COLOR:
        dib->xp_color = dib->xp_value & 0xFFFFFF;
        for (int i = 0; i < dib->num_colors; i++) {
            const RGBQUAD& c = dib->file_colors[i];
            if (RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) == dib->xp_color) {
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
    case DIB_XP_FIRST_PIXEL: {
        if (!dib->bits || dib->header.biHeight <= 0) break;
        const BYTE* rows = static_cast<const BYTE*>(GlobalLock(dib->bits));
        if (!rows) break;
        const BYTE* top = rows + static_cast<size_t>(dib->header.biHeight - 1) * dib->scan_length;
        switch (dib->header.biBitCount) {
        case 1: dib->xp_index = static_cast<SHORT>(top[0] >> 7); break;
        case 4: dib->xp_index = static_cast<SHORT>(top[0] >> 4); break;
        case 8: dib->xp_index = static_cast<SHORT>(top[0]); break;
        case 24: dib->xp_color = RGB(top[2], top[1], top[0]); break;
        default: break;
        }
        GlobalUnlock(dib->bits);
        if (dib->xp_index >= dib->num_colors) dib->xp_index = -1;
        break;
    }
    default: break;
    }
    if (dib->xp_index >= 0) {
        const RGBQUAD& c = dib->file_colors[dib->xp_index];
        dib->xp_color = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
}

// Display index of the transparent entry is 0 (black); the mask is 0 everywhere but there.
void set_mapped_transparency(PaletteManager* pm, Dib* dib)
{
    if (dib->xp_index < 0) return;
    dib->flags |= DIB_FLAG_TRANSPARENT;
    index_table(dib->display_colors)[dib->xp_index] = 0;
    std::memset(dib->mask_colors, 0, dib->color_bytes);
    index_table(dib->mask_colors)[dib->xp_index] = static_cast<WORD>(pm->palette_size - 1);
}

HDC manager_dc(PaletteManager* pm)
{
    if (!pm->mem_dc) pm->mem_dc = CreateCompatibleDC(nullptr);
    return pm->mem_dc;
}

void delete_bitmaps(Dib* dib)
{
    if (dib->ddb) DeleteObject(dib->ddb);
    if (dib->mask) DeleteObject(dib->mask);
    dib->ddb = nullptr;
    dib->mask = nullptr;
}

void make_device_bitmaps(PaletteManager* pm, Dib* dib)
{
    delete_bitmaps(dib);
    HDC dc = manager_dc(pm);
    if (!dc || !dib->bits) return;
    const UINT usage = (dib->flags & DIB_FLAG_MAPPED) ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(&dib->header);
    const void* rows = GlobalLock(dib->bits);
    if (!rows) return;
    if (dib->flags & DIB_FLAG_TRANSPARENT) {
        dib->mask = CreateBitmap(dib->header.biWidth, dib->header.biHeight, 1, 1, nullptr);
        if (!dib->mask) {
            GlobalUnlock(dib->bits);
            return;
        }
        std::memcpy(dib->colors, dib->mask_colors, dib->color_bytes);
        SetDIBits(dc, dib->mask, 0, static_cast<UINT>(dib->header.biHeight), rows, info, usage);
    }
    std::memcpy(dib->colors, dib->display_colors, dib->color_bytes);
    HPALETTE previous = img_select_palette(pm, dc);
    dib->ddb = CreateDIBitmap(dc, &dib->header, CBM_INIT, rows, info, usage);
    img_unselect_palette(pm, dc, previous);
    if (!dib->ddb && dib->mask) {
        DeleteObject(dib->mask);
        dib->mask = nullptr;
    }
    GlobalUnlock(dib->bits);
}

// A monochrome mask with 1 where a 24-bit picture has its transparent colour.
void make_true_color_mask(PaletteManager* pm, Dib* dib)
{
    if (dib->mask) DeleteObject(dib->mask);
    dib->mask = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = manager_dc(pm);
    const void* rows = dib->bits ? GlobalLock(dib->bits) : nullptr;
    if (dc && rows) {
        dib->mask = CreateBitmap(dib->header.biWidth, dib->header.biHeight, 1, 1, nullptr);
        HBITMAP temp = dib->mask ? CreateDIBitmap(screen, &dib->header, CBM_INIT, rows,
                                                  reinterpret_cast<const BITMAPINFO*>(&dib->header), DIB_RGB_COLORS)
                                 : nullptr;
        HDC source = temp ? CreateCompatibleDC(screen) : nullptr;
        if (source) {
            HGDIOBJ old_source = SelectObject(source, temp);
            HGDIOBJ old_mask = SelectObject(dc, dib->mask);
            SetTextColor(source, 0);
            SetBkColor(source, dib->xp_color);
            BitBlt(dc, 0, 0, dib->header.biWidth, dib->header.biHeight, source, 0, 0, SRCCOPY);
            SelectObject(dc, old_mask);
            SelectObject(source, old_source);
            DeleteDC(source);
        }
        if (temp) DeleteObject(temp);
    }
    if (rows) GlobalUnlock(dib->bits);
    ReleaseDC(nullptr, screen);
}

void map_palette_picture(PaletteManager* pm, Dib* dib)
{
    dib->flags |= DIB_FLAG_MAPPED;
    resolve_transparency(dib);
    bool added = false;
    for (int i = 0; i < dib->num_colors && pm->next_free < pm->end_free; i++)
        added |= add_color(pm, dib->file_colors[i].rgbRed, dib->file_colors[i].rgbGreen, dib->file_colors[i].rgbBlue);
    create_or_update_palette(pm, added);
    if (pm->palette) {
        for (int i = 0; i < dib->num_colors; i++) {
            const RGBQUAD& c = dib->file_colors[i];
            index_table(dib->display_colors)[i] =
                static_cast<WORD>(GetNearestPaletteIndex(pm->palette, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue)));
        }
        set_mapped_transparency(pm, dib);
    }
    if (pm->flags & PM_FLAG_DDBS) make_device_bitmaps(pm, dib);
}

void prepare_palette_picture_true_color(PaletteManager* pm, Dib* dib)
{
    resolve_transparency(dib);
    if (dib->xp_index >= 0) {
        dib->flags |= DIB_FLAG_TRANSPARENT;
        std::memcpy(dib->display_colors, dib->file_colors, dib->color_bytes);
        RGBQUAD& d = dib->display_colors[dib->xp_index];
        d.rgbRed = d.rgbGreen = d.rgbBlue = 0;
        std::memset(dib->mask_colors, 0, dib->color_bytes);
        dib->mask_colors[dib->xp_index] = RGBQUAD{255, 255, 255, 0};
    }
    if (pm->flags & PM_FLAG_DDBS) make_device_bitmaps(pm, dib);
}

void finish_true_color_picture(PaletteManager* pm, Dib* dib)
{
    if (pm->flags & PM_FLAG_DDBS) {
        make_device_bitmaps(pm, dib);
    } else if (dib->xp_color != 0) {
        make_true_color_mask(pm, dib);
    } else if (dib->mask) {
        DeleteObject(dib->mask);
        dib->mask = nullptr;
    }
}

void map_true_color_picture(PaletteManager* pm, Dib* dib)
{
    dib->flags |= DIB_FLAG_MAPPED;
    resolve_transparency(dib);
    bool added = false;
    const BYTE* rows = dib->bits ? static_cast<const BYTE*>(GlobalLock(dib->bits)) : nullptr;
    if (rows) {
        for (LONG y = dib->header.biHeight - 1; y >= 0 && pm->next_free < pm->end_free; y--) {
            const BYTE* p = rows + static_cast<size_t>(y) * dib->scan_length;
            for (LONG x = 0; x < dib->header.biWidth && pm->next_free < pm->end_free; x++, p += 3)
                added |= add_color(pm, p[2], p[1], p[0]);
        }
        GlobalUnlock(dib->bits);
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
        prepare_palette_picture_true_color(pm, dib);
    } else if (palette_device) {
        map_true_color_picture(pm, dib);
    } else {
        resolve_transparency(dib);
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
    resolve_transparency(dib);
    FastDither& fd = pm->fast_dither;
    fd.xp_index = dib->xp_index;
    fd.xp_red = GetRValue(dib->xp_color);
    fd.xp_green = GetGValue(dib->xp_color);
    fd.xp_blue = GetBValue(dib->xp_color);
    if (dib->xp_mode != DIB_XP_NONE && dib->xp_index < 0) {
        for (int i = 0; i < 256; i++) {
            const RGBQUAD& c = fd.colors[i];
            if (RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) == dib->xp_color) {
                fd.xp_index = i;
                break;
            }
        }
    }
    if (dib_dither_image_fast(&fd, dib, progress, progress_data) != 0) return;
    if (dib->xp_mode != DIB_XP_NONE && dib->xp_index < 0) resolve_transparency(dib);
    for (int i = 0; i < 256; i++) index_table(dib->display_colors)[i] = static_cast<WORD>(i);
    dib->flags |= DIB_FLAG_MAPPED;
    set_mapped_transparency(pm, dib);
}

}  // extern "C"

// Drawing pictures through the palette manager. The drawing is GDI's: these functions only choose the
// colour tables and raster operations, opaque or transparent, from device bitmaps or from the rows.
#include <cstring>

#include "img.h"
#include "img_internal.h"
#include "img_palette_internal.h"

namespace {

UINT color_usage(const Dib* dib)
{
    return (dib->num_colors != 0 && (dib->flags & DIB_FLAG_MAPPED)) ? DIB_PAL_COLORS : DIB_RGB_COLORS;
}

void use_table(Dib* dib, const RGBQUAD* table)
{
    std::memcpy(dib->colors, table, dib->color_bytes);
}

const BITMAPINFO* info_of(const Dib* dib)
{
    return reinterpret_cast<const BITMAPINFO*>(&dib->header);
}

bool uses_ddb(const PaletteManager* pm, const Dib* dib)
{
    return dib->ddb && (pm->flags & PM_FLAG_DDBS);
}

bool has_true_color_mask(const Dib* dib)
{
    return dib->num_colors == 0 && dib->xp_color != 0 && dib->mask;
}

// The colour a picture's transparent pixels take on the destination. On a palette device a plain colour
// would take the nearest static colour, while the picture's pixels go through the selected palette; the
// palette-relative form lands both on the same entry, so the XOR passes cancel.
COLORREF transparent_color_on_device(const PaletteManager* pm, COLORREF color)
{
    if (!(pm->flags & PM_FLAG_PALETTE_DEVICE)) return color;
    return PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Where to draw and which part of the picture: the source rectangle is top-down, as callers give it.
struct Placement {
    int x, y, w, h;
    int xs, ys, ws, hs;
    bool stretch;  // masks go through StretchBlt from the source rectangle, not BitBlt from the origin

    int bottom_up_ys(const Dib* dib) const { return dib->header.biHeight - hs - ys; }
};

void blt_from(HDC dc, HDC mem, const Placement& at, DWORD rop)
{
    if (at.stretch) StretchBlt(dc, at.x, at.y, at.w, at.h, mem, at.xs, at.ys, at.ws, at.hs, rop);
    else BitBlt(dc, at.x, at.y, at.w, at.h, mem, 0, 0, rop);
}

void dib_to(HDC dc, Dib* dib, const Placement& at, const void* rows, DWORD rop)
{
    StretchDIBits(dc, at.x, at.y, at.w, at.h, at.xs, at.bottom_up_ys(dib), at.ws, at.hs, rows, info_of(dib),
                  color_usage(dib), rop);
}

// Draws a bitmap of mem_dc (the mask or the ddb) with rop; the palette around it when asked.
void bitmap_to(PaletteManager* pm, HDC dc, HBITMAP bitmap, const Placement& at, DWORD rop, bool with_palette)
{
    HDC mem = img_manager_dc(pm);
    if (!mem || !bitmap) return;
    HPALETTE previous_palette = with_palette ? img_select_palette(pm, mem) : nullptr;
    HGDIOBJ previous = SelectObject(mem, bitmap);
    blt_from(dc, mem, at, rop);
    SelectObject(mem, previous);
    img_unselect_palette(pm, mem, previous_palette);
}

// The XOR half of true-colour transparency: the picture XOR-ed in, then the mask expanded to the
// transparent colour under transparent pixels XOR-ed again, which leaves the destination there as it was.
void xor_true_color(PaletteManager* pm, HDC dc, Dib* dib, const Placement& at, const void* rows)
{
    dib_to(dc, dib, at, rows, SRCINVERT);
    COLORREF old_bk = SetBkColor(dc, transparent_color_on_device(pm, dib->xp_color));
    COLORREF old_text = SetTextColor(dc, 0);
    bitmap_to(pm, dc, dib->mask, at, SRCINVERT, at.stretch);
    SetBkColor(dc, old_bk);
    SetTextColor(dc, old_text);
}

void draw_rows(PaletteManager* pm, HDC dc, Dib* dib, const Placement& at, DWORD rop)
{
    LockedBlock rows(dib->bits);
    if (!rows) return;
    if (has_true_color_mask(dib) && img_manager_dc(pm)) {
        // The destination survives only under transparent pixels.
        bitmap_to(pm, dc, dib->mask, at, SRCAND, at.stretch);
        xor_true_color(pm, dc, dib, at, rows.data());
        return;
    }
    if (dib->flags & DIB_FLAG_TRANSPARENT) {
        use_table(dib, dib->mask_colors);
        dib_to(dc, dib, at, rows.data(), SRCAND);
        rop = SRCPAINT;
    }
    use_table(dib, dib->display_colors);
    dib_to(dc, dib, at, rows.data(), rop);
}

// Every second pixel, in a checkerboard, turned black.
void draw_greyed(PaletteManager* pm, HDC dc, Dib* dib, const Placement& at)
{
    if (!(dib->flags & DIB_FLAG_GREYED) || !dib->gray_bits) return;
    use_table(dib, dib->mask_colors);
    if (dib->num_colors != 0) {
        if (dib->flags & DIB_FLAG_MAPPED)
            img_index_table(dib->colors)[dib->num_colors - 1] = static_cast<WORD>(pm->palette_size - 1);
        else
            dib->colors[dib->num_colors - 1] = RGBQUAD{255, 255, 255, 0};
    }
    LockedBlock grey(dib->gray_bits);
    if (grey) dib_to(dc, dib, at, grey.data(), SRCAND);
}

// The device-bitmap path: the mask first when transparent; no greyed pass.
void draw_ddb(PaletteManager* pm, HDC dc, Dib* dib, const Placement& at, DWORD rop)
{
    if (dib->flags & DIB_FLAG_TRANSPARENT) {
        bitmap_to(pm, dc, dib->mask, at, SRCAND, true);
        rop = SRCPAINT;
    }
    bitmap_to(pm, dc, dib->ddb, at, rop, true);
}

void draw(PaletteManager* pm, HDC dc, Dib* dib, const Placement& at, DWORD rop)
{
    if (uses_ddb(pm, dib)) {
        draw_ddb(pm, dc, dib, at, rop);
        return;
    }
    draw_rows(pm, dc, dib, at, rop);
    draw_greyed(pm, dc, dib, at);
}

Placement whole(const Dib* dib, int x, int y)
{
    const int w = dib->header.biWidth, h = dib->header.biHeight;
    return Placement{x, y, w, h, 0, 0, w, h, false};
}

}  // namespace

extern "C" {

void img_blt(PaletteManager* pm, HDC dc, Dib* dib, int x, int y, DWORD rop)
{
    draw(pm, dc, dib, whole(dib, x, y), rop);
}

void img_stretchblt(PaletteManager* pm, HDC dc, Dib* dib, int x_dest, int y_dest, int w_dest, int h_dest, int x_src,
                    int y_src, int w_src, int h_src, DWORD rop)
{
    draw(pm, dc, dib, Placement{x_dest, y_dest, w_dest, h_dest, x_src, y_src, w_src, h_src, true}, rop);
}

void img_blt_xpand(PaletteManager* pm, HDC dc, Dib* dib, int x, int y)
{
    const Placement at = whole(dib, x, y);
    if (dib->flags & DIB_FLAG_TRANSPARENT) {
        if (uses_ddb(pm, dib)) {
            bitmap_to(pm, dc, dib->mask, at, SRCAND, false);
        } else if (LockedBlock rows{dib->bits}) {
            use_table(dib, dib->mask_colors);
            dib_to(dc, dib, at, rows.data(), SRCAND);
        }
    } else if (dib->xp_color != 0 && dib->mask) {
        bitmap_to(pm, dc, dib->mask, at, SRCAND, false);
    }
}

void img_blt_xpor(PaletteManager* pm, HDC dc, Dib* dib, int x, int y)
{
    const Placement at = whole(dib, x, y);
    if (dib->flags & DIB_FLAG_TRANSPARENT) {
        if (uses_ddb(pm, dib)) {
            bitmap_to(pm, dc, dib->ddb, at, SRCPAINT, true);
        } else if (LockedBlock rows{dib->bits}) {
            use_table(dib, dib->display_colors);
            dib_to(dc, dib, at, rows.data(), SRCPAINT);
        }
    } else if (has_true_color_mask(dib)) {
        // Transparent pixels of a 24-bit picture hold their colour, not black: an OR would tint the
        // destination there, so the half is the XOR pair that leaves it as it was.
        if (LockedBlock rows{dib->bits}) xor_true_color(pm, dc, dib, at, rows.data());
    }
}

}  // extern "C"

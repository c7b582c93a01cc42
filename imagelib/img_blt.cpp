// Drawing pictures through the palette manager. The drawing is GDI's: these functions only choose the
// colour tables and raster operations, opaque or transparent, from device bitmaps or from the rows.
#include <cstring>

#include "img.h"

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

HDC manager_dc(PaletteManager* pm)
{
    if (!pm->mem_dc) pm->mem_dc = CreateCompatibleDC(nullptr);
    return pm->mem_dc;
}

bool uses_ddb(const PaletteManager* pm, const Dib* dib)
{
    return dib->ddb && (pm->flags & PM_FLAG_DDBS);
}

// A source rectangle within the picture, top-down as callers give it.
struct Source {
    int x, y, w, h;
};

// Draws dest rect from the picture's rows (source rect top-down), with the mask pass first when
// transparent, then the greyed pass.
void draw_rows(PaletteManager* pm, HDC dc, Dib* dib, int xd, int yd, int wd, int hd, Source s, DWORD rop, bool stretch)
{
    const LONG height = dib->header.biHeight;
    const int src_y = height - s.h - s.y;  // rows are bottom-up
    const UINT usage = color_usage(dib);
    const void* rows = GlobalLock(dib->bits);
    if (!rows) return;
    if (dib->num_colors == 0 && dib->xp_color != 0 && dib->mask) {
        HDC mem = manager_dc(pm);
        HPALETTE previous_palette = stretch ? img_select_palette(pm, mem) : nullptr;
        HGDIOBJ previous = SelectObject(mem, dib->mask);
        if (stretch) StretchBlt(dc, xd, yd, wd, hd, mem, s.x, s.y, s.w, s.h, SRCAND);
        else BitBlt(dc, xd, yd, wd, hd, mem, 0, 0, SRCAND);
        StretchDIBits(dc, xd, yd, wd, hd, s.x, src_y, s.w, s.h, rows, info_of(dib), usage, SRCINVERT);
        COLORREF old_bk = SetBkColor(dc, dib->xp_color);
        COLORREF old_text = SetTextColor(dc, 0);
        if (stretch) StretchBlt(dc, xd, yd, wd, hd, mem, s.x, s.y, s.w, s.h, SRCINVERT);
        else BitBlt(dc, xd, yd, wd, hd, mem, 0, 0, SRCINVERT);
        SetBkColor(dc, old_bk);
        SetTextColor(dc, old_text);
        SelectObject(mem, previous);
        if (stretch) img_unselect_palette(pm, mem, previous_palette);
    } else {
        if (dib->flags & DIB_FLAG_TRANSPARENT) {
            use_table(dib, dib->mask_colors);
            StretchDIBits(dc, xd, yd, wd, hd, s.x, src_y, s.w, s.h, rows, info_of(dib), usage, SRCAND);
            rop = SRCPAINT;
        }
        use_table(dib, dib->display_colors);
        StretchDIBits(dc, xd, yd, wd, hd, s.x, src_y, s.w, s.h, rows, info_of(dib), usage, rop);
    }
    GlobalUnlock(dib->bits);

    if ((dib->flags & DIB_FLAG_GREYED) && dib->gray_bits) {
        use_table(dib, dib->mask_colors);
        if (dib->num_colors != 0) {
            if (dib->flags & DIB_FLAG_MAPPED)
                reinterpret_cast<WORD*>(dib->colors)[dib->num_colors - 1] = static_cast<WORD>(pm->palette_size - 1);
            else
                dib->colors[dib->num_colors - 1] = RGBQUAD{255, 255, 255, 0};
        }
        if (const void* grey = GlobalLock(dib->gray_bits)) {
            StretchDIBits(dc, xd, yd, wd, hd, s.x, src_y, s.w, s.h, grey, info_of(dib), usage, SRCAND);
            GlobalUnlock(dib->gray_bits);
        }
    }
}

// Draws from the device bitmaps; the mask first when transparent.
void draw_ddb(PaletteManager* pm, HDC dc, Dib* dib, int xd, int yd, int wd, int hd, Source s, DWORD rop, bool stretch)
{
    HDC mem = manager_dc(pm);
    if (!mem) return;
    HPALETTE previous_palette = img_select_palette(pm, mem);
    HGDIOBJ previous = nullptr;
    if (dib->flags & DIB_FLAG_TRANSPARENT) {
        previous = SelectObject(mem, dib->mask);
        if (stretch) StretchBlt(dc, xd, yd, wd, hd, mem, s.x, s.y, s.w, s.h, SRCAND);
        else BitBlt(dc, xd, yd, wd, hd, mem, 0, 0, SRCAND);
        SelectObject(mem, dib->ddb);
        rop = SRCPAINT;
    } else {
        previous = SelectObject(mem, dib->ddb);
    }
    if (stretch) StretchBlt(dc, xd, yd, wd, hd, mem, s.x, s.y, s.w, s.h, rop);
    else BitBlt(dc, xd, yd, wd, hd, mem, 0, 0, rop);
    SelectObject(mem, previous);
    img_unselect_palette(pm, mem, previous_palette);
}

}  // namespace

extern "C" {

void img_blt(PaletteManager* pm, HDC dc, Dib* dib, int x, int y, DWORD rop)
{
    if (!dib->bits) return;
    const int w = dib->header.biWidth, h = dib->header.biHeight;
    const Source whole{0, 0, w, h};
    if (uses_ddb(pm, dib)) draw_ddb(pm, dc, dib, x, y, w, h, whole, rop, false);
    else draw_rows(pm, dc, dib, x, y, w, h, whole, rop, false);
}

void img_stretchblt(PaletteManager* pm, HDC dc, Dib* dib, int x_dest, int y_dest, int w_dest, int h_dest, int x_src,
                    int y_src, int w_src, int h_src, DWORD rop)
{
    if (!dib->bits) return;
    const Source s{x_src, y_src, w_src, h_src};
    if (uses_ddb(pm, dib)) draw_ddb(pm, dc, dib, x_dest, y_dest, w_dest, h_dest, s, rop, true);
    else draw_rows(pm, dc, dib, x_dest, y_dest, w_dest, h_dest, s, rop, true);
}

void img_blt_xpand(PaletteManager* pm, HDC dc, Dib* dib, int x, int y)
{
    const int w = dib->header.biWidth, h = dib->header.biHeight;
    if (dib->flags & DIB_FLAG_TRANSPARENT) {
        if (uses_ddb(pm, dib) && dib->mask) {
            HDC mem = manager_dc(pm);
            HGDIOBJ previous = SelectObject(mem, dib->mask);
            BitBlt(dc, x, y, w, h, mem, 0, 0, SRCAND);
            SelectObject(mem, previous);
        } else if (const void* rows = dib->bits ? GlobalLock(dib->bits) : nullptr) {
            use_table(dib, dib->mask_colors);
            StretchDIBits(dc, x, y, w, h, 0, 0, w, h, rows, info_of(dib), color_usage(dib), SRCAND);
            GlobalUnlock(dib->bits);
        }
    } else if (dib->xp_color != 0 && dib->mask) {
        HDC mem = manager_dc(pm);
        HGDIOBJ previous = SelectObject(mem, dib->mask);
        BitBlt(dc, x, y, w, h, mem, 0, 0, SRCAND);
        SelectObject(mem, previous);
    }
}

void img_blt_xpor(PaletteManager* pm, HDC dc, Dib* dib, int x, int y)
{
    const bool transparent = (dib->flags & DIB_FLAG_TRANSPARENT) || (dib->xp_color != 0 && dib->mask);
    if (!transparent) return;
    const int w = dib->header.biWidth, h = dib->header.biHeight;
    if (uses_ddb(pm, dib)) {
        HDC mem = manager_dc(pm);
        HPALETTE previous_palette = img_select_palette(pm, mem);
        HGDIOBJ previous = SelectObject(mem, dib->ddb);
        BitBlt(dc, x, y, w, h, mem, 0, 0, SRCPAINT);
        SelectObject(mem, previous);
        img_unselect_palette(pm, mem, previous_palette);
    } else if (const void* rows = dib->bits ? GlobalLock(dib->bits) : nullptr) {
        use_table(dib, dib->display_colors);
        StretchDIBits(dc, x, y, w, h, 0, 0, w, h, rows, info_of(dib), color_usage(dib), SRCPAINT);
        GlobalUnlock(dib->bits);
    }
}

int img_gray_image(Dib* dib)
{
    if (dib->gray_bits) {
        GlobalFree(dib->gray_bits);
        dib->gray_bits = nullptr;
    }
    if (!dib->bits || dib->header.biHeight <= 0 || dib->scan_length <= 0) return IMG_ERR_FORMAT;
    const size_t bytes = static_cast<size_t>(dib->scan_length) * static_cast<size_t>(dib->header.biHeight);
    HGLOBAL grey = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (!grey) return IMG_ERR_MEMORY;
    BYTE* out = static_cast<BYTE*>(GlobalLock(grey));
    const BYTE* in = static_cast<const BYTE*>(GlobalLock(dib->bits));
    if (!out || !in) {
        if (in) GlobalUnlock(dib->bits);
        if (out) GlobalUnlock(grey);
        GlobalFree(grey);
        return IMG_ERR_MEMORY;
    }
    std::memcpy(out, in, bytes);
    GlobalUnlock(dib->bits);
    const int bits = dib->header.biBitCount;
    if (bits == 1 || bits == 4 || bits == 8) {
        WORD pattern = bits == 1 ? 0x5555 : bits == 4 ? 0x0F0F : 0x00FF;
        for (LONG y = 0; y < dib->header.biHeight; y++) {
            BYTE* row = out + static_cast<size_t>(y) * dib->scan_length;
            for (LONG i = 0; i + 1 < dib->scan_length; i += 2) {
                row[i] |= static_cast<BYTE>(pattern & 0xFF);
                row[i + 1] |= static_cast<BYTE>(pattern >> 8);
            }
            pattern = static_cast<WORD>(~pattern);
        }
    } else if (bits == 24) {
        bool keep_first = true;
        const COLORREF xp = dib->xp_color;
        for (LONG y = 0; y < dib->header.biHeight; y++) {
            BYTE* p = out + static_cast<size_t>(y) * dib->scan_length;
            for (LONG x = 0; x < dib->header.biWidth; x++, p += 3) {
                const bool second = (x & 1) != 0;
                if (second == keep_first) {
                    if (xp != 0 && RGB(p[2], p[1], p[0]) == xp) continue;
                    p[0] = p[1] = p[2] = 0;
                }
            }
            keep_first = !keep_first;
        }
    }
    GlobalUnlock(grey);
    dib->gray_bits = grey;
    return IMG_OK;
}

}  // extern "C"

// Device bitmaps and monochrome masks of pictures, made through the palette manager's memory DC.
#include <cstring>

#include "img.h"
#include "img_internal.h"
#include "img_palette_internal.h"

namespace {

const BITMAPINFO* info_of(const Dib* dib)
{
    return reinterpret_cast<const BITMAPINFO*>(&dib->header);
}

void delete_bitmap(HBITMAP* bitmap)
{
    if (*bitmap) DeleteObject(*bitmap);
    *bitmap = nullptr;
}

// A 24-bit DIB section holding a copy of the picture's rows; its pixels compare exactly with a colour,
// where a device bitmap of a 16- or 8-bit screen would merge neighbouring colours.
HBITMAP exact_copy(HDC screen, const Dib* dib, const BYTE* rows)
{
    void* pixels = nullptr;
    HBITMAP copy = CreateDIBSection(screen, info_of(dib), DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (copy && pixels)
        std::memcpy(pixels, rows, static_cast<size_t>(dib->scan_length) * static_cast<size_t>(dib->header.biHeight));
    return copy;
}

}  // namespace

HDC img_manager_dc(PaletteManager* pm)
{
    if (!pm->mem_dc) pm->mem_dc = CreateCompatibleDC(nullptr);
    return pm->mem_dc;
}

void img_make_device_bitmaps(PaletteManager* pm, Dib* dib)
{
    delete_bitmap(&dib->ddb);
    delete_bitmap(&dib->mask);
    HDC dc = img_manager_dc(pm);
    LockedBlock rows(dib->bits);
    if (!dc || !rows) return;
    const UINT usage = (dib->flags & DIB_FLAG_MAPPED) ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    // Palette indices of the tables refer to the manager's palette; realized, so that on a palette
    // screen the device bitmap holds the system entries the palette takes when it is shown.
    HPALETTE previous = img_select_palette(pm, dc);
    if (previous) RealizePalette(dc);
    if (dib->flags & DIB_FLAG_TRANSPARENT) {
        dib->mask = CreateBitmap(dib->header.biWidth, dib->header.biHeight, 1, 1, nullptr);
        if (!dib->mask) {
            img_unselect_palette(pm, dc, previous);
            return;
        }
        std::memcpy(dib->colors, dib->mask_colors, dib->color_bytes);
        SetDIBits(dc, dib->mask, 0, static_cast<UINT>(dib->header.biHeight), rows.data(), info_of(dib), usage);
    }
    std::memcpy(dib->colors, dib->display_colors, dib->color_bytes);
    dib->ddb = CreateDIBitmap(dc, &dib->header, CBM_INIT, rows.data(), info_of(dib), usage);
    if (!dib->ddb) delete_bitmap(&dib->mask);
    img_unselect_palette(pm, dc, previous);
}

void img_make_true_color_mask(PaletteManager* pm, Dib* dib)
{
    delete_bitmap(&dib->mask);
    HDC screen = GetDC(nullptr);
    HDC dc = img_manager_dc(pm);
    LockedBlock rows(dib->bits);
    if (dc && rows) dib->mask = CreateBitmap(dib->header.biWidth, dib->header.biHeight, 1, 1, nullptr);
    HBITMAP copy = dib->mask ? exact_copy(screen, dib, rows.data()) : nullptr;
    HDC source = copy ? CreateCompatibleDC(screen) : nullptr;
    if (source) {
        HGDIOBJ old_source = SelectObject(source, copy);
        HGDIOBJ old_mask = SelectObject(dc, dib->mask);
        SetTextColor(source, 0);
        SetBkColor(source, dib->xp_color);
        BitBlt(dc, 0, 0, dib->header.biWidth, dib->header.biHeight, source, 0, 0, SRCCOPY);
        SelectObject(dc, old_mask);
        SelectObject(source, old_source);
        DeleteDC(source);
    }
    if (copy) DeleteObject(copy);
    ReleaseDC(nullptr, screen);
}

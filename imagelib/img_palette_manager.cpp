// The palette manager: the saver's one logical palette, its free range and the screen's palette facts.
#include <cstdlib>
#include <cstring>

#include "dib.h"
#include "img.h"

namespace {

// Dropping the palette also releases the fast-dither state that may share it.
void drop_palette(PaletteManager* pm)
{
    if (!pm->palette) return;
    DeleteObject(pm->palette);
    pm->palette = nullptr;
    pm->fast_dither.palette = nullptr;
    dib_fastdither_free(&pm->fast_dither);
}

// Copies the system palette and clears the free range between the static colours.
void snapshot_system_palette(PaletteManager* pm, HDC screen)
{
    GetSystemPaletteEntries(screen, 0, static_cast<UINT>(pm->palette_size), pm->log_palette.palPalEntry);
    pm->next_free = pm->num_reserved / 2;
    pm->end_free = pm->palette_size - pm->num_reserved / 2;
    for (LONG i = pm->next_free; i < pm->end_free; i++) pm->log_palette.palPalEntry[i] = PALETTEENTRY{0, 0, 0, 0};
}

}  // namespace

extern "C" {

void img_init_palette_manager(PaletteManager* pm)
{
    pm->flags = 0;
    HDC screen = GetDC(nullptr);
    if (!(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE)) {
        ReleaseDC(nullptr, screen);
        return;
    }
    pm->flags |= PM_FLAG_PALETTE_DEVICE;
    pm->palette_size = GetDeviceCaps(screen, SIZEPALETTE);
    if (pm->palette_size > 256) pm->palette_size = 256;
    pm->num_reserved = GetDeviceCaps(screen, NUMRESERVED);
    pm->log_palette.palVersion = 0x300;
    pm->log_palette.palNumEntries = static_cast<WORD>(pm->palette_size);

    // Claim every system slot once, so that the free slots of the system palette are reset.
    for (LONG i = 0; i < pm->palette_size; i++) pm->log_palette.palPalEntry[i].peFlags = PC_NOCOLLAPSE;
    if (HPALETTE flush = CreatePalette(reinterpret_cast<LOGPALETTE*>(&pm->log_palette))) {
        HPALETTE previous = SelectPalette(screen, flush, FALSE);
        RealizePalette(screen);
        SelectPalette(screen, previous, FALSE);
        DeleteObject(flush);
    }
    snapshot_system_palette(pm, screen);
    ReleaseDC(nullptr, screen);
}

void img_enable_ddbs(PaletteManager* pm, int on)
{
    if (on) pm->flags |= PM_FLAG_DDBS;
    else pm->flags &= static_cast<WORD>(~PM_FLAG_DDBS);
}

int img_set_palette(PaletteManager* pm, HPALETTE palette, int first_free)
{
    // Adopting the current palette again must not delete it.
    if (palette && palette == pm->palette) pm->palette = nullptr;
    drop_palette(pm);
    pm->palette = palette;
    pm->next_free = pm->num_reserved / 2 > first_free ? pm->num_reserved / 2 : first_free;
    if (!palette) return 0;
    return static_cast<int>(GetPaletteEntries(palette, 0, static_cast<UINT>(pm->palette_size), pm->log_palette.palPalEntry));
}

HPALETTE img_set_dither_palette(PaletteManager* pm)
{
    drop_palette(pm);
    if (dib_fastdither_init(&pm->fast_dither) != 0 || !pm->fast_dither.palette) return nullptr;
    pm->palette = pm->fast_dither.palette;
    pm->next_free = 256;
    GetPaletteEntries(pm->palette, 0, 256, pm->log_palette.palPalEntry);
    return pm->palette;
}

void img_reset_palette(PaletteManager* pm)
{
    drop_palette(pm);
    if (!(pm->flags & PM_FLAG_PALETTE_DEVICE)) return;
    HDC screen = GetDC(nullptr);
    snapshot_system_palette(pm, screen);
    ReleaseDC(nullptr, screen);
}

UINT img_assert_palette(PaletteManager* pm, HDC dc)
{
    if (!pm->palette) return 0;
    HPALETTE previous = SelectPalette(dc, pm->palette, FALSE);
    UINT realized = RealizePalette(dc);
    SelectPalette(dc, previous, FALSE);
    return realized;
}

HPALETTE img_select_palette(PaletteManager* pm, HDC dc)
{
    if (!pm->palette) return nullptr;
    return SelectPalette(dc, pm->palette, FALSE);
}

void img_unselect_palette(PaletteManager* pm, HDC dc, HPALETTE previous)
{
    (void)pm;
    if (previous) SelectPalette(dc, previous, FALSE);
}

void img_kill_palette(PaletteManager* pm)
{
    drop_palette(pm);
    if (pm->mem_dc) {
        DeleteDC(pm->mem_dc);
        pm->mem_dc = nullptr;
    }
}

HPALETTE img_grab_system_palette(void)
{
    HDC screen = GetDC(nullptr);
    int size = GetDeviceCaps(screen, SIZEPALETTE);
    if (size <= 0 || size > 256) {
        ReleaseDC(nullptr, screen);
        return nullptr;
    }
    auto* lp = static_cast<LOGPALETTE*>(std::calloc(1, sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size));
    HPALETTE palette = nullptr;
    if (lp) {
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(size);
        GetSystemPaletteEntries(screen, 0, static_cast<UINT>(size), lp->palPalEntry);
        palette = CreatePalette(lp);
        std::free(lp);
    }
    ReleaseDC(nullptr, screen);
    return palette;
}

}  // extern "C"

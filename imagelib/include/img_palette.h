/* The palette manager: the saver's one logical palette, the screen's palette facts, the range of free
   slots, a memory DC for device bitmaps and the fast-dither state, and the functions that work on it. */
#pragma once

#include <windows.h>

#include "dib_dither.h"
#include "img_dib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* PaletteManager.flags bits */
#define PM_FLAG_PALETTE_DEVICE 0x0001 /* the screen is a palette device */
#define PM_FLAG_DDBS 0x8000           /* device-dependent bitmaps enabled */

/* A LOGPALETTE with room for every entry of a 256-colour palette; cast to LOGPALETTE* for GDI. */
typedef struct LogPalette256 {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
} LogPalette256;

typedef struct PaletteManager {
    WORD flags;
    HPALETTE palette;
    LogPalette256 log_palette;
    LONG num_reserved;
    LONG palette_size;
    LONG next_free;
    LONG end_free; /* one past the last free entry */
    HDC mem_dc;
    FastDither fast_dither;
} PaletteManager;

/* Palette manager functions. */
void img_init_palette_manager(PaletteManager* manager);
void img_enable_ddbs(PaletteManager* manager, int on);
int img_set_palette(PaletteManager* manager, HPALETTE palette, int first_free);
HPALETTE img_set_dither_palette(PaletteManager* manager);
void img_reset_palette(PaletteManager* manager);
UINT img_assert_palette(PaletteManager* manager, HDC dc);
HPALETTE img_select_palette(PaletteManager* manager, HDC dc);
void img_unselect_palette(PaletteManager* manager, HDC dc, HPALETTE previous);
void img_kill_palette(PaletteManager* manager);
void img_map_to_palette(PaletteManager* manager, Dib* dib);
void img_dither_to_palette(PaletteManager* manager, Dib* dib, ImgCancelFn progress, void* progress_data);
HPALETTE img_grab_system_palette(void);

#ifdef __cplusplus
}
static_assert(offsetof(LogPalette256, palPalEntry) == offsetof(LOGPALETTE, palPalEntry),
              "log_palette can be handed to GDI as a LOGPALETTE");
#endif

/* Pieces of the palette manager shared by its mapping, its device bitmaps and the drawing functions;
   not part of the library's interface. */
#pragma once

#include "img_palette.h"

/* The manager's memory DC, made compatible with the screen on first need; 0 when it cannot be made. */
HDC img_manager_dc(PaletteManager* manager);

/* A colour table seen as the 16-bit palette indices of a mapped picture. */
inline WORD* img_index_table(RGBQUAD* table)
{
    return reinterpret_cast<WORD*>(table);
}

/* Resolves xp_index and xp_color from xp_mode and xp_value, and clears flag transparent. */
void img_resolve_transparency(Dib* dib);

/* Mapped picture with a transparent index: display index 0 (black) there, the mask black everywhere but
   white (palette_size - 1) there, flag transparent. */
void img_set_mapped_transparency(PaletteManager* manager, Dib* dib);

/* Unmapped picture with a transparent index: its own colours with black there, the mask black
   everywhere but white there, flag transparent. */
void img_set_own_color_transparency(Dib* dib);

/* Replaces the picture's device bitmap and mask by new ones made from its rows. */
void img_make_device_bitmaps(PaletteManager* manager, Dib* dib);

/* Replaces the picture's mask by a monochrome one with 1 where a 24-bit picture has xp_color. */
void img_make_true_color_mask(PaletteManager* manager, Dib* dib);

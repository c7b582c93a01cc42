/* Drawing pictures through the palette manager: opaque, transparent, stretched, greyed. */
#pragma once

#include "img_dib.h"
#include "img_palette.h"

#ifdef __cplusplus
extern "C" {
#endif

void img_blt(PaletteManager* manager, HDC dc, Dib* dib, int x, int y, DWORD rop);
void img_stretchblt(PaletteManager* manager, HDC dc, Dib* dib, int x_dest, int y_dest, int w_dest, int h_dest,
                    int x_src, int y_src, int w_src, int h_src, DWORD rop);
void img_blt_xpand(PaletteManager* manager, HDC dc, Dib* dib, int x, int y);
void img_blt_xpor(PaletteManager* manager, HDC dc, Dib* dib, int x, int y);
int img_gray_image(Dib* dib);

#ifdef __cplusplus
}
#endif

/* Error-diffusion dithers: onto a colour cube's palette, onto the fixed 6x6x6 dither palette, and
   the rounding of 24-bit colours to what a 16-bit display shows. */
#pragma once

#include <windows.h>

#include "dib_cube.h"
#include "img_dib.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DIB_DITHER_CACHE_ENTRIES 262144 /* one palette index per 6-bit-per-channel colour key */

typedef struct DitherState {
    ColorCube* cube;
    LONG num_colors;
    HGLOBAL cache_block;
    HGLOBAL curve_block;
    HGLOBAL clamp_block;
    LONG* cache;
    LONG* curve; /* entry 0 of errors -255 ... 255 */
    BYTE* clamp; /* entry 0 of values -256 ... 511 */
    DWORD xp_red;
    DWORD xp_green;
    DWORD xp_blue;
} DitherState;

typedef struct FastDither {
    LONG* clamp; /* entry 0 of clamp_table, which covers -256 ... 511 */
    LONG clamp_table[768];
    HPALETTE palette;
    RGBQUAD colors[256];
    LONG xp_index;
    LONG xp_red;
    LONG xp_green;
    LONG xp_blue;
} FastDither;

int dib_dither_init(DitherState* state, ColorCube* cube, LONG num_colors, int strength);
void dib_dither_reset_cache(DitherState* state);
void dib_dither_free(DitherState* state);
int dib_dither_image(DitherState* state, Dib* dib, ImgCancelFn cancel, void* cancel_data);
int dib_increase_depth(DitherState* state, Dib* dib, ImgCancelFn cancel, void* cancel_data);
void dib_dither_set_xp(DitherState* state, const Dib* dib);
int dib_is_transparent(Dib* dib, int mode, DWORD value);
int dib_fastdither_init(FastDither* fast);
void dib_fastdither_free(FastDither* fast);
HPALETTE dib_create_dither_palette(BYTE flags);
int dib_dither_image_fast(FastDither* fast, Dib* dib, ImgCancelFn cancel, void* cancel_data);
int dib_dither_24to16(DitherState* state, Dib* dib, ImgCancelFn cancel, void* cancel_data);

#ifdef __cplusplus
}
#endif

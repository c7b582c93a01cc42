/* The picture record of the image library and its result codes. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes shared by the image library and the scene engine (0 is success). */
enum {
    IMG_OK = 0,
    IMG_ERR_CREATE = 2,      /* the file could not be created */
    IMG_ERR_OPEN = 3,        /* the file could not be opened */
    IMG_ERR_READ = 4,        /* short read of a header or colour table, or a failed pixel read */
    IMG_ERR_WRITE = 5,       /* write failure */
    IMG_ERR_MEMORY = 7,      /* out of global memory */
    IMG_ERR_NO_PALETTE = 8,  /* no dither palette */
    IMG_ERR_RESOURCE = 9,    /* resource missing */
    IMG_ERR_FORMAT = 11,     /* unsupported or corrupt data, also any JPEG decoding failure */
    IMG_ERR_CANCELLED = 16   /* the cancel function asked to stop */
};

/* Dib.flags bits */
#define DIB_FLAG_MAPPED 0x0001      /* display and mask tables hold 16-bit palette indices */
#define DIB_FLAG_TRANSPARENT 0x0002 /* mask table valid, transparent display entry is black */
#define DIB_FLAG_GREYED 0x0004      /* the greyed copy is drawn over the picture */

/* Dib.xp_mode values */
#define DIB_XP_NONE 0
#define DIB_XP_COLOR 1
#define DIB_XP_INDEX 2
#define DIB_XP_FIRST_PIXEL 3

/* Cancel hook of long operations: called at least once per row; non-zero stops the work with 16. */
typedef int (*ImgCancelFn)(void* arg);

/* A picture: header and working colour table contiguous (together the BITMAPINFO handed to GDI),
   drawing flags, transparency settings, three further colour tables, and the pixel rows (bottom-up,
   each padded to 4 bytes) in a separately allocated movable global memory block. */
typedef struct Dib {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
    WORD flags;
    HGLOBAL bits;
    HGLOBAL gray_bits;
    HBITMAP ddb;
    HBITMAP mask;
    SHORT num_colors;
    WORD color_bytes;
    LONG scan_length;
    SHORT xp_mode;
    DWORD xp_value;
    SHORT xp_index;
    COLORREF xp_color;
    RGBQUAD mask_colors[256];
    RGBQUAD display_colors[256];
    RGBQUAD file_colors[256];
} Dib;

#ifdef __cplusplus
}
static_assert(offsetof(Dib, colors) == sizeof(BITMAPINFOHEADER), "the colour table follows the header");
#endif

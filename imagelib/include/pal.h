/* The pal module of the image library: palette files (raw, RIFF, text, bitmap colour tables) and
   conversions between palette tables, GDI palettes and colour lookups. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* In-memory palette: count, then 256 colour references 0x00BBGGRR. Packed so that it is byte for byte
   the 1026-byte body of a raw palette file. */
#pragma pack(push, 2)
typedef struct PaletteTable {
    SHORT count;
    COLORREF entries[256];
} PaletteTable;
#pragma pack(pop)

/* pal_extract_palette's format numbers */
#define PAL_TYPE_BITMAP 0
#define PAL_TYPE_RAW 1
#define PAL_TYPE_RIFF 2
#define PAL_TYPE_TEXT 3

int pal_read_open_palette_rgb(HFILE file, PaletteTable* table);
int pal_read_palette_rgb(LPCSTR path, PaletteTable* table);
int pal_read_palette_mspal(LPCSTR path, PaletteTable* table);
int pal_read_palette_psppal(LPCSTR path, PaletteTable* table);
int pal_read_palette_bmp(LPCSTR path, PaletteTable* table);
/* Tries the four readers in an order chosen by the extension; type_out may be NULL. */
int pal_extract_palette(LPCSTR path, PaletteTable* table, int* type_out);

int pal_write_palette_rgb(LPCSTR path, const PaletteTable* table);
int pal_write_palette_mspal(LPCSTR path, const PaletteTable* table);
int pal_write_palette_psppal(LPCSTR path, const PaletteTable* table);

/* Fills the table up to 16 or 256 entries with white. */
PaletteTable* pal_normalize_palette(PaletteTable* table);
/* entries: count 4-byte colour references, read byte by byte so that a PaletteTable's (2-aligned)
   entries can be passed as they are. Returns the first exact match of red, green, blue, or -1. */
int pal_lookup_color(COLORREF color, const void* entries, int count);
HPALETTE pal_create_palette(const PaletteTable* table);
void pal_get_palette(HPALETTE palette, PaletteTable* table, int count);

#ifdef __cplusplus
}
static_assert(sizeof(PaletteTable) == 1026, "a palette table is the body of a raw palette file");
#endif

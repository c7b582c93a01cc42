/* Pictures in memory and in Windows bitmap files: size rules, loading, writing, copying, freeing and
   single-pixel access. */
#pragma once

#include "img_dib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size rules, pure functions over a header (pass &dib->header for a Dib). The row rule is computed in
   16 bits, so rows longer than 65532 bytes wrap; the loaders refuse such pictures. */
LONG img_calc_scanlength(LONG width, WORD bits_per_pixel);
DWORD img_calc_bits_size(const BITMAPINFOHEADER* header);
WORD img_calc_numcolors(const BITMAPINFOHEADER* header);
DWORD img_calc_color_size(const BITMAPINFOHEADER* header);
DWORD img_calc_header_size(const BITMAPINFOHEADER* header);
DWORD img_calc_size(const BITMAPINFOHEADER* header);

/* Loading; each returns a result code and leaves dib->bits 0 on failure. */
int img_load_file(LPCSTR path, Dib* dib);
int img_load_open_file(HFILE file, Dib* dib);
int img_load_resource(HINSTANCE instance, LPCSTR name, Dib* dib);
/* *cursor points at a BITMAPINFOHEADER; on success it is advanced past the whole picture. */
int img_mem_load_dib(const BYTE** cursor, Dib* dib);

/* Progressive loading: init reads the headers and returns the pixel-data size (0 on failure); next
   reads one chunk at offset and returns the next offset, expanding run-length data after the last. */
DWORD img_block_read_init(HFILE file, Dib* dib, int* error_out);
DWORD img_block_read_next(HFILE file, Dib* dib, DWORD total, DWORD chunk, DWORD offset, int* error_out);

/* Writing; compress non-zero lets 4- and 8-bit pictures be stored run-length encoded when smaller. */
int img_write_file(LPCSTR path, Dib* dib, int compress);
int img_write_open_file(HFILE file, Dib* dib, int compress);

/* Record operations. */
int img_copy_dib(Dib* dst, const Dib* src);
void img_free_dib(Dib* dib);
int img_grab_image(HDC dc, HBITMAP bitmap, int colors, Dib* dib);

/* Pixel access; x and y count from the top-left corner. table 1 selects the mask table, anything else
   the display table. */
COLORREF img_get_pixel(const Dib* dib, LONG x, LONG y, int table);
int img_get_pixel_idx(const Dib* dib, LONG x, LONG y);
void img_set_pixel(Dib* dib, LONG x, LONG y, COLORREF color, int table);

/* Expand one row of biWidth palette pixels into blue, green, red triples through the display table. */
void img_copy_scan_8_to_24(BYTE* out, const BYTE* row, const Dib* dib);
void img_copy_scan_4_to_24(BYTE* out, const BYTE* row, const Dib* dib);
void img_copy_scan_1_to_24(BYTE* out, const BYTE* row, const Dib* dib);

/* Colour-table searches over RGBQUAD entries for a colour reference 0x00BBGGRR. */
int img_lookup_rgbquad(COLORREF color, const RGBQUAD* entries, int count);
int img_get_nearest_rgbquad(COLORREF color, const RGBQUAD* entries, int count);

#ifdef __cplusplus
}
#endif

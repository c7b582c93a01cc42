/* Run-length codecs of 8- and 4-bit Windows bitmaps (BI_RLE8, BI_RLE4). */
#pragma once

#include "img_dib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Expand the encoded stream held in dib->bits (compressed_size bytes) into plain rows; on success the
   header says BI_RGB with biSizeImage 0. Returns 0, 7 or 11; on failure the picture is unchanged. */
int img_expand_RLE8(Dib* dib, DWORD compressed_size);
int img_expand_RLE4(Dib* dib, DWORD compressed_size);

/* Encode the picture's rows into a new global block. Returns 0, 7, or 11 for a picture of the wrong
   depth or one whose encoding would not be smaller than its rows. */
int img_compress_RLE8(const Dib* dib, HGLOBAL* block_out, DWORD* size_out);
int img_compress_RLE4(const Dib* dib, HGLOBAL* block_out, DWORD* size_out);

#ifdef __cplusplus
}
#endif

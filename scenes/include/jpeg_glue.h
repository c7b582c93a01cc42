/* JPEG streams to and from the image library's Dib record, over the system's libjpeg. Exported with the
   image library. */
#pragma once

#include "img_dib.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct JpegWriteOptions {
    LONG quality;   /* 0 to 100, the library's quality scaling */
    LONG grayscale; /* non-zero: one-component grey stream */
    LONG optimize;  /* non-zero: optimised Huffman tables */
} JpegWriteOptions;

/* Decodes the stream starting at `offset` of `path` into a 24-bit Dib (cleared first). Bytes after the
   stream's end marker are never interpreted. Returns 0, 3 (cannot open), 7 (no memory) or 11 (corrupt or
   unsupported stream: also four-component streams and pictures too wide for a 16-bit row length). */
int jpeg_load_file(const char* path, Dib* dib, DWORD offset);

/* Encodes a 1, 4, 8 or 24-bit Dib into a new JPEG file. Returns 0, 2 (cannot create) or 11. */
int jpeg_write_file(const char* path, Dib* dib, const JpegWriteOptions* options);

#ifdef __cplusplus
}
#endif

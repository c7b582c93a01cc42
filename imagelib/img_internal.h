/* Helpers shared by the img modules; not part of the library's interface. */
#pragma once

#include "img_file.h"

/* Holds a global block locked for the length of one operation. */
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : block_(block), data_(block ? (BYTE*)GlobalLock(block) : nullptr) {}
    ~LockedBlock() {
        if (data_)
            GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    BYTE* data() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    HGLOBAL block_;
    BYTE* data_;
};

/* Flags of every pixel block. Zeroed, so that pixels a file or stream leaves out are black, never stale
   memory. */
#define IMG_BLOCK_FLAGS (GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT)

/* Checks depth, compression, colour count and geometry of dib->header, and sets num_colors, color_bytes
   and scan_length. Refuses (11) what the library cannot hold: unsupported combinations, more than 256
   colours, widths or heights of 0 or less, rows the 16-bit row rule cannot express, and pictures whose
   size does not fit 32 bits. */
int img_check_header(Dib* dib);

/* Colour-table entries of a full table of the depth: 2, 16, 256, or 0 for 24 bits. */
int img_default_colors(WORD bits_per_pixel);

/* Checks the header's geometry (see img_check_geometry) and sets num_colors = colors, color_bytes and
   scan_length; 0 or 11. */
int img_set_layout(Dib* dib, int colors);

/* Row length of a picture of 1, 4, 8 or 24 bits when its width, height and size are within the
   library's limits (see img_check_header), else 0. */
LONG img_check_geometry(const BITMAPINFOHEADER* header);

/* Bytes of the picture's plain rows, scan_length x biHeight. */
DWORD img_rows_size(const Dib* dib);

/* Size of the block that receives data_size bytes of pixel data: plain pictures get exactly their rows,
   whatever biSizeImage says; run-length data gets data_size. */
DWORD img_pixel_block_size(const Dib* dib, DWORD data_size);

/* How much of data_size bytes of pixel data is worth reading: no more than the block holds. */
DWORD img_pixel_read_size(const Dib* dib, DWORD data_size);

/* Expands run-length data in dib->bits when the header says so; 0 otherwise. */
int img_expand_if_compressed(Dib* dib);

/* Reads up to size bytes; returns the count read, or -1 on a read error. */
long long img_read_fully(HFILE file, BYTE* out, DWORD size);

/* Loads from memory holding at most available bytes (see img_mem_load_dib). */
int img_mem_load_dib_bounded(const BYTE** cursor, DWORD available, Dib* dib);

/* Colour reference of an RGBQUAD entry. */
inline COLORREF img_rgbquad_color(const RGBQUAD& q) {
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

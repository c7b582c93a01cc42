/* Loading pictures from memory: a header, colour table and pixel data back to back. */
#include "img_internal.h"

#include <string.h>

int img_mem_load_dib_bounded(const BYTE** cursor, DWORD available, Dib* dib) {
    dib->bits = 0;
    const BYTE* source = *cursor;
    if (available < sizeof(BITMAPINFOHEADER))
        return IMG_ERR_READ;
    memcpy(&dib->header, source, sizeof dib->header);
    dib->flags = 0;
    /* Smaller headers (the 12-byte core header) would put the pixel data inside the colour table. */
    if (dib->header.biSize < sizeof(BITMAPINFOHEADER))
        return IMG_ERR_FORMAT;
    int result = img_check_header(dib);
    if (result != IMG_OK)
        return result;
    if (sizeof(BITMAPINFOHEADER) + dib->color_bytes > available)
        return IMG_ERR_READ;
    memcpy(dib->display_colors, source + sizeof(BITMAPINFOHEADER), dib->color_bytes);
    memcpy(dib->file_colors, dib->display_colors, dib->color_bytes);

    unsigned long long data_start = (unsigned long long)dib->header.biSize + dib->color_bytes;
    if (data_start > available)
        return IMG_ERR_READ;
    DWORD data_size = img_calc_bits_size(&dib->header);
    /* Data that the memory does not hold is treated like a short file read: the rows stay zero. */
    DWORD present = available - data_start < data_size ? (DWORD)(available - data_start) : data_size;
    dib->bits = GlobalAlloc(IMG_BLOCK_FLAGS, img_pixel_block_size(dib, present ? present : 1));
    if (!dib->bits)
        return IMG_ERR_MEMORY;
    {
        LockedBlock block(dib->bits);
        if (!block) {
            GlobalFree(dib->bits);
            dib->bits = 0;
            return IMG_ERR_MEMORY;
        }
        DWORD worth = img_pixel_read_size(dib, present);
        memcpy(block.data(), source + data_start, worth);
    }
    result = img_expand_if_compressed(dib);
    if (result != IMG_OK) {
        GlobalFree(dib->bits);
        dib->bits = 0;
        return result;
    }
    *cursor = source + data_start + present;
    return IMG_OK;
}

extern "C" {

int img_mem_load_dib(const BYTE** cursor, Dib* dib) {
    /* The caller vouches for the memory: no bound is known here. */
    return img_mem_load_dib_bounded(cursor, 0xFFFFFFFFu, dib);
}

} // extern "C"

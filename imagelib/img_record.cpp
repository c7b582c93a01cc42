/* Copying, freeing and grabbing whole pictures. */
#include "img_internal.h"

#include <string.h>

extern "C" {

int img_copy_dib(Dib* dst, const Dib* src) {
    *dst = *src;
    dst->bits = 0;
    dst->gray_bits = 0;
    dst->ddb = 0;
    dst->mask = 0;
    if (!src->bits)
        return IMG_OK;
    SIZE_T size = GlobalSize(src->bits);
    HGLOBAL copy = GlobalAlloc(IMG_BLOCK_FLAGS, size);
    if (!copy)
        return IMG_ERR_MEMORY;
    {
        LockedBlock from(src->bits);
        LockedBlock to(copy);
        if (!from || !to) {
            GlobalFree(copy);
            return IMG_ERR_MEMORY;
        }
        memcpy(to.data(), from.data(), size);
    }
    dst->bits = copy;
    return IMG_OK;
}

void img_free_dib(Dib* dib) {
    if (dib->bits)
        GlobalFree(dib->bits);
    if (dib->gray_bits)
        GlobalFree(dib->gray_bits);
    if (dib->ddb)
        DeleteObject(dib->ddb);
    if (dib->mask)
        DeleteObject(dib->mask);
    dib->bits = 0;
    dib->gray_bits = 0;
    dib->ddb = 0;
    dib->mask = 0;
}

int img_grab_image(HDC dc, HBITMAP bitmap, int colors, Dib* dib) {
    BITMAP object;
    if (GetObjectA(bitmap, sizeof object, &object) == 0)
        return IMG_ERR_FORMAT;
    if (colors < 0)
        colors = 0;
    if (colors > 256)
        colors = 256;
    BITMAPINFOHEADER& h = dib->header;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = object.bmWidth;
    h.biHeight = object.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = colors == 0 ? 24 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
    if (img_set_layout(dib, colors) != IMG_OK)
        return IMG_ERR_FORMAT;
    dib->bits = GlobalAlloc(IMG_BLOCK_FLAGS, img_rows_size(dib));
    if (!dib->bits)
        return IMG_ERR_MEMORY;
    int lines;
    {
        LockedBlock block(dib->bits);
        lines = block ? GetDIBits(dc, bitmap, 0, (UINT)h.biHeight, block.data(), (LPBITMAPINFO)&dib->header,
                                  DIB_RGB_COLORS)
                      : 0;
    }
    if (lines == 0) {
        GlobalFree(dib->bits);
        dib->bits = 0;
        return IMG_ERR_FORMAT;
    }
    memcpy(dib->display_colors, dib->colors, dib->color_bytes);
    memcpy(dib->file_colors, dib->colors, dib->color_bytes);
    return IMG_OK;
}

} // extern "C"

/* Loading bitmap files from a path or from an open file handle. */
#include "img_internal.h"
#include "img_rle.h"

#include <string.h>

long long img_read_fully(HFILE file, BYTE* out, DWORD size) {
    /* _hread takes a signed count: read in pieces that it can express. */
    const DWORD piece = 1u << 30;
    long long done = 0;
    while ((DWORD)done < size) {
        DWORD want = size - (DWORD)done < piece ? size - (DWORD)done : piece;
        long got = _hread(file, out + done, (long)want);
        if (got == HFILE_ERROR || got < 0)
            return -1;
        done += got;
        if ((DWORD)got < want)
            break;
    }
    return done;
}

int img_expand_if_compressed(Dib* dib) {
    if (dib->header.biCompression == BI_RLE4)
        return img_expand_RLE4(dib, dib->header.biSizeImage);
    if (dib->header.biCompression == BI_RLE8)
        return img_expand_RLE8(dib, dib->header.biSizeImage);
    return IMG_OK;
}

/* Reads the file header, info header and colour table (colours into the display table, then copied to
   the file table); leaves num_colors, color_bytes and scan_length set. */
static int read_headers(HFILE file, Dib* dib) {
    BITMAPFILEHEADER file_header;
    if (img_read_fully(file, (BYTE*)&file_header, sizeof file_header) != (long long)sizeof file_header)
        return IMG_ERR_READ;
    if (file_header.bfType != 0x4D42)
        return IMG_ERR_FORMAT;
    if (img_read_fully(file, (BYTE*)&dib->header, sizeof dib->header) != (long long)sizeof dib->header)
        return IMG_ERR_READ;
    dib->flags = 0;
    dib->header.biSize = sizeof(BITMAPINFOHEADER);
    int result = img_check_header(dib);
    if (result != IMG_OK)
        return result;
    if (dib->color_bytes) {
        if (img_read_fully(file, (BYTE*)dib->display_colors, dib->color_bytes) != dib->color_bytes)
            return IMG_ERR_READ;
        memcpy(dib->file_colors, dib->display_colors, dib->color_bytes);
    }
    return IMG_OK;
}

/* Bytes from the file's position to its end, or 0xFFFFFFFF when that cannot be told. */
static DWORD bytes_left(HFILE file) {
    LONG here = _llseek(file, 0, 1);
    LONG end = here < 0 ? -1 : _llseek(file, 0, 2);
    if (here < 0 || end < 0 || _llseek(file, here, 0) != here)
        return 0xFFFFFFFFu;
    return end > here ? (DWORD)(end - here) : 0;
}

/* Size of the block for data_size bytes of pixel data of which `already` are behind the file's
   position. Encoded data beyond the end of the file could only be zeros, which expand to the same
   result as the end of the data: a tiny file claiming gigabytes of it gets a block of what it holds. */
static DWORD block_size_for(HFILE file, const Dib* dib, DWORD data_size, DWORD already) {
    DWORD size = img_pixel_block_size(dib, data_size);
    if (dib->header.biCompression == BI_RGB)
        return size;
    unsigned long long held = (unsigned long long)already + bytes_left(file);
    return held < size ? (held ? (DWORD)held : 1) : size;
}

static void drop_bits(Dib* dib) {
    if (dib->bits)
        GlobalFree(dib->bits);
    dib->bits = 0;
}

extern "C" {

int img_load_file(LPCSTR path, Dib* dib) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        dib->bits = 0;
        return IMG_ERR_OPEN;
    }
    int result = img_load_open_file(file, dib);
    _lclose(file);
    return result;
}

int img_load_open_file(HFILE file, Dib* dib) {
    dib->bits = 0;
    int result = read_headers(file, dib);
    if (result != IMG_OK)
        return result;
    DWORD data_size = img_calc_bits_size(&dib->header);
    DWORD block_size = block_size_for(file, dib, data_size, 0);
    dib->bits = GlobalAlloc(IMG_BLOCK_FLAGS, block_size);
    if (!dib->bits)
        return IMG_ERR_MEMORY;
    long long got;
    {
        LockedBlock block(dib->bits);
        DWORD read_size = img_pixel_read_size(dib, data_size);
        got = block ? img_read_fully(file, block.data(), read_size < block_size ? read_size : block_size) : -1;
    }
    /* A short read is accepted: the rest of the rows stays zero. */
    result = got < 0 ? IMG_ERR_READ : img_expand_if_compressed(dib);
    if (result != IMG_OK)
        drop_bits(dib);
    return result;
}

DWORD img_block_read_init(HFILE file, Dib* dib, int* error_out) {
    int result = read_headers(file, dib);
    if (error_out)
        *error_out = result;
    return result == IMG_OK ? img_calc_bits_size(&dib->header) : 0;
}

DWORD img_block_read_next(HFILE file, Dib* dib, DWORD total, DWORD chunk, DWORD offset, int* error_out) {
    int result = IMG_OK;
    if (!dib->bits) {
        dib->bits = GlobalAlloc(IMG_BLOCK_FLAGS, block_size_for(file, dib, total, offset));
        if (!dib->bits)
            result = IMG_ERR_MEMORY;
    }
    DWORD count = offset < total ? (chunk < total - offset ? chunk : total - offset) : 0;
    if (result == IMG_OK && count) {
        /* The block may have been made for another total: never read past its end. */
        SIZE_T room = GlobalSize(dib->bits);
        DWORD fits = offset < room ? (room - offset < count ? (DWORD)(room - offset) : count) : 0;
        LockedBlock block(dib->bits);
        if (!block || img_read_fully(file, block.data() + offset, fits) < 0)
            result = IMG_ERR_READ;
    }
    DWORD next = offset + count;
    if (result == IMG_OK && next >= total)
        result = img_expand_if_compressed(dib);
    if (error_out)
        *error_out = result;
    if (result != IMG_OK) {
        drop_bits(dib);
        return 0;
    }
    return next;
}

} // extern "C"

/* Raw palette files: "RGB1" and the table as it is in memory, or the tag 40 58 00 01 and 256 entries. */
#include "pal_internal.h"

#include <string.h>

static int write_raw(HFILE file, const PaletteTable* table) {
    return pal_write_exact(file, "RGB1", 4) && pal_write_exact(file, table, sizeof *table) ? IMG_OK
                                                                                            : IMG_ERR_WRITE;
}

extern "C" {

int pal_read_open_palette_rgb(HFILE file, PaletteTable* table) {
    static const BYTE counted_tag[4] = {'R', 'G', 'B', '1'};
    static const BYTE full_tag[4] = {0x40, 0x58, 0x00, 0x01};
    BYTE tag[4];
    if (!pal_read_exact(file, tag, sizeof tag))
        return IMG_ERR_READ;
    if (memcmp(tag, counted_tag, 4) == 0) {
        if (!pal_read_exact(file, table, sizeof *table))
            return IMG_ERR_READ;
        /* Callers walk count entries of a 256-entry table. */
        return pal_valid_count(table) < 0 ? IMG_ERR_FORMAT : IMG_OK;
    }
    if (memcmp(tag, full_tag, 4) == 0) {
        table->count = 256;
        return pal_read_exact(file, table->entries, sizeof table->entries) ? IMG_OK : IMG_ERR_READ;
    }
    return IMG_ERR_FORMAT;
}

int pal_read_palette_rgb(LPCSTR path, PaletteTable* table) {
    return pal_read_file(path, table, pal_read_open_palette_rgb);
}

int pal_write_palette_rgb(LPCSTR path, const PaletteTable* table) {
    return pal_write_file(path, table, write_raw);
}

} // extern "C"

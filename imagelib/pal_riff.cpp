/* RIFF palette files: "RIFF", size, "PAL data", chunk size, then version, count and the entries as red,
   green, blue, flags. */
#include "pal_internal.h"

#include <string.h>

namespace {

/* Room for the version, the count and 256 entries: all that a palette of this library can use. */
const DWORD kLargestChunk = 4 + 256 * 4;

int read_chunk(HFILE file, PaletteTable* table) {
    char head[16];
    if (!pal_read_exact(file, head, sizeof head))
        return IMG_ERR_READ;
    if (!pal_same_text(head, "RIFF", 4) || !pal_same_text(head + 8, "PAL data", 8))
        return IMG_ERR_FORMAT;
    DWORD chunk_size;
    if (!pal_read_exact(file, &chunk_size, sizeof chunk_size))
        return IMG_ERR_READ;
    DWORD wanted = chunk_size < kLargestChunk ? chunk_size : kLargestChunk;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, wanted ? wanted : 1);
    if (!block)
        return IMG_ERR_MEMORY;
    BYTE* chunk = (BYTE*)GlobalLock(block);
    int result = IMG_OK;
    if (!chunk || !pal_read_exact(file, chunk, wanted)) {
        result = IMG_ERR_READ;
    } else if (wanted < 4) {
        result = IMG_ERR_FORMAT;
    } else {
        WORD count = (WORD)(chunk[2] | chunk[3] << 8);
        /* The count must be a palette this library can hold, and the chunk must hold its entries. */
        if (count == 0 || count > 256 || 4 + (DWORD)count * 4 > wanted) {
            result = IMG_ERR_FORMAT;
        } else {
            const BYTE* entry = chunk + 4;
            for (WORD i = 0; i < count; ++i, entry += 4)
                table->entries[i] = RGB(entry[0], entry[1], entry[2]);
            table->count = (SHORT)count;
        }
    }
    if (chunk)
        GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

void put_dword(BYTE* at, DWORD value) {
    memcpy(at, &value, 4);
}

int write_riff(HFILE file, const PaletteTable* table) {
    DWORD count = (DWORD)table->count;
    DWORD size = 24 + count * 4;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return IMG_ERR_MEMORY;
    BYTE* out = (BYTE*)GlobalLock(block);
    if (!out) {
        GlobalFree(block);
        return IMG_ERR_MEMORY;
    }
    memcpy(out, "RIFF", 4);
    put_dword(out + 4, count * 4 + 16);
    memcpy(out + 8, "PAL data", 8);
    put_dword(out + 16, count * 4 + 4);
    out[20] = 0x00;
    out[21] = 0x03;
    out[22] = (BYTE)count;
    out[23] = (BYTE)(count >> 8);
    for (DWORD i = 0; i < count; ++i) {
        COLORREF c = table->entries[i];
        BYTE* entry = out + 24 + i * 4;
        entry[0] = GetRValue(c);
        entry[1] = GetGValue(c);
        entry[2] = GetBValue(c);
        entry[3] = 0;
    }
    bool ok = pal_write_exact(file, out, size);
    GlobalUnlock(block);
    GlobalFree(block);
    return ok ? IMG_OK : IMG_ERR_WRITE;
}

} // namespace

extern "C" {

int pal_read_palette_mspal(LPCSTR path, PaletteTable* table) {
    return pal_read_file(path, table, read_chunk);
}

int pal_write_palette_mspal(LPCSTR path, const PaletteTable* table) {
    if (pal_valid_count(table) < 0)
        return IMG_ERR_FORMAT;
    return pal_write_file(path, table, write_riff);
}

} // extern "C"

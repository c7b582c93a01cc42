/* Palette tables in memory: filling up, colour lookup, and conversion to and from GDI palettes. */
#include "pal_internal.h"

extern "C" {

PaletteTable* pal_normalize_palette(PaletteTable* table) {
    int count = table->count < 0 ? 0 : table->count > 256 ? 256 : table->count;
    int size = count <= 16 ? 16 : 256;
    for (int i = count; i < size; ++i)
        table->entries[i] = RGB(255, 255, 255);
    table->count = (SHORT)size;
    return table;
}

int pal_lookup_color(COLORREF color, const void* entries, int count) {
    const BYTE* entry = (const BYTE*)entries;
    for (int i = 0; i < count; ++i, entry += 4)
        if (entry[0] == GetRValue(color) && entry[1] == GetGValue(color) && entry[2] == GetBValue(color))
            return i;
    return -1;
}

HPALETTE pal_create_palette(const PaletteTable* table) {
    int count = table->count < 0 ? 0 : table->count > 256 ? 256 : table->count;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    if (!block)
        return 0;
    LOGPALETTE* logical = (LOGPALETTE*)GlobalLock(block);
    HPALETTE palette = 0;
    if (logical) {
        logical->palVersion = 0x300;
        logical->palNumEntries = (WORD)count;
        PALETTEENTRY* entries = logical->palPalEntry; /* the block has room for 256 */
        for (int i = 0; i < count; ++i) {
            COLORREF c = table->entries[i];
            entries[i] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
        }
        palette = CreatePalette(logical);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return palette;
}

void pal_get_palette(HPALETTE palette, PaletteTable* table, int count) {
    if (count < 0)
        count = 0;
    if (count > 256)
        count = 256;
    PALETTEENTRY entries[256];
    /* Only entries the palette really has are taken, so the count never covers stale colours. */
    UINT got = GetPaletteEntries(palette, 0, (UINT)count, entries);
    if (got > (UINT)count)
        got = (UINT)count;
    for (UINT i = 0; i < got; ++i)
        table->entries[i] = RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
    table->count = (SHORT)got;
}

} // extern "C"

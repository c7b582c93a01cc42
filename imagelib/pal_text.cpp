/* Text palette files: "JASC-PAL", "0100", the count, then one "red green blue" line per entry, each
   line ending in CR LF. */
#include "pal_internal.h"

#include <stdio.h>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

const char* skip_to_digit(const char* p) {
    while (*p && !is_digit(*p))
        ++p;
    return p;
}

/* Past the next character c, or nullptr when the text has none. */
const char* past(const char* p, char c) {
    while (*p && *p != c)
        ++p;
    return *p ? p + 1 : nullptr;
}

/* Reads a decimal number; its low 8 bits survive however long it is, larger values saturate in
   *whole so that a count cannot wrap into range. */
const char* read_number(const char* p, unsigned* low_byte, unsigned* whole) {
    unsigned value = 0, big = 0;
    for (; is_digit(*p); ++p) {
        value = value * 10 + (unsigned)(*p - '0');
        big = big > 100000 ? big : big * 10 + (unsigned)(*p - '0');
    }
    if (low_byte)
        *low_byte = value & 0xFF;
    if (whole)
        *whole = big;
    return p;
}

int parse(const char* text, PaletteTable* table) {
    if (!pal_same_text(text, "JASC-PAL", 8))
        return IMG_ERR_FORMAT;
    const char* p = skip_to_digit(text + 8);
    if (!pal_same_text(p, "0100", 4) || !(p = past(p, '\r')))
        return IMG_ERR_FORMAT;
    unsigned count;
    p = read_number(skip_to_digit(p), nullptr, &count);
    if (count < 1 || count > 256 || !(p = past(p, '\r')))
        return IMG_ERR_FORMAT;
    for (unsigned i = 0; i < count; ++i) {
        unsigned rgb[3];
        for (int c = 0; c < 3; ++c) {
            if (c > 0 && !(p = past(p, ' ')))
                return IMG_ERR_FORMAT;
            p = read_number(skip_to_digit(p), &rgb[c], nullptr);
        }
        if (!(p = past(p, '\r')))
            return IMG_ERR_FORMAT;
        table->entries[i] = RGB(rgb[0], rgb[1], rgb[2]);
    }
    table->count = (SHORT)count;
    return IMG_OK;
}

int read_text(HFILE file, PaletteTable* table) {
    LONG size = _llseek(file, 0, 2);
    if (size < 0 || _llseek(file, 0, 0) != 0)
        return IMG_ERR_READ;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (SIZE_T)size + 1);
    if (!block)
        return IMG_ERR_MEMORY;
    char* text = (char*)GlobalLock(block);
    int result;
    if (!text)
        result = IMG_ERR_MEMORY;
    else if (!pal_read_exact(file, text, (UINT)size))
        result = IMG_ERR_READ;
    else
        result = parse(text, table); /* the zero behind the text ends every scan */
    if (text)
        GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

int write_text(HFILE file, const PaletteTable* table) {
    char line[40];
    int n = snprintf(line, sizeof line, "JASC-PAL\r\n0100\r\n%d\r\n", table->count);
    if (!pal_write_exact(file, line, (UINT)n))
        return IMG_ERR_WRITE;
    for (int i = 0; i < table->count; ++i) {
        COLORREF c = table->entries[i];
        n = snprintf(line, sizeof line, "%d %d %d\r\n", GetRValue(c), GetGValue(c), GetBValue(c));
        if (!pal_write_exact(file, line, (UINT)n))
            return IMG_ERR_WRITE;
    }
    return IMG_OK;
}

} // namespace

extern "C" {

int pal_read_palette_psppal(LPCSTR path, PaletteTable* table) {
    return pal_read_file(path, table, read_text);
}

int pal_write_palette_psppal(LPCSTR path, const PaletteTable* table) {
    if (pal_valid_count(table) < 0)
        return IMG_ERR_FORMAT;
    return pal_write_file(path, table, write_text);
}

} // extern "C"

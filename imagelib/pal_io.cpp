/* File access shared by the palette formats. */
#include "pal_internal.h"

bool pal_read_exact(HFILE file, void* out, UINT size) {
    return _lread(file, out, size) == size;
}

bool pal_write_exact(HFILE file, const void* data, UINT size) {
    return _lwrite(file, (LPCCH)data, size) == size;
}

int pal_read_file(LPCSTR path, PaletteTable* table, PalReader reader) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return IMG_ERR_OPEN;
    int result = reader(file, table);
    _lclose(file);
    return result;
}

int pal_write_file(LPCSTR path, const PaletteTable* table, PalWriter writer) {
    HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR)
        return IMG_ERR_CREATE;
    int result = writer(file, table);
    _lclose(file);
    if (result != IMG_OK)
        DeleteFileA(path);
    return result;
}

bool pal_same_text(const char* text, const char* tag, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        char a = text[i], b = tag[i];
        if (a >= 'a' && a <= 'z')
            a = (char)(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = (char)(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

int pal_valid_count(const PaletteTable* table) {
    return table->count >= 0 && table->count <= 256 ? table->count : -1;
}

/* Reading a palette from a file of any of the four formats, trying the likeliest first. */
#include "pal_internal.h"

namespace {

typedef int (*PathReader)(LPCSTR path, PaletteTable* table);

struct Attempt {
    PathReader read;
    int type;
};

/* The extension of the file's own name, or "" (a full stop in a folder name does not count). */
const char* extension_of(const char* path) {
    const char* ext = "";
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            ext = "";
        else if (*p == '.')
            ext = p + 1;
    }
    return ext;
}

bool extension_is(const char* ext, const char* wanted) {
    return pal_same_text(ext, wanted, 4); /* the terminating zeros are compared too */
}

} // namespace

extern "C" {

int pal_extract_palette(LPCSTR path, PaletteTable* table, int* type_out) {
    const Attempt bitmap = {pal_read_palette_bmp, PAL_TYPE_BITMAP};
    const Attempt raw = {pal_read_palette_rgb, PAL_TYPE_RAW};
    const Attempt riff = {pal_read_palette_mspal, PAL_TYPE_RIFF};
    const Attempt text = {pal_read_palette_psppal, PAL_TYPE_TEXT};
    const char* ext = extension_of(path);
    Attempt order[4] = {bitmap, raw, riff, text};
    if (extension_is(ext, "PAL")) {
        order[0] = text;
        order[1] = raw;
        order[2] = riff;
        order[3] = bitmap;
    } else if (extension_is(ext, "RGB")) {
        order[0] = raw;
        order[1] = bitmap;
        order[2] = riff;
        order[3] = text;
    }
    int result = IMG_ERR_FORMAT;
    for (const Attempt& attempt : order) {
        result = attempt.read(path, table);
        if (result == IMG_OK) {
            if (type_out)
                *type_out = attempt.type;
            return IMG_OK;
        }
    }
    return result == IMG_ERR_OPEN || result == IMG_ERR_READ ? result : IMG_ERR_FORMAT;
}

} // extern "C"

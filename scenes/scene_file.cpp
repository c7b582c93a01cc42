// The scene file reader. Every length and count the file gives is checked against the buffer it fills
// before anything is read into it.
#include "scene_file.h"

#include <string.h>

#include "img.h"
#include "jpeg_glue.h"
#include "pal.h"

namespace {

// The shell presents a scene as transitions between pictures: one picture alone gives nothing to show.
constexpr LONG kMinPictures = 2;
// No picture is larger than a JPEG stream can be (65500 pixels); a rectangle beyond that is damage, and
// scaling it to the screen would overflow.
constexpr LONG kMaxRectCoordinate = 65535;

bool read_exact(HANDLE file, void* buffer, DWORD count) {
    DWORD got = 0;
    return ReadFile(file, buffer, count, &got, NULL) && got == count;
}

bool rect_fits(const RECT& r) {
    for (LONG v : {r.left, r.top, r.right, r.bottom})
        if (v < -kMaxRectCoordinate || v > kMaxRectCoordinate) return false;
    return true;
}

bool text_length_fits(LONG length) {
    return length >= 0 && length < SCENE_TEXT_SIZE;
}

int read_text(HANDLE file, char* text, LONG length) {
    if (!text_length_fits(length)) return IMG_ERR_FORMAT;
    if (length != 0 && !read_exact(file, text, static_cast<DWORD>(length))) return IMG_ERR_READ;
    return IMG_OK;
}

LONG count_special_entries(const SceneHeader* header) {
    return (header->has_palette ? 1 : 0) + (header->has_preview ? 1 : 0) + (header->has_masks ? 3 : 0);
}

LONG take_index(Scene* scene, DWORD present) {
    return present ? scene->first_picture++ : SCENE_NO_ENTRY;
}

void assign_indexes(Scene* scene, const SceneHeader* header) {
    scene->description[header->description_length] = 0;
    scene->title[header->title_length] = 0;
    scene->rect = header->rect;
    scene->entry_count = header->entry_count < SCENE_MAX_ENTRIES ? header->entry_count : SCENE_MAX_ENTRIES;
    scene->first_picture = 0;
    scene->fall_count = static_cast<LONG>(header->fall_count);
    if (header->has_palette) {
        scene->first_picture = 1;
        scene->flags |= SCENE_OWN_PALETTE;
    }
    scene->preview_index = take_index(scene, header->has_preview);
    scene->mask_a_index = take_index(scene, header->has_masks);
    scene->mask_b_index = take_index(scene, header->has_masks);
    scene->mask_c_index = take_index(scene, header->has_masks);
}

int read_offsets(HANDLE file, Scene* scene) {
    for (LONG i = 0; i < scene->entry_count; ++i) {
        if (!read_exact(file, &scene->entries[i].offset, sizeof(DWORD))) return IMG_ERR_READ;
    }
    return IMG_OK;
}

// Opens the scene file a second time, positioned at the entry's data.
int open_entry(const Scene* scene, LONG index, HFILE* out) {
    HFILE file = _lopen(scene->path, OF_READ);
    if (file == HFILE_ERROR) return IMG_ERR_OPEN;
    DWORD offset = scene->entries[index].offset;
    if (offset > 0x7FFFFFFF || _llseek(file, static_cast<LONG>(offset), 0) == HFILE_ERROR) {
        _lclose(file);
        return IMG_ERR_FORMAT;
    }
    *out = file;
    return IMG_OK;
}

int read_palette(Scene* scene) {
    HFILE file;
    int code = open_entry(scene, 0, &file);
    if (code != IMG_OK) return code;
    PaletteTable table;
    memset(&table, 0, sizeof(table));
    code = pal_read_open_palette_rgb(file, &table);
    _lclose(file);
    if (code != IMG_OK) return code;
    // The count comes from the file; the scene palette holds 256 entries and an empty one shows nothing.
    if (table.count <= 0 || table.count > 256) return IMG_ERR_FORMAT;
    scene->palette_count = table.count;
    for (LONG i = 0; i < table.count; ++i) {
        COLORREF c = table.entries[i];
        scene->palette[i].rgbBlue = GetBValue(c);
        scene->palette[i].rgbGreen = GetGValue(c);
        scene->palette[i].rgbRed = GetRValue(c);
        scene->palette[i].rgbReserved = 0;
    }
    return IMG_OK;
}

int read_bitmap_entry(const Scene* scene, LONG index, Dib* dib) {
    HFILE file;
    int code = open_entry(scene, index, &file);
    if (code != IMG_OK) return code;
    code = img_load_open_file(file, dib);
    _lclose(file);
    return code;
}

int read_masks(Scene* scene) {
    const LONG masks[3] = {scene->mask_a_index, scene->mask_b_index, scene->mask_c_index};
    for (LONG index : masks) {
        if (index == SCENE_NO_ENTRY) continue;
        int code = read_bitmap_entry(scene, index, &scene->entries[index].dib);
        if (code != IMG_OK) return code;
    }
    return IMG_OK;
}

int read_fixed_part(HANDLE file, Scene* scene, SceneHeader* header) {
    if (!read_exact(file, header, sizeof(SceneHeader))) return IMG_ERR_READ;
    int code = read_text(file, scene->description, header->description_length);
    if (code == IMG_OK) code = read_text(file, scene->title, header->title_length);
    if (code != IMG_OK) return code;
    LONG entries = header->entry_count < SCENE_MAX_ENTRIES ? header->entry_count : SCENE_MAX_ENTRIES;
    if (entries - count_special_entries(header) < kMinPictures || !rect_fits(header->rect)) return IMG_ERR_FORMAT;
    assign_indexes(scene, header);
    return read_offsets(file, scene);
}

} // namespace

int scene_read_header(Scene* scene, SceneHeader* header_out, int load_masks) {
    HANDLE file = CreateFileA(scene->path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return IMG_ERR_OPEN;
    int code = read_fixed_part(file, scene, header_out);
    // The header's own flag, not the scene's bit: the record is reused and the bit is never cleared here.
    if (code == IMG_OK && header_out->has_palette) code = read_palette(scene);
    if (code == IMG_OK && load_masks) code = read_masks(scene);
    CloseHandle(file);
    return code;
}

int scene_decode_picture(Scene* scene, int index) {
    if (index < 0 || index >= scene->entry_count) return IMG_ERR_FORMAT;
    return jpeg_load_file(scene->path, &scene->entries[index].dib, scene->entries[index].offset);
}

int scene_load_preview(Scene* scene, Dib* dib) {
    if (scene->preview_index == SCENE_NO_ENTRY) return -1;
    int code = read_bitmap_entry(scene, scene->preview_index, dib);
    if (code == IMG_OK) scene_map_preview(scene, dib);
    return code;
}

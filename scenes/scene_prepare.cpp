// Turning a scene file into pictures that can be drawn at once: scale, palette decision, frames.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "scene_engine.h"
#include "scene_file.h"

namespace {

// The sixteen standard colours of the fast-dither palette in true-colour mode (red, green, blue).
struct StandardColor {
    int index;
    BYTE r, g, b;
};
constexpr StandardColor kStandardColors[16] = {
    {0, 0, 0, 0},         {1, 191, 0, 0},       {2, 0, 191, 0},       {3, 191, 191, 0},
    {4, 0, 0, 191},       {5, 191, 0, 191},     {6, 0, 191, 191},     {7, 192, 192, 192},
    {248, 128, 128, 128}, {249, 255, 0, 0},     {250, 0, 255, 0},     {251, 255, 255, 0},
    {252, 0, 0, 255},     {253, 255, 0, 255},   {254, 0, 255, 255},   {255, 255, 255, 255},
};

LONG scaled(LONG value, const Scene* scene)
{
    return static_cast<LONG>(static_cast<long long>(value) * scene->scale_num / scene->scale_den);
}

// Masks and pictures must share their stored size: the blackout and the composition walk them together.
bool masks_match_picture(const Scene* scene, const Dib& picture)
{
    for (LONG index : {scene->mask_a_index, scene->mask_b_index, scene->mask_c_index}) {
        if (index < 0) continue;
        const BITMAPINFOHEADER& m = scene->entries[index].dib.header;
        if (m.biWidth != picture.header.biWidth || m.biHeight != picture.header.biHeight) return false;
    }
    return true;
}

}  // namespace

bool scene_uses_own_palette(const Scene* scene)
{
    const bool palette_device = scene->screen_bits <= 8;
    return (scene->flags & SCENE_OWN_PALETTE) && (palette_device || !(scene->flags & SCENE_TRUE_COLOR));
}

HPALETTE scene_create_palette(Scene* scene)
{
    const int count = scene->palette_count;
    if (count <= 0 || count > 256) return nullptr;
    auto* lp = static_cast<LOGPALETTE*>(std::calloc(1, sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count));
    if (!lp) return nullptr;
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; i++)
        lp->palPalEntry[i] = PALETTEENTRY{scene->palette[i].rgbRed, scene->palette[i].rgbGreen, scene->palette[i].rgbBlue, 0};
    HPALETTE palette = CreatePalette(lp);
    std::free(lp);
    return palette;
}

int scene_setup_palette(Scene* scene)
{
    PaletteManager* pm = scene->palette_manager;
    HDC screen = GetDC(nullptr);
    const bool palette_device = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    scene->screen_bits = GetDeviceCaps(screen, BITSPIXEL);

    if ((scene->flags & SCENE_OWN_PALETTE) && (palette_device || !(scene->flags & SCENE_TRUE_COLOR))) {
        img_reset_palette(pm);
        dib_colorcube_init(&scene->color_cube, 0, scene->palette_count);
        dib_dither_init(&scene->dither, &scene->color_cube, scene->palette_count, 4);
        COLORREF refs[256];
        for (int i = 0; i < scene->palette_count; i++)
            refs[i] = RGB(scene->palette[i].rgbRed, scene->palette[i].rgbGreen, scene->palette[i].rgbBlue);
        dib_map_palette(&scene->color_cube, refs, scene->palette_count);
        if (palette_device) {
            if (HPALETTE own = scene_create_palette(scene)) img_set_palette(pm, own, scene->palette_count);
        }
    } else {
        if (scene->screen_bits == 16) dib_dither_init(&scene->dither, nullptr, 0, 4);
        img_set_dither_palette(pm);
        if (pm->palette) {
            PALETTEENTRY entries[256];
            UINT count = GetPaletteEntries(pm->palette, 0, 256, entries);
            scene->palette_count = static_cast<LONG>(count);
            for (UINT i = 0; i < count; i++) {
                scene->palette[i].rgbBlue = entries[i].peBlue;
                scene->palette[i].rgbGreen = entries[i].peGreen;
                scene->palette[i].rgbRed = entries[i].peRed;
            }
        } else {
            for (const StandardColor& c : kStandardColors)
                pm->fast_dither.colors[c.index] = RGBQUAD{c.b, c.g, c.r, 0};
            scene->palette_count = 0;
        }
    }
    img_assert_palette(pm, screen);
    ReleaseDC(nullptr, screen);
    return 0;
}

int scene_load(Scene* scene, const char* path, PaletteManager* palette_manager, int screen_width, int screen_height,
               const SizeRatio* ratio, DWORD flags)
{
    scene->flags = 0;
    if (path != scene->path) {
        std::strncpy(scene->path, path ? path : "", SCENE_PATH_SIZE - 1);
        scene->path[SCENE_PATH_SIZE - 1] = 0;
    }
    scene->palette_manager = palette_manager;
    scene->width = screen_width;
    scene->height = screen_height;
    scene->flags = flags;
    scene->rect = RECT{0, 0, screen_width, screen_height};
    scene->cancel = 0;
    scene->load_failed = 0;
    scene->loader_next = 0;
    scene->loader_end = 0;
    scene->palette_count = 0;

    if (scene->path[0]) {
        SceneHeader header;
        int code = scene_read_header(scene, &header, 1);
        if (code == IMG_OK) code = scene_decode_picture(scene, scene->first_picture);
        if (code == IMG_OK && !masks_match_picture(scene, scene->entries[scene->first_picture].dib)) code = IMG_ERR_FORMAT;
        if (code != IMG_OK) {
            scene_free(scene);
            return code;
        }
        const Dib& first = scene->entries[scene->first_picture].dib;
        scene->width = first.header.biWidth;
        scene->height = first.header.biHeight;
    } else {
        scene->entry_count = 0;
        scene->preview_index = scene->mask_a_index = scene->mask_b_index = scene->mask_c_index = SCENE_NO_ENTRY;
        scene->first_picture = 0;
    }

    const LONG target_w = ratio->den_x ? screen_width * ratio->num_x / ratio->den_x : screen_width;
    const LONG target_h = ratio->den_y ? screen_height * ratio->num_y / ratio->den_y : screen_height;
    if (std::labs(target_w - scene->width) > std::labs(target_h - scene->height)) {
        scene->scale_num = target_w;
        scene->scale_den = scene->width;
    } else {
        scene->scale_num = target_h;
        scene->scale_den = scene->height;
    }
    if (scene->scale_den <= 0 || scene->scale_num <= 0) {
        scene_free(scene);
        return IMG_ERR_FORMAT;
    }
    scene->width = scaled(scene->width, scene);
    scene->height = scaled(scene->height, scene);
    RECT& r = scene->rect;
    r.top = scaled(r.top, scene);
    r.bottom = scaled(r.bottom, scene);
    r.left = scaled(r.left, scene);
    r.right = scaled(r.right, scene);
    if (r.right - r.left > scene->width) r.right = r.left + scene->width;
    if (r.bottom - r.top > scene->height) r.bottom = r.top + scene->height;

    scene_setup_palette(scene);

    for (FrameBuffer& frame : scene->frames) {
        int code = frame_buffer_create(palette_manager, &frame, FRAME_KIND_DIB_SECTION, scene->width, scene->height,
                                       scene->palette, scene->palette_count);
        if (code != IMG_OK) {
            scene_free(scene);
            return code;
        }
    }
    return IMG_OK;
}

void scene_free(Scene* scene)
{
    scene_wait_loader(scene, 1, 0);
    for (LONG i = 0; i < scene->entry_count && i < SCENE_MAX_ENTRIES; i++) img_free_dib(&scene->entries[i].dib);
    for (FrameBuffer& frame : scene->frames) frame_buffer_free(&frame);
    dib_colorcube_free(&scene->color_cube);
    std::memset(&scene->color_cube, 0, sizeof(scene->color_cube));
    dib_dither_free(&scene->dither);
    std::memset(&scene->dither, 0, sizeof(scene->dither));
    scene->entry_count = 0;
    scene->path[0] = 0;
    scene->cancel = 0;
}

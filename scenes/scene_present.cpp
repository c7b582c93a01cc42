// Presenting a scene: keeping the three frames ready for the transition and merging each new picture
// into them through the masks, so that what is already on screen (fallen leaves) is kept.
#include <cstring>
#include <initializer_list>

#include "captions.h"
#include "scene_engine.h"

int scene_start_loading(Scene* scene)
{
    scene->current = scene->first_picture;
    scene->load_failed = 0;
    scene_start_loader(scene, scene->current, 2);
    return 0;
}

int scene_show_first(Scene* scene)
{
    if (!scene_wait_loader(scene, 0, 1)) return 0;
    if (scene->load_failed) return 1;
    if (scene->current + 2 < scene->entry_count) scene_start_loader(scene, scene->current + 2, 1);
    scene_render_picture(scene, scene->current, &scene->frames[FRAME_CURRENT]);
    if (scene->mask_a_index >= 0) {
        FrameBuffer& cur = scene->frames[FRAME_CURRENT];
        FrameBuffer& nxt = scene->frames[FRAME_NEXT];
        if (cur.bits && nxt.bits) std::memcpy(nxt.bits, cur.bits, nxt.size < cur.size ? nxt.size : cur.size);
    }
    scene_render_picture(scene, scene->current + 1, &scene->frames[FRAME_NEXT]);
    return 1;
}

int scene_advance(Scene* scene)
{
    img_free_dib(&scene->entries[scene->current].dib);
    scene->current += 1;
    if (scene->current >= scene->entry_count - 1) return -1;
    scene_wait_loader(scene, 0, 0);
    if (scene->load_failed) return -1;
    if (scene->current + 2 < scene->entry_count) scene_start_loader(scene, scene->current + 2, 1);
    scene_render_picture(scene, scene->current + 1, &scene->frames[FRAME_NEXT]);
    return 0;
}

void scene_render_picture(Scene* scene, int index, FrameBuffer* frame)
{
    if (index < 0 || index >= scene->entry_count || !frame->bitmap) return;
    Dib* dib = &scene->entries[index].dib;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HPALETTE previous_palette = img_select_palette(scene->palette_manager, dc);
    HGDIOBJ previous_bitmap = SelectObject(dc, frame->bitmap);
    if (index <= scene->first_picture || scene->mask_a_index < 0 || scene->mask_b_index < 0)
        img_blt(scene->palette_manager, dc, dib, 0, 0, SRCCOPY);
    else
        scene_composite_picture(scene, frame, dib, index >= scene->entry_count - scene->fall_count);
    if (scene->path[0]) {
        if ((scene->flags & SCENE_SHOW_TITLE) && scene->title[0]) scene_draw_title(scene, dc);
        if ((scene->flags & SCENE_SHOW_DESCRIPTION) && scene->description[0]) scene_draw_description(scene, dc);
    }
    GdiFlush();
    if (previous_bitmap) SelectObject(dc, previous_bitmap);
    img_unselect_palette(scene->palette_manager, dc, previous_palette);
    DeleteDC(dc);
}

void scene_composite_picture(Scene* scene, FrameBuffer* frame, Dib* dib, int use_mask_b)
{
    if (scene->mask_a_index < 0 || !frame->bits || !dib->bits) return;
    const Dib& m1 = scene->entries[scene->mask_a_index].dib;
    const Dib& m2 = (use_mask_b && scene->mask_b_index >= 0) ? scene->entries[scene->mask_b_index].dib : m1;
    const int bpp = dib->header.biBitCount == 24 ? 3 : 1;
    const LONG frame_bits = frame->info ? frame->info->bmiHeader.biBitCount : 0;
    if (frame_bits != dib->header.biBitCount) return;  // frames and pictures share their depth

    const BYTE* pixels = static_cast<const BYTE*>(GlobalLock(dib->bits));
    const BYTE* a = static_cast<const BYTE*>(GlobalLock(m1.bits));
    const BYTE* b = static_cast<const BYTE*>(GlobalLock(m2.bits));
    if (pixels && a && b) {
        const LONG frame_h = frame->info->bmiHeader.biHeight;
        const LONG frame_w = frame->info->bmiHeader.biWidth;
        const LONG h = dib->header.biHeight;
        const LONG h1 = m1.header.biHeight, h2 = m2.header.biHeight;
        LONG width = dib->header.biWidth;
        for (LONG limit : {frame_w, m1.header.biWidth, m2.header.biWidth})
            if (limit < width) width = limit;
        LONG rows = h1 > h2 ? h1 : h2;
        for (LONG limit : {h, frame_h})
            if (limit < rows) rows = limit;
        for (LONG y = 0; y < rows; y++) {
            BYTE* out = frame->bits + static_cast<size_t>(frame_h - 1 - y) * frame->stride;
            const BYTE* in = pixels + static_cast<size_t>(h - 1 - y) * dib->scan_length;
            const BYTE* r1 = y < h1 ? a + static_cast<size_t>(h1 - 1 - y) * m1.scan_length : nullptr;
            const BYTE* r2 = y < h2 ? b + static_cast<size_t>(h2 - 1 - y) * m2.scan_length : nullptr;
            for (LONG x = 0; x < width; x++) {
                const BYTE m = (r1 && r2) ? (r1[x] & r2[x]) : r1 ? r1[x] : r2[x];
                for (int k = 0; k < bpp; k++) out[x * bpp + k] = static_cast<BYTE>((out[x * bpp + k] & m) | in[x * bpp + k]);
            }
        }
    }
    if (b) GlobalUnlock(m2.bits);
    if (a) GlobalUnlock(m1.bits);
    if (pixels) GlobalUnlock(dib->bits);
}

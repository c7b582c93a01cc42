// Preparing and presenting a scene: loading, the palette decision, frame buffers, the loader thread,
// and composing pictures into the frames through the masks.
#pragma once

#include "img.h"
#include "scene.h"

// Preparation
int scene_load(Scene* scene, const char* path, PaletteManager* palette_manager, int screen_width, int screen_height,
               const SizeRatio* ratio, DWORD flags);
void scene_free(Scene* scene);
int scene_setup_palette(Scene* scene);
HPALETTE scene_create_palette(Scene* scene);
int frame_buffer_create(PaletteManager* palette_manager, FrameBuffer* frame, DWORD kind, int width, int height,
                        const RGBQUAD* palette, int count);
void frame_buffer_free(FrameBuffer* frame);

// The loader thread
void scene_start_loader(Scene* scene, int first, int count);
int scene_wait_loader(Scene* scene, LONG cancel_value, int wake_on_input);
int scene_cancel_requested(void* scene);
int scene_resize_picture(Scene* scene, int index);
int scene_prepare_mask(Scene* scene, int index);
int scene_finish_picture(Scene* scene, int index);
// True when the pictures are reduced onto the scene's own palette.
bool scene_uses_own_palette(const Scene* scene);

// Presentation
int scene_start_loading(Scene* scene);
int scene_show_first(Scene* scene);
int scene_advance(Scene* scene);
void scene_render_picture(Scene* scene, int index, FrameBuffer* frame);
void scene_composite_picture(Scene* scene, FrameBuffer* frame, Dib* dib, int use_mask_b);

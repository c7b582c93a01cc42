// Mapping a loaded preview to the shell's palette manager.
#include "img.h"
#include "scene_file.h"

void scene_map_preview(Scene* scene, Dib* dib) {
    // Tools read previews without a palette manager; the picture then keeps its own colours.
    if (scene->palette_manager == NULL) return;
    img_reset_palette(scene->palette_manager);
    img_map_to_palette(scene->palette_manager, dib);
}

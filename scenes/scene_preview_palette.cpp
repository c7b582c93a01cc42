// Mapping a loaded preview to the shell's palette manager.
#include "scene_file.h"

// PALETTE MANAGER STEP (pending): once the palette manager exists this resets it (img_reset_palette)
// and maps the preview to it (img_map_to_palette). Until then the preview keeps its own colours.
void scene_map_preview(Scene* scene, Dib* dib) {
    (void)scene;
    (void)dib;
}

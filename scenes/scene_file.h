// Reading scene files: the header, texts, offset table, own palette and masks; one picture; the preview.
#pragma once

#include "scene.h"

// Fills the reader fields of `scene` from the file named by its `path`; `header_out` receives the
// 48-byte header as stored. With `load_masks` the three masks are loaded into their entries too.
// Returns 0 or an image-library code: 3 cannot open, 4 short read, 11 a file the saver cannot present
// (texts longer than 1023 bytes, fewer than two pictures, a palette of no or more than 256 colours,
// a rectangle with a coordinate beyond 65535).
int scene_read_header(Scene* scene, SceneHeader* header_out, int load_masks);

// Decodes picture entry `index` into its Dib (24-bit, stored size).
int scene_decode_picture(Scene* scene, int index);

// Loads the preview bitmap into `dib` (owned by the caller) and maps it to the scene's palette manager.
// Returns -1 when the scene has no preview, 3 when the file cannot be opened, else the loader's code.
int scene_load_preview(Scene* scene, Dib* dib);

// The palette manager step of scene_load_preview: resets the scene's palette manager and maps the
// preview to it; nothing when the scene has no palette manager.
void scene_map_preview(Scene* scene, Dib* dib);

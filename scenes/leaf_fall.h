// The leaf-fall transition: the view changes pixel by pixel from one picture to the next, inside the
// masks; in the last pictures of a scene leaves fall from the foliage and settle on the ground.
#pragma once

#include <windows.h>

#include "img_dib.h"

struct FrameBuffer;

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PixelPos {
    SHORT x;
    SHORT y;
} PixelPos;

typedef struct Leaf {
    LONG sprite;
    LONG x;
    LONG y;
    LONG dx;
    LONG dy;
    LONG x_min;
    LONG x_max;
    LONG floor;
} Leaf;

typedef struct LeafSprite {
    DWORD n;            // 2 or 3: the sprite is n x n cells
    DWORD cells[6][6];  // palette index (8-bit) or colour reference (24-bit); 0 is transparent
} LeafSprite;

typedef struct SpawnPacer {
    LONG ramp_interval;
    LONG rate;
    LONG countdown;
    LONG period;
    LONG burst;
    LONG target_period;
    LONG target_burst;
    LONG ramp_countdown;
} SpawnPacer;

#define LEAF_SPRITE_COUNT 14

typedef struct LeafAnimator {
    DWORD falling;
    DWORD active;
    DWORD depth;
    DWORD bytes_per_pixel;
    DWORD fade_mode;
    SpawnPacer pacer;
    LONG dx_min, dx_max, dy_min, dy_max;
    Leaf* leaves;
    LONG leaf_count;
    LONG max_leaves;
    PixelPos* spawn_list;
    LONG spawn_remaining;
    LONG spawn_total;
    PixelPos* ground_list;
    LONG ground_remaining;
    LONG ground_total;
    DWORD landed;
    DWORD speed;
    DWORD pace_divisor;
    DWORD fade_cursor;
    Dib* mask_a;
    Dib* mask_b;
    Dib* mask_c;
    RECT bounds_a;
    RECT bounds_b;
    RECT region;
    LONG* ground_profile;
    LONG bounds_a_w, bounds_a_h, bounds_b_w, bounds_b_h;
    LONG sprite_order[32];
    DWORD sprite_count;
    LeafSprite sprites[LEAF_SPRITE_COUNT];
} LeafAnimator;

// frames: the scene's display, current and next frame buffers, in that order.
int leaf_init(LeafAnimator* la, int falling, int active, int depth, int max_leaves, const RGBQUAD* palette,
              int palette_count, Dib* mask_a, Dib* mask_b, Dib* mask_c, const RECT* region, FrameBuffer* frames);
void leaf_free(LeafAnimator* la);
void leaf_set_rate(LeafAnimator* la, int ramp_interval, int rate);
void leaf_set_motion(LeafAnimator* la, int dx_min, int dx_max, int dy_min, int dy_max);
void leaf_restart(LeafAnimator* la, int falling, int active, int speed, int pace_divisor, FrameBuffer* frames);
// 0 when the transition is complete, else the percentage of pending pixels left (1-100).
int leaf_step(LeafAnimator* la, FrameBuffer* frames);

// Optional: told the frame (FRAME_DISPLAY or FRAME_CURRENT) and box (frame coordinates, right and bottom
// exclusive) of every change a step makes: each leaf drawn into display, each pixel of current moved
// toward the next picture. So a caller can copy and show only what changed. NULL removes it.
typedef void (*LeafChangeFn)(int frame, const RECT* box, void* context);
void leaf_set_change_hook(LeafChangeFn fn, void* context);

// The steps, exposed for tests.
RECT leaf_mask_bounds(const Dib* mask);
int leaf_pace(LeafAnimator* la);
void leaf_build_sprites(LeafAnimator* la, const RGBQUAD* palette, int palette_count);

#ifdef __cplusplus
}
#endif

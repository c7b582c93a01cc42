/* The colour cube: an octree over RGB space that answers "nearest palette entry" and reduces the
   colours of a picture to a palette. */
#pragma once

#include <windows.h>

#include "img_dib.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DIB_CUBE_BLOCK_NODES 2048
#define DIB_CUBE_MAX_NODES 266817 /* above this many live nodes the tree loses its deepest level */

typedef struct ColorCubeNode {
    struct ColorCubeNode* parent; /* the root is its own parent */
    struct ColorCubeNode* children[8];
    BYTE index_in_parent;
    BYTE level;
    BYTE child_mask; /* bit k set while child k is live */
    BYTE center_red;
    BYTE center_green;
    BYTE center_blue;
    DWORD weight;
    DWORD pixel_count;
    DWORD red_sum;
    DWORD green_sum;
    DWORD blue_sum;
    LONG palette_index;
} ColorCubeNode;

/* Nodes are carved from blocks so that building a tree does not cost one allocation per node. */
typedef struct ColorCubeBlock {
    ColorCubeNode nodes[DIB_CUBE_BLOCK_NODES];
    struct ColorCubeBlock* next;
} ColorCubeBlock;

typedef struct ColorCube {
    RGBQUAD palette[256];
    LONG xp_saved_index;
    ColorCubeNode* xp_node;
    ColorCubeNode* root;
    DWORD leaf_count;
    DWORD depth;
    DWORD prune_threshold;
    DWORD next_threshold;
    DWORD lookup_best;
    LONG lookup_index;
    DWORD squares[511];
    DWORD level_shift[9];
    DWORD node_count;
    DWORD nodes_left;
    ColorCubeNode* next_node;
    ColorCubeBlock* blocks;
} ColorCube;

int dib_colorcube_init(ColorCube* cube, int depth, int colors);
int dib_map_palette(ColorCube* cube, const COLORREF* colors, int count);
int dib_map_grayscale(ColorCube* cube, int count);
int dib_quantize_image(ColorCube* cube, const Dib* dib, ImgCancelFn cancel, void* cancel_data);
int dib_assign_colors(ColorCube* cube, int count, BOOL with_standard_colors, ImgCancelFn cancel,
                      void* cancel_data);
int dib_lookup_color(ColorCube* cube, int r, int g, int b, int exclude);
void dib_map_xp_color(ColorCube* cube, int r, int g, int b);
void dib_unmap_xp_color(ColorCube* cube);
void dib_colorcube_free(ColorCube* cube);

#ifdef __cplusplus
}
#endif

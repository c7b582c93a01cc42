// Node handling shared by the colour cube's builders and its lookup: allocation from node blocks,
// insertion of a weighted colour, pruning and the children-first walk.
#pragma once

#include "dib_cube.h"

// The octant of (r, g, b) seen from a node's centre: bit 0 red, bit 1 green, bit 2 blue above it.
inline int dib_cube_octant(const ColorCubeNode* node, int r, int g, int b) {
    return (node->center_red < r ? 1 : 0) | (node->center_green < g ? 2 : 0) | (node->center_blue < b ? 4 : 0);
}

inline bool dib_cube_is_live(const ColorCubeNode* node, int octant) {
    return (node->child_mask & (1 << octant)) != 0;
}

// A fresh root at the centre of RGB space, heavy enough never to be pruned; 0 when out of memory.
ColorCubeNode* dib_cube_make_root(ColorCube* cube);

// Adds a colour of weight w under palette index p down to the cube's depth: 0 or IMG_ERR_MEMORY.
int dib_cube_insert(ColorCube* cube, int r, int g, int b, DWORD w, LONG p);

// Folds a node's colour into its parent and takes it out of the parent's live children.
void dib_cube_prune(ColorCube* cube, ColorCubeNode* node);

// Frees every node block and empties the counters; the palette stays.
void dib_cube_free_blocks(ColorCube* cube);

// Visits the live subtree of node children first, children in octant order.
template <typename Visit>
void dib_cube_walk(ColorCubeNode* node, Visit& visit) {
    for (int k = 0; k < 8; ++k) {
        if (dib_cube_is_live(node, k)) dib_cube_walk(node->children[k], visit);
    }
    visit(node);
}

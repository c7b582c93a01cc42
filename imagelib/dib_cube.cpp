// The colour cube: node blocks, insertion, palette builders, nearest-colour lookup and the
// reservation of a transparent palette index.
#include <cstdlib>
#include <cstring>

#include "dib_cube.h"
#include "dib_cube_nodes.h"

namespace {

ColorCubeNode* new_node(ColorCube* cube) {
    if (cube->nodes_left == 0) {
        auto* block = static_cast<ColorCubeBlock*>(std::malloc(sizeof(ColorCubeBlock)));
        if (block == nullptr) return nullptr;
        block->next = cube->blocks;
        cube->blocks = block;
        cube->next_node = block->nodes;
        cube->nodes_left = DIB_CUBE_BLOCK_NODES;
    }
    ColorCubeNode* node = cube->next_node++;
    --cube->nodes_left;
    ++cube->node_count;
    std::memset(node, 0, sizeof *node);
    return node;
}

// Cuts the tree back by one level when it has grown too large, so building stays bounded.
void drop_deepest_level(ColorCube* cube) {
    auto prune_deepest = [cube](ColorCubeNode* node) {
        if (node->level == cube->depth) dib_cube_prune(cube, node);
    };
    dib_cube_walk(cube->root, prune_deepest);
    --cube->depth;
}

int derived_depth(int colors) {
    int depth = 1;
    for (unsigned rest = static_cast<unsigned>(colors); rest != 0; rest >>= 2) ++depth;
    return depth > 2 ? depth - 2 : depth;
}

void clear_xp_mapping(ColorCube* cube) {
    cube->xp_node = nullptr;
    cube->xp_saved_index = -1;
}

void set_palette_entry(ColorCube* cube, int i, int r, int g, int b) {
    cube->palette[i] = RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

} // namespace

ColorCubeNode* dib_cube_make_root(ColorCube* cube) {
    ColorCubeNode* root = new_node(cube);
    if (root == nullptr) return nullptr;
    root->parent = root;
    root->center_red = root->center_green = root->center_blue = 128;
    root->weight = 0xFFFFFFFF;
    cube->root = root;
    return root;
}

int dib_cube_insert(ColorCube* cube, int r, int g, int b, DWORD w, LONG p) {
    if (cube->node_count > DIB_CUBE_MAX_NODES) drop_deepest_level(cube);
    ColorCubeNode* node = cube->root;
    for (DWORD level = 1; level <= cube->depth; ++level) {
        int octant = dib_cube_octant(node, r, g, b);
        if (node->children[octant] == nullptr || !dib_cube_is_live(node, octant)) {
            ColorCubeNode* child = new_node(cube);
            if (child == nullptr) return IMG_ERR_MEMORY;
            int step = level < 8 ? 1 << (7 - level) : 0;
            child->parent = node;
            child->index_in_parent = static_cast<BYTE>(octant);
            child->level = static_cast<BYTE>(level);
            child->center_red = static_cast<BYTE>(node->center_red + (node->center_red < r ? step : -step));
            child->center_green = static_cast<BYTE>(node->center_green + (node->center_green < g ? step : -step));
            child->center_blue = static_cast<BYTE>(node->center_blue + (node->center_blue < b ? step : -step));
            node->children[octant] = child;
            node->child_mask |= static_cast<BYTE>(1 << octant);
            if (level == cube->depth) ++cube->leaf_count;
        }
        node = node->children[octant];
        node->weight += w << cube->level_shift[level];
    }
    node->pixel_count += w;
    node->red_sum += w * static_cast<DWORD>(r);
    node->green_sum += w * static_cast<DWORD>(g);
    node->blue_sum += w * static_cast<DWORD>(b);
    node->palette_index = p;
    return IMG_OK;
}

void dib_cube_prune(ColorCube* cube, ColorCubeNode* node) {
    ColorCubeNode* parent = node->parent;
    parent->child_mask &= static_cast<BYTE>(~(1 << node->index_in_parent));
    parent->pixel_count += node->pixel_count;
    parent->red_sum += node->red_sum;
    parent->green_sum += node->green_sum;
    parent->blue_sum += node->blue_sum;
    --cube->node_count;
}

void dib_cube_free_blocks(ColorCube* cube) {
    while (cube->blocks != nullptr) {
        ColorCubeBlock* next = cube->blocks->next;
        std::free(cube->blocks);
        cube->blocks = next;
    }
    cube->root = nullptr;
    cube->next_node = nullptr;
    cube->nodes_left = 0;
    cube->node_count = 0;
    clear_xp_mapping(cube);
}

extern "C" int dib_colorcube_init(ColorCube* cube, int depth, int colors) {
    cube->blocks = nullptr;
    cube->next_node = nullptr;
    cube->nodes_left = 0;
    cube->node_count = 0;
    clear_xp_mapping(cube);
    if (depth == 0) depth = derived_depth(colors);
    if (depth < 2) depth = 2;
    if (depth > 8) depth = 8;
    cube->depth = static_cast<DWORD>(depth);
    std::memset(cube->level_shift, 0, sizeof cube->level_shift);
    cube->leaf_count = 0;
    for (int d = -255; d <= 255; ++d) cube->squares[d + 255] = static_cast<DWORD>(d * d);
    return dib_cube_make_root(cube) != nullptr ? IMG_OK : IMG_ERR_MEMORY;
}

extern "C" int dib_map_palette(ColorCube* cube, const COLORREF* colors, int count) {
    if (count > 256) count = 256;
    int result = IMG_OK;
    for (int i = 0; i < count && result == IMG_OK; ++i) {
        int r = GetRValue(colors[i]), g = GetGValue(colors[i]), b = GetBValue(colors[i]);
        set_palette_entry(cube, i, r, g, b);
        result = dib_cube_insert(cube, r, g, b, 1, i);
    }
    clear_xp_mapping(cube);
    return result;
}

extern "C" int dib_map_grayscale(ColorCube* cube, int count) {
    if (count > 256) count = 256;
    int result = IMG_OK;
    if (count > 0) {
        int step = 256 / count;
        BYTE level = 0;
        for (int i = 0; i < count && result == IMG_OK; ++i) {
            set_palette_entry(cube, i, level, level, level);
            result = dib_cube_insert(cube, level, level, level, 1, i);
            level = static_cast<BYTE>(level + step);
        }
    }
    clear_xp_mapping(cube);
    return result;
}

extern "C" int dib_lookup_color(ColorCube* cube, int r, int g, int b, int exclude) {
    ColorCubeNode* area = cube->root;
    if (area == nullptr) return 0;
    if (exclude < 0) {
        ColorCubeNode* node = cube->root;
        for (int k = dib_cube_octant(node, r, g, b); dib_cube_is_live(node, k); k = dib_cube_octant(node, r, g, b)) {
            node = node->children[k];
        }
        area = node->parent;
    }
    cube->lookup_best = 0xFFFFFFFF;
    cube->lookup_index = 0;
    auto consider = [cube, r, g, b, exclude](ColorCubeNode* node) {
        if (node->pixel_count == 0 || node->palette_index == exclude) return;
        const RGBQUAD& c = cube->palette[node->palette_index & 0xFF];
        DWORD distance = cube->squares[c.rgbRed - r + 255] + cube->squares[c.rgbGreen - g + 255] +
                         cube->squares[c.rgbBlue - b + 255];
        if (distance < cube->lookup_best) {
            cube->lookup_best = distance;
            cube->lookup_index = node->palette_index;
        }
    };
    dib_cube_walk(area, consider);
    return cube->lookup_index;
}

extern "C" void dib_map_xp_color(ColorCube* cube, int r, int g, int b) {
    if (cube->root == nullptr) return;
    int taken = dib_lookup_color(cube, r, g, b, -1);
    int other = dib_lookup_color(cube, r, g, b, taken);
    auto hand_over = [cube, taken, other](ColorCubeNode* node) {
        if (node->pixel_count != 0 && node->palette_index == taken) {
            node->palette_index = other;
            cube->xp_node = node;
        }
    };
    dib_cube_walk(cube->root, hand_over);
    cube->xp_saved_index = taken;
}

extern "C" void dib_unmap_xp_color(ColorCube* cube) {
    if (cube->xp_node != nullptr) cube->xp_node->palette_index = cube->xp_saved_index;
    clear_xp_mapping(cube);
}

extern "C" void dib_colorcube_free(ColorCube* cube) {
    dib_cube_free_blocks(cube);
}

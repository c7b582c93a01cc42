// Reducing a picture's colours: counting them into the colour cube, then cutting the tree back to
// a palette of the requested size, optionally framed by the 16 standard VGA colours.
#include <initializer_list>

#include "dib_cube.h"
#include "dib_cube_nodes.h"
#include "dib_pixels.h"

namespace {

const DibRgb kFirstStandard[8] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192}};
const DibRgb kLastStandard[8] = {{128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                 {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

bool is_standard_color(const RGBQUAD& c) {
    auto all_in = [&c](int low, int high) {
        for (int v : {c.rgbRed, c.rgbGreen, c.rgbBlue}) {
            if (v != low && v != high) return false;
        }
        return true;
    };
    return all_in(0, 255) || all_in(0, 128) || (c.rgbRed == 192 && c.rgbGreen == 192 && c.rgbBlue == 192);
}

void set_entry(ColorCube* cube, int i, const DibRgb& c) {
    cube->palette[i] = RGBQUAD{static_cast<BYTE>(c.b), static_cast<BYTE>(c.g), static_cast<BYTE>(c.r), 0};
}

// One pruning pass: prunes every node at or below prune_threshold, counts the colour-holding
// survivors into leaf_count and finds the lightest survivor for the next pass. Returns how many
// nodes besides the root survived.
DWORD reduce_pass(ColorCube* cube) {
    cube->next_threshold = cube->root->weight - 1;
    cube->leaf_count = 0;
    DWORD survivors = 0;
    auto visit = [cube, &survivors](ColorCubeNode* node) {
        if (node != cube->root && node->weight <= cube->prune_threshold) {
            dib_cube_prune(cube, node);
            return;
        }
        if (node->pixel_count != 0) ++cube->leaf_count;
        if (node->weight < cube->next_threshold) cube->next_threshold = node->weight;
        if (node != cube->root) ++survivors;
    };
    dib_cube_walk(cube->root, visit);
    return survivors;
}

// Writes the mean colour of every colour-holding node into the palette, in the order children 0-3,
// the node, children 4-7. Never writes more than `limit` entries past `first`.
int assign_entries(ColorCube* cube, ColorCubeNode* node, int e, int first, int limit, bool with_standard) {
    for (int k = 0; k < 4; ++k) {
        if (dib_cube_is_live(node, k)) e = assign_entries(cube, node->children[k], e, first, limit, with_standard);
    }
    if (node->pixel_count != 0 && e < first + limit) {
        DWORD n = node->pixel_count;
        DibRgb mean{static_cast<int>((n / 2 + node->red_sum) / n), static_cast<int>((n / 2 + node->green_sum) / n),
                    static_cast<int>((n / 2 + node->blue_sum) / n)};
        set_entry(cube, e, mean);
        if (!with_standard) {
            node->palette_index = e++;
        } else if (!is_standard_color(cube->palette[e])) {
            ++e;
        }
    }
    for (int k = 4; k < 8; ++k) {
        if (dib_cube_is_live(node, k)) e = assign_entries(cube, node->children[k], e, first, limit, with_standard);
    }
    return e;
}

} // namespace

extern "C" int dib_quantize_image(ColorCube* cube, const Dib* dib, ImgCancelFn cancel, void* cancel_data) {
    int depth = dib->header.biBitCount;
    if (depth != 4 && depth != 8 && depth != 24) return IMG_ERR_FORMAT;
    DibLockedBlock bits(dib->bits);
    if (bits.data() == nullptr) return IMG_ERR_MEMORY;
    LONG width = dib->header.biWidth;
    for (LONG y = 0; y < dib->header.biHeight; ++y) {
        if (cancel != nullptr && cancel(cancel_data) != 0) return IMG_ERR_CANCELLED;
        const BYTE* row = bits.data() + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length);
        for (LONG x = 0; x < width;) {
            DibRgb color = dib_row_rgb(row, depth, x, dib->colors);
            LONG run = 1;
            while (x + run < width && dib_row_rgb(row, depth, x + run, dib->colors) == color) ++run;
            int result = dib_cube_insert(cube, color.r, color.g, color.b, static_cast<DWORD>(run) + 1, 0);
            if (result != IMG_OK) return result;
            x += run;
        }
    }
    return IMG_OK;
}

extern "C" int dib_assign_colors(ColorCube* cube, int count, BOOL with_standard_colors, ImgCancelFn cancel,
                                 void* cancel_data) {
    bool with_standard = with_standard_colors != 0;
    if (count > 256) count = 256;
    if (with_standard && count < 16) count = 16;
    if (count < 1) count = 1;
    for (int i = 0; i < count; ++i) set_entry(cube, i, {255, 255, 255});

    // With target 0 only the root, which is never pruned, is left holding colour: stop when no
    // other node survives instead of looping for ever.
    DWORD target = static_cast<DWORD>(with_standard ? count - 16 : count);
    cube->next_threshold = 1;
    while (cube->leaf_count > target) {
        cube->prune_threshold = cube->next_threshold;
        DWORD survivors = reduce_pass(cube);
        if (cancel != nullptr && cancel(cancel_data) != 0) return -1;
        if (survivors == 0) break;
    }

    int first = with_standard ? 8 : 0;
    int n = assign_entries(cube, cube->root, first, first, static_cast<int>(target), with_standard);

    dib_cube_free_blocks(cube);
    cube->leaf_count = 0;
    cube->depth = 8;
    if (dib_cube_make_root(cube) == nullptr) return 0;
    for (int i = first; i < n; ++i) {
        const RGBQUAD& c = cube->palette[i];
        if (dib_cube_insert(cube, c.rgbRed, c.rgbGreen, c.rgbBlue, 1, i) != IMG_OK) return 0;
    }
    if (with_standard) {
        for (int i = 0; i < 8; ++i) {
            set_entry(cube, i, kFirstStandard[i]);
            set_entry(cube, count - 8 + i, kLastStandard[i]);
        }
        for (int k = 0; k < 16; ++k) {
            int at = k < 8 ? k : count - 16 + k;
            const RGBQUAD& c = cube->palette[at];
            if (dib_cube_insert(cube, c.rgbRed, c.rgbGreen, c.rgbBlue, 1, at) != IMG_OK) return 0;
        }
    }
    cube->xp_node = nullptr;
    cube->xp_saved_index = -1;
    return n;
}

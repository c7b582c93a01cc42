#include "dib_cube_index.h"

#include <new>

#include "dib_cube_nodes.h"

int DibCubeIndex::copy(const ColorCube* cube, const ColorCubeNode* node, int parent) {
    int at = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{{-1, -1, -1, -1, -1, -1, -1, -1}, parent < 0 ? at : parent, static_cast<int>(candidates_.size()), 0,
                          node->center_red, node->center_green, node->center_blue});
    for (int k = 0; k < 8; ++k) {
        if (!dib_cube_is_live(node, k)) continue;
        int child = copy(cube, node->children[k], at);
        nodes_[at].children[k] = child;
    }
    if (node->pixel_count != 0) {
        const RGBQUAD& c = cube->palette[node->palette_index & 0xFF];
        candidates_.push_back(Candidate{c.rgbRed, c.rgbGreen, c.rgbBlue, node->palette_index});
    }
    nodes_[at].end = static_cast<int>(candidates_.size());
    return at;
}

bool DibCubeIndex::build(const ColorCube* cube) {
    if (cube->root == nullptr) return false;
    try {
        nodes_.clear();
        candidates_.clear();
        copy(cube, cube->root, -1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    squares_ = cube->squares;
    return true;
}

int DibCubeIndex::nearest(int r, int g, int b) const {
    int node = 0;
    for (;;) {
        const Node& n = nodes_[node];
        int octant = (n.red < r ? 1 : 0) | (n.green < g ? 2 : 0) | (n.blue < b ? 4 : 0);
        if (n.children[octant] < 0) break;
        node = n.children[octant];
    }
    const Node& area = nodes_[nodes_[node].parent];
    DWORD best = 0xFFFFFFFF;
    LONG index = 0;
    for (int i = area.first; i < area.end; ++i) {
        const Candidate& c = candidates_[i];
        DWORD distance = squares_[c.red - r + 255] + squares_[c.green - g + 255] + squares_[c.blue - b + 255];
        if (distance < best) {
            best = distance;
            index = c.index;
        }
    }
    return index;
}

#include "dib_cube_index.h"

#include <new>

#include "dib_cube_nodes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Pairs read past the last candidate by a group of four.
const size_t kPadding = 3;

} // namespace

int DibCubeIndex::copy(const ColorCube* cube, const ColorCubeNode* node, int parent) {
    int at = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{{-1, -1, -1, -1, -1, -1, -1, -1}, parent < 0 ? at : parent, static_cast<int>(indices_.size()), 0,
                          node->center_red, node->center_green, node->center_blue});
    for (int k = 0; k < 8; ++k) {
        if (!dib_cube_is_live(node, k)) continue;
        int child = copy(cube, node->children[k], at);
        nodes_[at].children[k] = child;
    }
    if (node->pixel_count != 0) {
        const RGBQUAD& c = cube->palette[node->palette_index & 0xFF];
        red_green_.insert(red_green_.end(), {static_cast<SHORT>(c.rgbRed), static_cast<SHORT>(c.rgbGreen)});
        blue_zero_.insert(blue_zero_.end(), {static_cast<SHORT>(c.rgbBlue), 0});
        indices_.push_back(node->palette_index);
    }
    nodes_[at].end = static_cast<int>(indices_.size());
    return at;
}

bool DibCubeIndex::build(const ColorCube* cube) {
    if (cube->root == nullptr) return false;
    try {
        nodes_.clear();
        red_green_.clear();
        blue_zero_.clear();
        indices_.clear();
        copy(cube, cube->root, -1);
        red_green_.resize(red_green_.size() + 2 * kPadding, 0);
        blue_zero_.resize(blue_zero_.size() + 2 * kPadding, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DibCubeIndex::mark_answers(bool (&used)[256]) const {
    used[0] = true; // the answer when a search area holds no colour
    for (LONG index : indices_) {
        if (index < 0 || index > 255) return false;
        used[index] = true;
    }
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
    return nearest_in(area.first, area.end, r, g, b);
}

#if defined(__SSE2__)
// Four candidates at a time; the running best keeps, per lane, the first of equally near ones, and
// the lanes are then compared in visit order.
int DibCubeIndex::nearest_in(int first, int end, int r, int g, int b) const {
    if (first >= end) return 0;
    const __m128i colour_rg = _mm_set_epi16(static_cast<SHORT>(g), static_cast<SHORT>(r), static_cast<SHORT>(g), static_cast<SHORT>(r),
                                            static_cast<SHORT>(g), static_cast<SHORT>(r), static_cast<SHORT>(g), static_cast<SHORT>(r));
    const __m128i colour_b0 = _mm_set_epi16(0, static_cast<SHORT>(b), 0, static_cast<SHORT>(b), 0, static_cast<SHORT>(b), 0, static_cast<SHORT>(b));
    const __m128i lane = _mm_set_epi32(3, 2, 1, 0);
    __m128i best = _mm_set1_epi32(0x7FFFFFFF);
    __m128i best_at = _mm_setzero_si128();
    for (int i = first; i < end; i += 4) {
        __m128i rg = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&red_green_[2 * static_cast<size_t>(i)])), colour_rg);
        __m128i b0 = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&blue_zero_[2 * static_cast<size_t>(i)])), colour_b0);
        __m128i distance = _mm_add_epi32(_mm_madd_epi16(rg, rg), _mm_madd_epi16(b0, b0));
        __m128i at = _mm_add_epi32(_mm_set1_epi32(i), lane);
        // Lanes past the area stay out.
        __m128i inside = _mm_cmplt_epi32(at, _mm_set1_epi32(end));
        __m128i nearer = _mm_and_si128(_mm_cmplt_epi32(distance, best), inside);
        best = _mm_or_si128(_mm_and_si128(nearer, distance), _mm_andnot_si128(nearer, best));
        best_at = _mm_or_si128(_mm_and_si128(nearer, at), _mm_andnot_si128(nearer, best_at));
    }
    alignas(16) int distances[4], positions[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(distances), best);
    _mm_store_si128(reinterpret_cast<__m128i*>(positions), best_at);
    int pick = 0;
    for (int k = 1; k < 4; ++k) {
        if (distances[k] < distances[pick] || (distances[k] == distances[pick] && positions[k] < positions[pick])) pick = k;
    }
    return indices_[static_cast<size_t>(positions[pick])];
}
#else
int DibCubeIndex::nearest_in(int first, int end, int r, int g, int b) const {
    int best = 0x7FFFFFFF;
    LONG index = 0;
    for (int i = first; i < end; ++i) {
        const size_t at = 2 * static_cast<size_t>(i);
        int dr = red_green_[at] - r, dg = red_green_[at + 1] - g, db = blue_zero_[at] - b;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            index = indices_[static_cast<size_t>(i)];
        }
    }
    return index;
}
#endif

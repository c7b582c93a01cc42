#include "demo_tree.h"

#include <algorithm>
#include <cmath>

#include "demo_noise.h"

namespace {

float uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// A repeatable value in 0..1 for a cell of the picture.
float cell_random(int cx, int cy, uint32_t seed) {
    uint32_t h = seed ^ (static_cast<uint32_t>(cx) * 0x9E3779B1u) ^ (static_cast<uint32_t>(cy) * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Leaves near each other fall (or land) in the same picture, as whole twigs go bare and drifts form:
// each picture then changes a few patches instead of a little everywhere. The seasons follow `spread`
// over the leaves taken in the order of a smooth noise of `scale` pixels at their places, plus a random
// share up to `ragged` that frays the edges of the patches, the same for all leaves of one 8 x 8 block of
// the picture: a JPEG stream changes block by block, so a block where one leaf went differs all over.
// `top_last` weighs the height: the lower leaves go first and the top of the crown keeps its leaves
// longest, which also suits the saver's dither, whose errors run from each change up the picture.
void seasons_in_patches(std::vector<LeafDot>& dots, std::mt19937& rng, const SeasonSpread& spread, float scale,
                        float ragged, float top_last) {
    const uint32_t seed = static_cast<uint32_t>(rng());
    float top = 0, bottom = 1;
    if (!dots.empty()) {
        auto [lo, hi] = std::minmax_element(dots.begin(), dots.end(), [](const LeafDot& a, const LeafDot& b) { return a.y < b.y; });
        top = lo->y;
        bottom = std::max(hi->y, top + 1);
    }
    std::vector<std::pair<float, size_t>> order;
    order.reserve(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        const float x = dots[i].x, y = dots[i].y;
        const int bx = static_cast<int>(std::floor(x / 8)), by = static_cast<int>(std::floor(y / 8));
        const float height = (bottom - y) / (bottom - top);
        order.emplace_back(noise_fbm(x / scale, y / scale, 2, seed) + ragged * cell_random(bx, by, seed) + top_last * height, i);
    }
    std::sort(order.begin(), order.end());
    for (size_t r = 0; r < order.size(); ++r)
        dots[order[r].second].fall = spread.at((static_cast<float>(r) + 0.5f) / static_cast<float>(order.size()));
}

void grow_limb(TreeShape& tree, std::mt19937& rng, const TreeGrowth& g, int level, float x, float y,
               float angle, float length, float width) {
    float thin = static_cast<float>(level) / static_cast<float>(g.depth);
    angle -= angle * g.upward * (1 - thin) * 0.5f;
    float down = angle > 0 ? 1.0f : -1.0f;
    angle += down * g.droop * thin * thin * 0.5f;
    angle += uniform(rng, -g.jitter, g.jitter);
    float x1 = x + std::sin(angle) * length;
    float y1 = y - std::cos(angle) * length;
    if (g.crown_rx > 0 && level > 0) {
        // Shorten a branch that would reach out of the crown; one that cannot grow ends here.
        auto outside = [&](float px, float py) {
            float dx = (px - g.crown_x) / g.crown_rx, dy = (py - g.crown_y) / g.crown_ry;
            return dx * dx + dy * dy > 1.0f;
        };
        float keep = 1.0f;
        while (keep > 0.2f && outside(x + (x1 - x) * keep, y + (y1 - y) * keep)) keep *= 0.8f;
        if (keep <= 0.2f) {
            tree.tip_x.push_back(x);
            tree.tip_y.push_back(y);
            return;
        }
        x1 = x + (x1 - x) * keep;
        y1 = y + (y1 - y) * keep;
        length *= keep;
    }
    float w1 = std::max(width * g.width_ratio, 0.7f);
    // A slight bend: two segments through a displaced midpoint.
    float mx = (x + x1) * 0.5f + uniform(rng, -0.07f, 0.07f) * length;
    float my = (y + y1) * 0.5f + uniform(rng, -0.05f, 0.05f) * length;
    float wm = (width + w1) * 0.5f;
    tree.limbs.push_back({x, y, mx, my, width, wm});
    tree.limbs.push_back({mx, my, x1, y1, wm, w1});
    if (level >= g.depth - 2) {
        tree.tip_x.push_back(mx);
        tree.tip_y.push_back(my);
    }
    if (level >= g.depth) {
        tree.tip_x.push_back(x1);
        tree.tip_y.push_back(y1);
        return;
    }
    float side = uniform(rng, 0, 1) < 0.5f ? -1.0f : 1.0f;
    if (g.leader_ratio > 0) {
        grow_limb(tree, rng, g, level + 1, x1, y1, angle, length * g.leader_ratio * uniform(rng, 0.85f, 1.1f),
                  w1 * 1.08f);
    }
    int sides = g.sides + (g.leader_ratio <= 0 ? 1 : 0);
    for (int i = 0; i < sides; ++i, side = -side) {
        float a = angle + side * g.side_angle * uniform(rng, 0.7f, 1.2f);
        float l = length * g.side_ratio * uniform(rng, 0.75f, 1.15f);
        // Side branches start along the limb, not all at its end.
        float t = g.leader_ratio > 0 ? uniform(rng, 0.55f, 1.0f) : 1.0f;
        grow_limb(tree, rng, g, level + 1, x + (x1 - x) * t, y + (y1 - y) * t, a, l, w1 * (g.leader_ratio > 0 ? 0.75f : 1.0f));
    }
}

} // namespace

TreeShape tree_grow(std::mt19937& rng, const TreeGrowth& growth, float x, float y, float angle, float length,
                    float width) {
    TreeShape tree;
    grow_limb(tree, rng, growth, 0, x, y, angle, length, width);
    return tree;
}

void tree_paint(Canvas& canvas, const TreeShape& tree, Rgb light, Rgb dark) {
    for (const Limb& l : tree.limbs) paint_limb(canvas, l.x0, l.y0, l.x1, l.y1, l.w0, l.w1, light, dark, ZONE_BACK);
}

void tree_paint_foot(Canvas& canvas, float x, float y, float width, Rgb light, Rgb dark) {
    paint_ellipse(canvas, x + width * 0.2f, y + width * 0.12f, width * 1.1f, width * 0.22f, Rgb{46, 52, 26}, 0.6f,
                  ZONE_BACK, width * 0.3f);
    const float spread[] = {-1.25f, -0.75f, 0.8f, 1.3f};
    for (float a : spread) {
        float len = width * (0.6f + 0.25f * std::abs(a));
        paint_limb(canvas, x, y - width * 0.5f, x + std::sin(a) * len, y - std::cos(a) * len * 0.15f + width * 0.12f,
                   width * 0.45f, width * 0.12f, light, dark, ZONE_BACK);
    }
    paint_limb(canvas, x, y + width * 0.05f, x, y - width * 0.6f, width * 1.1f, width * 0.95f, light, dark, ZONE_BACK);
}

void tree_paint_twigs(Canvas& canvas, const TreeShape& tree, float max_width, Rgb light, Rgb dark) {
    for (const Limb& l : tree.limbs)
        if (l.w0 < max_width) paint_limb(canvas, l.x0, l.y0, l.x1, l.y1, l.w0, l.w1, light, dark, ZONE_BACK);
}

Rgb ColourRamp::at(float phase) const {
    if (phase <= at_phase.front()) return colour.front();
    for (size_t i = 1; i < at_phase.size(); ++i) {
        if (phase <= at_phase[i]) {
            float t = (phase - at_phase[i - 1]) / (at_phase[i] - at_phase[i - 1]);
            return rgb_mix(colour[i - 1], colour[i], t);
        }
    }
    return colour.back();
}

float SeasonSpread::at(float share_gone) const {
    if (share_gone <= share.front()) return season.front();
    for (size_t i = 1; i < share.size(); ++i)
        if (share_gone <= share[i])
            return season[i - 1] + (season[i] - season[i - 1]) * (share_gone - share[i - 1]) / (share[i] - share[i - 1]);
    return season.back();
}

std::vector<LeafDot> foliage_scatter(std::mt19937& rng, const TreeShape& tree, const FoliageStyle& style) {
    std::vector<LeafDot> dots;
    std::normal_distribution<float> spread(0.0f, style.cluster_radius * 0.5f);
    for (size_t c = 0; c < tree.tip_x.size(); ++c) {
        float cx = tree.tip_x[c];
        float cy = tree.tip_y[c];
        for (int i = 0; i < style.dots_per_cluster; ++i) {
            float dx = spread(rng);
            float dy = spread(rng) * 0.8f;
            float r = style.cluster_radius;
            // Light from the upper left; the inside of a cluster is in shade.
            float light = std::clamp(0.5f - (dx + dy) / (2.2f * r), 0.0f, 1.0f);
            float depth = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / r, 0.0f, 1.0f);
            LeafDot d;
            d.x = cx + dx;
            d.y = cy + dy;
            d.rx = style.dot_radius * uniform(rng, 0.8f, 1.4f);
            d.ry = d.rx * uniform(rng, 0.45f, 0.8f);
            d.angle = uniform(rng, 0.0f, 3.1416f);
            d.shade = 0.62f + 0.5f * light - 0.18f * depth + uniform(rng, -0.08f, 0.08f);
            d.turn = uniform(rng, 0, 1);
            d.tint = {uniform(rng, -10, 10), uniform(rng, -10, 10), uniform(rng, -4, 4)};
            dots.push_back(d);
        }
    }
    seasons_in_patches(dots, rng, style.fall, style.cluster_radius * 1.5f, 0.05f, 0.6f);
    // Shaded leaves first, so the lit ones lie on top.
    std::sort(dots.begin(), dots.end(), [](const LeafDot& a, const LeafDot& b) { return a.shade < b.shade; });
    return dots;
}

namespace {

Rgb leaf_colour(const LeafDot& d, const ColourRamp& ramp, float phase) {
    Rgb c = ramp.at(phase);
    c = {c.r + d.tint.r, c.g + d.tint.g, c.b + d.tint.b};
    return rgb_scale(c, d.shade);
}

} // namespace

void foliage_paint(Canvas& canvas, const std::vector<LeafDot>& dots, const ColourRamp& ramp, float season,
                   float colour_season) {
    for (const LeafDot& d : dots) {
        if (season >= d.fall) continue;
        float phase = std::clamp(colour_season * 1.45f - d.turn * 0.45f, 0.0f, 1.0f);
        paint_leaf(canvas, d.x, d.y, d.rx, d.ry, d.angle, leaf_colour(d, ramp, phase), ZONE_FOLIAGE);
    }
}

std::vector<LeafDot> ground_scatter(std::mt19937& rng, int count, float cx, float cy, float rx, float ry,
                                    float dot_radius, const SeasonSpread& landing) {
    std::vector<LeafDot> dots;
    std::normal_distribution<float> n(0.0f, 0.42f);
    uint32_t seed = static_cast<uint32_t>(rng());
    int attempts = 0;
    while (static_cast<int>(dots.size()) < count && ++attempts < count * 40) {
        float u = n(rng);
        float v = n(rng);
        float r2 = u * u + v * v;
        if (r2 > 2.2f) continue;
        LeafDot d;
        d.x = cx + u * rx;
        d.y = cy + v * ry;
        // Drifts: leaves gather in patches, thinning out towards the rim.
        float drift = noise_fbm(d.x / 45.0f, d.y / 14.0f, 3, seed);
        if (drift < 0.3f + 0.25f * r2) continue;
        float perspective = 0.8f + 0.35f * (v + 1.0f) * 0.5f; // nearer leaves look larger
        d.rx = dot_radius * perspective * uniform(rng, 0.7f, 1.3f);
        d.ry = d.rx * uniform(rng, 0.35f, 0.6f);
        d.angle = uniform(rng, -0.5f, 0.5f); // lying flat, seen from the side
        d.shade = uniform(rng, 0.55f, 1.05f);
        d.turn = uniform(rng, 0.55f, 1.0f); // fallen leaves are late colours, some already brown
        d.tint = {uniform(rng, -14, 10), uniform(rng, -12, 8), uniform(rng, -4, 4)};
        dots.push_back(d);
    }
    seasons_in_patches(dots, rng, landing, dot_radius * 10.0f, 0.08f, 0.0f);
    return dots;
}

void ground_paint(Canvas& canvas, const std::vector<LeafDot>& dots, const ColourRamp& ramp, float season) {
    for (const LeafDot& d : dots) {
        if (season < d.fall) continue;
        paint_leaf(canvas, d.x, d.y, d.rx, d.ry, d.angle, leaf_colour(d, ramp, d.turn), ZONE_GROUND);
    }
}

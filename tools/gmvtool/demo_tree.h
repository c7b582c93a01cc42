// Trees for the demo views: a branching skeleton of tapered limbs, foliage scattered as small leaf dots
// around the twig ends, and leaves lying on the ground. Each leaf has its own moment of turning colour
// and of falling, so the season can be painted at any point from late summer to bare branches.
#pragma once

#include <random>
#include <vector>

#include "demo_canvas.h"

struct Limb {
    float x0, y0, x1, y1, w0, w1;
};

struct TreeGrowth {
    int depth;             // levels of branching below the trunk
    float leader_ratio;    // length of the continuing stem / its parent (0: the stem forks instead)
    int sides;             // side branches per node
    float side_angle;      // radians between a side branch and its stem
    float side_ratio;      // side branch length / parent length
    float width_ratio;     // child width / parent width
    float upward;          // pull of the stems towards straight up (0 none, 1 strong)
    float droop;           // pull of the thin branches downward (birch)
    float jitter;          // random turn of each branch, radians
    // The crown's outline: branch ends are kept inside this ellipse (a radius of 0 means no limit).
    float crown_x = 0, crown_y = 0, crown_rx = 0, crown_ry = 0;
};

struct TreeShape {
    std::vector<Limb> limbs;
    std::vector<float> tip_x, tip_y; // twig ends, where the foliage grows
};

// Grows from the trunk foot (x, y) with `angle` (radians, 0 = up), first limb `length` long and `width`
// wide.
TreeShape tree_grow(std::mt19937& rng, const TreeGrowth& growth, float x, float y, float angle, float length,
                    float width);
void tree_paint(Canvas& canvas, const TreeShape& tree, Rgb light, Rgb dark);
// Roots spreading from the trunk foot into the grass, so the tree stands on the ground.
void tree_paint_foot(Canvas& canvas, float x, float y, float width, Rgb light, Rgb dark);
// Repaints the limbs thinner than `max_width` (twigs of another colour than the trunk).
void tree_paint_twigs(Canvas& canvas, const TreeShape& tree, float max_width, Rgb light, Rgb dark);

struct ColourRamp {
    std::vector<float> at_phase;
    std::vector<Rgb> colour;
    Rgb at(float phase) const;
};

struct LeafDot {
    float x, y, rx, ry;
    float angle; // of the leaf's long axis
    float shade; // lighting factor
    float turn;  // 0..1: how late this leaf turns
    float fall;  // season at which it falls (foliage) or lands (ground)
    Rgb tint;    // small individual colour offset
};

// When leaves go: the season by which a given share of them has gone, from share 0 to share 1.
struct SeasonSpread {
    std::vector<float> share;
    std::vector<float> season;
    float at(float share_gone) const;
};

struct FoliageStyle {
    float cluster_radius; // around each twig end
    float dot_radius;
    int dots_per_cluster;
    SeasonSpread fall; // seasons at which the leaves come down
};

std::vector<LeafDot> foliage_scatter(std::mt19937& rng, const TreeShape& tree, const FoliageStyle& style);

// Paints the leaves still on the tree at `season` (0 late summer .. 1 bare) in their colours of
// `colour_season` (at most `season`: the colours may stop turning before the leaves are gone).
void foliage_paint(Canvas& canvas, const std::vector<LeafDot>& dots, const ColourRamp& ramp, float season,
                   float colour_season);

// Leaves come to rest inside the ellipse (cx, cy, rx, ry) in ground perspective, most near its centre.
std::vector<LeafDot> ground_scatter(std::mt19937& rng, int count, float cx, float cy, float rx, float ry,
                                    float dot_radius, const SeasonSpread& landing);
void ground_paint(Canvas& canvas, const std::vector<LeafDot>& dots, const ColourRamp& ramp, float season);

// A view painted in layers: a fixed background (sky, land, tree skeletons), then per season the fallen
// leaves, the leaves still on the trees, and the fixed things in front.
#pragma once

#include <functional>

#include "demo_tree.h"
#include "demo_views.h"

struct SeasonTree {
    std::vector<LeafDot> foliage;
    std::vector<LeafDot> fallen;
    ColourRamp ramp;
};

class LayeredView : public DemoView {
public:
    explicit LayeredView(int width, int height)
        : w(static_cast<float>(width)), h(static_cast<float>(height)), k(w / 1024.0f), background(width, height) {}
    void paint(Canvas& out, float season, float colour_season) const override;

    // The picture's size, and its scale against the 1024-pixel-wide drawing the views are laid out on.
    const float w, h, k;

    Canvas background;
    std::vector<SeasonTree> trees;
    std::function<void(Canvas&)> front;
};

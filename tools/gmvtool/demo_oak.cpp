// A lone oak on a grassy hill above the moor, a fence in front.
#include <cmath>

#include "demo_land.h"
#include "demo_layered.h"

std::unique_ptr<DemoView> demo_make_oak(int width, int height) {
    auto view = std::make_unique<LayeredView>(width, height);
    const float w = view->w, h = view->h, k = view->k;
    Canvas& bg = view->background;

    paint_sky(bg, Rgb{62, 104, 168}, Rgb{196, 208, 214}, h * 0.58f, 0.45f, 11);
    paint_hills(bg, [&](float x) { return h * 0.50f + std::sin(x / w * 5.1f + 1) * 14 * k + std::sin(x / w * 13) * 5 * k; },
                Rgb{118, 132, 150}, Rgb{112, 124, 128}, 10, 12);
    paint_hills(bg, [&](float x) { return h * 0.575f + std::sin(x / w * 3.3f + 2.2f) * 16 * k + std::sin(x / w * 17) * 4 * k; },
                Rgb{126, 110, 76}, Rgb{100, 92, 56}, 40, 13);
    float top_x = w * 0.56f;
    auto hill = [=](float x) { float d = (x - top_x) / w; return h * 0.64f + d * d * h * 0.55f; };
    paint_grass(bg, hill, Rgb{86, 116, 40}, Rgb{138, 140, 70}, 14);

    std::mt19937 rng(15);
    float foot_y = hill(top_x) + 8 * k;
    TreeGrowth growth{6, 0.7f, 2, 1.05f, 0.84f, 0.63f, 0.25f, 0.12f, 0.28f,
                      top_x, foot_y - 250 * k, 310 * k, 185 * k};
    TreeShape oak = tree_grow(rng, growth, top_x, foot_y, 0.0f, 105 * k, 40 * k);
    // The crown's shadow on the grass, the sun high on the left.
    paint_ellipse(bg, top_x + 40 * k, foot_y + 14 * k, 230 * k, 26 * k, Rgb{44, 62, 22}, 0.45f, ZONE_BACK, 18 * k);
    tree_paint_foot(bg, top_x, foot_y, 40 * k, Rgb{112, 98, 80}, Rgb{46, 38, 30});
    tree_paint(bg, oak, Rgb{112, 98, 80}, Rgb{46, 38, 30});

    SeasonTree tree;
    tree.ramp = {{0.0f, 0.35f, 0.6f, 0.8f, 1.0f},
                 {{60, 96, 36}, {112, 120, 44}, {168, 132, 48}, {172, 94, 34}, {124, 70, 34}}};
    tree.foliage = foliage_scatter(rng, oak, {18 * k, 3.2f * k, 30, {{0, 0.965f, 1}, {0.4f, 0.75f, 0.98f}}});
    tree.fallen = ground_scatter(rng, 1700, top_x, foot_y + 34 * k, 300 * k, 62 * k, 2.8f * k, {{0, 1}, {0.76f, 1.0f}});
    view->trees.push_back(std::move(tree));

    view->front = [=](Canvas& c) {
        paint_fence(c, [=](float x) { return h * 0.93f + (x / w - 0.5f) * 30 * k; }, -20, w + 40, 112 * k, 16);
    };
    return view;
}

// A maple behind an old dry-stone wall, fields and a wood beyond.
#include <cmath>

#include "demo_land.h"
#include "demo_layered.h"

std::unique_ptr<DemoView> demo_make_maple(int width, int height) {
    auto view = std::make_unique<LayeredView>(width, height);
    const float w = view->w, h = view->h, k = view->k;
    Canvas& bg = view->background;

    paint_sky(bg, Rgb{78, 120, 180}, Rgb{206, 212, 210}, h * 0.55f, 0.38f, 31);
    paint_hills(bg, [&](float x) { return h * 0.47f + std::sin(x / w * 3.0f + 0.4f) * 18 * k; },
                Rgb{112, 128, 140}, Rgb{100, 114, 112}, 8, 32);
    paint_hills(bg, [&](float x) { return h * 0.51f + std::sin(x / w * 9.0f + 2) * 7 * k + std::sin(x / w * 31) * 3 * k; },
                Rgb{64, 78, 48}, Rgb{70, 82, 46}, 40, 33);
    auto field = [=](float x) { return h * 0.56f + std::sin(x / w * 2.3f) * 6 * k; };
    paint_grass(bg, field, Rgb{92, 120, 44}, Rgb{132, 136, 70}, 34);

    std::mt19937 rng(47);
    float trunk_x = w * 0.47f;
    float foot = h * 0.76f;
    TreeGrowth growth{6, 0.7f, 2, 0.95f, 0.8f, 0.62f, 0.3f, 0.05f, 0.25f,
                      trunk_x, foot - 250 * k, 215 * k, 160 * k};
    TreeShape maple = tree_grow(rng, growth, trunk_x, foot, 0.02f, 105 * k, 32 * k);
    tree_paint_foot(bg, trunk_x, foot, 36 * k, Rgb{104, 92, 80}, Rgb{42, 36, 32});
    tree_paint(bg, maple, Rgb{104, 92, 80}, Rgb{42, 36, 32});

    SeasonTree tree;
    tree.ramp = {{0.0f, 0.28f, 0.5f, 0.72f, 1.0f},
                 {{64, 106, 36}, {168, 150, 40}, {232, 136, 34}, {212, 64, 28}, {168, 30, 26}}};
    tree.foliage = foliage_scatter(rng, maple, {20 * k, 3.1f * k, 30, {{0, 0.96f, 1}, {0.4f, 0.75f, 0.98f}}});
    // Leaves come to rest on the grass behind the wall and, blown over it, on the verge in front.
    tree.fallen = ground_scatter(rng, 800, trunk_x, h * 0.71f, 300 * k, 26 * k, 2.4f * k, {{0, 1}, {0.76f, 1.0f}});
    auto more = ground_scatter(rng, 900, trunk_x, h * 0.94f, 330 * k, 40 * k, 2.9f * k, {{0, 1}, {0.77f, 1.0f}});
    tree.fallen.insert(tree.fallen.end(), more.begin(), more.end());
    view->trees.push_back(std::move(tree));

    auto verge = [=](float x) { return h * 0.86f + std::sin(x / w * 3.1f) * 5 * k; };
    paint_grass(bg, verge, Rgb{78, 104, 36}, Rgb{96, 118, 44}, 36);
    view->front = [=](Canvas& c) { paint_wall(c, verge, 104 * k, 37); };
    return view;
}

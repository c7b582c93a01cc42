// Silver birches on the near shore of a loch, hills beyond, boulders in front.
#include <cmath>

#include "demo_land.h"
#include "demo_layered.h"

namespace {

// The white bark of a birch carries dark bands and marks, most near the foot.
void paint_birch_bark(Canvas& canvas, const TreeShape& tree, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    for (const Limb& l : tree.limbs) {
        if (l.w0 < 4) continue;
        float len = std::hypot(l.x1 - l.x0, l.y1 - l.y0);
        for (float t = 0; t < len; t += 5 + u(rng) * 9) {
            float k = t / len;
            float w = l.w0 + (l.w1 - l.w0) * k;
            float x = l.x0 + (l.x1 - l.x0) * k + (u(rng) - 0.5f) * w * 0.5f;
            float y = l.y0 + (l.y1 - l.y0) * k;
            float mark = w * (0.15f + u(rng) * 0.3f);
            paint_ellipse(canvas, x, y, mark, 0.8f + u(rng) * 1.4f, Rgb{34, 30, 28}, 0.9f, ZONE_BACK, 0.6f);
        }
    }
}

} // namespace

std::unique_ptr<DemoView> demo_make_birches(int width, int height) {
    auto view = std::make_unique<LayeredView>(width, height);
    const float w = view->w, h = view->h, k = view->k;
    Canvas& bg = view->background;

    paint_sky(bg, Rgb{104, 142, 190}, Rgb{214, 220, 222}, h * 0.5f, 0.5f, 21);
    paint_hills(bg, [&](float x) { return h * 0.36f + std::sin(x / w * 4.0f + 0.5f) * 26 * k + std::sin(x / w * 11) * 8 * k; },
                Rgb{104, 118, 134}, Rgb{92, 104, 112}, 10, 22);
    paint_hills(bg, [&](float x) { return h * 0.43f + std::sin(x / w * 6.5f + 1.7f) * 12 * k; },
                Rgb{58, 76, 62}, Rgb{52, 66, 50}, 34, 23);
    paint_water(bg, h * 0.5f, h * 0.64f, Rgb{104, 142, 190}, Rgb{214, 220, 222}, 24);
    // The far shore's wooded slope mirrored in the still water.
    for (int x = 0; x < width; ++x) {
        float slope = h * 0.5f - (h * 0.43f + std::sin(x / w * 6.5f + 1.7f) * 12 * k);
        for (int y = static_cast<int>(h * 0.5f); y < static_cast<int>(h * 0.5f + slope * 0.8f); ++y) {
            float fade = 1.0f - (y - h * 0.5f) / (slope * 0.8f);
            bg.blend(x, y, Rgb{50, 66, 52}, 0.55f * fade, ZONE_BACK);
        }
    }
    auto shore = [=](float x) { return h * 0.62f + std::sin(x / w * 7.0f) * 6 * k + x / w * 10 * k; };
    paint_grass(bg, shore, Rgb{82, 112, 40}, Rgb{124, 128, 64}, 25);

    std::mt19937 rng(26);
    struct Stand {
        float x, foot, height, width, lean;
    };
    const Stand stands[] = {{0.16f, 0.84f, 1.0f, 15, -0.04f}, {0.33f, 0.73f, 0.78f, 10, 0.05f},
                            {0.49f, 0.89f, 1.12f, 17, -0.02f}, {0.66f, 0.75f, 0.82f, 11, 0.07f},
                            {0.84f, 0.86f, 1.05f, 15, -0.06f}};
    for (const Stand& s : stands) {
        float tall = 430 * k * s.height;
        TreeGrowth growth{7, 0.8f, 2, 0.8f, 0.42f, 0.68f, 0.75f, 0.9f, 0.1f,
                          s.x * w + s.lean * tall * 0.5f, s.foot * h - tall * 0.66f, 55 * k * s.height, tall * 0.3f};
        paint_ellipse(bg, s.x * w + 20 * k, s.foot * h + 6 * k, 70 * k * s.height, 10 * k, Rgb{44, 62, 22}, 0.4f,
                      ZONE_BACK, 10 * k);
        TreeShape birch = tree_grow(rng, growth, s.x * w, s.foot * h, s.lean, tall * 0.3f, s.width * k);
        tree_paint(bg, birch, Rgb{236, 232, 222}, Rgb{150, 146, 140});
        tree_paint_twigs(bg, birch, 3.2f * k, Rgb{120, 84, 66}, Rgb{70, 48, 40});
        paint_birch_bark(bg, birch, rng);
        SeasonTree tree;
        tree.ramp = {{0.0f, 0.3f, 0.55f, 0.8f, 1.0f},
                     {{84, 124, 42}, {150, 160, 48}, {222, 192, 52}, {226, 160, 40}, {186, 120, 40}}};
        tree.foliage = foliage_scatter(rng, birch, {11 * k, 2.3f * k, 7, {{0, 0.985f, 1}, {0.4f, 0.75f, 0.98f}}});
        tree.fallen = ground_scatter(rng, 450, s.x * w, s.foot * h + 10 * k, 110 * k, 28 * k, 2.3f * k, {{0, 1}, {0.76f, 1.0f}});
        view->trees.push_back(std::move(tree));
    }
    view->front = [=](Canvas& c) {
        paint_boulder(c, w * 0.08f, h * 0.95f, 80 * k, 42 * k, 27);
        paint_boulder(c, w * 0.17f, h * 0.98f, 46 * k, 26 * k, 28);
        paint_boulder(c, w * 0.9f, h * 0.96f, 64 * k, 34 * k, 29);
    };
    return view;
}

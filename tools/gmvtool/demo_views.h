// The demo views: each paints the same place at any point of the season.
#pragma once

#include <memory>
#include <vector>

#include "demo_canvas.h"

class DemoView {
public:
    virtual ~DemoView() = default;
    // season 0 is late summer, 1 bare branches with the leaves on the ground; the leaves on the trees
    // wear the colours of `colour_season` (no later than `season`).
    virtual void paint(Canvas& out, float season, float colour_season) const = 0;
};

struct DemoScene {
    const char* file_name;
    const char* title;
    const char* description;
    std::vector<float> seasons; // one picture each
    int fall_count;             // pictures reached by falling leaves; the colours stop turning before them
    int preview_picture;        // which picture the preview shows
    bool own_palette;
    std::unique_ptr<DemoView> (*make)(int width, int height);
};

std::unique_ptr<DemoView> demo_make_oak(int width, int height);
std::unique_ptr<DemoView> demo_make_birches(int width, int height);
std::unique_ptr<DemoView> demo_make_maple(int width, int height);

const std::vector<DemoScene>& demo_scenes();

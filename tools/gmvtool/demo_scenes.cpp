#include "demo_views.h"

const std::vector<DemoScene>& demo_scenes() {
    static const std::vector<DemoScene> scenes = [] {
        std::vector<DemoScene> s;
        s.push_back({"oak_on_the_hill.gmv", "The Oak on Carrick Hill",
                     "An old oak above the moor, from the last days of August to the first frosts",
                     {0.0f, 0.3f, 0.55f, 0.75f, 0.88f, 1.0f}, 2, 3, true, demo_make_oak});
        s.push_back({"birches_by_the_loch.gmv", "Birches by Loch Ardan",
                     "Silver birches on the shore turn gold and let their leaves go",
                     {0.0f, 0.3f, 0.55f, 0.75f, 0.88f, 1.0f}, 2, 3, false, demo_make_birches});
        s.push_back({"maple_by_the_wall.gmv", "The Maple by the Mill Wall",
                     "A maple behind the old dry-stone wall, from green to scarlet to bare",
                     {0.0f, 0.3f, 0.55f, 0.75f, 0.88f, 1.0f}, 2, 3, false, demo_make_maple});
        return s;
    }();
    return scenes;
}

// The demo scenes walked in the shell's calling order, headless, with the virtual clock: every
// transition completes, leaves fall only where nothing stands in front, and the scene ends on its last
// picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "engine_scenes.h"
#include "platform_ext.h"
#include "scene_random.h"

using namespace engine_test;

namespace {

struct DemoCase {
    const char* file;
    int screen_bits;
};

void PrintTo(const DemoCase& c, std::ostream* os)
{
    *os << c.file << " on a " << c.screen_bits << "-bit screen";
}

class DemoWalk : public ::testing::TestWithParam<DemoCase> {
protected:
    void SetUp() override
    {
        platform_clock_set_virtual(TRUE);
        std::memset(&pm, 0, sizeof(pm));
        std::memset(&la, 0, sizeof(la));
        scene.reset(new Scene());
        scene_random_seed(1234);
    }
    void TearDown() override
    {
        leaf_free(&la);
        scene_free(scene.get());
        img_kill_palette(&pm);
    }

    PaletteManager pm;
    LeafAnimator la;
    std::unique_ptr<Scene> scene;
};

}  // namespace

TEST_P(DemoWalk, WalksToTheLastPicture)
{
    const DemoCase& c = GetParam();
    const std::string path = std::string(GLENMOOR_DEMO_DIR) + "/" + c.file;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    ASSERT_TRUE(platform_gdi_reset_screen(512, 384, c.screen_bits));
    img_init_palette_manager(&pm);
    SizeRatio ratio{8, 8, 8, 8};
    ASSERT_EQ(scene_load(scene.get(), path.c_str(), &pm, 512, 384, &ratio, 0), 0);
    ASSERT_GE(scene->mask_c_index, 0);
    ASSERT_GT(scene->fall_count, 0);
    ASSERT_EQ(scene_start_loading(scene.get()), 0);
    while (scene_show_first(scene.get()) == 0) {
    }
    ASSERT_EQ(scene->load_failed.load(), 0u);
    ASSERT_EQ(start_leaves(scene.get(), &la, 5), 0);

    const int pictures = scene->entry_count - scene->first_picture;
    const int n = scene->palette_count ? 1 : 3;
    Locked front(scene->entries[scene->mask_c_index].dib);
    ASSERT_TRUE(front.valid());
    long leaf_pixels = 0, leaf_pixels_in_front = 0;
    // The display of a tick is the current frame as the tick began, plus the leaves in flight.
    std::vector<BYTE> began;
    const WalkResult w = walk_scene(scene.get(), &la, 200000, [&](long tick, int) {
        const FrameBuffer& d = scene->frames[FRAME_DISPLAY];
        const FrameBuffer& cur = scene->frames[FRAME_CURRENT];
        if (la.falling && tick % 5 == 0 && began.size() == cur.size) {
            for (int y = 0; y < scene->height; y++) {
                const BYTE* dr = frame_row(d, y);
                const BYTE* br = began.data() + (frame_row(cur, y) - cur.bits);
                for (int x = 0; x < scene->width; x++) {
                    if (std::memcmp(dr + x * n, br + x * n, n) == 0) continue;
                    leaf_pixels++;
                    leaf_pixels_in_front += front.row(y)[x] == 0;
                }
            }
        }
        if ((tick + 1) % 5 == 0) began.assign(cur.bits, cur.bits + cur.size);
    });
    EXPECT_EQ(w.transitions, pictures - 1);
    EXPECT_EQ(w.advances, pictures - 2);
    EXPECT_TRUE(w.ended);
    EXPECT_TRUE(w.leaves_settled);
    EXPECT_GT(leaf_pixels, 1000);
    EXPECT_EQ(leaf_pixels_in_front, 0);  // leaves pass behind what stands in front

    Locked last(scene->entries[scene->entry_count - 1].dib), a(scene->entries[scene->mask_a_index].dib),
        b(scene->entries[scene->mask_b_index].dib);
    long mismatches = 0;
    for (int y = 0; y < scene->height; y++) {
        const BYTE* cur = frame_row(scene->frames[FRAME_CURRENT], y);
        for (int x = 0; x < scene->width; x++)
            if (a.row(y)[x] == 0 || b.row(y)[x] == 0) mismatches += std::memcmp(cur + x * n, last.row(y) + x * n, n) != 0;
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoWalk,
                         ::testing::Values(DemoCase{"oak_on_the_hill.gmv", 24}, DemoCase{"birches_by_the_loch.gmv", 24},
                                           DemoCase{"maple_by_the_wall.gmv", 24}, DemoCase{"oak_on_the_hill.gmv", 8}),
                         [](const ::testing::TestParamInfo<DemoCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             return name + "_" + std::to_string(info.param.screen_bits) + "bit";
                         });

// The scene engine driven in the shell's calling order: load, start loading, show first, ticks of the
// leaf transition, advance, free - on small scenes built here, headless.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "leaf_fall.h"
#include "platform_ext.h"
#include "scene_engine.h"
#include "scene_random.h"
#include "scene_test_files.h"

namespace {

struct EngineTest : ::testing::Test {
    void SetUp() override
    {
        std::memset(&pm, 0, sizeof(pm));
        scene.reset(new Scene());
    }
    void TearDown() override
    {
        scene_free(scene.get());
        img_kill_palette(&pm);
    }
    void use_screen(int w, int h, int bits)
    {
        ASSERT_TRUE(platform_gdi_reset_screen(w, h, bits));
        img_init_palette_manager(&pm);
    }
    std::string write(const SceneFileLayout& layout)
    {
        std::string path = dir.file("scene.gmv");
        write_bytes(path, make_scene(layout));
        return path;
    }
    int load(const std::string& path, int w, int h, int size, DWORD flags = 0)
    {
        SizeRatio ratio{size, size, 8, 8};
        return scene_load(scene.get(), path.c_str(), &pm, w, h, &ratio, flags);
    }

    TempDir dir;
    PaletteManager pm;
    std::unique_ptr<Scene> scene;
};

// Two or more pictures of w x h with three masks: A black on the left half (the changing area),
// B and C alike.
SceneFileLayout masked_scene(int w, int h, int pictures, int fall_count)
{
    SceneFileLayout s;
    s.has_masks = 1;
    s.rect[2] = w;
    s.rect[3] = h;
    s.fall_count = static_cast<uint32_t>(fall_count);
    for (int m = 0; m < 3; m++) s.entries.push_back(make_bmp_1_split(w, h));
    for (int p = 0; p < pictures; p++) s.entries.push_back(make_jpeg(w, h, 3, 90 - p * 20));
    return s;
}

BYTE* frame_row(const FrameBuffer& f, int y)
{
    return f.bits + static_cast<size_t>(f.info->bmiHeader.biHeight - 1 - y) * f.stride;
}

}  // namespace

TEST_F(EngineTest, DisplaySizeFollowsTheAxisWithTheLargerDifference)
{
    struct Case {
        int screen_w, screen_h, size, pic_w, pic_h, want_w, want_h;
    } cases[] = {
        {800, 600, 7, 640, 480, 700, 525},    // width differs more
        {1280, 720, 8, 640, 480, 1280, 960},  // taller than the screen
        {800, 560, 8, 400, 160, 1400, 560},   // equal differences (400 and 400): the height rules
    };
    use_screen(1280, 1024, 24);
    for (const Case& c : cases) {
        SceneFileLayout s;
        s.rect[2] = c.pic_w;
        s.rect[3] = c.pic_h;
        s.entries = {make_jpeg(c.pic_w, c.pic_h, 3), make_jpeg(c.pic_w, c.pic_h, 3)};
        ASSERT_EQ(load(write(s), c.screen_w, c.screen_h, c.size), 0);
        EXPECT_EQ(scene->width, c.want_w) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(scene->height, c.want_h) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(scene->frames[FRAME_DISPLAY].info->bmiHeader.biWidth, c.want_w);
        scene_free(scene.get());
    }
}

TEST_F(EngineTest, EmptyPathMakesFramesOfTheTargetSize)
{
    use_screen(640, 480, 24);
    ASSERT_EQ(load("", 640, 480, 6), 0);
    EXPECT_EQ(scene->entry_count, 0);
    EXPECT_EQ(scene->width, 480);
    EXPECT_EQ(scene->height, 360);
    for (const FrameBuffer& f : scene->frames) EXPECT_NE(f.bitmap, nullptr);
}

TEST_F(EngineTest, PaletteModeFollowsTheScreen)
{
    struct Case {
        int bits;
        bool own, true_color;
        int frame_bits;
    } cases[] = {
        {8, true, false, 8},   {8, true, true, 8},    {8, false, false, 8},  {16, true, false, 8},
        {16, true, true, 24},  {16, false, false, 24}, {24, true, false, 8}, {24, false, false, 24},
        {32, true, true, 24},
    };
    for (const Case& c : cases) {
        use_screen(320, 240, c.bits);
        SceneFileLayout s;
        s.rect[2] = 32;
        s.rect[3] = 24;
        s.has_palette = c.own;
        if (c.own) s.entries.push_back(make_palette_rgb1(16, 0));
        s.entries.push_back(make_jpeg(32, 24, 3));
        s.entries.push_back(make_jpeg(32, 24, 3));
        ASSERT_EQ(load(write(s), 320, 240, 8, c.true_color ? SCENE_TRUE_COLOR : 0), 0) << c.bits;
        EXPECT_EQ(scene->frames[FRAME_CURRENT].info->bmiHeader.biBitCount, c.frame_bits)
            << c.bits << " own " << c.own << " true colour " << c.true_color;
        EXPECT_EQ(scene->palette_count != 0, c.frame_bits == 8);
        scene_free(scene.get());
        img_kill_palette(&pm);
    }
}

TEST_F(EngineTest, MasksOfAnotherSizeAreRefused)
{
    use_screen(320, 240, 24);
    SceneFileLayout s = masked_scene(16, 8, 2, 0);
    s.entries[1] = make_bmp_1_split(8, 8);
    EXPECT_EQ(load(write(s), 320, 240, 8), IMG_ERR_FORMAT);
    EXPECT_EQ(scene->entry_count, 0);
}

TEST_F(EngineTest, TwoPictureSceneEndsAfterOneTransition)
{
    use_screen(64, 32, 24);
    ASSERT_EQ(load(write(masked_scene(32, 16, 2, 1)), 64, 32, 8), 0);
    EXPECT_EQ(scene->width, 64);
    ASSERT_EQ(scene_start_loading(scene.get()), 0);
    while (scene_show_first(scene.get()) == 0) {
    }
    ASSERT_EQ(scene->load_failed.load(), 0u);

    LeafAnimator la;
    scene_random_seed(11);
    const RECT region{0, 0, scene->width, scene->height};
    Dib* a = &scene->entries[scene->mask_a_index].dib;
    Dib* b = &scene->entries[scene->mask_b_index].dib;
    Dib* c = &scene->entries[scene->mask_c_index].dib;
    const int falling = scene->current >= scene->entry_count - scene->fall_count - 1;
    ASSERT_EQ(leaf_init(&la, falling, 1, 24, 5000, scene->palette, 0, a, b, c, &region, scene->frames), 0);
    la.speed = 5;
    la.pace_divisor = static_cast<DWORD>(la.spawn_remaining / 6);
    leaf_set_rate(&la, 10, 200);
    leaf_set_motion(&la, 0, 4, 3, 6);
    // Masks are prepared to 0x00 / 0xFF at the display size.
    EXPECT_EQ(a->header.biWidth, 64);
    EXPECT_EQ(a->header.biBitCount, 8);

    int ticks = 0;
    for (; ticks < 20000; ticks++) {
        std::memcpy(scene->frames[FRAME_DISPLAY].bits, scene->frames[FRAME_CURRENT].bits, scene->frames[FRAME_DISPLAY].size);
        if (leaf_step(&la, scene->frames) == 0) break;
    }
    ASSERT_LT(ticks, 20000);
    // Inside the changing area the current frame now holds the last picture's pixels.
    const Dib& last = scene->entries[scene->entry_count - 1].dib;
    const BYTE* rows = static_cast<const BYTE*>(GlobalLock(last.bits));
    ASSERT_NE(rows, nullptr);
    for (int y = 0; y < scene->height; y++) {
        const BYTE* pic = rows + static_cast<size_t>(last.header.biHeight - 1 - y) * last.scan_length;
        const BYTE* cur = frame_row(scene->frames[FRAME_CURRENT], y);
        for (int x = 0; x < scene->width / 2; x++)
            for (int k = 0; k < 3; k++) ASSERT_EQ(cur[x * 3 + k], pic[x * 3 + k]) << x << "," << y;
    }
    GlobalUnlock(last.bits);
    EXPECT_EQ(scene_advance(scene.get()), -1);
    leaf_free(&la);
}

TEST_F(EngineTest, CaptionsAreTheSameInCurrentAndNext)
{
    use_screen(200, 100, 24);
    SceneFileLayout s = masked_scene(200, 100, 3, 0);
    s.title = "Glen";
    s.description = "Autumn";
    ASSERT_EQ(load(write(s), 200, 100, 8, SCENE_SHOW_TITLE | SCENE_SHOW_DESCRIPTION), 0);
    scene_start_loading(scene.get());
    while (scene_show_first(scene.get()) == 0) {
    }
    // The title's box lies in the top-left corner, inside the changing area of mask A.
    bool any_caption_pixel_differs = false;
    for (int y = 3; y < 30; y++) {
        const BYTE* cur = frame_row(scene->frames[FRAME_CURRENT], y);
        const BYTE* nxt = frame_row(scene->frames[FRAME_NEXT], y);
        for (int x = 3; x < 60; x++) {
            // Caption gold (220, 150, 5) appears identically in both frames.
            const bool gold_cur = cur[x * 3 + 2] == 220 && cur[x * 3 + 1] == 150 && cur[x * 3] == 5;
            const bool gold_nxt = nxt[x * 3 + 2] == 220 && nxt[x * 3 + 1] == 150 && nxt[x * 3] == 5;
            if (gold_cur != gold_nxt) any_caption_pixel_differs = true;
        }
    }
    EXPECT_FALSE(any_caption_pixel_differs);
}

TEST_F(EngineTest, FreeStopsARunningLoader)
{
    use_screen(640, 480, 24);
    ASSERT_EQ(load(write(masked_scene(320, 240, 5, 2)), 640, 480, 8), 0);
    scene_start_loading(scene.get());
    scene_free(scene.get());
    EXPECT_EQ(scene->loader_thread.load(), nullptr);
    EXPECT_EQ(scene->entry_count, 0);
}

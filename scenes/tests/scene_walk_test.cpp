// Scenes walked in the shell's calling order - load, start loading, show first, per tick a display
// refresh and a leaf step, advance, free - on small landscapes built here, headless, virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine_scenes.h"
#include "platform_ext.h"
#include "scene_random.h"

using namespace engine_test;

namespace {

struct WalkTest : ::testing::Test {
    void SetUp() override
    {
        platform_clock_set_virtual(TRUE);
        std::memset(&pm, 0, sizeof(pm));
        std::memset(&la, 0, sizeof(la));
        scene.reset(new Scene());
        scene_random_seed(7);
    }
    void TearDown() override
    {
        leaf_free(&la);
        scene_free(scene.get());
        img_kill_palette(&pm);
    }
    void use_screen(int w, int h, int bits)
    {
        ASSERT_TRUE(platform_gdi_reset_screen(w, h, bits));
        img_init_palette_manager(&pm);
    }
    int load(const SceneFileLayout& layout, int w, int h, DWORD flags = 0)
    {
        const std::string path = dir.file("scene.gmv");
        write_bytes(path, make_scene(layout));
        SizeRatio ratio{8, 8, 8, 8};
        return scene_load(scene.get(), path.c_str(), &pm, w, h, &ratio, flags);
    }
    // Start loading and wait until the first two pictures are on their frames.
    void show_first()
    {
        ASSERT_EQ(scene_start_loading(scene.get()), 0);
        while (scene_show_first(scene.get()) == 0) {
        }
    }
    int bpp() const { return scene->palette_count ? 1 : 3; }
    std::vector<BYTE> frame_copy(int which) const
    {
        const FrameBuffer& f = scene->frames[which];
        return std::vector<BYTE>(f.bits, f.bits + f.size);
    }
    // Prepared mask byte at (x, y), 0 where black.
    BYTE mask_at(LONG index, int x, int y) const
    {
        Locked m(scene->entries[index].dib);
        return m.row(y)[x];
    }

    TempDir dir;
    PaletteManager pm;
    LeafAnimator la;
    std::unique_ptr<Scene> scene;
};

}  // namespace

TEST_F(WalkTest, BlackoutAndCompositionFollowTheMasks)
{
    use_screen(96, 64, 24);
    ASSERT_EQ(load(landscape(48, 32, 3, 1), 96, 64), 0);
    EXPECT_EQ(scene->scale_num, 96);
    EXPECT_EQ(scene->scale_den, 48);
    show_first();
    ASSERT_EQ(scene->load_failed.load(), 0u);

    // Prepared masks keep only their 8-bit rows.
    for (LONG m : {scene->mask_a_index, scene->mask_b_index, scene->mask_c_index}) {
        const Dib& mask = scene->entries[m].dib;
        EXPECT_EQ(mask.header.biBitCount, 8);
        EXPECT_EQ(GlobalSize(mask.bits), static_cast<SIZE_T>(mask.scan_length) * mask.header.biHeight);
    }
    const Dib& second = scene->entries[scene->first_picture + 1].dib;
    Locked a(scene->entries[scene->mask_a_index].dib), pic(second);
    ASSERT_TRUE(a.valid() && pic.valid());
    const FrameBuffer& cur = scene->frames[FRAME_CURRENT];
    const FrameBuffer& nxt = scene->frames[FRAME_NEXT];
    int changing = 0;
    for (int y = 0; y < scene->height; y++) {
        for (int x = 0; x < scene->width; x++) {
            const BYTE m = a.row(y)[x];
            ASSERT_TRUE(m == 0 || m == 0xFF);
            const BYTE* p = pic.row(y) + x * 3;
            const BYTE* c = frame_row(cur, y) + x * 3;
            const BYTE* n = frame_row(nxt, y) + x * 3;
            if (m) {
                // Kept area: the picture is black there and the frame beneath shows through.
                ASSERT_EQ(p[0] | p[1] | p[2], 0) << x << "," << y;
                ASSERT_EQ(std::memcmp(n, c, 3), 0) << x << "," << y;
            } else {
                changing++;
                ASSERT_EQ(std::memcmp(n, p, 3), 0) << x << "," << y;
            }
        }
    }
    // The foliage is the upper left: half the height, two thirds of the width.
    EXPECT_NEAR(changing, 96 * 64 / 3, 96 * 2);
}

TEST_F(WalkTest, SceneWithoutMasksDrawsWholePictures)
{
    use_screen(64, 32, 24);
    SceneFileLayout s = landscape(32, 16, 2, 0);
    s.has_masks = 0;
    s.entries.erase(s.entries.begin(), s.entries.begin() + 3);
    ASSERT_EQ(load(s, 64, 32), 0);
    show_first();
    Locked pic(scene->entries[scene->first_picture + 1].dib);
    for (int y = 0; y < scene->height; y++)
        ASSERT_EQ(std::memcmp(frame_row(scene->frames[FRAME_NEXT], y), pic.row(y), scene->width * 3), 0) << y;
    // Without mask A there is nothing to change: the transition is complete at once.
    ASSERT_EQ(start_leaves(scene.get(), &la, 3), 0);
    EXPECT_EQ(leaf_step(&la, scene->frames), 0);
}

// The walk on every emulated screen: each transition completes, the scene ends after the last picture,
// the leaves in flight settle, and the changing areas hold the last picture.
TEST_F(WalkTest, EveryScreenWalksToTheLastPicture)
{
    struct Case {
        int bits;
        bool own_palette;
        int frame_bits;
    } cases[] = {{24, false, 24}, {24, true, 8}, {8, false, 8}, {8, true, 8}, {16, false, 24}, {32, true, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << "-bit screen, own palette " << c.own_palette);
        use_screen(96, 64, c.bits);
        ASSERT_EQ(load(landscape(48, 32, 4, 2, c.own_palette), 96, 64), 0);
        ASSERT_EQ(scene->frames[FRAME_CURRENT].info->bmiHeader.biBitCount, c.frame_bits);
        show_first();
        ASSERT_EQ(scene->load_failed.load(), 0u);
        const std::vector<BYTE> first = frame_copy(FRAME_CURRENT);
        ASSERT_EQ(start_leaves(scene.get(), &la, 5), 0);

        bool reached_zero_while_running = false;
        const WalkResult w = walk_scene(scene.get(), &la, 100000, [&](long, int progress) {
            if (progress == 0) reached_zero_while_running = true;
        });
        EXPECT_TRUE(reached_zero_while_running);
        EXPECT_EQ(w.transitions, 3);
        EXPECT_EQ(w.advances, 2);
        EXPECT_TRUE(w.ended);
        EXPECT_TRUE(w.leaves_settled);
        EXPECT_EQ(scene->current, scene->entry_count - 1);

        // Inside masks A and B the frame is the last picture; elsewhere it is still the first one.
        const int n = bpp();
        Locked last(scene->entries[scene->entry_count - 1].dib), a(scene->entries[scene->mask_a_index].dib),
            b(scene->entries[scene->mask_b_index].dib);
        int mismatches = 0, kept_changed = 0;
        for (int y = 0; y < scene->height; y++) {
            const BYTE* cur = frame_row(scene->frames[FRAME_CURRENT], y);
            const BYTE* old = first.data() + (cur - scene->frames[FRAME_CURRENT].bits);
            for (int x = 0; x < scene->width; x++) {
                if (a.row(y)[x] == 0 || b.row(y)[x] == 0) mismatches += std::memcmp(cur + x * n, last.row(y) + x * n, n) != 0;
                else kept_changed += std::memcmp(cur + x * n, old + x * n, n) != 0;
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(kept_changed, 0);
        leaf_free(&la);
        scene_free(scene.get());
        img_kill_palette(&pm);
    }
}

TEST_F(WalkTest, PictureOfAnotherSizeFailsTheLoader)
{
    use_screen(96, 64, 24);
    SceneFileLayout s = landscape(48, 32, 3, 1);
    s.entries[4] = jpeg_of(40, 32, [](int, int) { return Rgb{1, 2, 3}; });
    ASSERT_EQ(load(s, 96, 64), 0);
    show_first();
    EXPECT_EQ(scene->load_failed.load(), 1u);
}

TEST_F(WalkTest, CorruptLaterPictureEndsTheScene)
{
    use_screen(96, 64, 24);
    SceneFileLayout s = landscape(48, 32, 3, 1);
    s.entries[5] = Bytes(200, 0x55);
    ASSERT_EQ(load(s, 96, 64), 0);
    show_first();  // the first two pictures are fine; the loader meets the third one on its own
    EXPECT_EQ(scene_advance(scene.get()), -1);
    EXPECT_EQ(scene->load_failed.load(), 1u);
}

TEST_F(WalkTest, TrueColourFramesPutTheStandardColoursInTheFastDither)
{
    use_screen(96, 64, 24);
    ASSERT_EQ(load(landscape(48, 32, 2, 0), 96, 64), 0);
    ASSERT_EQ(scene->palette_count, 0);
    const struct {
        int index;
        BYTE r, g, b;
    } want[] = {{0, 0, 0, 0}, {1, 191, 0, 0}, {6, 0, 191, 191}, {7, 192, 192, 192}, {248, 128, 128, 128}, {252, 0, 0, 255}, {255, 255, 255, 255}};
    for (const auto& c : want) {
        const RGBQUAD q = pm.fast_dither.colors[c.index];
        EXPECT_EQ(q.rgbRed, c.r) << c.index;
        EXPECT_EQ(q.rgbGreen, c.g) << c.index;
        EXPECT_EQ(q.rgbBlue, c.b) << c.index;
    }
}

// The mask threshold is on the palette index: black reduced to 0x80 still counts as black, white
// reduced to 0x81 as white.
TEST_F(WalkTest, MaskThresholdIsOnThePaletteIndex)
{
    use_screen(96, 64, 24);
    SceneFileLayout s = landscape(48, 32, 2, 0, true);
    Bytes pal{'R', 'G', 'B', '1'};
    put_le(pal, 256, 2);
    for (int i = 0; i < 256; i++) put_le(pal, i == 0x80 ? 0x000000 : i == 0x81 ? 0xFFFFFF : 0x808080, 4);
    s.entries[0] = pal;
    ASSERT_EQ(load(s, 96, 64), 0);
    ASSERT_EQ(scene->frames[FRAME_CURRENT].info->bmiHeader.biBitCount, 8);
    show_first();
    ASSERT_EQ(scene->load_failed.load(), 0u);
    // Mask A is black in the upper left (half the height, two thirds of the width).
    EXPECT_EQ(mask_at(scene->mask_a_index, 10, 10), 0x00);
    EXPECT_EQ(mask_at(scene->mask_a_index, 90, 10), 0xFF);
    EXPECT_EQ(mask_at(scene->mask_a_index, 10, 50), 0xFF);
}

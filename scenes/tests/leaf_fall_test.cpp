// The leaf transition on small frames: pacing, pending lists, dissolve, fade, falling leaves and masks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "leaf_fall.h"
#include "scene.h"
#include "scene_random.h"

namespace {

// A frame of w x h pixels held in plain memory (the transition only touches bits, size and stride).
struct TestFrame {
    std::vector<BYTE> pixels;
    FrameBuffer fb{};
    TestFrame(int w, int h, int bpp)
    {
        LONG stride = ((w * bpp) + 3) & ~3;
        pixels.assign(static_cast<size_t>(stride) * h, 0);
        fb.bits = pixels.data();
        fb.size = static_cast<DWORD>(pixels.size());
        fb.stride = stride;
    }
    BYTE* at(int x, int y, int bpp) { return pixels.data() + static_cast<size_t>(fb.size / fb.stride - 1 - y) * fb.stride + x * bpp; }
};

// A prepared mask: one byte per pixel, 0x00 black (changing) or 0xFF white (kept).
struct TestMask {
    Dib dib{};
    TestMask(int w, int h, BYTE fill)
    {
        dib.header.biSize = sizeof(BITMAPINFOHEADER);
        dib.header.biWidth = w;
        dib.header.biHeight = h;
        dib.header.biPlanes = 1;
        dib.header.biBitCount = 8;
        dib.scan_length = (w + 3) & ~3;
        dib.bits = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(dib.scan_length) * h);
        BYTE* p = static_cast<BYTE*>(GlobalLock(dib.bits));
        std::memset(p, fill, static_cast<size_t>(dib.scan_length) * h);
        GlobalUnlock(dib.bits);
    }
    ~TestMask() { GlobalFree(dib.bits); }
    void set(int x, int y, BYTE v)
    {
        BYTE* p = static_cast<BYTE*>(GlobalLock(dib.bits));
        p[static_cast<size_t>(dib.header.biHeight - 1 - y) * dib.scan_length + x] = v;
        GlobalUnlock(dib.bits);
    }
    void fill_rect(int l, int t, int r, int b, BYTE v)
    {
        for (int y = t; y < b; y++)
            for (int x = l; x < r; x++) set(x, y, v);
    }
};

struct Frames {
    TestFrame display, current, next;
    FrameBuffer fb[3];
    Frames(int w, int h, int bpp) : display(w, h, bpp), current(w, h, bpp), next(w, h, bpp) { refresh(); }
    void refresh()
    {
        fb[0] = display.fb;
        fb[1] = current.fb;
        fb[2] = next.fb;
    }
};

RGBQUAD grey_palette[256];

void make_palette()
{
    for (int i = 0; i < 256; i++) grey_palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
}

int run_until_done(LeafAnimator& la, Frames& f, int max_ticks)
{
    for (int tick = 1; tick <= max_ticks; tick++) {
        std::memcpy(f.display.pixels.data(), f.current.pixels.data(), f.current.pixels.size());
        if (leaf_step(&la, f.fb) == 0) return tick;
    }
    return -1;
}

}  // namespace

TEST(LeafPacer, RateTableGivesPeriodAndBurst)
{
    struct Case {
        int rate, period, burst;
    } cases[] = {{2, 5, 1}, {10, 1, 1}, {30, 1, 3}, {80, 1, 8}, {200, 1, 20}, {0, 0, 0}};
    for (const Case& c : cases) {
        LeafAnimator la{};
        leaf_set_rate(&la, 10, c.rate);
        EXPECT_EQ(la.pacer.target_period, c.period) << c.rate;
        EXPECT_EQ(la.pacer.target_burst, c.burst) << c.rate;
    }
}

TEST(LeafPacer, SpeedOneStartsEveryFifthTickOnceRamped)
{
    LeafAnimator la{};
    la.pacer.period = la.pacer.target_period = 1;
    leaf_set_rate(&la, 10, 2);
    // The first ramp step comes on the first tick (the countdown starts at 0) and lifts the burst to 1;
    // the period then ramps from 1 to 5, one step per 10 ticks.
    std::vector<int> starts;
    for (int tick = 1; tick <= 100; tick++)
        if (leaf_pace(&la) && la.pacer.burst > 0) starts.push_back(tick);
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front(), 1);
    std::vector<int> steady;
    for (size_t i = 1; i < starts.size(); i++)
        if (starts[i] > 50) steady.push_back(starts[i] - starts[i - 1]);
    ASSERT_GE(steady.size(), 5u);
    for (int gap : steady) EXPECT_EQ(gap, 5);
}

TEST(LeafRandom, FollowsTheLinearCongruence)
{
    scene_random_seed(0);
    EXPECT_EQ(scene_random_next(), 0);  // state 1
    EXPECT_EQ(scene_random_next(), static_cast<int>((22695478u >> 16) & 0x7fff));
    EXPECT_EQ(scene_random(0), 0);
}

TEST(LeafTransition, IdenticalPicturesCompleteOnFirstTick)
{
    make_palette();
    Frames f(16, 12, 1);
    TestMask a(16, 12, 0x00);
    RECT region{0, 0, 16, 12};
    LeafAnimator la;
    ASSERT_EQ(leaf_init(&la, 0, 1, 8, 100, grey_palette, 256, &a.dib, nullptr, nullptr, &region, f.fb), 0);
    EXPECT_EQ(la.spawn_total, 0);
    EXPECT_EQ(leaf_step(&la, f.fb), 0);
    leaf_free(&la);
}

TEST(LeafTransition, RejectsBadDepth)
{
    Frames f(4, 4, 1);
    RECT region{0, 0, 4, 4};
    LeafAnimator la;
    EXPECT_EQ(leaf_init(&la, 0, 1, 16, 10, nullptr, 0, nullptr, nullptr, nullptr, &region, f.fb), 7);
    leaf_free(&la);
}

TEST(LeafTransition, WithoutMaskACompletesAtOnce)
{
    Frames f(8, 8, 3);
    RECT region{0, 0, 8, 8};
    LeafAnimator la;
    ASSERT_EQ(leaf_init(&la, 1, 1, 24, 10, nullptr, 0, nullptr, nullptr, nullptr, &region, f.fb), 0);
    EXPECT_EQ(leaf_step(&la, f.fb), 0);
    leaf_free(&la);
}

TEST(LeafTransition, DissolveChangesOnlyInsideMaskA)
{
    make_palette();
    scene_random_seed(42);
    Frames f(20, 10, 1);
    std::memset(f.next.pixels.data(), 200, f.next.pixels.size());
    TestMask a(20, 10, 0xFF);
    a.fill_rect(5, 2, 15, 8, 0x00);
    RECT region{0, 0, 20, 10};
    LeafAnimator la;
    ASSERT_EQ(leaf_init(&la, 0, 1, 8, 100, grey_palette, 256, &a.dib, nullptr, nullptr, &region, f.fb), 0);
    EXPECT_EQ(la.spawn_total, 60);
    EXPECT_EQ(la.bounds_a.left, 5);
    EXPECT_EQ(la.bounds_a.right, 15);
    EXPECT_EQ(la.bounds_a.bottom, 8);
    la.speed = 2;
    EXPECT_GT(run_until_done(la, f, 1000), 0);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) {
            bool inside = x >= 5 && x < 15 && y >= 2 && y < 8;
            EXPECT_EQ(*f.current.at(x, y, 1), inside ? 200 : 0) << x << "," << y;
        }
    leaf_free(&la);
}

TEST(LeafTransition, FadeMovesEachChannelOneLevelPerVisit)
{
    Frames f(1, 1, 3);
    f.next.at(0, 0, 3)[1] = 200;  // green differs by 200 levels
    TestMask a(1, 1, 0x00);
    RECT region{0, 0, 1, 1};
    LeafAnimator la;
    ASSERT_EQ(leaf_init(&la, 0, 1, 24, 10, nullptr, 0, &a.dib, nullptr, nullptr, &region, f.fb), 0);
    la.fade_mode = 1;
    la.speed = 1;
    // One tick visits 100 x speed x landed(100) times; a lone pixel needs exactly 200 visits.
    EXPECT_EQ(leaf_step(&la, f.fb), 0);
    EXPECT_EQ(f.current.at(0, 0, 3)[1], 200);
    leaf_free(&la);
}

TEST(LeafTransition, FallingLeavesLandHideBehindMaskCAndComplete)
{
    make_palette();
    scene_random_seed(7);
    const int w = 60, h = 60;
    Frames f(w, h, 1);
    std::memset(f.next.pixels.data(), 100, f.next.pixels.size());
    TestMask a(w, h, 0xFF), b(w, h, 0xFF), c(w, h, 0xFF);
    a.fill_rect(10, 5, 50, 25, 0x00);   // foliage
    b.fill_rect(0, 45, 60, 60, 0x00);   // ground
    c.fill_rect(0, 30, 60, 35, 0x00);   // a wall the leaves pass behind
    RECT region{0, 0, w, h};
    LeafAnimator la;
    ASSERT_EQ(leaf_init(&la, 1, 1, 8, 5000, grey_palette, 256, &a.dib, &b.dib, &c.dib, &region, f.fb), 0);
    la.speed = 3;
    la.pace_divisor = la.spawn_remaining / 6;
    leaf_set_rate(&la, 10, 80);
    leaf_set_motion(&la, 0, 4, 3, 6);
    EXPECT_GT(la.ground_total, 0);

    bool saw_leaf_behind_wall = false;
    int done = -1;
    for (int tick = 1; tick <= 5000 && done < 0; tick++) {
        std::memcpy(f.display.pixels.data(), f.current.pixels.data(), f.current.pixels.size());
        int progress = leaf_step(&la, f.fb);
        EXPECT_GE(progress, 0);
        EXPECT_LE(progress, 100);
        for (int y = 30; y < 35; y++)
            for (int x = 0; x < w; x++)
                if (*f.display.at(x, y, 1) != *f.current.at(x, y, 1)) saw_leaf_behind_wall = true;
        if (progress == 0) done = tick;
    }
    EXPECT_GT(done, 0);
    EXPECT_FALSE(saw_leaf_behind_wall);
    // Inside both masks the current frame has become the next picture.
    for (int y = 5; y < 25; y++)
        for (int x = 10; x < 50; x++) EXPECT_EQ(*f.current.at(x, y, 1), 100);
    for (int y = 45; y < 60; y++)
        for (int x = 0; x < w; x++) EXPECT_EQ(*f.current.at(x, y, 1), 100);
    // After the rate drops to 0 the leaves in flight all land.
    leaf_set_rate(&la, 10, 0);
    for (int tick = 0; tick < 2000 && la.leaf_count > 0; tick++) leaf_step(&la, f.fb);
    EXPECT_EQ(la.leaf_count, 0);
    leaf_free(&la);
    leaf_free(&la);  // safe twice
}

TEST(LeafTransition, UnchangedGroundHasNoProfileAndStillCompletes)
{
    make_palette();
    scene_random_seed(3);
    const int w = 30, h = 30;
    Frames f(w, h, 1);
    TestMask a(w, h, 0xFF), b(w, h, 0xFF);
    a.fill_rect(5, 2, 25, 10, 0x00);
    b.fill_rect(0, 25, 30, 30, 0x00);
    // Only the foliage changes; the ground is the same in both pictures.
    for (int y = 2; y < 10; y++)
        for (int x = 5; x < 25; x++) *f.next.at(x, y, 1) = 50;
    RECT region{0, 0, w, h};
    LeafAnimator la;
    ASSERT_EQ(leaf_init(&la, 1, 1, 8, 5000, grey_palette, 256, &a.dib, &b.dib, nullptr, &region, f.fb), 0);
    EXPECT_EQ(la.ground_total, 0);
    EXPECT_EQ(la.ground_profile, nullptr);
    la.speed = 5;
    leaf_set_rate(&la, 10, 200);
    leaf_set_motion(&la, 0, 4, 3, 6);
    EXPECT_GT(run_until_done(la, f, 5000), 0);
    leaf_free(&la);
}

TEST(LeafSprites, FollowTheTableInBothForms)
{
    make_palette();
    Frames f(4, 4, 3);
    RECT region{0, 0, 4, 4};
    LeafAnimator wide, indexed;
    ASSERT_EQ(leaf_init(&wide, 0, 1, 24, 1, nullptr, 0, nullptr, nullptr, nullptr, &region, f.fb), 0);
    ASSERT_EQ(leaf_init(&indexed, 0, 1, 8, 1, grey_palette, 256, nullptr, nullptr, nullptr, &region, f.fb), 0);
    ASSERT_EQ(wide.sprite_count, 14u);
    // Sprite 0 is "C B . / . B A / . A .", as colour references in 24-bit form.
    const DWORD want[3][3] = {{0x0596DC, 0x0578C8, 0}, {0, 0x0578C8, 0x0550B4}, {0, 0x0550B4, 0}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(wide.sprites[0].cells[r][c], want[r][c]) << r << "," << c;
    EXPECT_EQ(wide.sprites[5].n, 2u);
    EXPECT_EQ(wide.sprites[5].cells[0][2], 0u);
    EXPECT_EQ(wide.sprites[5].cells[1][2], 0u);
    // Both forms are transparent in the same cells.
    for (int s = 0; s < 14; s++) {
        EXPECT_EQ(wide.sprite_order[s], static_cast<DWORD>(s));
        for (int r = 0; r < 6; r++)
            for (int c = 0; c < 6; c++)
                EXPECT_EQ(wide.sprites[s].cells[r][c] == 0, indexed.sprites[s].cells[r][c] == 0) << s << ":" << r << "," << c;
    }
    leaf_free(&wide);
    leaf_free(&indexed);
}

// A palette whose black is not at index 0 and whose index 0 is a leaf colour: transparent cells stay 0
// (no black squares round the leaves) and no leaf colour becomes transparent.
TEST(LeafSprites, TransparentCellsStayZeroWhateverThePalette)
{
    RGBQUAD palette[16];
    for (int i = 0; i < 16; i++) palette[i] = RGBQUAD{BYTE(i * 16), BYTE(i * 16), BYTE(i * 16), 0};
    palette[0] = RGBQUAD{5, 80, 180, 0};  // colour A exactly
    palette[9] = RGBQUAD{0, 0, 0, 0};
    Frames f(4, 4, 1);
    RECT region{0, 0, 4, 4};
    LeafAnimator la;
    ASSERT_EQ(leaf_init(&la, 0, 1, 8, 1, palette, 16, nullptr, nullptr, nullptr, &region, f.fb), 0);
    EXPECT_EQ(la.sprites[0].cells[0][2], 0u);  // a dot
    EXPECT_EQ(la.sprites[0].cells[3][3], 0u);  // outside the n x n cells
    EXPECT_NE(la.sprites[0].cells[1][2], 0u);  // colour A
    leaf_free(&la);
}

namespace {

// One leaf placed by hand on 24-bit frames of 12 x 10, no masks, no new leaves.
struct Flight {
    Frames f{12, 10, 3};
    RECT region{0, 0, 12, 10};
    LeafAnimator la;
    Flight()
    {
        EXPECT_EQ(leaf_init(&la, 1, 1, 24, 4, nullptr, 0, nullptr, nullptr, nullptr, &region, f.fb), 0);
        leaf_set_rate(&la, 10, 0);
    }
    ~Flight() { leaf_free(&la); }
    void place(const Leaf& leaf)
    {
        la.leaves[0] = leaf;
        la.leaf_count = 1;
    }
    void tick()
    {
        std::memcpy(f.display.pixels.data(), f.current.pixels.data(), f.current.pixels.size());
        leaf_step(&la, f.fb);
    }
    // Whether display pixel (x, y) shows leaf colour `ref`.
    bool shows(int x, int y, DWORD ref)
    {
        const BYTE* p = f.display.at(x, y, 3);
        return p[0] == ((ref >> 16) & 0xFF) && p[1] == ((ref >> 8) & 0xFF) && p[2] == (ref & 0xFF);
    }
};

constexpr DWORD kColourA = 0x0550B4, kColourB = 0x0578C8;

}  // namespace

TEST(LeafFlight, SwayTurnsAtTheLimitsAndDxZeroStaysPut)
{
    struct Case {
        int x, dx, x_min, x_max, want_x, want_dx;
    } cases[] = {
        {5, 0, 3, 8, 5, 0},   // never sways
        {7, 2, 3, 8, 8, -2},  // passes x_max: turns back the same tick, at x_max
        {4, -2, 3, 8, 3, 2},  // passes x_min
    };
    for (const Case& c : cases) {
        Flight fl;
        fl.place(Leaf{4, c.x, 0, c.dx, 1, c.x_min, c.x_max, 9});
        fl.tick();
        EXPECT_EQ(fl.la.leaves[0].x, c.want_x) << c.x << " " << c.dx;
        EXPECT_EQ(fl.la.leaves[0].dx, c.want_dx) << c.x << " " << c.dx;
    }
}

TEST(LeafFlight, FloorAboveTheStartLandsOnTheFirstTick)
{
    Flight fl;
    fl.f.next.at(3, 2, 3)[0] = 77;
    fl.place(Leaf{4, 3, 6, 0, 3, 0, 11, 2});
    fl.tick();
    EXPECT_EQ(fl.la.leaf_count, 0);
    EXPECT_EQ(fl.la.landed, 1);
    // The landed leaf settles the next picture under its top-left cell.
    EXPECT_EQ(fl.f.current.at(3, 2, 3)[0], 77);
}

TEST(LeafFlight, DrawingClipsAtTheEdges)
{
    // Sprite 4 is "B A B / . B A / . A A".
    Flight bottom_right;
    bottom_right.place(Leaf{4, 10, 7, 0, 1, 0, 11, 20});
    bottom_right.tick();  // at (10, 8): rows 8 and 9, columns 10 and 11 only
    EXPECT_TRUE(bottom_right.shows(10, 8, kColourB));
    EXPECT_TRUE(bottom_right.shows(11, 8, kColourA));
    EXPECT_TRUE(bottom_right.shows(11, 9, kColourB));

    Flight top;
    top.place(Leaf{4, 2, -4, 0, 2, 0, 11, 20});
    top.tick();  // at y = -2: only sprite row 2 (". A A") shows, on screen row 0
    EXPECT_FALSE(top.shows(2, 0, kColourA));
    EXPECT_TRUE(top.shows(3, 0, kColourA));
    EXPECT_TRUE(top.shows(4, 0, kColourA));
    EXPECT_FALSE(top.shows(3, 1, kColourB));
}

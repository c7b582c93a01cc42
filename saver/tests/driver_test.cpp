// The presentation driver through the saver window's timer: a whole scene from the opening iris to the
// closing one, a scene whose loader fails, the speed table, settings, repaints and the preview.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "window_test_fixture.h"

namespace {

using DriverTest = SaverWindowTest;

constexpr int kMaxTicks = 20000;

bool centre_is_black()
{
    return SaverWindowTest::screen_pixel(kScreenW / 2 - 20, kScreenH / 2) == 0;
}

// Takes the scene-loading request the first tick posts, so the driver stands in its preparing state.
void handle_load_request()
{
    MSG msg;
    while (PeekMessageA(&msg, g_saver.hwnd, WM_LOADNEXTSCENE, WM_LOADNEXTSCENE, PM_REMOVE)) DispatchMessageA(&msg);
}

TEST_F(DriverTest, TwoPicturesOpenChangeHoldCloseAndTheNextSceneFollows)
{
    setting_set_int("Speed", 5);
    setting_set_int("Size", 8);
    add_scene("only.gmv", saver_test_scene(2));
    open();
    std::vector<LONG> states;  // after each tick, repeats folded
    int hold = 0, openings = 0;
    bool shown_at_open = false, shown_at_hold = false, black_after_close = false;
    on_tick_ = [&] {
        const LONG previous = states.empty() ? -1 : states.back();
        if (states.empty() || previous != driver_state) states.push_back(driver_state);
        if (driver_state == DRIVER_SHOWING && previous == DRIVER_IDLE) {
            openings++;
            if (openings == 1) shown_at_open = !centre_is_black();
        }
        if (driver_state == DRIVER_HOLD) {
            hold++;
            shown_at_hold = !centre_is_black();
        }
        if (driver_state == DRIVER_IDLE && previous == DRIVER_HOLD) black_after_close = centre_is_black();
    };
    run_ticks(kMaxTicks, [&] { return openings == 2; });
    // The tick in the idle state asks for the scene; the next one finds it prepared and opens it.
    EXPECT_EQ(states, (std::vector<LONG>{DRIVER_IDLE, DRIVER_SHOWING, DRIVER_FINISHING, DRIVER_HOLD, DRIVER_IDLE,
                                         DRIVER_SHOWING}));
    EXPECT_EQ(hold, 51);  // the tick that enters the hold and the 50 it waits
    EXPECT_TRUE(shown_at_open);
    EXPECT_TRUE(shown_at_hold);
    EXPECT_TRUE(black_after_close);
    EXPECT_FALSE(g_saver.flags & SF_FAILED);
}

TEST_F(DriverTest, SceneWhoseLoaderFailsIsSkippedForTheRestOfTheRun)
{
    setting_set_int("Speed", 5);
    SceneFileLayout bad = saver_test_scene(2);
    bad.entries[4] = Bytes(300, 0x33);  // the second picture is no JPEG stream: the loader fails on it
    add_scene("bad.gmv", bad);
    add_scene("good.gmv", saver_test_scene(2));
    open();
    catalogue_cursor = entry_named("bad.gmv");
    std::map<std::string, int> shown, prepared;
    LONG previous = DRIVER_IDLE;
    on_tick_ = [&] {
        if (driver_state == DRIVER_PREPARING) prepared[scene_name(g_scene.path)]++;
        if (driver_state == DRIVER_SHOWING && previous != DRIVER_SHOWING && previous != DRIVER_FINISHING) shown[scene_name(g_scene.path)]++;
        previous = driver_state;
    };
    run_ticks(kMaxTicks, [&] { return shown["good.gmv"] == 3; });
    EXPECT_EQ(shown["good.gmv"], 3);
    EXPECT_EQ(shown.count("bad.gmv"), 0u);
    EXPECT_EQ(prepared["bad.gmv"], 1);
    EXPECT_EQ(entry_named("bad.gmv")->enabled, 0);
    EXPECT_FALSE(g_saver.flags & SF_FAILED);
}

TEST_F(DriverTest, SpeedSettingSetsTheLeafRate)
{
    const int rates[] = {2, 10, 30, 80, 200};
    for (int speed = 1; speed <= 5; speed++) EXPECT_EQ(driver_speed_rate(speed), rates[speed - 1]);
    for (int speed = 1; speed <= 5; speed++) {
        SCOPED_TRACE(speed);
        setting_set_int("Speed", speed);
        add_scene("only.gmv", saver_test_scene(3));
        open();
        run_ticks(50, [] { return driver_state == DRIVER_SHOWING; });
        ASSERT_EQ(driver_state, DRIVER_SHOWING);
        EXPECT_EQ(g_leaf.pacer.rate, rates[speed - 1]);
        EXPECT_EQ(g_leaf.pacer.ramp_interval, 10);
        EXPECT_EQ(g_leaf.speed, static_cast<DWORD>(speed));
        EXPECT_EQ(g_leaf.pace_divisor, static_cast<DWORD>(g_leaf.spawn_remaining / 6));
        EXPECT_EQ(g_leaf.fade_mode, g_scene.palette_count == 0 ? 1u : 0u);
        TearDown();
        reset_globals();
    }
}

TEST_F(DriverTest, SizeCaptionsAndTrueColourSettingsReachTheScene)
{
    struct Case {
        int size, caption, descrip, true_colour;
    } cases[] = {{4, 0, 0, 1}, {5, 1, 0, 1}, {6, 0, 1, 0}, {7, 1, 1, 1}, {8, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        setting_set_int("Size", c.size);
        setting_set_int("ShowCaption", c.caption);
        setting_set_int("ShowDescrip", c.descrip);
        setting_set_int("24Bit", c.true_colour);
        add_scene("only.gmv", saver_test_scene(2, 1, 40, 30, true));
        open();
        run_ticks(50, [] { return driver_state == DRIVER_SHOWING; });
        ASSERT_EQ(driver_state, DRIVER_SHOWING);
        EXPECT_EQ(g_scene.width, kScreenW * c.size / 8);
        EXPECT_EQ(g_scene.height, kScreenH * c.size / 8);
        EXPECT_EQ((g_scene.flags & SCENE_SHOW_TITLE) != 0, c.caption != 0);
        EXPECT_EQ((g_scene.flags & SCENE_SHOW_DESCRIPTION) != 0, c.descrip != 0);
        // On a true-colour screen, 24-bit off reduces the pictures to the scene's own palette.
        EXPECT_EQ(g_scene.palette_count == 0, c.true_colour != 0);
        TearDown();
        reset_globals();
    }
}

TEST_F(DriverTest, RepaintWhilePreparingShowsBlackWithTheLoadingNotice)
{
    for (int mode : {MODE_SAVER, MODE_PREVIEW}) {
        SCOPED_TRACE(mode);
        add_scene("only.gmv", saver_test_scene(2));
        open(mode);
        run_ticks(1);
        handle_load_request();
        ASSERT_EQ(driver_state, DRIVER_PREPARING);
        HDC dc = GetDC(g_saver.hwnd);
        PatBlt(dc, 0, 0, kScreenW, kScreenH, WHITENESS);
        ReleaseDC(g_saver.hwnd, dc);
        InvalidateRect(g_saver.hwnd, nullptr, TRUE);
        UpdateWindow(g_saver.hwnd);
        std::vector<uint32_t> top = screen_rows(0, 16), below = screen_rows(20, kScreenH);
        EXPECT_TRUE(std::all_of(below.begin(), below.end(), [](uint32_t p) { return p == 0; }));
        const long white = std::count(top.begin(), top.end(), 0xFFFFFFu);
        if (mode == MODE_SAVER) {
            EXPECT_GT(white, 20);
            EXPECT_LT(white, static_cast<long>(top.size()) / 2);
        } else {
            EXPECT_EQ(white, 0);
        }
        TearDown();
        reset_globals();
    }
}

// Outside the masks' area (and the few pixels leaves reach past it) display holds what current holds on
// every tick, so a repaint never shows old leaves.
TEST_F(DriverTest, DisplayFollowsCurrentOutsideTheChangingArea)
{
    setting_set_int("Speed", 5);
    setting_set_int("Size", 8);
    add_scene("only.gmv", saver_test_scene(3, 2));
    open();
    int checked = 0;
    on_tick_ = [&] {
        if (driver_state != DRIVER_SHOWING && driver_state != DRIVER_FINISHING) return;
        const FrameBuffer& d = g_scene.frames[FRAME_DISPLAY];
        const FrameBuffer& c = g_scene.frames[FRAME_CURRENT];
        const RECT& a = g_leaf.bounds_a;
        const RECT& b = g_leaf.bounds_b;
        const LONG left = std::min(a.left, b.left) - 16, right = std::max(a.right, b.right) + 16;
        const LONG top = std::min(a.top, b.top) - 16, bottom = std::max(a.bottom, b.bottom) + 16;
        const LONG h = std::abs(d.info->bmiHeader.biHeight), bytes = d.info->bmiHeader.biBitCount / 8;
        for (LONG y = 0; y < h; y++) {
            const LONG row = d.info->bmiHeader.biHeight > 0 ? h - 1 - y : y;
            for (LONG x = 0; x < g_scene.width; x++) {
                if (x >= left && x < right && y >= top && y < bottom) continue;
                const size_t at = static_cast<size_t>(row) * d.stride + static_cast<size_t>(x * bytes);
                ASSERT_EQ(std::memcmp(d.bits + at, c.bits + at, static_cast<size_t>(bytes)), 0) << x << "," << y;
            }
        }
        checked++;
    };
    run_ticks(kMaxTicks, [] { return driver_state == DRIVER_HOLD; });
    EXPECT_EQ(driver_state, DRIVER_HOLD);
    EXPECT_GT(checked, 10);
}

TEST_F(DriverTest, RepaintWhileShowingRedrawsThePicture)
{
    add_scene("only.gmv", saver_test_scene(3));
    open();
    run_ticks(50, [] { return driver_state == DRIVER_SHOWING; });
    ASSERT_EQ(driver_state, DRIVER_SHOWING);
    const uint32_t shown = screen_pixel(kScreenW / 2 + 20, kScreenH / 2);
    HDC dc = GetDC(g_saver.hwnd);
    PatBlt(dc, 0, 0, kScreenW, kScreenH, BLACKNESS);
    ReleaseDC(g_saver.hwnd, dc);
    InvalidateRect(g_saver.hwnd, nullptr, TRUE);
    UpdateWindow(g_saver.hwnd);
    EXPECT_NE(shown, 0u);
    EXPECT_EQ(screen_pixel(kScreenW / 2 + 20, kScreenH / 2), shown);
}

TEST_F(DriverTest, PreviewShowsTheFirstPictureOfOneSceneAndNothingMore)
{
    setting_set_int("ShowCaption", 1);
    setting_set_int("ShowDescrip", 1);
    setting_set_int("Speed", 5);
    add_scene("one.gmv", saver_test_scene(3));
    add_scene("two.gmv", saver_test_scene(3));
    open(MODE_PREVIEW);
    run_ticks(3);
    ASSERT_EQ(driver_state, DRIVER_SHOWING);
    const std::string name = scene_name(g_scene.path);
    const LONG first = g_scene.current;
    const std::vector<uint32_t> picture = screen_rows(0, kScreenH);
    run_ticks(600);
    EXPECT_EQ(driver_state, DRIVER_SHOWING);
    EXPECT_EQ(scene_name(g_scene.path), name);
    EXPECT_EQ(g_scene.current, first);
    EXPECT_EQ(g_leaf.leaf_count, 0);
    EXPECT_EQ(g_leaf.leaves, nullptr);
    EXPECT_EQ(g_scene.flags & (SCENE_SHOW_TITLE | SCENE_SHOW_DESCRIPTION), 0u);
    EXPECT_EQ(screen_rows(0, kScreenH), picture);
    EXPECT_NE(screen_pixel(kScreenW / 2, kScreenH / 2), 0u);
}

}  // namespace

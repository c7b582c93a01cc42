// What the window shows while pictures change: after every tick, over the masks' area, exactly frame
// display, whether the pictures fade (no falling leaves) or leaves fall and settle - even though each
// tick copies and blits only the parts that changed.
#include <cstdlib>

#include "window_test_fixture.h"

namespace {

class DriverScreen : public SaverWindowTest, public ::testing::WithParamInterface<int> {
protected:
    // Asserts that the screen shows frame f over the masks' area.
    static void expect_shown(const FrameBuffer& f, int tick)
    {
        ASSERT_EQ(f.info->bmiHeader.biBitCount, 24);
        const RECT& a = g_leaf.bounds_a;
        const RECT& b = g_leaf.bounds_b;
        const LONG left = std::min(a.left, b.left), right = std::max(a.right, b.right);
        const LONG top = std::min(a.top, b.top), bottom = std::max(a.bottom, b.bottom);
        const LONG h = std::abs(f.info->bmiHeader.biHeight);
        const std::vector<uint32_t> screen = screen_rows(0, kScreenH);
        for (LONG y = top; y < bottom && y < h; y++) {
            const LONG row = f.info->bmiHeader.biHeight > 0 ? h - 1 - y : y;
            for (LONG x = left; x < right && x < g_scene.width; x++) {
                const BYTE* p = f.bits + static_cast<size_t>(row) * f.stride + static_cast<size_t>(x) * 3;
                const uint32_t want = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                const uint32_t got = screen[static_cast<size_t>(origin.y + y) * kScreenW + static_cast<size_t>(origin.x + x)];
                ASSERT_EQ(got, want) << "at " << x << "," << y << " after " << tick << " ticks";
            }
        }
    }
};

TEST_P(DriverScreen, WindowShowsDisplayOverTheChangingAreaAfterEveryTick)
{
    setting_set_int("Speed", 5);
    setting_set_int("Size", 8);
    add_scene("only.gmv", saver_test_scene(4, GetParam(), kScreenW, kScreenH));
    open();
    int checked = 0;
    std::vector<uint32_t> first_shown;
    on_tick_ = [&] {
        if (driver_state != DRIVER_SHOWING && driver_state != DRIVER_FINISHING) return;
        expect_shown(g_scene.frames[FRAME_DISPLAY], checked);
        if (checked++ == 0) first_shown = screen_rows(0, kScreenH);
    };
    run_ticks(20000, [] { return driver_state == DRIVER_HOLD; });
    ASSERT_EQ(driver_state, DRIVER_HOLD);
    EXPECT_GT(checked, 10);
    // By the hold the pictures have changed on the screen too.
    expect_shown(g_scene.frames[FRAME_DISPLAY], checked);
    EXPECT_NE(screen_rows(0, kScreenH), first_shown);
}

INSTANTIATE_TEST_SUITE_P(Transitions, DriverScreen, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? std::string("Fading") : std::string("FallingLeaves");
                         });

}  // namespace

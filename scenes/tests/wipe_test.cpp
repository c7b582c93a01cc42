// The iris wipe on memory DCs, headless, with the virtual clock: what it leaves, and how it is paced.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform_ext.h"
#include "test_canvas.h"
#include "wipe.h"

using test_canvas::Canvas;

namespace {

constexpr DWORD kWhite = 0xFFFFFF, kSource = 0x3366CC;

struct WipeTest : ::testing::Test {
    void SetUp() override
    {
        platform_clock_set_virtual(TRUE);
        ASSERT_TRUE(platform_gdi_reset_screen(800, 600, 24));
        wipe_reset_params();
    }
    void TearDown() override { wipe_set_abort_hook(nullptr, 0); }
    WipeParams shell_params(int mode)
    {
        WipeParams p;
        wipe_get_params(WIPE_IRIS_PARAMS, &p);
        p.duration_ms = 1000;
        p.step = 10;
        p.mode = mode;
        return p;
    }
};

struct Rect {
    int x, y, w, h;
};

// Times (program clock) at which each BitBlt of a wipe was made, seen through the abort callback that
// the wipe polls between and during its steps.
std::vector<DWORD> blit_times;
int seen_blits;
int record_blits(DWORD)
{
    const int count = platform_gdi_log_count_of("BitBlt");
    for (; seen_blits < count; seen_blits++) blit_times.push_back(GetTickCount());
    return 0;
}

}  // namespace

TEST_F(WipeTest, ParameterTableHoldsTheDefaults)
{
    const WipeParams want[9] = {{400, 0, 5, 0}, {300, 0, 120, 12}, {400, 0, 0, 20}, {600, 0, 0, 0}, {400, 0, 0, 0},
                                {400, 0, 10, 0}, {400, 0, 0, 0},   {0, 0, 100, 2},  {400, 0, 8, 16}};
    WipeParams changed{1, 1, 1, 1};
    wipe_set_params(3, &changed);
    wipe_reset_params();
    for (int n = 0; n < 9; n++) {
        WipeParams p{};
        wipe_get_params(n, &p);
        EXPECT_EQ(std::memcmp(&p, &want[n], sizeof(p)), 0) << n;
    }
    WipeParams untouched{7, 7, 7, 7};
    wipe_get_params(9, &untouched);
    wipe_get_params(-1, &untouched);
    EXPECT_EQ(untouched.duration_ms, 7);
    wipe_set_params(9, &changed);  // ignored
}

TEST_F(WipeTest, AbortFlagStaysSetOnceTheCallbackAsked)
{
    EXPECT_EQ(wipe_should_abort(), 0);
    static int answer;
    answer = 1;
    wipe_set_abort_hook([](DWORD value) { return value == 42 ? answer : 0; }, 42);
    EXPECT_EQ(wipe_should_abort(), 1);
    answer = 0;
    EXPECT_EQ(wipe_should_abort(), 1);  // the flag holds until the next wipe clears it
}

TEST_F(WipeTest, ClosingWithBlacknessLeavesTheRectangleBlack)
{
    const Rect cases[] = {{20, 10, 160, 100}, {30, 5, 60, 110}, {0, 0, 200, 120}, {50, 20, 80, 80}};
    for (const Rect& r : cases) {
        Canvas dest(200, 120, kWhite), src(200, 120, kSource);
        const int objects = platform_gdi_object_count();
        WipeParams p = shell_params(1);
        EXPECT_EQ(wipe_iris(dest.dc, r.x, r.y, r.w, r.h, src.dc, 0, 0, BLACKNESS, &p), 0);
        EXPECT_EQ(dest.wrong(r.x, r.y, r.w, r.h, 0x000000, kWhite), 0) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        EXPECT_EQ(platform_gdi_object_count(), objects);  // every region made was deleted
    }
}

TEST_F(WipeTest, OpeningRevealsEveryPixel)
{
    struct Case {
        Rect r;
        int step;
    } cases[] = {{{0, 0, 200, 120}, 10}, {{20, 10, 150, 90}, 10}, {{0, 0, 200, 120}, 7}, {{10, 10, 100, 60}, 0}};
    for (const Case& c : cases) {
        Canvas dest(200, 120, kWhite), src(200, 120, kSource);
        WipeParams p = shell_params(0);
        p.step = c.step;  // a step of 0 makes one full copy
        EXPECT_EQ(wipe_iris(dest.dc, c.r.x, c.r.y, c.r.w, c.r.h, src.dc, c.r.x, c.r.y, SRCCOPY, &p), 0);
        EXPECT_EQ(dest.wrong(c.r.x, c.r.y, c.r.w, c.r.h, kSource, kWhite), 0) << c.r.x << " step " << c.step;
    }
}

TEST_F(WipeTest, NoParametersMeansRecordFive)
{
    Canvas dest(100, 60, kWhite), src(100, 60, kSource);
    EXPECT_EQ(wipe_iris(dest.dc, 0, 0, 100, 60, src.dc, 0, 0, SRCCOPY, nullptr), 0);
    EXPECT_EQ(dest.wrong(0, 0, 100, 60, kSource, kWhite), 0);
}

// 700 x 525 with 1000 ms and step 10: t = trunc(2000 / 700) = 2 ms between steps.
TEST_F(WipeTest, StepsKeepTheirPacing)
{
    struct Case {
        int mode, steps;
    } cases[] = {
        {1, 34},  // the ring narrows by 20 a step across 700: 34 rings, then the centre
        {0, 35},  // the box grows from (345, 257) by 10 a step until it passes the top-left corner
    };
    for (const Case& c : cases) {
        Canvas dest(700, 525, kWhite), src(700, 525, kSource);
        WipeParams p = shell_params(c.mode);
        blit_times.clear();
        seen_blits = 0;
        wipe_set_abort_hook(record_blits, 0);
        platform_gdi_log_begin();
        const DWORD start = GetTickCount();
        wipe_iris(dest.dc, 0, 0, 700, 525, src.dc, 0, 0, c.mode ? BLACKNESS : SRCCOPY, &p);
        const DWORD elapsed = GetTickCount() - start;
        record_blits(0);
        platform_gdi_log_end();
        wipe_set_abort_hook(nullptr, 0);

        ASSERT_EQ(static_cast<int>(blit_times.size()), c.steps + 1) << "mode " << c.mode;  // the steps and the fill
        for (int i = 1; i < c.steps; i++) EXPECT_EQ(blit_times[i] - blit_times[i - 1], 2u) << "mode " << c.mode << " step " << i;
        EXPECT_GE(elapsed, static_cast<DWORD>(2 * c.steps));
        EXPECT_LE(elapsed, static_cast<DWORD>(2 * c.steps + 2));
    }
}

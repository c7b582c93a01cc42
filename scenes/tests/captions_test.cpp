// Captions drawn into a 24-bit frame: where they go, their colours and the order of the shadow.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "captions.h"
#include "platform_ext.h"
#include "scene.h"
#include "test_canvas.h"

namespace {

constexpr DWORD kGold = 0xDC9605, kShadow = 0xA06405;  // 0xRRGGBB

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
    int count = 0;
    void add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        count++;
    }
};

struct CaptionTest : ::testing::Test {
    static constexpr int W = 300, H = 120;
    std::unique_ptr<test_canvas::Canvas> canvas;
    HDC dc = nullptr;
    std::unique_ptr<Scene> scene{new Scene()};

    void SetUp() override
    {
        ASSERT_TRUE(platform_gdi_reset_screen(800, 600, 24));
        canvas.reset(new test_canvas::Canvas(W, H, 0));
        ASSERT_NE(canvas->bits, nullptr);
        dc = canvas->dc;
        scene->width = W;
        scene->height = H;
    }
    DWORD get(int x, int y) const { return canvas->get(x, y); }
    Box find(DWORD colour) const
    {
        Box b;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (get(x, y) == colour) b.add(x, y);
        return b;
    }
    // Every gold pixel has its shadow to the right, below right and below (or more gold there).
    int unshadowed() const
    {
        int n = 0;
        for (int y = 0; y + 1 < H; y++)
            for (int x = 0; x + 1 < W; x++) {
                if (get(x, y) != kGold) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}}) {
                    const DWORD c = get(x + dx, y + dy);
                    n += c != kGold && c != kShadow;
                }
            }
        return n;
    }
    void set_text(char* field, const char* text) { std::strncpy(field, text, SCENE_TEXT_SIZE - 1); }
};

}  // namespace

TEST_F(CaptionTest, TitleStandsTopLeftInGoldOverItsShadow)
{
    set_text(scene->title, "Glen Moor");
    scene_draw_title(scene.get(), dc);
    const Box gold = find(kGold), shadow = find(kShadow);
    ASSERT_GT(gold.count, 20);
    EXPECT_GT(shadow.count, 0);
    EXPECT_GE(gold.left, 3);
    EXPECT_GE(gold.top, 3);
    EXPECT_LT(gold.left, 10);
    EXPECT_LT(gold.bottom, 3 + 30);  // one line of 24-pixel characters
    EXPECT_LE(shadow.right, gold.right + 1);
    EXPECT_LE(shadow.bottom, gold.bottom + 1);
    EXPECT_EQ(unshadowed(), 0);
}

TEST_F(CaptionTest, DescriptionStandsBottomRightOnOneLine)
{
    set_text(scene->description, "From the first days of August\nto the frosts");
    scene_draw_description(scene.get(), dc);
    const Box gold = find(kGold);
    ASSERT_GT(gold.count, 10);
    EXPECT_LE(gold.right, W - 5);
    EXPECT_LE(gold.bottom, H - 5);
    EXPECT_GT(gold.right, W - 12);
    EXPECT_GT(gold.top, H - 25);  // a single line of 10-pixel characters: the line break is not honoured
    EXPECT_EQ(unshadowed(), 0);
}

TEST_F(CaptionTest, TitleWrapsAtWordsAndLineBreaks)
{
    struct Case {
        const char* text;
        int min_lines;
    } cases[] = {
        {"Birches by the loch in the evening light of a long late autumn", 2},
        {"Oak\nHill", 2},
    };
    for (const Case& c : cases) {
        std::memset(canvas->bits, 0, static_cast<size_t>(H) * canvas->stride);
        set_text(scene->title, c.text);
        scene_draw_title(scene.get(), dc);
        const Box gold = find(kGold);
        EXPECT_GE(gold.bottom - gold.top + 1, 24 * (c.min_lines - 1) + 12) << c.text;
        EXPECT_LE(gold.right, W - 5) << c.text;
    }
}

TEST_F(CaptionTest, FontsAreDeletedAfterDrawing)
{
    set_text(scene->title, "Maple");
    set_text(scene->description, "by the wall");
    const int objects = platform_gdi_object_count();
    scene_draw_title(scene.get(), dc);
    scene_draw_description(scene.get(), dc);
    EXPECT_EQ(platform_gdi_object_count(), objects);
}

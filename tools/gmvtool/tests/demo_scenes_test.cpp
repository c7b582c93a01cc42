// The demo views as painted (before JPEG): their masks must match the pictures, or the saver's
// transitions would lose changes or move what must stand still.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "demo_export.h"

namespace {

// Small pictures paint quickly; the views scale with the picture width.
constexpr int kWidth = 256;
constexpr int kHeight = 192;

bool same_pixel(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t i) {
    return std::memcmp(&a[3 * i], &b[3 * i], 3) == 0;
}

// A mask pixel whose four neighbours are in the mask too: away from the soft rim.
bool inside(const std::vector<uint8_t>& m, int w, int h, size_t i) {
    int x = static_cast<int>(i % static_cast<size_t>(w)), y = static_cast<int>(i / static_cast<size_t>(w));
    if (!m[i] || x == 0 || y == 0 || x == w - 1 || y == h - 1) return false;
    return m[i - 1] && m[i + 1] && m[i - static_cast<size_t>(w)] && m[i + static_cast<size_t>(w)];
}

class DemoScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { painted = new std::vector<DemoPictures>(demo_paint_all(demo_scenes(), kWidth, kHeight)); }
    static void TearDownTestSuite() { delete painted; }
    static std::vector<DemoPictures>* painted;
};

std::vector<DemoPictures>* DemoScenes::painted = nullptr;

TEST_F(DemoScenes, EachSceneIsAFullSeasonWithTexts) {
    bool own_palette = false;
    ASSERT_GE(demo_scenes().size(), 3u);
    for (const DemoScene& s : demo_scenes()) {
        EXPECT_GE(s.seasons.size(), 5u) << s.file_name;
        EXPECT_LE(s.seasons.size(), 7u) << s.file_name;
        EXPECT_EQ(s.seasons.front(), 0.0f) << s.file_name << " starts in late summer";
        EXPECT_EQ(s.seasons.back(), 1.0f) << s.file_name << " ends bare";
        EXPECT_GE(s.fall_count, 1) << s.file_name;
        EXPECT_LT(static_cast<size_t>(s.fall_count), s.seasons.size()) << s.file_name;
        EXPECT_LT(std::strlen(s.title), 1024u);
        EXPECT_LT(std::strlen(s.description), 1024u);
        EXPECT_EQ(std::strchr(s.description, '\n'), nullptr) << "one line";
        own_palette |= s.own_palette;
    }
    EXPECT_TRUE(own_palette) << "at least one scene carries its own palette";
}

TEST_F(DemoScenes, TheBuildKnowsEverySceneFile) {
    std::ifstream in(std::string(GLENMOOR_SOURCE_DIR) + "/tools/gmvtool/CMakeLists.txt");
    std::string cmake((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const DemoScene& s : demo_scenes())
        EXPECT_NE(cmake.find(s.file_name), std::string::npos) << s.file_name << " is missing from the build's outputs";
}

TEST_F(DemoScenes, MasksCoverEveryChangeAndKeepTheFrontStill) {
    for (size_t n = 0; n < demo_scenes().size(); ++n) {
        const DemoScene& scene = demo_scenes()[n];
        const DemoPictures& p = (*painted)[n];
        auto masks = demo_masks(p);
        const auto& a = masks[0];
        const auto& b = masks[1];
        const auto& c = masks[2];
        size_t pixels = static_cast<size_t>(p.width) * p.height;
        size_t first_fall = p.rgb.size() - static_cast<size_t>(scene.fall_count);
        size_t foliage_changes = 0, ground_changes = 0, uncovered = 0, early_ground = 0, front_moves = 0;
        for (size_t k = 1; k < p.rgb.size(); ++k) {
            for (size_t i = 0; i < pixels; ++i) {
                if (same_pixel(p.rgb[k], p.rgb[k - 1], i)) continue;
                if (a[i]) ++foliage_changes;
                else if (b[i]) ++ground_changes;
                else ++uncovered;
                // Before the leaves fall, transitions only change the foliage (mask A).
                if (k < first_fall && !a[i]) ++early_ground;
                if (inside(c, p.width, p.height, i)) ++front_moves;
            }
        }
        EXPECT_EQ(uncovered, 0u) << scene.file_name << ": changes outside masks A and B";
        EXPECT_EQ(early_ground, 0u) << scene.file_name << ": ground changes before the fall";
        EXPECT_EQ(front_moves, 0u) << scene.file_name << ": what stands in front must not change (its soft rim may)";
        EXPECT_GT(foliage_changes, pixels / 50) << scene.file_name;
        EXPECT_GT(ground_changes, pixels / 200) << scene.file_name << ": leaves come to rest on the ground";
        size_t front = 0;
        for (uint8_t v : c) front += v;
        EXPECT_GT(front, pixels / 100) << scene.file_name << ": something stands in front";
    }
}

// The saver's falling transitions change a few pixels a tick: a falling picture that changed much of the
// foliage would keep the scene playing for many minutes. Only the leaves that fall may change there, and
// most leaves have gone before.
TEST_F(DemoScenes, FallingPicturesChangeOnlyTheLeavesThatFall) {
    for (size_t n = 0; n < demo_scenes().size(); ++n) {
        const DemoScene& scene = demo_scenes()[n];
        const DemoPictures& p = (*painted)[n];
        const auto a = demo_masks(p)[0];
        size_t foliage = 0;
        for (uint8_t v : a) foliage += v;
        for (size_t k = p.rgb.size() - static_cast<size_t>(scene.fall_count); k < p.rgb.size(); ++k) {
            size_t changed = 0;
            for (size_t i = 0; i < a.size(); ++i) changed += a[i] && !same_pixel(p.rgb[k], p.rgb[k - 1], i);
            EXPECT_GT(changed, 0u) << scene.file_name << " picture " << k << ": leaves fall";
            EXPECT_LT(changed, foliage / 10) << scene.file_name << " picture " << k;
        }
    }
}

TEST_F(DemoScenes, PaintingIsRepeatable) {
    std::vector<DemoScene> one;
    const DemoScene& s = demo_scenes().front();
    one.push_back({s.file_name, s.title, s.description, {s.seasons.back()}, 0, 0, false, s.make});
    auto again = demo_paint_all(one, kWidth, kHeight);
    EXPECT_EQ(again[0].rgb[0], painted->front().rgb.back()) << "the demo scenes are the same on every build";
}

} // namespace

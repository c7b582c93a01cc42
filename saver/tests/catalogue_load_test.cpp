// The rotation through the catalogue: order after "LastScene", disabled and unreadable entries, the
// centring of the picture, and bad scene files that must never bring the saver down.
#include "window_test_fixture.h"

namespace {

using CatalogueLoadTest = SaverWindowTest;

std::string loaded_name()
{
    return scene_name(g_scene.path);
}

std::string last_scene_setting()
{
    char value[256] = "";
    setting_get_string("LastScene", "", value, sizeof value);
    return value;
}

TEST_F(CatalogueLoadTest, RotationContinuesAfterTheLastSceneAndWraps)
{
    for (const char* name : {"one.gmv", "two.gmv", "three.gmv"}) add_scene(name, saver_test_scene(2));
    open();
    // The list keeps the file system's order; name the entries by their place in it.
    std::vector<std::string> order;
    for (CatalogueEntry* e = catalogue_head; e; e = e->next) order.push_back(scene_name(e->path));
    ASSERT_EQ(order.size(), 3u);
    settings_load_scene_flags(order[1].c_str());

    std::vector<std::string> loaded;
    for (int i = 0; i < 4; i++) {
        ASSERT_EQ(catalogue_load_next(), 0);
        EXPECT_EQ(driver_state, DRIVER_PREPARING);
        loaded.push_back(loaded_name());
        EXPECT_EQ(last_scene_setting(), loaded.back());
        EXPECT_EQ(scene_name(catalogue_current->path), loaded.back());
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{order[2], order[0], order[1], order[2]}));
}

TEST_F(CatalogueLoadTest, EveryEntryDisabledFailsAfterOnePass)
{
    for (const char* name : {"one.gmv", "two.gmv"}) add_scene(name, saver_test_scene(2));
    open();
    for (CatalogueEntry* e = catalogue_head; e; e = e->next) e->enabled = 0;
    CatalogueEntry* start = catalogue_head;
    EXPECT_NE(catalogue_load_next(), 0);
    EXPECT_EQ(catalogue_cursor, start);
    EXPECT_EQ(catalogue_current, start->next);
    EXPECT_EQ(driver_state, DRIVER_IDLE);
    EXPECT_EQ(last_scene_setting(), "");
}

TEST_F(CatalogueLoadTest, EmptyCatalogueFails)
{
    open();
    EXPECT_EQ(catalogue_head, nullptr);
    EXPECT_NE(catalogue_load_next(), 0);
}

TEST_F(CatalogueLoadTest, UnreadableFileIsDisabledAndTheNextLoadsInTheSameCall)
{
    add_file("broken.gmv", Bytes{'n', 'o', 't'});
    add_scene("good.gmv", saver_test_scene(2));
    open();
    catalogue_cursor = entry_named("broken.gmv");
    ASSERT_EQ(catalogue_load_next(), 0);
    EXPECT_EQ(loaded_name(), "good.gmv");
    EXPECT_EQ(entry_named("broken.gmv")->enabled, 0);
    EXPECT_NE(entry_named("good.gmv")->enabled, 0);
    // One enabled scene: it comes again and again.
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(catalogue_load_next(), 0);
        EXPECT_EQ(loaded_name(), "good.gmv");
    }
}

TEST_F(CatalogueLoadTest, PictureIsCentredEvenWhenLargerThanTheWindow)
{
    struct Case {
        int size, w, h;
    } cases[] = {{4, 40, 30}, {6, 40, 30}, {8, 60, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        setting_set_int("Size", c.size);
        add_scene("only.gmv", saver_test_scene(2, 1, c.w, c.h));
        open();
        ASSERT_EQ(catalogue_load_next(), 0);
        EXPECT_EQ(origin.x, (kScreenW - g_scene.width) / 2);
        EXPECT_EQ(origin.y, (kScreenH - g_scene.height) / 2);
        if (c.w == 60) {
            EXPECT_GT(g_scene.width, kScreenW);
            EXPECT_LT(origin.x, 0);
        }
        TearDown();
        reset_globals();
    }
}

// Scene files that are wrong in the ways a damaged copy is.
struct BadFile {
    const char* what;
    Bytes bytes;
};

std::vector<BadFile> bad_files()
{
    std::vector<BadFile> out;
    Bytes whole = make_scene(saver_test_scene(3));
    Bytes truncated(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    out.push_back({"truncated in the pictures", truncated});
    out.push_back({"truncated in the header", Bytes(whole.begin(), whole.begin() + 20)});
    SceneFileLayout offsets = saver_test_scene(3);
    offsets.offsets = {48, 48, 48, 0x7FFFFFF0u, 0x7FFFFFF0u, 0x7FFFFFF0u};
    out.push_back({"offsets past the end", make_scene(offsets)});
    SceneFileLayout masks = saver_test_scene(3);
    masks.entries[0] = make_bmp_1_split(8, 8);
    out.push_back({"a mask of the wrong size", make_scene(masks)});
    SceneFileLayout first_jpeg = saver_test_scene(3);
    first_jpeg.entries[3] = Bytes(200, 0x5A);
    out.push_back({"the first picture not a JPEG stream", make_scene(first_jpeg)});
    SceneFileLayout later_jpeg = saver_test_scene(3);
    Bytes& picture = later_jpeg.entries[4];
    picture.resize(picture.size() / 3);
    out.push_back({"a later picture's JPEG stream cut short", make_scene(later_jpeg)});
    SceneFileLayout count = saver_test_scene(3);
    count.entry_count = 2;
    out.push_back({"an entry count that leaves no picture after the masks", make_scene(count)});
    return out;
}

TEST_F(CatalogueLoadTest, BadScenesAloneEndInTheBanner)
{
    for (const BadFile& bad : bad_files()) {
        SCOPED_TRACE(bad.what);
        add_file("bad.gmv", bad.bytes);
        open();
        run_ticks(400, [] { return (g_saver.flags & SF_FAILED) != 0 || driver_state == DRIVER_HOLD; });
        EXPECT_TRUE(g_saver.flags & SF_FAILED);
        EXPECT_TRUE(IsWindow(g_saver.hwnd));
        TearDown();
        reset_globals();
    }
}

TEST_F(CatalogueLoadTest, BadScenesAreSkippedForTheGoodOne)
{
    setting_set_int("Speed", 5);
    for (const BadFile& bad : bad_files()) {
        SCOPED_TRACE(bad.what);
        add_file("bad.gmv", bad.bytes);
        add_scene("good.gmv", saver_test_scene(2));
        open();
        catalogue_cursor = entry_named("bad.gmv");
        run_ticks(400, [] { return driver_state == DRIVER_SHOWING; });
        EXPECT_EQ(driver_state, DRIVER_SHOWING);
        EXPECT_EQ(loaded_name(), "good.gmv");
        EXPECT_FALSE(g_saver.flags & SF_FAILED);
        TearDown();
        reset_globals();
    }
}

}  // namespace

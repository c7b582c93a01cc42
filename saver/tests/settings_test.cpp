#include "settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "catalogue.h"
#include "rdir.h"
#include "registry_access.h"
#include "settings_access.h"
#include "shell_fixture.h"

namespace {

class SettingsTest : public ShellTest {
protected:
    // Builds the catalogue from three scene files in the temporary directory and returns their names
    // in catalogue order (the order the file system lists them).
    std::vector<std::string> three_scenes() {
        temp_.touch("first.gmv");
        temp_.touch("second.gmv");
        temp_.touch("third.gmv");
        catalogue_find_in(temp_.path().c_str());
        std::vector<std::string> names;
        for (CatalogueEntry* e = catalogue_head; e != nullptr; e = e->next) {
            char name[256];
            rdir_parse_pathname(e->path, nullptr, name);
            names.push_back(name);
        }
        return names;
    }
    CatalogueEntry* entry(int index) {
        CatalogueEntry* e = catalogue_head;
        while (index-- > 0) {
            e = e->next;
        }
        return e;
    }
    // The value as stored, or nothing when the key or the value is missing.
    std::optional<LONG> stored_dword(const char* name) {
        HKEY key = reg_open_key(HKEY_CURRENT_USER, SAVER_REGISTRY_KEY);
        if (key == nullptr) {
            return std::nullopt;
        }
        DWORD value = 0;
        DWORD size = sizeof value;
        const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        reg_close_key(key);
        if (result != ERROR_SUCCESS) {
            return std::nullopt;
        }
        return static_cast<LONG>(value);
    }
};

TEST_F(SettingsTest, WithoutAKeyTheDefaultsApplyAndNothingIsCreated) {
    g_settings = Settings{9, {1, 1, 1, 1}, 0xFF};
    settings_load();
    EXPECT_EQ(g_settings.speed, 3);
    EXPECT_EQ(g_settings.size.num_x, 7);
    EXPECT_EQ(g_settings.size.num_y, 7);
    EXPECT_EQ(g_settings.size.den_x, 8);
    EXPECT_EQ(g_settings.size.den_y, 8);
    EXPECT_EQ(g_settings.show_flags, static_cast<DWORD>(SET_24BIT));
    EXPECT_EQ(reg_open_key(HKEY_CURRENT_USER, SAVER_REGISTRY_KEY), nullptr) << "loading never creates the key";
}

struct RangeCase {
    const char* name;
    int stored;
    int loaded;
};

class SettingsRange : public SettingsTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SettingsRange, OutOfRangeValuesLoadAsTheDefault) {
    const RangeCase& c = GetParam();
    setting_set_int(c.name, c.stored);
    settings_load();
    const int loaded = std::string(c.name) == "Speed" ? g_settings.speed : g_settings.size.num_x;
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(stored_dword(c.name), c.stored) << "loading never writes back";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRange,
                         ::testing::Values(RangeCase{"Speed", 0, 3}, RangeCase{"Speed", 1, 1},
                                           RangeCase{"Speed", 5, 5}, RangeCase{"Speed", 6, 3},
                                           RangeCase{"Speed", -1, 3}, RangeCase{"Size", 3, 7},
                                           RangeCase{"Size", 4, 4}, RangeCase{"Size", 8, 8},
                                           RangeCase{"Size", 9, 7}));

TEST_F(SettingsTest, PreviewAlwaysUsesFullSize) {
    setting_set_int("Size", 5);
    g_saver.mode = MODE_PREVIEW;
    settings_load();
    EXPECT_EQ(g_settings.size.num_x, 8);
    EXPECT_EQ(g_settings.size.num_y, 8);
}

TEST_F(SettingsTest, ShowFlagsFollowTheirValues) {
    setting_set_int("ShowCaption", 1);
    setting_set_int("ShowDescrip", 5);
    setting_set_int("24Bit", 0);
    settings_load();
    EXPECT_EQ(g_settings.show_flags, static_cast<DWORD>(SET_CAPTION | SET_DESCRIP));
}

TEST_F(SettingsTest, AValueTooLongForFourBytesGivesTheDefault) {
    setting_set_string("Speed", "very fast indeed");
    settings_load();
    EXPECT_EQ(g_settings.speed, 3);
}

TEST_F(SettingsTest, StringAccessorGivesTheDefaultWhenMissing) {
    char buffer[16] = "garbage";
    EXPECT_EQ(setting_get_string("LastScene", "none", buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "none");
    setting_set_string("LastScene", "a.gmv");
    EXPECT_EQ(setting_get_string("LastScene", "none", buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "a.gmv");
}

// The rotation cursor after loading, for "LastScene" naming each catalogue position.
TEST_F(SettingsTest, RotationStartsAfterLastScene) {
    const std::vector<std::string> names = three_scenes();
    ASSERT_EQ(names.size(), 3u);
    struct Case {
        std::string last;
        CatalogueEntry* expected;
    } cases[] = {
        {"", nullptr},
        {names[0], entry(1)},
        {names[1], entry(2)},
        {names[2], nullptr},  // after the last one the rotation starts at the head
        {"gone.gmv", nullptr},
    };
    for (const Case& c : cases) {
        catalogue_cursor = nullptr;
        settings_load_scene_flags(c.last.c_str());
        EXPECT_EQ(catalogue_cursor, c.expected) << "LastScene " << c.last;
    }
}

TEST_F(SettingsTest, LastSceneMatchesWithoutRegardToCase) {
    const std::vector<std::string> names = three_scenes();
    std::string upper = names[0];
    for (char& ch : upper) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    settings_load_scene_flags(upper.c_str());
    EXPECT_EQ(catalogue_cursor, entry(1));
}

TEST_F(SettingsTest, SceneFlagsComeFromValuesNamedAfterTheFiles) {
    const std::vector<std::string> names = three_scenes();
    setting_set_int(names[1].c_str(), 0);
    setting_set_int(names[2].c_str(), 7);
    settings_load_scene_flags("");
    EXPECT_EQ(entry(0)->enabled, 1) << "a scene without a value of its own is enabled";
    EXPECT_EQ(entry(1)->enabled, 0);
    EXPECT_NE(entry(2)->enabled, 0);
}

TEST_F(SettingsTest, SaveWritesTheFixedValuesAndOneValuePerListedScene) {
    const std::vector<std::string> names = three_scenes();
    setting_set_int("removed.gmv", 0);
    g_settings = Settings{4, {6, 6, 8, 8}, SET_CAPTION | SET_24BIT};
    entry(0)->enabled = 0;
    entry(1)->enabled = 9;
    entry(2)->enabled = 1;
    settings_save();
    EXPECT_EQ(stored_dword("Speed"), 4);
    EXPECT_EQ(stored_dword("Size"), 6);
    EXPECT_EQ(stored_dword("ShowCaption"), 1);
    EXPECT_EQ(stored_dword("ShowDescrip"), 0);
    EXPECT_EQ(stored_dword("24Bit"), 1);
    EXPECT_EQ(stored_dword(names[0].c_str()), 0);
    EXPECT_EQ(stored_dword(names[1].c_str()), 1) << "flags are written as 0 or 1";
    EXPECT_EQ(stored_dword(names[2].c_str()), 1);
    EXPECT_EQ(stored_dword("removed.gmv"), 0) << "values of vanished scenes stay untouched";
    EXPECT_EQ(stored_dword("LastScene"), std::nullopt) << "saving does not write LastScene";
}

TEST_F(SettingsTest, SavedSettingsLoadBack) {
    g_settings = Settings{2, {5, 5, 8, 8}, SET_DESCRIP};
    settings_save();
    g_settings = Settings{};
    settings_load();
    EXPECT_EQ(g_settings.speed, 2);
    EXPECT_EQ(g_settings.size.num_x, 5);
    EXPECT_EQ(g_settings.show_flags, static_cast<DWORD>(SET_DESCRIP));
}

// settings_load end to end: a copy of this program beside three scene files loads the settings and
// reports its catalogue, each entry's enabled flag and where the rotation starts.
TEST_F(SettingsTest, LoadChild) {
    const char* out = std::getenv("SHELL_CHILD_OUT");
    if (out == nullptr) {
        GTEST_SKIP() << "runs only in the copy started by SettingsTest.LoadBuildsTheCatalogueBesideTheProgram";
    }
    settings_load();
    std::ofstream file(out);
    for (const CatalogueEntry* e = catalogue_head; e != nullptr; e = e->next) {
        char name[256];
        rdir_parse_pathname(e->path, nullptr, name);
        file << name << ' ' << e->enabled << (e == catalogue_cursor ? " cursor" : "") << '\n';
    }
}

TEST_F(SettingsTest, LoadBuildsTheCatalogueBesideTheProgram) {
    temp_.touch("alpha.gmv");
    temp_.touch("beta.gmv");
    temp_.touch("gamma.gmv");
    setting_set_string("LastScene", "BETA.GMV");
    setting_set_int("gamma.gmv", 0);
    // The child shares this test's registry file through the environment.
    const std::vector<std::string> lines = run_copy_of_self(temp_.path(), "SettingsTest.LoadChild");
    ASSERT_EQ(lines.size(), 3u);
    std::size_t beta = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string name = lines[i].substr(0, lines[i].find(' '));
        EXPECT_EQ(lines[i].substr(name.size() + 1, 1), name == "gamma.gmv" ? "0" : "1") << lines[i];
        if (name == "beta.gmv") {
            beta = i;
        }
    }
    ASSERT_LT(beta, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool cursor = lines[i].ends_with(" cursor");
        EXPECT_EQ(cursor, i == beta + 1) << "the rotation starts after LastScene; after the last, at the head";
    }
}

}  // namespace

#include "rdir.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* path;
    const char* directory;
    const char* name;
};

class ParsePathname : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsePathname, SplitsIntoDirectoryAndName) {
    const ParseCase& c = GetParam();
    char directory[256] = "garbage";
    char name[256] = "garbage";
    rdir_parse_pathname(c.path, directory, name);
    EXPECT_STREQ(directory, c.directory);
    EXPECT_STREQ(name, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParsePathname,
    ::testing::Values(ParseCase{"C:\\dir\\f.gmv", "C:\\dir", "f.gmv"},
                      ParseCase{"C:\\f.gmv", "C:\\", "f.gmv"},
                      ParseCase{"f.gmv", "", "f.gmv"},
                      ParseCase{"C:\\dir\\sub\\", "C:\\dir\\sub\\", ""},
                      ParseCase{"/home/user/bin/glenmoor", "/home/user/bin", "glenmoor"},
                      ParseCase{"/home/user/bin\\a.gmv", "/home/user/bin", "a.gmv"},
                      ParseCase{"dir/sub\\x", "dir/sub", "x"},
                      // A root keeps its separator, so that it still names the root.
                      ParseCase{"/glenmoor", "/", "glenmoor"},
                      ParseCase{"\\f.gmv", "\\", "f.gmv"},
                      ParseCase{"C:f.gmv", "C:", "f.gmv"},
                      ParseCase{"", "", ""}));

TEST(ParsePathnameOutputs, EitherOutputMayBeLeftOut) {
    char directory[256];
    char name[256];
    rdir_parse_pathname("C:\\dir\\f.gmv", directory, nullptr);
    EXPECT_STREQ(directory, "C:\\dir");
    rdir_parse_pathname("C:\\dir\\f.gmv", nullptr, name);
    EXPECT_STREQ(name, "f.gmv");
}

TEST(ParsePathnameOutputs, DirectoryMayBeThePathBufferItself) {
    char path[256] = "C:\\dir\\f.gmv";
    rdir_parse_pathname(path, path, nullptr);
    EXPECT_STREQ(path, "C:\\dir");
}

struct MakeCase {
    const char* directory;
    const char* name;
    const char* expected;
};

class MakePathname : public ::testing::TestWithParam<MakeCase> {};

TEST_P(MakePathname, JoinsDirectoryAndName) {
    const MakeCase& c = GetParam();
    char out[256] = "garbage";
    EXPECT_EQ(rdir_make_pathname(out, c.directory, c.name), out);
    EXPECT_STREQ(out, c.expected);
    EXPECT_EQ(rdir_pathname_length(c.directory, c.name), std::string(c.expected).size());
}

INSTANTIATE_TEST_SUITE_P(Cases, MakePathname,
                         ::testing::Values(MakeCase{"C:\\dir", "*.gmv", "C:\\dir\\*.gmv"},
                                           MakeCase{"C:\\", "*.gmv", "C:\\*.gmv"},
                                           MakeCase{"C:", "*.gmv", "C:*.gmv"},
                                           MakeCase{"/home/bin", "a.gmv", "/home/bin\\a.gmv"},
                                           MakeCase{"/home/bin/", "a.gmv", "/home/bin/a.gmv"},
                                           MakeCase{"/", "a.gmv", "/a.gmv"},
                                           MakeCase{"", "a.gmv", "a.gmv"},
                                           MakeCase{nullptr, "a.gmv", "a.gmv"},
                                           MakeCase{"C:\\dir", nullptr, "C:\\dir"},
                                           MakeCase{nullptr, nullptr, ""}));

TEST(MakePathnameRoundTrip, ParsedPartsJoinBackToThePath) {
    for (const char* path : {"C:\\dir\\f.gmv", "C:\\f.gmv", "/home/user/bin\\a.gmv"}) {
        char directory[256];
        char name[256];
        char joined[256];
        rdir_parse_pathname(path, directory, name);
        EXPECT_STREQ(rdir_make_pathname(joined, directory, name), path);
    }
}

}  // namespace

#include <windows.h>

#include <vector>

#include "temp_dir.h"

namespace {

using FindFilesTest = TempDirTest;

std::vector<std::string> find_all(const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
}

TEST_F(FindFilesTest, PatternsMatchWithoutRegardToCaseInNameOrder)
{
    for (const char* n : {"b.gmv", "A.GMV", "c.Gmv", "notes.txt", "x.gmvx", "ab.gm"}) write(n, "x");
    std::filesystem::create_directory(dir / "sub.gmv");

    struct Case {
        std::string pattern;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"*.gmv", {"A.GMV", "b.gmv", "c.Gmv", "sub.gmv"}},
        {"?.GMV", {"A.GMV", "b.gmv", "c.Gmv"}},
        {"*.gm?", {"A.GMV", "b.gmv", "c.Gmv", "sub.gmv"}},
        {"*.gm*", {"A.GMV", "ab.gm", "b.gmv", "c.Gmv", "sub.gmv", "x.gmvx"}},
        {"NOTES.TXT", {"notes.txt"}},
        {"*x", {"x.gmvx"}},
        {"*.none", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(find_all(win_path(c.pattern)), c.expected) << c.pattern;
}

TEST_F(FindFilesTest, FillsAttributesAndSize)
{
    write("data.bin", std::string(1234, 'z'));
    std::filesystem::create_directory(dir / "Folder");
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(win_path("DATA.BIN").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(h);
    h = FindFirstFileA(win_path("folder").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

TEST_F(FindFilesTest, StarDotStarIncludesDotEntriesAndNamesWithoutDot)
{
    write("README", "x");
    auto names = find_all(win_path("*.*"));
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "README"}));
}

TEST_F(FindFilesTest, ErrorsAndClosedHandles)
{
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA(win_path("*.gmv").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA(win_path("missing\\*.gmv").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    write("one.gmv", "x");
    HANDLE h = FindFirstFileA(win_path("*.gmv").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindNextFileA(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(h));
}

}  // namespace

#include <windows.h>

#include <fstream>
#include <sstream>

#include "temp_dir.h"

namespace {

using FilesTest = TempDirTest;

std::string read_all(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(FilesTest, LowLevelFunctionsWriteSeekAndRead)
{
    HFILE f = _lcreat(win_path("a.bin").c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
    EXPECT_EQ(_hwrite(f, "!", 1), 1);
    EXPECT_EQ(_llseek(f, 6, FILE_BEGIN), 6);
    char buf[16] = {};
    EXPECT_EQ(_lread(f, buf, 5), 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(_llseek(f, 0, FILE_END), 12);
    EXPECT_EQ(_hread(f, buf, 4), 0);  // at the end: nothing, not an error
    EXPECT_EQ(_llseek(f, -20, FILE_CURRENT), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(_lclose(f), HFILE_ERROR);
    EXPECT_EQ(read_all(path("a.bin")), "hello world!");

    HFILE r = _lopen(path("a.bin").c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(r, HFILE_ERROR);
    EXPECT_EQ(_lwrite(r, "x", 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading only
    _lclose(r);
}

TEST_F(FilesTest, OpenErrorsCarryWindowsCodes)
{
    struct Case {
        std::string name;
        DWORD disposition;
        DWORD error;
    };
    write("exists.txt", "x");
    std::filesystem::create_directory(dir / "sub");
    const Case cases[] = {
        {"missing.txt", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"nodir\\x.txt", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"nodir\\x.txt", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"exists.txt", CREATE_NEW, ERROR_FILE_EXISTS},
        {"sub", OPEN_EXISTING, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        HANDLE h = CreateFileA(win_path(c.name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    EXPECT_EQ(_lopen(path("missing.txt").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, CreateFileReadWriteSizeAndPointer)
{
    HANDLE h = CreateFileA(path("b.dat").c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(GetFileSize(h, nullptr), 10u);
    EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 7u);
    char buf[8] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 3u);
    EXPECT_STREQ(buf, "789");
    EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
    EXPECT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 4u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // OPEN_ALWAYS on an existing file opens it and says so.
    h = CreateFileA(path("b.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    CloseHandle(h);
}

TEST_F(FilesTest, PathsMatchWithoutRegardToCase)
{
    write("Scene One.GMV", "abc");
    HFILE f = _lopen(win_path("scene one.gmv").c_str(), OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_NE(GetFileAttributesA(win_path("SCENE ONE.gmv").c_str()), INVALID_FILE_ATTRIBUTES);

    // Directories in the middle match too, and a drive prefix names the root.
    std::filesystem::create_directory(dir / "Scenes");
    write("Scenes/Moor.GMV", "abc");
    f = _lopen(("C:" + win_path("SCENES\\moor.gmv")).c_str(), OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char buf[4] = {};
    EXPECT_EQ(_lread(f, buf, 3), 3u);
    EXPECT_STREQ(buf, "abc");
    _lclose(f);
    // A new file in a directory named in another case lands in that directory.
    HFILE created = _lcreat(win_path("scenes\\New.gmv").c_str(), 0);
    ASSERT_NE(created, HFILE_ERROR);
    _lclose(created);
    EXPECT_TRUE(std::filesystem::exists(dir / "Scenes" / "New.gmv"));
}

TEST_F(FilesTest, OpenFileExistAndDelete)
{
    write("here.txt", "x");
    OFSTRUCT of;
    EXPECT_NE(OpenFile(win_path("here.txt").c_str(), &of, OF_EXIST), HFILE_ERROR);
    EXPECT_NE(std::string(of.szPathName).find("here.txt"), std::string::npos);
    EXPECT_EQ(OpenFile(win_path("gone.txt").c_str(), &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(DeleteFileA(win_path("here.txt").c_str()));
    EXPECT_FALSE(DeleteFileA(win_path("here.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, CurrentDirectory)
{
    char old[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof old, old), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(win_path("").c_str()));
    char now[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof now, now);
    EXPECT_EQ(std::filesystem::path(now), std::filesystem::canonical(dir));
    EXPECT_EQ(GetCurrentDirectoryA(2, now), n + 1);  // too small: the size needed
    write("rel.txt", "x");
    EXPECT_NE(_lopen("rel.txt", OF_READ), HFILE_ERROR);
    EXPECT_FALSE(SetCurrentDirectoryA(win_path("nowhere").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    ASSERT_TRUE(SetCurrentDirectoryA(old));
}

TEST_F(FilesTest, StaleAndForeignHandlesAreRefused)
{
    char buf[4];
    DWORD n;
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(ReadFile(event, buf, 4, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(event);
    EXPECT_EQ(_lread(12345, buf, 4), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
}

TEST_F(FilesTest, FullPathNames)
{
    char old[MAX_PATH];
    GetCurrentDirectoryA(sizeof old, old);
    ASSERT_TRUE(SetCurrentDirectoryA(path("").c_str()));
    std::string here = std::filesystem::canonical(dir).string();
    struct Case {
        const char* in;
        std::string out;
        const char* file_part;
    };
    const Case cases[] = {
        {"scene.gmv", here + "/scene.gmv", "scene.gmv"},
        {".\\a\\..\\b\\c.txt", here + "/b/c.txt", "c.txt"},
        {"C:\\x\\y", "/x/y", "y"},
        {"\\x\\", "/x/", nullptr},
        {"C:\\..\\..", "/", nullptr},
    };
    for (const auto& c : cases) {
        char buf[MAX_PATH];
        char* part = nullptr;
        DWORD n = GetFullPathNameA(c.in, sizeof buf, buf, &part);
        EXPECT_EQ(std::string(buf), c.out) << c.in;
        EXPECT_EQ(n, c.out.size()) << c.in;
        if (c.file_part) {
            ASSERT_NE(part, nullptr) << c.in;
            EXPECT_STREQ(part, c.file_part) << c.in;
        } else {
            EXPECT_EQ(part, nullptr) << c.in;
        }
    }
    char tiny[4];
    EXPECT_EQ(GetFullPathNameA("scene.gmv", sizeof tiny, tiny, nullptr), here.size() + 11);
    SetCurrentDirectoryA(old);
}

}  // namespace

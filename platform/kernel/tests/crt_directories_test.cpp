#include <direct.h>
#include <errno.h>
#include <windows.h>

#include <cstdlib>

#include "temp_dir.h"

namespace {

using CrtDirectoriesTest = TempDirTest;

TEST_F(CrtDirectoriesTest, CurrentDirectoryTheRuntimeWay)
{
    char old[MAX_PATH];
    ASSERT_NE(_getcwd(old, sizeof old), nullptr);
    std::string here = std::filesystem::canonical(dir).string();
    ASSERT_EQ(_chdir(win_path("").c_str()), 0);

    char buf[MAX_PATH];
    ASSERT_NE(_getcwd(buf, sizeof buf), nullptr);
    EXPECT_EQ(std::string(buf), here);
    ASSERT_NE(_getdcwd(_getdrive(), buf, sizeof buf), nullptr);
    std::string drive_form = "C:" + here;
    for (char& c : drive_form) {
        if (c == '/') c = '\\';
    }
    EXPECT_EQ(std::string(buf), drive_form);
    EXPECT_EQ(_getdcwd(0, buf, 3), nullptr);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(_getdcwd(4, buf, sizeof buf), nullptr);  // there is no drive D:
    char* grown = _getdcwd(0, nullptr, 0);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::string(grown), drive_form);
    free(grown);

    EXPECT_EQ(_mkdir("Sub"), 0);
    EXPECT_EQ(_chdir("SUB"), 0);  // names match without regard to case
    EXPECT_EQ(_chdir(".."), 0);
    EXPECT_EQ(_rmdir("sub"), 0);
    EXPECT_EQ(_chdir("sub"), -1);
    EXPECT_EQ(_chdrive(3), 0);
    EXPECT_EQ(_chdrive(4), -1);
    ASSERT_EQ(_chdir(old), 0);
}

}  // namespace

#include <stdlib.h>
#include <sys/stat.h>
#include <windows.h>

#include <fstream>

#include "temp_dir.h"

namespace {

using SpawnTest = TempDirTest;

TEST_F(SpawnTest, WinExecStartsProgramsOrSaysWhy)
{
    EXPECT_GT(WinExec("true", SW_SHOWNORMAL), 31u);
    EXPECT_EQ(WinExec("no-such-program-of-this-system --x", SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WinExec("\"\\no\\such\\dir\\prog.exe\" \"%1\"", SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SpawnTest, ShellExecuteHandsAddressesToTheOpener)
{
    std::string opener = path("opener.sh");
    std::string log = path("opened.txt");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << log << "'\n";
    chmod(opener.c_str(), 0755);
    setenv("PLATFORM_SHELL", opener.c_str(), 1);

    HINSTANCE r = ShellExecuteA(nullptr, "open", "http://www.example.com/glenmoor", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<uintptr_t>(r), 32u);
    std::ifstream in(log);
    std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(opened, "http://www.example.com/glenmoor");

    EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, nullptr, win_path("missing.txt").c_str(), nullptr,
                                                        nullptr, SW_SHOWNORMAL)),
              static_cast<uintptr_t>(SE_ERR_FNF));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "print", "http://x", nullptr, nullptr, 1)),
              static_cast<uintptr_t>(SE_ERR_NOASSOC));
    setenv("PLATFORM_SHELL", "false", 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", "http://x", nullptr, nullptr, 1)),
              static_cast<uintptr_t>(SE_ERR_NOASSOC));
    unsetenv("PLATFORM_SHELL");
}

TEST_F(SpawnTest, DiskFreeSpaceOfADrivePath)
{
    DWORD spc = 0, bps = 0, free_clusters = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &free_clusters, &total));
    EXPECT_GT(static_cast<double>(spc) * bps * total, 0.0);
    EXPECT_LE(free_clusters, total);
    EXPECT_TRUE(GetDiskFreeSpaceA(win_path("").c_str(), &spc, &bps, &free_clusters, &total));
    EXPECT_FALSE(GetDiskFreeSpaceA(win_path("missing\\").c_str(), &spc, &bps, &free_clusters, &total));
}

}  // namespace

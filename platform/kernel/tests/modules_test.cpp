#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

TEST(ModulesTest, WindowsSystemLibrariesAreNotFound)
{
    for (const char* name : {"PASSWORD.CPL", "MPR.DLL", "mpr", "kernel32.dll"}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << name;
    }
}

TEST(ModulesTest, ExecutableModuleNamesTheRunningProgram)
{
    HMODULE exe = GetModuleHandleA(nullptr);
    ASSERT_NE(exe, nullptr);
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::string(path).size(), n);
    EXPECT_NE(std::string(path).find("kernel_modules_test"), std::string::npos);
    char again[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(exe, again, sizeof again), n);
    EXPECT_STREQ(again, path);

    char small[8];
    EXPECT_EQ(GetModuleFileNameA(exe, small, sizeof small), 8u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[7], '\0');
    EXPECT_EQ(GetModuleHandleA("KERNEL_MODULES_TEST"), exe);
    EXPECT_EQ(GetModuleHandleA("MPR.DLL"), nullptr);
}

TEST(ModulesTest, SharedObjectsLoadAndResolve)
{
    HMODULE m = LoadLibraryA("libm.so.6");
    ASSERT_NE(m, nullptr);
    EXPECT_NE(GetProcAddress(m, "cos"), nullptr);
    EXPECT_EQ(GetProcAddress(m, "no_such_function"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_FALSE(FreeLibrary(m));
}

}  // namespace

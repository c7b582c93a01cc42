// A fresh temporary directory per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

struct TempDirTest : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override
    {
        std::string templ = (std::filesystem::temp_directory_path() / "kernel_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
    }

    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The same path written the Windows way, with backslashes.
    std::string win_path(const std::string& name) const
    {
        std::string p = path(name);
        for (char& c : p) {
            if (c == '/') c = '\\';
        }
        return p;
    }

    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream(path(name), std::ios::binary) << content;
    }
};

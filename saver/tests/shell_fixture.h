// Test helpers of the saver shell: a private temporary directory and a private registry file per test.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "catalogue.h"
#include "saver_state.h"

// A fresh directory for one test, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glenmoor-shell-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void touch(const std::string& name) const { std::ofstream(path_ / name) << "x"; }

private:
    std::filesystem::path path_;
};

// Every test gets its own registry file and a zeroed saver state, and leaves no catalogue behind.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PLATFORM_REGISTRY", (temp_.path() / "registry.reg").c_str(), 1);
        g_saver = SaverState{};
        g_saver.mode = MODE_SAVER;
    }
    void TearDown() override { catalogue_free(); }

    TempDir temp_;
};

// Test helpers of the saver shell: a private temporary directory and a private registry file per test.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Runs a copy of this test program placed in `directory`, with only `test` selected and SHELL_CHILD_OUT
// naming a file for it to write; returns the lines written. The copy sees the environment of this one.
inline std::vector<std::string> run_copy_of_self(const std::filesystem::path& directory, const std::string& test) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path copy = directory / "saver-copy";
    std::filesystem::copy_file(self, copy, std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path out = directory / "child-out.txt";
    const std::string command = "LD_LIBRARY_PATH='" + self.parent_path().string() + "' SHELL_CHILD_OUT='" +
                                out.string() + "' '" + copy.string() + "' --gtest_filter='" + test + "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    std::filesystem::remove(out);
    return lines;
}

// Every test gets its own registry file and a zeroed saver state, and leaves no catalogue behind.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy started by run_copy_of_self works on the registry of the test that started it.
        if (std::getenv("SHELL_CHILD_OUT") == nullptr) {
            setenv("PLATFORM_REGISTRY", (temp_.path() / "registry.reg").c_str(), 1);
        }
        g_saver = SaverState{};
        g_saver.mode = MODE_SAVER;
    }
    void TearDown() override { catalogue_free(); }

    TempDir temp_;
};

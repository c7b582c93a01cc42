// The glenmoor program itself, run unattended on the headless display: each mode starts, runs and ends
// on its own, and the screen it showed is captured.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class GlenmoorRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("glenmoor_run_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        exe_ = fs::read_symlink("/proc/self/exe").parent_path() / "glenmoor";
        if (!fs::exists(exe_))
            GTEST_SKIP() << "glenmoor is not built";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs glenmoor with the arguments and extra environment; the exit status, or -1 after a time-out.
    int run(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        std::vector<std::string> all_env = {"PLATFORM_DISPLAY=headless", "PLATFORM_CLOCK=virtual",
                                            "PLATFORM_SCREEN=320x240x24",
                                            "PLATFORM_REGISTRY=" + (dir_ / "registry.reg").string()};
        for (char** e = environ; *e != nullptr; ++e) {
            std::string s = *e;
            if (s.rfind("PLATFORM_", 0) != 0 && s.rfind("DISPLAY=", 0) != 0)
                all_env.push_back(s);
        }
        all_env.insert(all_env.end(), env.begin(), env.end());
        std::vector<char*> argv{const_cast<char*>(exe_.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : all_env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid;
        if (posix_spawn(&pid, exe_.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            return -2;
        for (int i = 0; i < 600; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    static bool is_png(const fs::path& p, int width, int height)
    {
        FILE* f = std::fopen(p.c_str(), "rb");
        if (f == nullptr)
            return false;
        unsigned char h[24] = {};
        bool ok = std::fread(h, 1, sizeof h, f) == sizeof h;
        std::fclose(f);
        return ok && h[1] == 'P' && h[2] == 'N' && h[3] == 'G' &&
               ((h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19]) == width &&
               ((h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23]) == height;
    }

    fs::path dir_;
    fs::path exe_;
};

TEST_F(GlenmoorRun, SaverRunsFullScreenUntilTheKeyThatEndsTheRun)
{
    fs::path png = dir_ / "saver.png";
    EXPECT_EQ(run({"/s"}, {"PLATFORM_RUN_MS=3000", "PLATFORM_CAPTURE=" + png.string()}), 0);
    EXPECT_TRUE(is_png(png, 320, 240));
}

TEST_F(GlenmoorRun, PreviewRunsInsideTheForeignWindowUntilItGoes)
{
    fs::path png = dir_ / "preview.png";
    EXPECT_EQ(run({"/p", "1048576"},
                  {"PLATFORM_HEADLESS_FOREIGN=152x112", "PLATFORM_RUN_MS=3000", "PLATFORM_CAPTURE=" + png.string()}),
              0);
    EXPECT_TRUE(is_png(png, 320, 240));
}

TEST_F(GlenmoorRun, ModesWithoutAWindowEndAtOnce)
{
    for (const char* sw : {"/p", "/c", "/x"}) {
        SCOPED_TRACE(sw);
        // No PLATFORM_RUN_MS: a mode that waited for one would time out here.
        EXPECT_EQ(run({sw, "12345"}, {}), 0);
    }
}

}  // namespace

// The real glenmoor program shows every demo scene once, through to its closing wipe, on each screen
// format: it runs headless in virtual time, ends on its own without complaint, and what it showed is a
// picture rather than black.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// At Size 4 and Speed 5 on this screen each demo scene plays about 20 s of program time on true-colour
// screens and 30 to 35 s on 8- and 16-bit ones, where dithering makes more pixels differ from picture to
// picture. The first time is past the first scene's close; the second lies inside its second showing
// (the three together take about 62 s and 98 s), with room either way.
struct RunLengths {
    int first_closed_ms;
    int cycle_ms;
};

RunLengths run_lengths(int screen_bits)
{
    return screen_bits <= 16 ? RunLengths{60000, 110000} : RunLengths{40000, 72000};
}
constexpr int kFrameEveryMs = 10000;
constexpr int kRealTimeoutSeconds = 600;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

bool read_png(const fs::path& path, Picture& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// A shown scene covers at least its picture (a quarter of the screen at Size 4) with lit, varied pixels.
::testing::AssertionResult shows_a_picture(const fs::path& path)
{
    Picture p;
    if (!read_png(path, p))
        return ::testing::AssertionFailure() << path << " is not a readable PNG";
    if (p.width != kWidth || p.height != kHeight)
        return ::testing::AssertionFailure() << path << " is " << p.width << "x" << p.height;
    long lit = 0;
    std::set<unsigned> colours;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
        if (p.rgb[i] > 16 || p.rgb[i + 1] > 16 || p.rgb[i + 2] > 16)
            lit++;
        if (colours.size() < 100)
            colours.insert(p.rgb[i] | (p.rgb[i + 1] << 8) | (p.rgb[i + 2] << 16));
    }
    const long pixels = static_cast<long>(p.width) * p.height;
    if (lit * 5 < pixels)
        return ::testing::AssertionFailure() << path << ": only " << lit << " of " << pixels << " pixels lit";
    if (colours.size() < 32)
        return ::testing::AssertionFailure() << path << ": only " << colours.size() << " colours";
    return ::testing::AssertionSuccess();
}

class SaverSoak : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
        exe_ = bin / "glenmoor";
        if (!fs::exists(exe_))
            GTEST_SKIP() << "glenmoor is not built";
        for (const char* scene : {"oak_on_the_hill.gmv", "birches_by_the_loch.gmv", "maple_by_the_wall.gmv"})
            if (!fs::exists(bin / scene))
                GTEST_SKIP() << "the demo scenes are not painted";
        dir_ = fs::temp_directory_path() / ("glenmoor_soak_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    void write_settings()
    {
        fs::remove_all(dir_ / "frames");
        fs::create_directories(dir_ / "frames");
        std::ofstream(dir_ / "registry.reg")
            << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Marrowby Systems\\Glenmoor Views Screensaver]\n"
               "\"Size\"=dword:00000004\n\"Speed\"=dword:00000005\n\"ShowCaption\"=dword:00000001\n"
               "\"ShowDescrip\"=dword:00000001\n\"24Bit\"=dword:00000001\n";
    }

    // Runs `glenmoor /s` for run_ms of program time; its exit status (-1 after the real-time limit), with
    // everything it wrote to stdout and stderr in `output`.
    int run_saver(int run_ms, bool frames, std::string& output)
    {
        write_settings();
        std::vector<std::string> env = {
            "PLATFORM_DISPLAY=headless",
            "PLATFORM_CLOCK=virtual",
            "PLATFORM_SCREEN=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x" + std::to_string(GetParam()),
            "PLATFORM_REGISTRY=" + (dir_ / "registry.reg").string(),
            "PLATFORM_RUN_MS=" + std::to_string(run_ms),
            "PLATFORM_CAPTURE=" + (dir_ / "last.png").string()};
        if (frames) {
            env.push_back("PLATFORM_HEADLESS_CAPTURE_DIR=" + (dir_ / "frames").string());
            env.push_back("PLATFORM_HEADLESS_CAPTURE_MS=" + std::to_string(kFrameEveryMs));
        }
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string s = *e;
            if (s.rfind("PLATFORM_", 0) != 0 && s.rfind("DISPLAY=", 0) != 0)
                env.push_back(s);
        }
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string sw = "/s";
        std::vector<char*> argv = {const_cast<char*>(exe_.c_str()), sw.data(), nullptr};

        const fs::path log = dir_ / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid;
        const int spawned = posix_spawn(&pid, exe_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -2;
        int result = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRealTimeoutSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (result == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::ostringstream text;
        text << std::ifstream(log).rdbuf();
        output = text.str();
        return result;
    }

    std::string last_scene()
    {
        std::ifstream in(dir_ / "registry.reg");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("\"LastScene\"=", 0) == 0)
                return line.substr(12);
        return "";
    }

    fs::path exe_;
    fs::path dir_;
};

TEST_P(SaverSoak, ShowsEverySceneToItsCloseAndEndsCleanly)
{
    // Each run starts from the same settings, without a last scene, so the rotation begins alike.
    std::string output;
    ASSERT_EQ(run_saver(1000, false, output), 0) << output;
    const std::string first = last_scene();
    ASSERT_FALSE(first.empty());

    const RunLengths lengths = run_lengths(GetParam());
    const int kFirstClosedMs = lengths.first_closed_ms;
    const int kCycleRunMs = lengths.cycle_ms;

    // The first scene closes and the next one loads.
    ASSERT_EQ(run_saver(kFirstClosedMs, false, output), 0) << output;
    EXPECT_NE(last_scene(), first) << "the first scene did not close in " << kFirstClosedMs << " ms";

    // Round the whole rotation and back to the first scene: the other two were shown and closed in turn.
    ASSERT_EQ(run_saver(kCycleRunMs, true, output), 0) << output;
    EXPECT_EQ(output, "") << "the saver complained";
    EXPECT_EQ(last_scene(), first) << "the rotation did not come round in " << kCycleRunMs << " ms";

    EXPECT_TRUE(shows_a_picture(dir_ / "last.png"));
    int frames = 0, pictures = 0;
    for (const auto& f : fs::directory_iterator(dir_ / "frames")) {
        frames++;
        pictures += static_cast<bool>(shows_a_picture(f.path()));
    }
    EXPECT_GE(frames, kCycleRunMs / kFrameEveryMs - 1);
    // A frame may fall between a closing wipe and the next opening; every other shows a picture.
    EXPECT_GE(pictures, frames - 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, SaverSoak, ::testing::Values(8, 16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

}  // namespace

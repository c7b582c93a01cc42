// gmvtool render as an author runs it: a small scene's whole presentation comes out as PNG frames, and a
// scene the saver could not show is a failure with a message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scene_test_files.h"

namespace {

namespace fs = std::filesystem;

struct RenderRun {
    int status = -1;
    std::string output;
};

RenderRun render(const std::string& args)
{
    const std::string command = std::string(GMVTOOL_PATH) + " render " + args + " 2>&1";
    RenderRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return run;
}

// Two pictures of 32 x 24 with masks that change the left half; optionally with a palette of its own.
Bytes two_picture_scene(bool own_palette)
{
    SceneFileLayout s;
    s.has_masks = 1;
    s.rect[2] = 32;
    s.rect[3] = 24;
    s.fall_count = 1;
    s.title = "Render test";
    if (own_palette) {
        s.has_palette = 1;
        s.entries.push_back(make_palette_rgb1(200, 0x204060));
    }
    for (int m = 0; m < 3; m++) s.entries.push_back(make_bmp_1_split(32, 24));
    for (int p = 0; p < 2; p++) s.entries.push_back(make_jpeg(32, 24, 3, 90 - p * 30));
    return make_scene(s);
}

std::vector<fs::path> frames_in(const std::string& dir)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(GmvtoolRender, WholePresentationOnEveryScreenDepth)
{
    struct Case {
        const char* bits;
        bool own_palette;
    } cases[] = {{"24", false}, {"32", false}, {"16", false}, {"8", true}, {"8", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bits) + (c.own_palette ? " with palette" : ""));
        TempDir dir;
        write_bytes(dir.file("test.gmv"), two_picture_scene(c.own_palette));
        const std::string out = dir.file("frames");
        RenderRun run = render(dir.file("test.gmv") + " " + out + " --size 160x120 --speed 5 --every 10 --captions --screen-bits " +
                               c.bits);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("frames in"), std::string::npos) << run.output;
        std::vector<fs::path> frames = frames_in(out);
        ASSERT_GE(frames.size(), 6u);
        EXPECT_EQ(frames.front().filename(), "frame-00000.png");
        // The picture (at the hold, 51 ticks before the end) packs into more bytes than the black screen after
        // the closing iris.
        const auto held = fs::file_size(frames[frames.size() - 3]);
        const auto closed = fs::file_size(frames.back());
        EXPECT_GT(held, closed * 2) << held << " " << closed;
    }
}

TEST(GmvtoolRender, RefusesWhatTheSaverCannotShowAndBadArguments)
{
    TempDir dir;
    write_bytes(dir.file("broken.gmv"), Bytes(64, 1));
    write_bytes(dir.file("good.gmv"), two_picture_scene(false));
    struct Case {
        std::string args, message;
    } cases[] = {
        {dir.file("broken.gmv") + " " + dir.file("a"), "cannot show"},
        {dir.file("missing.gmv") + " " + dir.file("b"), "no such file"},
        {dir.file("good.gmv"), "one scene file and one output directory"},
        {dir.file("good.gmv") + " " + dir.file("c") + " --speed 6", "--speed"},
        {dir.file("good.gmv") + " " + dir.file("c") + " --screen-bits 12", "--screen-bits"},
        {dir.file("good.gmv") + " " + dir.file("c") + " --size 100", "--size"},
        {dir.file("good.gmv") + " " + dir.file("c") + " --fast", "unknown"},
    };
    for (const Case& c : cases) {
        RenderRun run = render(c.args);
        EXPECT_EQ(run.status, 1) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace

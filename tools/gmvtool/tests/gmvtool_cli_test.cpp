// gmvtool as an author runs it: real files in, a scene file out that the saver's reader accepts, and a
// clear message with a failure status for anything the saver could not use.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/wait.h>

#include "scene_file.h"
#include "scene_test_files.h"

namespace {

struct ToolRun {
    int status;
    std::string output;
};

ToolRun gmvtool(const std::string& args) {
    std::string command = std::string(GMVTOOL_PATH) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, ""};
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return run;
}

class GmvTool : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) write_bytes(dir.file("p" + std::to_string(i) + ".jpg"), make_jpeg(16, 8, 3));
        write_bytes(dir.file("m.bmp"), make_bmp_1_split(16, 8));
        write_bytes(dir.file("m24.bmp"), make_bmp_24(16, 8, 255, 255, 255));
        write_bytes(dir.file("small.bmp"), make_bmp_1_split(8, 8));
        write_bytes(dir.file("notjpeg.jpg"), Bytes(500, 7));
    }
    std::string f(const std::string& name) const { return dir.file(name); }
    std::string pictures() const { return f("p0.jpg") + " " + f("p1.jpg") + " " + f("p2.jpg"); }
    std::string masks() const { return "--masks " + f("m.bmp") + " " + f("m24.bmp") + " " + f("m.bmp"); }

    TempDir dir;
};

struct ReadScene {
    std::unique_ptr<Scene> scene{new Scene()};
    SceneHeader header{};
    int code = -1;
    explicit ReadScene(const std::string& path) {
        std::strcpy(scene->path, path.c_str());
        code = scene_read_header(scene.get(), &header, 1);
    }
    ~ReadScene() {
        for (SceneEntry& e : scene->entries) img_free_dib(&e.dib);
    }
};

int nearest(const Scene& s, int r, int g, int b) {
    int best = 0, best_d = 1 << 30;
    for (int i = 0; i < s.palette_count; ++i) {
        int d = std::abs(s.palette[i].rgbRed - r) + std::abs(s.palette[i].rgbGreen - g) + std::abs(s.palette[i].rgbBlue - b);
        if (d < best_d) best = i, best_d = d;
    }
    return best;
}

TEST_F(GmvTool, PacksASceneTheSaverReads) {
    std::string out = f("s.gmv");
    ToolRun pack = gmvtool("pack -o " + out + " --title 'Oak Hill' --description 'An oak' --fall 2 --palette auto " +
                       masks() + " " + pictures());
    ASSERT_EQ(pack.status, 0) << pack.output;

    ReadScene read(out);
    ASSERT_EQ(read.code, IMG_OK);
    const Scene& s = *read.scene;
    EXPECT_STREQ(s.title, "Oak Hill");
    EXPECT_STREQ(s.description, "An oak");
    EXPECT_EQ(s.fall_count, 2);
    EXPECT_EQ(s.entry_count, 8);
    EXPECT_EQ(s.first_picture, 5);
    EXPECT_EQ(s.preview_index, 1);
    EXPECT_EQ(s.rect.right, 16);
    EXPECT_EQ(s.rect.bottom, 8);
    EXPECT_TRUE(s.flags & SCENE_OWN_PALETTE);
    EXPECT_EQ(s.palette_count, 256);
    EXPECT_LE(nearest(s, 0, 0, 0), 0x80) << "masks are thresholded on palette indexes";
    EXPECT_GT(nearest(s, 255, 255, 255), 0x80);
    for (LONG m : {s.mask_a_index, s.mask_b_index, s.mask_c_index}) {
        EXPECT_EQ(s.entries[m].dib.header.biWidth, 16);
        EXPECT_EQ(s.entries[m].dib.header.biBitCount, 1) << "masks are stored as two-colour bitmaps";
    }
    EXPECT_EQ(img_get_pixel(&s.entries[s.mask_a_index].dib, 0, 0, 0) & 0xFFFFFF, 0u) << "left half black";
    EXPECT_EQ(img_get_pixel(&s.entries[s.mask_a_index].dib, 15, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img_get_pixel(&s.entries[s.mask_b_index].dib, 0, 0, 0) & 0xFFFFFF, 0xFFFFFFu) << "all white";
    Dib preview{};
    EXPECT_EQ(scene_load_preview(read.scene.get(), &preview), IMG_OK);
    EXPECT_EQ(preview.header.biWidth, 16) << "a picture smaller than the preview size is kept";
    img_free_dib(&preview);
    for (LONG i = s.first_picture; i < s.entry_count; ++i) EXPECT_EQ(scene_decode_picture(read.scene.get(), i), IMG_OK);

    ToolRun info = gmvtool("info " + out);
    EXPECT_EQ(info.status, 0) << info.output;
    for (const char* expected : {"\"Oak Hill\"", "\"An oak\"", "fall count   2", "256 colours", "mask C", "16 x 8, 1 bit",
                                 "16 x 8, 24 bit"})
        EXPECT_NE(info.output.find(expected), std::string::npos) << expected << "\n" << info.output;
}

TEST_F(GmvTool, PlainSceneHasOnlyPictures) {
    std::string out = f("plain.gmv");
    ToolRun pack = gmvtool("pack -o " + out + " --title T --description D --fall 0 --preview none " + pictures());
    ASSERT_EQ(pack.status, 0) << pack.output;
    ReadScene read(out);
    ASSERT_EQ(read.code, IMG_OK);
    EXPECT_EQ(read.scene->first_picture, 0);
    EXPECT_EQ(read.scene->entry_count, 3);
    EXPECT_FALSE(read.scene->flags & SCENE_OWN_PALETTE);
}

TEST_F(GmvTool, RefusesWhatTheSaverCannotShow) {
    std::string o = "-o " + f("bad.gmv") + " --title T --description D ";
    struct Case {
        const char* name;
        std::string args;
        const char* message;
    } cases[] = {
        {"one picture", o + f("p0.jpg"), "at least two pictures"},
        {"mask of another size", o + "--masks " + f("m.bmp") + " " + f("small.bmp") + " " + f("m.bmp") + " " + pictures(),
         "masks must match the pictures"},
        {"missing mask", o + "--masks " + f("m.bmp") + " " + f("none.bmp") + " " + f("m.bmp") + " " + pictures(), "mask B"},
        {"picture not JPEG", o + f("p0.jpg") + " " + f("notjpeg.jpg"), "not a JPEG picture"},
        {"missing picture", o + f("p0.jpg") + " " + f("nothere.jpg"), "cannot read picture"},
        {"no output", "--title T " + pictures(), "-o OUT.gmv is required"},
        {"fall past the first picture", o + "--fall 3 " + pictures(), "--fall 3"},
        {"bad fall", o + "--fall many " + pictures(), "--fall needs a number"},
        {"unknown option", o + "--colour " + pictures(), "unknown option --colour"},
        {"palette not a palette", o + "--palette " + f("notjpeg.jpg") + " " + pictures(), "not a palette file"},
        {"more entries than a scene holds", o + [&] {
             std::string many;
             for (int i = 0; i < 33; ++i) many += " " + f("p0.jpg");
             return many;
         }(), "at most 32 entries"},
        {"title too long", "-o " + f("bad.gmv") + " --title " + std::string(1100, 'x') + " " + pictures(), "shorter than 1024"},
    };
    for (const Case& c : cases) {
        ToolRun run = gmvtool("pack " + c.args);
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << "\n" << run.output;
    }
}

TEST_F(GmvTool, RefusesAPaletteWithWhiteAtALowIndex) {
    // 16 colours, white at index 1: white would threshold as black.
    Bytes palette{'R', 'G', 'B', '1', 16, 0};
    for (int i = 0; i < 256; ++i) {
        uint32_t c = i == 1 ? 0xFFFFFF : static_cast<uint32_t>(i * 0x0F0F0F % 0xFFFFFF);
        for (int k = 0; k < 4; ++k) palette.push_back(static_cast<uint8_t>(c >> (8 * k)));
    }
    write_bytes(f("low.rgb"), palette);
    ToolRun run = gmvtool("pack -o " + f("x.gmv") + " --title T --description D --palette " + f("low.rgb") + " " + pictures());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("white above 128"), std::string::npos) << run.output;
}

TEST_F(GmvTool, InfoOnDamagedFilesFailsCleanly) {
    std::string good = f("good.gmv");
    ASSERT_EQ(gmvtool("pack -o " + good + " --title T --description D " + masks() + " " + pictures()).status, 0);
    Bytes bytes = read_bytes(good);
    Bytes wrong_offset = bytes;
    uint32_t beyond = 0x7FFFFFF0;
    std::memcpy(wrong_offset.data() + 48 + 2, &beyond, 4); // entry 0 (the preview) points past the end
    Bytes bad_picture_start = bytes;
    uint32_t last;
    std::memcpy(&last, bytes.data() + 48 + 2 + 4 * 6, 4);
    std::memset(bad_picture_start.data() + last, 0, 16);
    struct Case {
        const char* name;
        Bytes data;
        const char* message;
    } cases[] = {
        {"empty", Bytes(), "not a scene file"},
        {"header cut", Bytes(bytes.begin(), bytes.begin() + 30), "not a scene file"},
        {"texts cut", Bytes(bytes.begin(), bytes.begin() + 49), "past the end"},
        {"offsets cut", Bytes(bytes.begin(), bytes.begin() + 60), "ends too early"},
        {"garbage", Bytes(4000, 0xEE), "past the end"},
        {"preview offset past the end", wrong_offset, "cannot"},
        {"last picture not JPEG", bad_picture_start, "damaged"},
    };
    for (const Case& c : cases) {
        write_bytes(f("damaged.gmv"), c.data);
        ToolRun run = gmvtool("info " + f("damaged.gmv"));
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << "\n" << run.output;
    }
    ToolRun missing = gmvtool("info " + f("absent.gmv"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
}

TEST_F(GmvTool, UnpackGivesBackWhatWasPacked) {
    std::string out = f("u.gmv");
    ASSERT_EQ(gmvtool("pack -o " + out + " --title Title --description Words " + masks() + " " + pictures()).status, 0);
    ToolRun run = gmvtool("unpack " + out + " " + f("parts"));
    ASSERT_EQ(run.status, 0) << run.output;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read_bytes(f("parts/picture_0" + std::to_string(i + 1) + ".jpg")), read_bytes(f("p" + std::to_string(i) + ".jpg")));
    EXPECT_EQ(read_bytes(f("parts/texts.txt")), (Bytes{'T', 'i', 't', 'l', 'e', '\n', 'W', 'o', 'r', 'd', 's', '\n'}));
    Dib mask{};
    EXPECT_EQ(img_load_file(f("parts/mask_a.bmp").c_str(), &mask), IMG_OK);
    img_free_dib(&mask);
    EXPECT_EQ(img_load_file(f("parts/preview.bmp").c_str(), &mask), IMG_OK);
    img_free_dib(&mask);
}

TEST_F(GmvTool, HelpAndUsage) {
    ToolRun help = gmvtool("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"pack", "info", "unpack", "demo"}) EXPECT_NE(help.output.find(command), std::string::npos);
    ToolRun pack_help = gmvtool("pack --help");
    EXPECT_EQ(pack_help.status, 0);
    EXPECT_NE(pack_help.output.find("--masks"), std::string::npos);
    EXPECT_EQ(gmvtool("").status, 2);
    EXPECT_EQ(gmvtool("frobnicate").status, 2);
}

} // namespace

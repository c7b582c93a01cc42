// The scene file reader on files laid out byte by byte: index assignment, offsets, texts, palettes,
// masks, pictures and previews, and the files it refuses.
#include "scene_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "scene_test_files.h"

namespace {

class SceneFile : public ::testing::Test {
protected:
    void SetUp() override {
        scene.reset(new Scene());
        scene->palette_manager = nullptr;
    }
    void TearDown() override {
        for (SceneEntry& e : scene->entries) img_free_dib(&e.dib);
    }
    int read(const SceneFileLayout& layout, int load_masks = 0) {
        std::string path = dir.file("s.gmv");
        write_bytes(path, make_scene(layout));
        std::strcpy(scene->path, path.c_str());
        return scene_read_header(scene.get(), &header, load_masks);
    }
    static SceneFileLayout with_pictures(int pictures) {
        SceneFileLayout s;
        for (int i = 0; i < pictures; ++i) s.entries.push_back(make_jpeg(4, 2, 3));
        return s;
    }

    TempDir dir;
    std::unique_ptr<Scene> scene;
    SceneHeader header{};
};

TEST_F(SceneFile, IndexesFollowTheHeaderFlags) {
    struct Case {
        uint32_t palette, preview, masks;
        LONG first, preview_index, a, b, c;
    } cases[] = {
        {0, 0, 0, 0, -1, -1, -1, -1},
        {1, 1, 1, 5, 1, 2, 3, 4},
        {1, 0, 0, 1, -1, -1, -1, -1},
        {0, 1, 0, 1, 0, -1, -1, -1},
        {0, 0, 1, 3, -1, 0, 1, 2},
        {0, 1, 1, 4, 0, 1, 2, 3},
        {1, 0, 1, 4, -1, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneFileLayout s;
        s.has_palette = c.palette;
        s.has_preview = c.preview;
        s.has_masks = c.masks;
        if (c.palette) s.entries.push_back(make_palette_rgb1(16, 0));
        if (c.preview) s.entries.push_back(make_bmp_24(4, 2, 1, 2, 3));
        for (int m = 0; m < (c.masks ? 3 : 0); ++m) s.entries.push_back(make_bmp_1_split(4, 2));
        for (int p = 0; p < 2; ++p) s.entries.push_back(make_jpeg(4, 2, 3));
        ASSERT_EQ(read(s), IMG_OK) << c.palette << c.preview << c.masks;
        EXPECT_EQ(scene->first_picture, c.first);
        EXPECT_EQ(scene->preview_index, c.preview_index);
        EXPECT_EQ(scene->mask_a_index, c.a);
        EXPECT_EQ(scene->mask_b_index, c.b);
        EXPECT_EQ(scene->mask_c_index, c.c);
        EXPECT_EQ(scene->entry_count, c.first + 2);
        EXPECT_EQ((scene->flags & SCENE_OWN_PALETTE) != 0, c.palette != 0);
        for (const SceneEntry& e : scene->entries) EXPECT_EQ(e.dib.bits, nullptr) << "masks are not loaded";
        TearDown();
    }
}

TEST_F(SceneFile, HeaderTextsAndOffsetsAreCopied) {
    SceneFileLayout s = with_pictures(3);
    s.title = "Oak";
    s.description = "On the hill";
    s.fall_count = 2;
    s.rect[2] = 640;
    s.rect[3] = 480;
    ASSERT_EQ(read(s), IMG_OK);
    EXPECT_STREQ(scene->title, "Oak");
    EXPECT_STREQ(scene->description, "On the hill");
    EXPECT_EQ(scene->fall_count, 2);
    EXPECT_EQ(scene->rect.right, 640);
    EXPECT_EQ(scene->rect.bottom, 480);
    EXPECT_EQ(header.entry_count, 3);
    EXPECT_EQ(std::memcmp(header.tag, "TEST", 4), 0) << "the caller receives the header as stored";
    Bytes file = make_scene(s);
    EXPECT_EQ(scene->entries[0].offset, 48u + 3 + 11 + 12);
    EXPECT_EQ(scene->entries[2].offset + s.entries[2].size(), file.size());
}

TEST_F(SceneFile, EmptyTextsBecomeEmptyStrings) {
    std::strcpy(scene->title, "left over");
    std::strcpy(scene->description, "left over");
    ASSERT_EQ(read(with_pictures(2)), IMG_OK);
    EXPECT_STREQ(scene->title, "");
    EXPECT_STREQ(scene->description, "");
}

TEST_F(SceneFile, AtMostThirtyTwoEntriesAreSeen) {
    SceneFileLayout s = with_pictures(32);
    s.entry_count = 40; // eight more claimed than the table holds: never read
    ASSERT_EQ(read(s), IMG_OK);
    EXPECT_EQ(scene->entry_count, 32);
    EXPECT_EQ(scene->entries[31].offset, make_scene(s).size() - s.entries[31].size());
}

TEST_F(SceneFile, LongestTextsFitAndLongerOnesAreRefused) {
    SceneFileLayout s = with_pictures(2);
    s.title = std::string(1023, 't');
    s.description = std::string(1023, 'd');
    ASSERT_EQ(read(s), IMG_OK);
    EXPECT_EQ(std::strlen(scene->title), 1023u);
    EXPECT_EQ(std::strlen(scene->description), 1023u);

    struct Case {
        const char* name;
        size_t title, description;
        std::optional<int32_t> title_length, description_length;
    } cases[] = {
        {"title of 1024 bytes", 1024, 0, {}, {}},
        {"description of 5000 bytes", 0, 5000, {}, {}},
        {"negative title length", 0, 0, -7, {}},
        {"negative description length", 0, 0, {}, INT32_MIN},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneFileLayout bad = with_pictures(2);
        bad.title = std::string(c.title, 'x');
        bad.description = std::string(c.description, 'y');
        bad.title_length = c.title_length;
        bad.description_length = c.description_length;
        std::memset(scene->title, 'Q', sizeof(scene->title));
        EXPECT_EQ(read(bad), IMG_ERR_FORMAT) << c.name;
        EXPECT_EQ(scene->title[SCENE_TEXT_SIZE - 1], 'Q') << c.name << ": nothing written past the field";
        TearDown();
    }
}

TEST_F(SceneFile, FilesWithFewerThanTwoPicturesAreRefused) {
    struct Case {
        const char* name;
        int pictures;
        uint32_t masks;
        std::optional<int32_t> entry_count;
    } cases[] = {
        {"one picture", 1, 0, {}},
        {"masks and one picture", 1, 1, {}},
        {"only masks", 0, 1, {}},
        {"no entries", 0, 0, {}},
        {"negative entry count", 2, 0, -5},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneFileLayout s = with_pictures(c.pictures);
        s.has_masks = c.masks;
        if (c.masks)
            for (int m = 0; m < 3; ++m) s.entries.insert(s.entries.begin(), make_bmp_1_split(4, 2));
        s.entry_count = c.entry_count;
        scene->first_picture = 77;
        EXPECT_EQ(read(s), IMG_ERR_FORMAT) << c.name;
        EXPECT_EQ(scene->first_picture, 77) << c.name << ": indexes keep their values";
        TearDown();
    }
}

TEST_F(SceneFile, RectanglesBeyondAnyPictureAreRefused) {
    struct Case {
        int32_t rect[4];
        int code;
    } cases[] = {
        {{0, 0, 65535, 65535}, IMG_OK},
        {{-65535, 0, 10, 10}, IMG_OK},
        {{0, 0, 65536, 10}, IMG_ERR_FORMAT},
        {{0, INT32_MIN, 10, 10}, IMG_ERR_FORMAT},
        {{0, 0, 10, 0x40000000}, IMG_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneFileLayout s = with_pictures(2);
        std::memcpy(s.rect, c.rect, sizeof(s.rect));
        EXPECT_EQ(read(s), c.code) << c.rect[0] << " " << c.rect[1] << " " << c.rect[2] << " " << c.rect[3];
        TearDown();
    }
}

TEST_F(SceneFile, ShortFilesReportShortRead) {
    Bytes file = make_scene([] {
        SceneFileLayout s = with_pictures(2);
        s.title = "Title";
        return s;
    }());
    struct Case {
        const char* name;
        size_t keep;
    } cases[] = {{"header", 20}, {"title", 50}, {"offset table", 48 + 5 + 6}};
    for (const Case& c : cases) {
        SetUp();
        std::string path = dir.file("short.gmv");
        write_bytes(path, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.keep)));
        std::strcpy(scene->path, path.c_str());
        EXPECT_EQ(scene_read_header(scene.get(), &header, 0), IMG_ERR_READ) << c.name;
        TearDown();
    }
}

TEST_F(SceneFile, MissingFileCannotBeOpened) {
    std::strcpy(scene->path, dir.file("absent.gmv").c_str());
    scene->entry_count = 9;
    EXPECT_EQ(scene_read_header(scene.get(), &header, 1), IMG_ERR_OPEN);
    EXPECT_EQ(scene->entry_count, 9);
}

TEST_F(SceneFile, PaletteIsConvertedToBlueGreenRed) {
    SceneFileLayout s = with_pictures(2);
    s.has_palette = 1;
    s.entries.insert(s.entries.begin(), make_palette_rgb1(16, 0x00332211)); // red 11, green 22, blue 33
    std::memset(scene->palette, 0x77, sizeof(scene->palette));
    ASSERT_EQ(read(s), IMG_OK);
    EXPECT_EQ(scene->palette_count, 16);
    EXPECT_EQ(scene->palette[0].rgbRed, 0x11);
    EXPECT_EQ(scene->palette[0].rgbGreen, 0x22);
    EXPECT_EQ(scene->palette[0].rgbBlue, 0x33);
    EXPECT_EQ(scene->palette[0].rgbReserved, 0);
    EXPECT_EQ(scene->palette[15].rgbRed, 15);
    EXPECT_EQ(scene->palette[16].rgbRed, 0x77) << "only the record's count is set";
}

TEST_F(SceneFile, PaletteWithoutCountHasAll256) {
    SceneFileLayout s = with_pictures(2);
    s.has_palette = 1;
    s.entries.insert(s.entries.begin(), make_palette_4058());
    ASSERT_EQ(read(s), IMG_OK);
    EXPECT_EQ(scene->palette_count, 256);
    EXPECT_EQ(scene->palette[0].rgbRed, 255);
    EXPECT_EQ(scene->palette[255].rgbGreen, 255);
}

TEST_F(SceneFile, BadPalettesAreRefused) {
    Bytes short_palette = make_palette_rgb1(16, 0);
    short_palette.resize(300);
    struct Case {
        const char* name;
        Bytes palette;
        bool last;
        int code;
    } cases[] = {
        {"unknown tag", Bytes(1030, 0x11), false, IMG_ERR_FORMAT},
        {"short record", short_palette, true, IMG_ERR_READ},
        {"count above 256", make_palette_rgb1(300, 0), false, IMG_ERR_FORMAT},
        {"negative count", make_palette_rgb1(-2, 0), false, IMG_ERR_FORMAT},
        {"no colours", make_palette_rgb1(0, 0), false, IMG_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneFileLayout s = with_pictures(2);
        s.has_palette = 1;
        if (c.last) {
            // A short record only reads short at the end of the file: store it last, index 0 pointing there.
            s.entries.push_back(c.palette);
            Bytes laid = make_scene(s);
            uint32_t real[3];
            std::memcpy(real, laid.data() + 48, sizeof(real));
            s.offsets = {real[2], real[0], real[1]};
        } else {
            s.entries.insert(s.entries.begin(), c.palette);
        }
        EXPECT_EQ(read(s), c.code) << c.name;
        TearDown();
    }
}

TEST_F(SceneFile, StaleOwnPaletteBitDoesNotMakeAPictureAPalette) {
    scene->flags = SCENE_OWN_PALETTE;
    ASSERT_EQ(read(with_pictures(2)), IMG_OK);
    EXPECT_EQ(scene->first_picture, 0);
    EXPECT_TRUE(scene->flags & SCENE_OWN_PALETTE) << "the reader never clears a bit";
}

SceneFileLayout masked_scene() {
    SceneFileLayout s;
    s.has_masks = 1;
    for (int m = 0; m < 3; ++m) s.entries.push_back(make_bmp_1_split(4, 2));
    for (int p = 0; p < 2; ++p) s.entries.push_back(make_jpeg(4, 2, 3));
    return s;
}

TEST_F(SceneFile, MasksLoadOnlyWhenAskedFor) {
    ASSERT_EQ(read(masked_scene(), 0), IMG_OK);
    for (LONG i : {scene->mask_a_index, scene->mask_b_index, scene->mask_c_index})
        EXPECT_EQ(scene->entries[i].dib.bits, nullptr);
    TearDown();
    SetUp();
    ASSERT_EQ(read(masked_scene(), 1), IMG_OK);
    for (LONG i : {scene->mask_a_index, scene->mask_b_index, scene->mask_c_index}) {
        EXPECT_NE(scene->entries[i].dib.bits, nullptr);
        EXPECT_EQ(scene->entries[i].dib.header.biWidth, 4);
        EXPECT_EQ(scene->entries[i].dib.header.biBitCount, 1);
    }
}

TEST_F(SceneFile, BadMaskStopsTheRestAndEarlierMasksKeepTheirPixels) {
    SceneFileLayout s = masked_scene();
    s.entries[1] = Bytes(100, 'x'); // mask B is not a bitmap
    EXPECT_EQ(read(s, 1), IMG_ERR_FORMAT);
    EXPECT_NE(scene->entries[0].dib.bits, nullptr);
    EXPECT_EQ(scene->entries[1].dib.bits, nullptr);
    EXPECT_EQ(scene->entries[2].dib.bits, nullptr);
}

TEST_F(SceneFile, OffsetsOutsideTheFileAreRefusedNotFollowed) {
    SceneFileLayout s = masked_scene();
    s.offsets = {0xFFFFFFF0u, 60, 60, 60, 60};
    EXPECT_NE(read(s, 1), IMG_OK);
    for (const SceneEntry& e : scene->entries) EXPECT_EQ(e.dib.bits, nullptr);
}

TEST_F(SceneFile, DecodesAPictureEntry) {
    SceneFileLayout s = masked_scene();
    ASSERT_EQ(read(s, 0), IMG_OK);
    ASSERT_EQ(scene_decode_picture(scene.get(), 4), IMG_OK);
    EXPECT_EQ(scene->entries[4].dib.header.biWidth, 4);
    EXPECT_EQ(scene->entries[4].dib.header.biBitCount, 24);
    EXPECT_EQ(scene_decode_picture(scene.get(), 2), IMG_ERR_FORMAT) << "a mask is no JPEG stream";
    EXPECT_EQ(scene_decode_picture(scene.get(), 5), IMG_ERR_FORMAT) << "beyond the entries";
    EXPECT_EQ(scene_decode_picture(scene.get(), -1), IMG_ERR_FORMAT);
}

TEST_F(SceneFile, PreviewLoadsFromItsEntry) {
    SceneFileLayout s = with_pictures(2);
    s.has_preview = 1;
    s.entries.insert(s.entries.begin(), make_bmp_24(6, 3, 200, 100, 50));
    ASSERT_EQ(read(s), IMG_OK);
    Dib preview{};
    ASSERT_EQ(scene_load_preview(scene.get(), &preview), IMG_OK);
    EXPECT_EQ(preview.header.biWidth, 6);
    EXPECT_EQ(preview.header.biHeight, 3);
    img_free_dib(&preview);

    std::strcpy(scene->path, dir.file("gone.gmv").c_str());
    EXPECT_EQ(scene_load_preview(scene.get(), &preview), IMG_ERR_OPEN);
}

TEST_F(SceneFile, PreviewIsMappedToThePaletteManager) {
    SceneFileLayout s = with_pictures(2);
    s.has_preview = 1;
    s.entries.insert(s.entries.begin(), make_bmp_24(6, 3, 200, 100, 50));
    ASSERT_EQ(read(s), IMG_OK);
    PaletteManager manager{};
    img_init_palette_manager(&manager);
    manager.flags |= PM_FLAG_PALETTE_DEVICE; // mapping marks pictures only for palette screens
    scene->palette_manager = &manager;
    Dib preview{};
    ASSERT_EQ(scene_load_preview(scene.get(), &preview), IMG_OK);
    EXPECT_TRUE(preview.flags & DIB_FLAG_MAPPED);
    img_free_dib(&preview);
    img_kill_palette(&manager);
}

TEST_F(SceneFile, NoPreviewIsNothingToDo) {
    ASSERT_EQ(read(with_pictures(2)), IMG_OK);
    Dib preview{};
    EXPECT_EQ(scene_load_preview(scene.get(), &preview), -1);
    EXPECT_EQ(preview.bits, nullptr);
}

} // namespace

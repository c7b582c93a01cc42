// Writing bitmap files: the bytes written, the compression choice, the round trip and failures.
#include "img_test_support.h"

using namespace imgtest;

namespace {

class ImgWrite : public TempDirTest {};

uint32_t get32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

TEST_F(ImgWrite, FileHeaderInfoHeaderColoursAndRows) {
    Dib dib = make_dib(3, 2, 8, {1, 2, 3, 0, 4, 5, 6, 0}, 4);
    dib.header.biClrUsed = 4;
    dib.header.biSize = 0;
    dib.colors[0] = RGBQUAD{9, 9, 9, 9}; // scratch: replaced by the file colours
    dib.display_colors[1] = RGBQUAD{1, 1, 1, 0}; // mapped colours never reach the file
    ASSERT_EQ(img_write_file(path("out.bmp").c_str(), &dib, 0), IMG_OK);
    Bytes f = read("out.bmp");
    ASSERT_EQ(f.size(), 14u + 40 + 16 + 8);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(get32(f, 2), f.size());
    EXPECT_EQ(get32(f, 6), 0u);
    EXPECT_EQ(get32(f, 10), 14u + 40 + 16);
    EXPECT_EQ(get32(f, 14), 40u);
    EXPECT_EQ(dib.header.biSize, 40u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(&f[54 + i * 4], &dib.file_colors[i], 4), 0);
    EXPECT_EQ(Bytes(f.end() - 8, f.end()), (Bytes{1, 2, 3, 0, 4, 5, 6, 0}));
    img_free_dib(&dib);
}

TEST_F(ImgWrite, CompressionIsKeptOnlyWhenSmaller) {
    struct Case {
        const char* what;
        int32_t width, height;
        uint16_t bits;
        Bytes rows;
        int compress;
        DWORD expected_compression;
    };
    Bytes noise;
    for (int i = 0; i < 64; ++i)
        noise.push_back((uint8_t)(i * 37 % 251));
    const Case cases[] = {
        {"flat 8-bit", 16, 2, 8, Bytes(32, 3), 1, BI_RLE8},
        {"flat 4-bit", 32, 2, 4, Bytes(32, 0x33), 1, BI_RLE4},
        {"not asked", 16, 2, 8, Bytes(32, 3), 0, BI_RGB},
        {"noise", 8, 8, 8, noise, 1, BI_RGB},
        {"rows of 8 bytes or less", 8, 1, 8, Bytes(8, 3), 1, BI_RGB},
        {"24-bit never", 16, 2, 24, Bytes(96, 3), 1, BI_RGB},
        {"1-bit never", 64, 2, 1, Bytes(16, 0), 1, BI_RGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int colors = c.bits == 24 ? 0 : 1 << c.bits;
        Dib dib = make_dib(c.width, c.height, c.bits, c.rows, colors);
        ASSERT_EQ(img_write_file(path("out.bmp").c_str(), &dib, c.compress), IMG_OK);
        // The record keeps its plain rows.
        EXPECT_EQ(dib.header.biCompression, (DWORD)BI_RGB);
        Bytes f = read("out.bmp");
        EXPECT_EQ(get32(f, 30), c.expected_compression);
        EXPECT_EQ(get32(f, 2), f.size());
        if (c.expected_compression != BI_RGB) {
            EXPECT_EQ(get32(f, 34), f.size() - get32(f, 10));
        }
        Dib back{};
        ASSERT_EQ(img_load_file(path("out.bmp").c_str(), &back), IMG_OK);
        EXPECT_EQ(back.header.biCompression, (DWORD)BI_RGB);
        EXPECT_EQ(back.num_colors, dib.num_colors);
        EXPECT_EQ(std::memcmp(back.file_colors, dib.file_colors, dib.color_bytes), 0);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                ASSERT_EQ(img_get_pixel(&back, x, y, 0), img_get_pixel(&dib, x, y, 0));
        img_free_dib(&back);
        img_free_dib(&dib);
    }
}

TEST_F(ImgWrite, RealFilesSurviveTheRoundTrip) {
    for (const char* name : {"depth1", "depth4", "depth8", "depth24", "rle8", "rle4"}) {
        SCOPED_TRACE(name);
        Dib dib{};
        ASSERT_EQ(img_load_file(fixture(std::string(name) + ".bmp").c_str(), &dib), IMG_OK);
        for (int compress : {0, 1}) {
            ASSERT_EQ(img_write_file(path("out.bmp").c_str(), &dib, compress), IMG_OK);
            Dib back{};
            ASSERT_EQ(img_load_file(path("out.bmp").c_str(), &back), IMG_OK);
            PixelListing listing = read_listing(fixture(std::string(name) + ".txt"));
            for (const auto& [xy, color] : listing.pixels)
                ASSERT_EQ(img_get_pixel(&back, xy.first, xy.second, 0), color);
            img_free_dib(&back);
        }
        img_free_dib(&dib);
    }
}

TEST_F(ImgWrite, ColourTableLengthIsTheRecordsAndTheHeaderSaysSo) {
    // biClrImportant alone would shorten the table a reader expects to find.
    Dib dib = make_dib(4, 1, 8, {1, 2, 3, 4}, 256);
    dib.header.biClrImportant = 16;
    ASSERT_EQ(img_write_file(path("out.bmp").c_str(), &dib, 0), IMG_OK);
    Dib back{};
    ASSERT_EQ(img_load_file(path("out.bmp").c_str(), &back), IMG_OK);
    EXPECT_EQ(block_bytes(back.bits, 4), (Bytes{1, 2, 3, 4}));
    img_free_dib(&back);
    img_free_dib(&dib);
}

TEST_F(ImgWrite, FailuresLeaveNoFile) {
    Dib dib = make_dib(4, 1, 8, {1, 2, 3, 4}, 256);
    EXPECT_EQ(img_write_file(path("no/such/dir/out.bmp").c_str(), &dib, 0), IMG_ERR_CREATE);
    // A write failure: the handle is read-only.
    write("ro.bmp", Bytes{});
    HFILE ro = _lopen(path("ro.bmp").c_str(), OF_READ);
    ASSERT_NE(ro, HFILE_ERROR);
    EXPECT_EQ(img_write_open_file(ro, &dib, 0), IMG_ERR_WRITE);
    _lclose(ro);
    // A record without pixels is not written.
    Dib empty = dib;
    empty.bits = 0;
    EXPECT_EQ(img_write_file(path("empty.bmp").c_str(), &empty, 0), IMG_ERR_FORMAT);
    EXPECT_FALSE(std::filesystem::exists(path("empty.bmp")));
    img_free_dib(&dib);
}

TEST_F(ImgWrite, CompressionOutOfMemoryFallsBackToPlainRows) {
    Dib dib = make_dib(16, 2, 8, Bytes(32, 3), 256);
    platform_fail_allocations_after(0);
    ASSERT_EQ(img_write_file(path("out.bmp").c_str(), &dib, 1), IMG_OK);
    platform_fail_allocations_reset();
    EXPECT_EQ(get32(read("out.bmp"), 30), (uint32_t)BI_RGB);
    img_free_dib(&dib);
}

} // namespace

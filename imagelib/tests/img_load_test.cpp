// Loading bitmap files: real files of every depth and compression, refusals with their codes, short
// files and the colour counts.
#include "img_test_support.h"

using namespace imgtest;

namespace {

class ImgLoad : public TempDirTest {};

// Every pixel as the library reads it, through the display table.
void expect_pixels_match_listing(const Dib& dib, const std::string& listing_path) {
    PixelListing listing = read_listing(listing_path);
    ASSERT_EQ(dib.header.biWidth, listing.width);
    ASSERT_EQ(dib.header.biHeight, listing.height);
    ASSERT_EQ(listing.pixels.size(), (size_t)(listing.width * listing.height));
    for (const auto& [xy, color] : listing.pixels)
        ASSERT_EQ(img_get_pixel(&dib, xy.first, xy.second, 0), color) << "at " << xy.first << "," << xy.second;
}

TEST_F(ImgLoad, RealFilesOfEveryDepthDecodeAsTheirToolSays) {
    struct Case {
        const char* name;
        WORD bits;
        DWORD compression_in_file;
        SHORT colors;
    };
    const Case cases[] = {
        {"depth1", 1, 0, 2}, {"depth4", 4, 0, 16}, {"depth8", 8, 0, 256},
        {"depth24", 24, 0, 0}, {"rle8", 8, 1, 256}, {"rle4", 4, 2, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file;
        {
            std::ifstream in(fixture(std::string(c.name) + ".bmp"), std::ios::binary);
            file.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_EQ(file[30], c.compression_in_file);
        Dib dib{};
        ASSERT_EQ(img_load_file(fixture(std::string(c.name) + ".bmp").c_str(), &dib), IMG_OK);
        EXPECT_EQ(dib.header.biBitCount, c.bits);
        EXPECT_EQ(dib.header.biCompression, (DWORD)BI_RGB);
        if (c.compression_in_file) {
            EXPECT_EQ(dib.header.biSizeImage, 0u);
        }
        EXPECT_EQ(dib.num_colors, c.colors);
        EXPECT_EQ(dib.color_bytes, c.colors * 4);
        EXPECT_EQ(dib.scan_length, img_calc_scanlength(dib.header.biWidth, c.bits));
        EXPECT_EQ(dib.flags, 0);
        EXPECT_EQ(std::memcmp(dib.file_colors, dib.display_colors, dib.color_bytes), 0);
        expect_pixels_match_listing(dib, fixture(std::string(c.name) + ".txt"));
        img_free_dib(&dib);
    }
}

TEST_F(ImgLoad, RefusesWhatItCannotHold) {
    struct Case {
        const char* what;
        BmpLayout layout;
        int expected;
    };
    auto layout = [](int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t clr_used = 0) {
        BmpLayout s;
        s.width = w;
        s.height = h;
        s.bits = bits;
        s.compression = compression;
        s.clr_used = clr_used;
        s.colors = clr_used ? (clr_used > 256 ? 0 : clr_used) : (bits <= 8 ? 1u << bits : 0);
        s.size_image = compression ? 4 : 0;
        s.pixels = compression ? Bytes{0, 0, 0, 1} : Bytes(256, 0);
        return s;
    };
    const Case cases[] = {
        {"8-bit RLE4", layout(4, 2, 8, 2), IMG_ERR_FORMAT},
        {"4-bit RLE8", layout(4, 2, 4, 1), IMG_ERR_FORMAT},
        {"1-bit RLE8", layout(4, 2, 1, 1), IMG_ERR_FORMAT},
        {"24-bit RLE8", layout(4, 2, 24, 1), IMG_ERR_FORMAT},
        {"bitfields", layout(4, 2, 24, 3), IMG_ERR_FORMAT},
        {"16-bit", layout(4, 2, 16, 0), IMG_ERR_FORMAT},
        {"32-bit", layout(4, 2, 32, 0), IMG_ERR_FORMAT},
        {"2-bit", layout(4, 2, 2, 0), IMG_ERR_FORMAT},
        {"257 colours", layout(4, 2, 8, 0, 257), IMG_ERR_FORMAT},
        {"256 colours", layout(4, 2, 8, 0, 256), IMG_OK},
        {"width 0", layout(0, 2, 8, 0), IMG_ERR_FORMAT},
        {"negative width", layout(-4, 2, 8, 0), IMG_ERR_FORMAT},
        {"height 0", layout(4, 0, 8, 0), IMG_ERR_FORMAT},
        {"top-down", layout(4, -2, 8, 0), IMG_ERR_FORMAT},
        {"24-bit rows beyond the 16-bit rule", layout(21845, 1, 24, 0), IMG_ERR_FORMAT},
        {"widest 24-bit row", layout(21844, 1, 24, 0), IMG_OK},
        {"1-bit rows the rule wraps", layout(65535, 1, 1, 0), IMG_ERR_FORMAT},
        {"size beyond 32 bits", layout(16000, 0x7FFFFFFF, 24, 0), IMG_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("f.bmp", bmp_file(c.layout));
        Dib dib{};
        dib.bits = (HGLOBAL)1; // must be cleared on failure
        EXPECT_EQ(img_load_file(path("f.bmp").c_str(), &dib), c.expected);
        if (c.expected == IMG_OK)
            img_free_dib(&dib);
        EXPECT_EQ(dib.bits, (HGLOBAL)0);
    }
}

TEST_F(ImgLoad, SignatureAndShortHeaders) {
    BmpLayout s;
    s.colors = 256;
    s.pixels = Bytes(8, 7);
    Bytes good = bmp_file(s);
    struct Case {
        const char* what;
        Bytes file;
        int expected;
    };
    Bytes not_bm = good;
    not_bm[0] = 'M';
    not_bm[1] = 'B';
    const Case cases[] = {
        {"no BM", not_bm, IMG_ERR_FORMAT},
        {"no BM and nothing else", Bytes{'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, IMG_ERR_FORMAT},
        {"13 bytes", Bytes(good.begin(), good.begin() + 13), IMG_ERR_READ},
        {"info header cut", Bytes(good.begin(), good.begin() + 14 + 39), IMG_ERR_READ},
        {"colour table cut", Bytes(good.begin(), good.begin() + 14 + 40 + 1023), IMG_ERR_READ},
        {"empty", Bytes{}, IMG_ERR_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("f.bmp", c.file);
        Dib dib{};
        EXPECT_EQ(img_load_file(path("f.bmp").c_str(), &dib), c.expected);
        EXPECT_EQ(dib.bits, (HGLOBAL)0);
    }
    Dib dib{};
    EXPECT_EQ(img_load_file(path("missing.bmp").c_str(), &dib), IMG_ERR_OPEN);
}

TEST_F(ImgLoad, ShortPixelDataLoadsWithTheRestZero) {
    BmpLayout s;
    s.width = 4;
    s.height = 3;
    s.colors = 256;
    s.pixels = Bytes{1, 2, 3, 4, 5};
    write("f.bmp", bmp_file(s));
    Dib dib{};
    ASSERT_EQ(img_load_file(path("f.bmp").c_str(), &dib), IMG_OK);
    EXPECT_EQ(block_bytes(dib.bits, 12), (Bytes{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0}));
    img_free_dib(&dib);
}

TEST_F(ImgLoad, PlainPicturesGetAllTheirRowsWhateverTheSizeFieldSays) {
    BmpLayout s;
    s.width = 4;
    s.height = 3;
    s.colors = 2;
    s.clr_used = 2;
    s.size_image = 4; // smaller than the 12 bytes of rows
    s.pixels = Bytes{9, 9, 9, 9, 8, 8, 8, 8};
    write("f.bmp", bmp_file(s));
    Dib dib{};
    ASSERT_EQ(img_load_file(path("f.bmp").c_str(), &dib), IMG_OK);
    ASSERT_GE(GlobalSize(dib.bits), 12u);
    EXPECT_EQ(block_bytes(dib.bits, 12), (Bytes{9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(img_get_pixel_idx(&dib, 0, 0), 0); // top row, never in the file
    img_free_dib(&dib);
}

TEST_F(ImgLoad, ClrUsedSetsTheTableLengthAndWhereThePixelsStart) {
    BmpLayout s;
    s.width = 4;
    s.height = 1;
    s.clr_used = 16;
    s.colors = 16;
    s.pixels = Bytes{15, 0, 3, 1};
    write("f.bmp", bmp_file(s));
    Dib dib{};
    ASSERT_EQ(img_load_file(path("f.bmp").c_str(), &dib), IMG_OK);
    EXPECT_EQ(dib.num_colors, 16);
    EXPECT_EQ(dib.color_bytes, 64);
    EXPECT_EQ(block_bytes(dib.bits, 4), (Bytes{15, 0, 3, 1}));
    EXPECT_EQ(img_get_pixel(&dib, 0, 0, 0), RGB(255 - 15, 30, 15));
    img_free_dib(&dib);
}

TEST_F(ImgLoad, FromAnOpenHandleAtItsPosition) {
    BmpLayout s;
    s.width = 2;
    s.height = 1;
    s.bits = 24;
    s.pixels = Bytes{1, 2, 3, 4, 5, 6, 0, 0};
    Bytes file = {'x', 'y', 'z'};
    Bytes bmp = bmp_file(s);
    file.insert(file.end(), bmp.begin(), bmp.end());
    write("f.bin", file);
    HFILE h = _lopen(path("f.bin").c_str(), OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    ASSERT_EQ(_llseek(h, 3, 0), 3);
    Dib dib{};
    EXPECT_EQ(img_load_open_file(h, &dib), IMG_OK);
    _lclose(h);
    EXPECT_EQ(img_get_pixel(&dib, 1, 0, 0), RGB(6, 5, 4));
    img_free_dib(&dib);
}

TEST_F(ImgLoad, RunLengthFilesExpandAndCorruptOnesAreRefused) {
    BmpLayout s;
    s.width = 4;
    s.height = 2;
    s.colors = 256;
    s.compression = 1;
    s.pixels = Bytes{4, 7, 0, 0, 2, 9, 0, 1};
    s.size_image = (uint32_t)s.pixels.size();
    write("ok.bmp", bmp_file(s));
    Dib dib{};
    ASSERT_EQ(img_load_file(path("ok.bmp").c_str(), &dib), IMG_OK);
    EXPECT_EQ(dib.header.biSizeImage, 0u);
    EXPECT_EQ(block_bytes(dib.bits, 8), (Bytes{7, 7, 7, 7, 9, 9, 0, 0}));
    img_free_dib(&dib);

    s.pixels = Bytes{9, 7, 0, 1}; // a run longer than the rows
    s.size_image = 4;
    write("bad.bmp", bmp_file(s));
    EXPECT_EQ(img_load_file(path("bad.bmp").c_str(), &dib), IMG_ERR_FORMAT);
    EXPECT_EQ(dib.bits, (HGLOBAL)0);

    // A data size far beyond the file: the block holds what the file has.
    s.pixels = Bytes{4, 7, 0, 1};
    s.size_image = 0xFFFFFFF0u;
    write("huge.bmp", bmp_file(s));
    ASSERT_EQ(img_load_file(path("huge.bmp").c_str(), &dib), IMG_OK);
    EXPECT_EQ(block_bytes(dib.bits, 8), (Bytes{7, 7, 7, 7, 0, 0, 0, 0}));
    img_free_dib(&dib);

    s.pixels = Bytes{9, 7, 0, 1};
    s.size_image = 0; // run-length files must carry their data size
    write("nosize.bmp", bmp_file(s));
    EXPECT_EQ(img_load_file(path("nosize.bmp").c_str(), &dib), IMG_ERR_FORMAT);
}

TEST_F(ImgLoad, OutOfMemoryIsSeven) {
    Dib dib{};
    platform_fail_allocations_after(0);
    EXPECT_EQ(img_load_file(fixture("depth8.bmp").c_str(), &dib), IMG_ERR_MEMORY);
    EXPECT_EQ(dib.bits, (HGLOBAL)0);
    platform_fail_allocations_reset();
    // The run-length expansion's own block.
    platform_fail_allocations_after(1);
    EXPECT_EQ(img_load_file(fixture("rle8.bmp").c_str(), &dib), IMG_ERR_MEMORY);
    EXPECT_EQ(dib.bits, (HGLOBAL)0);
}

} // namespace

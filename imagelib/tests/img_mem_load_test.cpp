// Loading from memory, from resources and in blocks.
#include "img_test_support.h"

using namespace imgtest;

namespace {

class ImgMemLoad : public TempDirTest {};

BmpLayout small_picture(uint8_t fill) {
    BmpLayout s;
    s.width = 3;
    s.height = 2;
    s.colors = 16;
    s.clr_used = 16;
    s.pixels = Bytes(8, fill);
    return s;
}

TEST_F(ImgMemLoad, ConsecutivePicturesFromOneStream) {
    Bytes stream = dib_bytes(small_picture(5));
    BmpLayout second = small_picture(6);
    second.bits = 24;
    second.colors = 0;
    second.clr_used = 0;
    second.pixels = Bytes(24, 6);
    Bytes b = dib_bytes(second);
    size_t second_at = stream.size();
    stream.insert(stream.end(), b.begin(), b.end());

    const BYTE* cursor = stream.data();
    Dib first{}, next{};
    ASSERT_EQ(img_mem_load_dib(&cursor, &first), IMG_OK);
    EXPECT_EQ(cursor, stream.data() + second_at);
    EXPECT_EQ(first.num_colors, 16);
    EXPECT_EQ(std::memcmp(first.file_colors, first.display_colors, 64), 0);
    EXPECT_EQ(img_get_pixel_idx(&first, 2, 1), 5);
    ASSERT_EQ(img_mem_load_dib(&cursor, &next), IMG_OK);
    EXPECT_EQ(cursor, stream.data() + stream.size());
    EXPECT_EQ(next.header.biBitCount, 24);
    EXPECT_EQ(img_get_pixel(&next, 0, 0, 0), RGB(6, 6, 6));
    img_free_dib(&first);
    img_free_dib(&next);
}

TEST_F(ImgMemLoad, LargerHeaderMovesOnlyThePixels) {
    BmpLayout s = small_picture(7);
    Bytes b = dib_bytes(s);
    put32(b, 0, 44); // four bytes of something between colours and pixels
    b.insert(b.begin() + 40 + 64, {0xEE, 0xEE, 0xEE, 0xEE});
    const BYTE* cursor = b.data();
    Dib dib{};
    ASSERT_EQ(img_mem_load_dib(&cursor, &dib), IMG_OK);
    EXPECT_EQ(dib.header.biSize, 44u); // kept as it is
    EXPECT_EQ(cursor, b.data() + b.size());
    EXPECT_EQ(block_bytes(dib.bits, 8), Bytes(8, 7));
    img_free_dib(&dib);
}

TEST_F(ImgMemLoad, Refusals) {
    struct Case {
        const char* what;
        Bytes data;
        int expected;
    };
    Bytes core = dib_bytes(small_picture(1));
    put32(core, 0, 12);
    Bytes rle = dib_bytes(small_picture(1));
    put32(rle, 16, 2);
    put32(rle, 20, 2);
    put16(rle, 14, 4);
    const Case cases[] = {
        {"core header", core, IMG_ERR_FORMAT},
        {"RLE4 stream without its end", rle, IMG_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BYTE* cursor = c.data.data();
        Dib dib{};
        EXPECT_EQ(img_mem_load_dib(&cursor, &dib), c.expected);
        EXPECT_EQ(dib.bits, (HGLOBAL)0);
        EXPECT_EQ(cursor, c.data.data());
    }
}

// A bitmap file read in chunks: the block fills from offset 0 to total, and run-length data is
// expanded after the last chunk.
TEST_F(ImgMemLoad, BlockReadInChunks) {
    for (const char* name : {"depth8", "rle8", "rle4", "depth24"}) {
        SCOPED_TRACE(name);
        HFILE file = _lopen(fixture(std::string(name) + ".bmp").c_str(), OF_READ);
        ASSERT_NE(file, HFILE_ERROR);
        Dib dib{};
        int error = -1;
        DWORD total = img_block_read_init(file, &dib, &error);
        ASSERT_EQ(error, IMG_OK);
        ASSERT_GT(total, 0u);
        EXPECT_EQ(dib.bits, (HGLOBAL)0);
        DWORD offset = 0;
        int calls = 0;
        while (offset < total) {
            offset = img_block_read_next(file, &dib, total, 7, offset, &error);
            ASSERT_EQ(error, IMG_OK);
            ++calls;
        }
        _lclose(file);
        EXPECT_EQ(calls, (int)((total + 6) / 7));
        EXPECT_EQ(dib.header.biCompression, (DWORD)BI_RGB);
        PixelListing listing = read_listing(fixture(std::string(name) + ".txt"));
        for (const auto& [xy, color] : listing.pixels)
            ASSERT_EQ(img_get_pixel(&dib, xy.first, xy.second, 0), color);
        img_free_dib(&dib);
    }
}

TEST_F(ImgMemLoad, BlockReadOfAStreamDeclaredFarLongerThanTheFile) {
    BmpLayout s;
    s.width = 4;
    s.height = 1;
    s.colors = 256;
    s.compression = 1;
    s.pixels = Bytes{4, 7, 0, 1};
    s.size_image = 0xFFFFFFF0u;
    write("huge.bmp", bmp_file(s));
    HFILE file = _lopen(path("huge.bmp").c_str(), OF_READ);
    Dib dib{};
    int error = -1;
    DWORD total = img_block_read_init(file, &dib, &error);
    ASSERT_EQ(total, 0xFFFFFFF0u);
    DWORD offset = img_block_read_next(file, &dib, total, 1u << 20, 0, &error);
    ASSERT_EQ(error, IMG_OK);
    EXPECT_LT(GlobalSize(dib.bits), 64u);
    while (error == IMG_OK && offset < total)
        offset = img_block_read_next(file, &dib, total, 0x40000000u, offset, &error);
    _lclose(file);
    ASSERT_EQ(error, IMG_OK);
    EXPECT_EQ(block_bytes(dib.bits, 4), (Bytes{7, 7, 7, 7}));
    img_free_dib(&dib);
}

TEST_F(ImgMemLoad, BlockReadErrors) {
    BmpLayout s = small_picture(1);
    Bytes f = bmp_file(s);
    f[0] = 'X';
    write("bad.bmp", f);
    HFILE file = _lopen(path("bad.bmp").c_str(), OF_READ);
    Dib dib{};
    int error = -1;
    EXPECT_EQ(img_block_read_init(file, &dib, &error), 0u);
    EXPECT_EQ(error, IMG_ERR_FORMAT);
    _lclose(file);

    write("good.bmp", bmp_file(s));
    file = _lopen(path("good.bmp").c_str(), OF_READ);
    DWORD total = img_block_read_init(file, &dib, &error);
    ASSERT_EQ(error, IMG_OK);
    platform_fail_allocations_after(0);
    EXPECT_EQ(img_block_read_next(file, &dib, total, 4, 0, &error), 0u);
    EXPECT_EQ(error, IMG_ERR_MEMORY);
    EXPECT_EQ(dib.bits, (HGLOBAL)0);
    platform_fail_allocations_reset();
    _lclose(file);
}

} // namespace

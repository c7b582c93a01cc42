// Run-length expansion and compression.
#include "img_test_support.h"

using namespace imgtest;

namespace {

class ImgRle : public TempDirTest {};

// A picture whose bits hold an encoded stream.
Dib encoded_dib(int32_t width, int32_t height, uint16_t bits, const Bytes& stream) {
    Dib dib{};
    dib.header.biSize = 40;
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biBitCount = bits;
    dib.header.biCompression = bits == 8 ? BI_RLE8 : BI_RLE4;
    dib.header.biSizeImage = (DWORD)stream.size();
    dib.scan_length = img_calc_scanlength(width, bits);
    dib.bits = GlobalAlloc(GMEM_MOVEABLE, stream.size() ? stream.size() : 1);
    if (!stream.empty())
        std::memcpy(GlobalLock(dib.bits), stream.data(), stream.size());
    GlobalUnlock(dib.bits);
    return dib;
}

struct ExpandCase {
    const char* what;
    int32_t width, height;
    uint16_t bits;
    Bytes stream;
    int expected;
    Bytes rows; // when expected is 0
};

TEST_F(ImgRle, Expansion) {
    const ExpandCase cases[] = {
        {"unwritten pixel stays zero", 4, 1, 8, {3, 5, 0, 0, 0, 1}, 0, {5, 5, 5, 0}},
        {"absolute run consumes its pad byte", 4, 1, 8, {0, 3, 0x0A, 0x0B, 0x0C, 0, 1, 9, 0, 1}, 0,
         {0x0A, 0x0B, 0x0C, 9}},
        {"absolute run of even length has no pad", 4, 1, 8, {0, 4, 1, 2, 3, 4, 0, 1}, 0, {1, 2, 3, 4}},
        {"end of line moves to the next row", 2, 2, 8, {1, 3, 0, 0, 2, 4, 0, 1}, 0, {3, 0, 0, 0, 4, 4, 0, 0}},
        {"delta moves right and up", 4, 3, 8, {0, 2, 1, 2, 1, 6, 0, 1}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0}},
        {"encoded run may fill the row padding", 3, 1, 8, {4, 1, 0, 1}, 0, {1, 1, 1, 1}},
        {"no end of bitmap", 4, 1, 8, {4, 1}, IMG_ERR_FORMAT, {}},
        {"stream ends inside a pair", 4, 1, 8, {4, 1, 0}, IMG_ERR_FORMAT, {}},
        {"run past the rows", 4, 1, 8, {5, 1, 0, 1}, IMG_ERR_FORMAT, {}},
        {"absolute run past the rows", 4, 1, 8, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, IMG_ERR_FORMAT, {}},
        {"absolute run past the data", 4, 1, 8, {0, 4, 1, 2}, IMG_ERR_FORMAT, {}},
        {"delta past the last row, then a run", 4, 2, 8, {0, 2, 0, 5, 1, 1, 0, 1}, IMG_ERR_FORMAT, {}},
        {"delta past the last row, then the end", 4, 2, 8, {0, 2, 0, 5, 0, 1}, 0, Bytes(8, 0)},
        {"delta bytes missing", 4, 2, 8, {0, 2, 1}, IMG_ERR_FORMAT, {}},
        {"lines past the last row, then a run", 4, 1, 8, {0, 0, 0, 0, 1, 1, 0, 1}, IMG_ERR_FORMAT, {}},
        {"empty stream", 4, 1, 8, {}, IMG_ERR_FORMAT, {}},
        {"RLE4 encoded run alternates nibbles", 5, 1, 4, {5, 0x12, 0, 1}, 0, {0x12, 0x12, 0x10, 0}},
        {"RLE4 absolute run of 3 has no pad", 4, 1, 4, {0, 3, 0x12, 0x30, 1, 0x40, 0, 1}, 0, {0x12, 0x34, 0, 0}},
        {"RLE4 absolute run of 5 is padded", 8, 1, 4, {0, 5, 0x12, 0x34, 0x50, 0, 2, 0x66, 0, 1}, 0,
         {0x12, 0x34, 0x56, 0x60}},
        {"RLE4 delta by an odd count", 8, 1, 4, {1, 0x70, 0, 2, 1, 0, 1, 0x90, 0, 1}, 0, {0x70, 0x90, 0, 0}},
        {"RLE4 run past the rows", 8, 1, 4, {9, 0x11, 0, 1}, IMG_ERR_FORMAT, {}},
        {"RLE4 absolute run past the data", 8, 1, 4, {0, 6, 0x12, 0x34}, IMG_ERR_FORMAT, {}},
        {"RLE4 delta past the last row, then a run", 8, 1, 4, {0, 2, 0, 1, 1, 0x10, 0, 1}, IMG_ERR_FORMAT, {}},
    };
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.what);
        Dib dib = encoded_dib(c.width, c.height, c.bits, c.stream);
        HGLOBAL before = dib.bits;
        int result = c.bits == 8 ? img_expand_RLE8(&dib, (DWORD)c.stream.size())
                                 : img_expand_RLE4(&dib, (DWORD)c.stream.size());
        EXPECT_EQ(result, c.expected);
        if (c.expected == IMG_OK) {
            EXPECT_EQ(dib.header.biCompression, (DWORD)BI_RGB);
            EXPECT_EQ(dib.header.biSizeImage, 0u);
            EXPECT_EQ(block_bytes(dib.bits, c.rows.size()), c.rows);
        } else {
            EXPECT_EQ(dib.bits, before); // unchanged
            EXPECT_EQ(dib.header.biCompression, (DWORD)(c.bits == 8 ? BI_RLE8 : BI_RLE4));
        }
        img_free_dib(&dib);
    }
}

TEST_F(ImgRle, ExpansionNeverReadsPastTheBlockWhateverTheSizeSays) {
    Dib dib = encoded_dib(4, 1, 8, {4, 1});
    EXPECT_EQ(img_expand_RLE8(&dib, 1000000), IMG_ERR_FORMAT);
    img_free_dib(&dib);
}

TEST_F(ImgRle, ExpansionOutOfMemory) {
    Dib dib = encoded_dib(4, 1, 8, {4, 1, 0, 1});
    platform_fail_allocations_after(0);
    EXPECT_EQ(img_expand_RLE8(&dib, 4), IMG_ERR_MEMORY);
    platform_fail_allocations_reset();
    img_free_dib(&dib);
}

Bytes compress(const Dib& dib, int* result) {
    HGLOBAL block = 0;
    DWORD size = 0;
    *result = dib.header.biBitCount == 8 ? img_compress_RLE8(&dib, &block, &size)
                                         : img_compress_RLE4(&dib, &block, &size);
    if (*result != IMG_OK)
        return {};
    Bytes out = block_bytes(block, size);
    GlobalFree(block);
    return out;
}

struct CompressCase {
    const char* what;
    int32_t width;
    uint16_t bits;
    Bytes row;     // the bottom row, padded; the rows above hold one colour, so that the whole fits
    Bytes encoded; // that row's encoding with its end of line
};

TEST_F(ImgRle, CompressionChoosesRuns) {
    Bytes twelve_distinct;
    for (int i = 0; i < 12; ++i)
        twelve_distinct.push_back((uint8_t)(i + 1));
    Bytes mixed = {1, 2, 3, 9, 9, 9, 9, 9, 9, 9, 9, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    Bytes nibbles = {0x12, 0x34, 0x56, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    Bytes nibbles_odd = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xB0, 0, 0}; // 11 pixels
    const CompressCase cases[] = {
        {"16 equal bytes", 16, 8, Bytes(16, 0x42), {16, 0x42, 0, 0}},
        {"absolute runs closed with pads, encoded runs", 24, 8, mixed,
         {0, 3, 1, 2, 3, 0, 8, 9, 0, 3, 4, 5, 6, 0, 10, 7, 0, 0}},
        {"distinct bytes are re-encoded raw", 12, 8, twelve_distinct,
         {0, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0}},
        {"RLE4 absolute then encoded", 24, 4, nibbles, {0, 6, 0x12, 0x34, 0x56, 0, 18, 0x77, 0, 0}},
        {"RLE4 one colour", 32, 4, Bytes(16, 0xAB), {32, 0xAB, 0, 0}},
        {"RLE4 distinct pixels are re-encoded raw", 11, 4, nibbles_odd,
         {0, 11, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xB0, 0, 0}},
    };
    const int32_t height = 8;
    for (const CompressCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes rows = c.row, expected = c.encoded;
        for (int32_t y = 1; y < height; ++y) {
            rows.insert(rows.end(), c.row.size(), 0x55);
            expected.insert(expected.end(), {(uint8_t)c.width, 0x55, 0, 0});
        }
        expected.insert(expected.end(), {0, 1});
        Dib dib = make_dib(c.width, height, c.bits, rows, c.bits == 8 ? 256 : 16);
        int result;
        EXPECT_EQ(compress(dib, &result), expected);
        EXPECT_EQ(result, IMG_OK);
        img_free_dib(&dib);
    }
}

TEST_F(ImgRle, SixteenByTwoOfOneByteCompressesToTenBytes) {
    Dib dib = make_dib(16, 2, 8, Bytes(32, 0x42), 256);
    int result;
    EXPECT_EQ(compress(dib, &result), (Bytes{16, 0x42, 0, 0, 16, 0x42, 0, 0, 0, 1}));
    img_free_dib(&dib);
}

TEST_F(ImgRle, CompressionRefusals) {
    int result;
    Dib dib24 = make_dib(4, 1, 24, Bytes(12, 0), 0);
    compress(dib24, &result);
    EXPECT_EQ(img_compress_RLE8(&dib24, nullptr, nullptr), IMG_ERR_FORMAT);
    EXPECT_EQ(img_compress_RLE4(&dib24, nullptr, nullptr), IMG_ERR_FORMAT);
    img_free_dib(&dib24);
    // Rows of 8 bytes or less leave no room: the output must stay 8 bytes clear of its end.
    Dib tiny = make_dib(8, 1, 8, Bytes(8, 1), 256);
    compress(tiny, &result);
    EXPECT_NE(result, IMG_OK);
    img_free_dib(&tiny);
    // Noise does not compress.
    Bytes noise;
    for (int i = 0; i < 64; ++i)
        noise.push_back((uint8_t)(i * 37 % 251));
    Dib noisy = make_dib(8, 8, 8, noise, 256);
    compress(noisy, &result);
    EXPECT_NE(result, IMG_OK);
    img_free_dib(&noisy);
    Dib plain = make_dib(64, 1, 8, Bytes(64, 1), 256);
    platform_fail_allocations_after(0);
    compress(plain, &result);
    EXPECT_EQ(result, IMG_ERR_MEMORY);
    platform_fail_allocations_reset();
    img_free_dib(&plain);
}

// Compression followed by expansion gives the rows back, for many shapes of row.
TEST_F(ImgRle, RoundTrip) {
    int compressed = 0;
    for (uint16_t bits : {4, 8}) {
        for (int32_t width : {1, 2, 3, 4, 5, 7, 8, 9, 31, 64, 255, 256, 257, 300, 513}) {
            SCOPED_TRACE(::testing::Message() << bits << " bits, width " << width);
            const int32_t height = 6;
            LONG scan = img_calc_scanlength(width, bits);
            Bytes rows((size_t)scan * height, 0);
            uint32_t seed = (uint32_t)width * 7 + bits;
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    seed = seed * 1103515245u + 12345u;
                    // Runs of varying length with noise between them.
                    uint8_t v = (uint8_t)((x / (2 + y * 5)) % 5 + ((seed >> 16) % 23 == 0 ? 7 : 0));
                    if (bits == 8)
                        rows[(size_t)y * scan + x] = v;
                    else
                        rows[(size_t)y * scan + x / 2] |= (uint8_t)((v & 15) << (x % 2 ? 0 : 4));
                }
            }
            Dib dib = make_dib(width, height, bits, rows, bits == 8 ? 256 : 16);
            HGLOBAL block = 0;
            DWORD size = 0;
            int result = bits == 8 ? img_compress_RLE8(&dib, &block, &size) : img_compress_RLE4(&dib, &block, &size);
            if (result != IMG_OK) {
                img_free_dib(&dib);
                continue; // did not fit: the writer stores such pictures plainly
            }
            ++compressed;
            Dib back = make_dib(width, height, bits, {}, 0);
            GlobalFree(back.bits);
            back.bits = block;
            back.header.biCompression = bits == 8 ? BI_RLE8 : BI_RLE4;
            ASSERT_EQ(bits == 8 ? img_expand_RLE8(&back, size) : img_expand_RLE4(&back, size), IMG_OK);
            // Padding bytes are not part of the picture: compare pixels.
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    ASSERT_EQ(img_get_pixel_idx(&back, x, y), img_get_pixel_idx(&dib, x, y)) << x << "," << y;
            img_free_dib(&back);
            img_free_dib(&dib);
        }
    }
    EXPECT_GE(compressed, 12); // most shapes compress; the rest are covered by the writer's fallback
}

} // namespace

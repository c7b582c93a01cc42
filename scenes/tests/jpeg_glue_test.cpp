// JPEG glue over the real libjpeg: decoding at offsets inside larger files, the Dib it fills, encoding
// from every accepted depth, and the refusals.
#include "jpeg_glue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform_ext.h"
#include "scene_test_files.h"

namespace {

struct DibHolder {
    Dib dib{};
    ~DibHolder() { img_free_dib(&dib); }
};

const BYTE* locked(const Dib& dib) {
    return static_cast<const BYTE*>(GlobalLock(dib.bits));
}

// Pixel (x, y from the top) of a 24-bit Dib as red, green, blue.
void pixel_rgb(const Dib& dib, const BYTE* rows, int x, int y, int out[3]) {
    const BYTE* p = rows + static_cast<size_t>(dib.header.biHeight - 1 - y) * dib.scan_length + 3 * x;
    out[0] = p[2];
    out[1] = p[1];
    out[2] = p[0];
}

// Largest channel difference between a decoded 24-bit Dib and the test pattern.
int worst_pattern_error(const Dib& dib) {
    const BYTE* rows = locked(dib);
    int worst = 0;
    for (int y = 0; y < dib.header.biHeight; ++y)
        for (int x = 0; x < dib.header.biWidth; ++x) {
            int rgb[3];
            pixel_rgb(dib, rows, x, y, rgb);
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(rgb[c] - pattern_sample(x, y, c)));
        }
    GlobalUnlock(dib.bits);
    return worst;
}

class JpegGlue : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(JpegGlue, DecodesColourBottomUpInBlueGreenRedOrder) {
    std::string path = dir.file("c.jpg");
    write_bytes(path, make_jpeg(16, 8, 3, 100));
    DibHolder d;
    ASSERT_EQ(jpeg_load_file(path.c_str(), &d.dib, 0), IMG_OK);
    EXPECT_EQ(d.dib.header.biSize, 40u);
    EXPECT_EQ(d.dib.header.biWidth, 16);
    EXPECT_EQ(d.dib.header.biHeight, 8);
    EXPECT_EQ(d.dib.header.biPlanes, 1);
    EXPECT_EQ(d.dib.header.biBitCount, 24);
    EXPECT_EQ(d.dib.header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(d.dib.header.biSizeImage, 0u);
    EXPECT_EQ(d.dib.num_colors, 0);
    EXPECT_EQ(d.dib.color_bytes, 0);
    EXPECT_EQ(d.dib.scan_length, 48);
    ASSERT_NE(d.dib.bits, nullptr);
    EXPECT_GE(GlobalSize(d.dib.bits), static_cast<SIZE_T>(48 * 8));
    EXPECT_LE(worst_pattern_error(d.dib), 24) << "colours should survive a quality-100 round trip closely";
}

TEST_F(JpegGlue, GreyStreamGivesThreeEqualBytes) {
    std::string path = dir.file("g.jpg");
    write_bytes(path, make_jpeg(9, 5, 1));
    DibHolder d;
    ASSERT_EQ(jpeg_load_file(path.c_str(), &d.dib, 0), IMG_OK);
    EXPECT_EQ(d.dib.header.biBitCount, 24);
    EXPECT_EQ(d.dib.scan_length, 28);
    const BYTE* rows = locked(d.dib);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            int rgb[3];
            pixel_rgb(d.dib, rows, x, y, rgb);
            EXPECT_EQ(rgb[0], rgb[1]);
            EXPECT_EQ(rgb[1], rgb[2]);
        }
    GlobalUnlock(d.dib.bits);
}

TEST_F(JpegGlue, OnePixelWideRowsArePaddedToFour) {
    std::string path = dir.file("w1.jpg");
    write_bytes(path, make_jpeg(1, 3, 3));
    DibHolder d;
    ASSERT_EQ(jpeg_load_file(path.c_str(), &d.dib, 0), IMG_OK);
    EXPECT_EQ(d.dib.header.biWidth, 1);
    EXPECT_EQ(d.dib.scan_length, 4);
}

TEST_F(JpegGlue, StreamInsideALargerFileIsReadFromItsOffsetAndStopsAtItsEnd) {
    Bytes stream = make_jpeg(8, 8, 3);
    Bytes file;
    file.reserve(1000 + stream.size() + 5000);
    for (int i = 0; i < 1000; ++i) file.push_back(0x5A);
    for (uint8_t b : stream) file.push_back(b);
    // What follows is not JPEG data: reading it would fail the decode.
    for (int i = 0; i < 5000; ++i) file.push_back(static_cast<uint8_t>(i * 31));
    std::string path = dir.file("scene.bin");
    write_bytes(path, file);
    DibHolder d;
    ASSERT_EQ(jpeg_load_file(path.c_str(), &d.dib, 1000), IMG_OK);
    EXPECT_EQ(d.dib.header.biWidth, 8);
    EXPECT_EQ(d.dib.header.biHeight, 8);
}

TEST_F(JpegGlue, RefusedStreamsLeaveNoPixelBlock) {
    Bytes good = make_jpeg(8, 8, 3);
    Bytes truncated_header(good.begin(), good.begin() + 20);
    Bytes corrupt = good;
    for (size_t i = 2; i < corrupt.size() / 2; ++i) corrupt[i] = 0xFF; // markers destroyed
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"not a JPEG stream", Bytes(300, 0x42)},
        {"empty file", Bytes()},
        {"cut inside the header", truncated_header},
        {"corrupt header", corrupt},
        {"four-component CMYK stream", make_jpeg(8, 8, 4)},
        {"wider than a 16-bit row length allows", make_jpeg(21845, 1, 1, 50)},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("bad.jpg");
        write_bytes(path, c.data);
        Dib d;
        std::memset(&d, 0x33, sizeof(d));
        EXPECT_EQ(jpeg_load_file(path.c_str(), &d, 0), IMG_ERR_FORMAT) << c.name;
        EXPECT_EQ(d.bits, nullptr) << c.name;
        EXPECT_EQ(d.header.biWidth, 0) << c.name << ": the record is cleared";
    }
}

TEST_F(JpegGlue, NoMemoryForThePixelsIsOutOfMemory) {
    std::string path = dir.file("m.jpg");
    write_bytes(path, make_jpeg(8, 8, 3));
    long before = platform_global_blocks_live();
    platform_fail_allocations_after(0);
    Dib d{};
    int code = jpeg_load_file(path.c_str(), &d, 0);
    platform_fail_allocations_reset();
    EXPECT_EQ(code, IMG_ERR_MEMORY);
    EXPECT_EQ(d.bits, nullptr);
    EXPECT_EQ(platform_global_blocks_live(), before);
}

TEST_F(JpegGlue, FailedDecodesLeaveNoBlockBehind) {
    Bytes cut = make_jpeg(64, 64, 3);
    cut.resize(cut.size() / 2);
    Bytes bad_scan = make_jpeg(64, 64, 3);
    for (size_t i = bad_scan.size() / 2; i < bad_scan.size() - 2; i += 7) bad_scan[i] = 0xFF; // stray markers
    long before = platform_global_blocks_live();
    for (const Bytes& data : {make_jpeg(8, 8, 4), Bytes(100, 1), cut, bad_scan}) {
        std::string path = dir.file("x.jpg");
        write_bytes(path, data);
        Dib d{};
        if (jpeg_load_file(path.c_str(), &d, 0) == IMG_OK) img_free_dib(&d);
        EXPECT_EQ(d.bits, nullptr);
    }
    EXPECT_EQ(platform_global_blocks_live(), before);
}

TEST_F(JpegGlue, WidestAcceptedPictureDecodes) {
    std::string path = dir.file("wide.jpg");
    write_bytes(path, make_jpeg(21844, 1, 1, 50));
    DibHolder d;
    ASSERT_EQ(jpeg_load_file(path.c_str(), &d.dib, 0), IMG_OK);
    EXPECT_EQ(d.dib.scan_length, 65532);
}

TEST_F(JpegGlue, MissingFileIsCannotOpen) {
    DibHolder d;
    EXPECT_EQ(jpeg_load_file(dir.file("none.jpg").c_str(), &d.dib, 0), IMG_ERR_OPEN);
    EXPECT_EQ(d.dib.bits, nullptr);
}

TEST_F(JpegGlue, OffsetPastTheEndIsCorrupt) {
    std::string path = dir.file("short.jpg");
    write_bytes(path, make_jpeg(8, 8, 3));
    DibHolder d;
    EXPECT_EQ(jpeg_load_file(path.c_str(), &d.dib, 1u << 20), IMG_ERR_FORMAT);
    EXPECT_EQ(d.dib.bits, nullptr);
}

TEST_F(JpegGlue, TruncatedScanDataIsAWarningNotAFailure) {
    Bytes stream = make_jpeg(64, 64, 3);
    stream.resize(stream.size() * 2 / 3);
    std::string path = dir.file("cut.jpg");
    write_bytes(path, stream);
    DibHolder d;
    EXPECT_EQ(jpeg_load_file(path.c_str(), &d.dib, 0), IMG_OK);
    EXPECT_NE(d.dib.bits, nullptr);
}

TEST_F(JpegGlue, WritesAndReadsBack24Bit) {
    DibHolder src;
    make_pattern_dib(src.dib, 13, 7);
    std::string path = dir.file("out.jpg");
    JpegWriteOptions options{100, 0, 1};
    ASSERT_EQ(jpeg_write_file(path.c_str(), &src.dib, &options), IMG_OK);
    DibHolder back;
    ASSERT_EQ(jpeg_load_file(path.c_str(), &back.dib, 0), IMG_OK);
    ASSERT_EQ(back.dib.header.biWidth, 13);
    ASSERT_EQ(back.dib.header.biHeight, 7);
    EXPECT_LE(worst_pattern_error(back.dib), 24) << "rows are fed top first and in red, green, blue order";
}

// A 1-bit picture: left half colour 0, right half colour 1 of its table.
void make_two_colour_dib(Dib& dib, int width, int height, RGBQUAD c0, RGBQUAD c1) {
    init_dib_header(dib, width, height, 1);
    dib.num_colors = 2;
    dib.color_bytes = 8;
    dib.display_colors[0] = dib.file_colors[0] = c0;
    dib.display_colors[1] = dib.file_colors[1] = c1;
    auto* rows = static_cast<BYTE*>(GlobalLock(dib.bits));
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) rows[y * dib.scan_length + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    GlobalUnlock(dib.bits);
}

TEST_F(JpegGlue, OneBitPictureBecomesItsTwoColours) {
    DibHolder src;
    make_two_colour_dib(src.dib, 32, 16, RGBQUAD{0, 0, 200, 0}, RGBQUAD{200, 0, 0, 0}); // red | blue
    std::string path = dir.file("one.jpg");
    JpegWriteOptions colour{100, 0, 0};
    ASSERT_EQ(jpeg_write_file(path.c_str(), &src.dib, &colour), IMG_OK);
    DibHolder back;
    ASSERT_EQ(jpeg_load_file(path.c_str(), &back.dib, 0), IMG_OK);
    const BYTE* rows = locked(back.dib);
    int left[3], right[3];
    pixel_rgb(back.dib, rows, 4, 8, left);
    pixel_rgb(back.dib, rows, 28, 8, right);
    GlobalUnlock(back.dib.bits);
    EXPECT_NEAR(left[0], 200, 20);
    EXPECT_NEAR(left[2], 0, 20);
    EXPECT_NEAR(right[0], 0, 20);
    EXPECT_NEAR(right[2], 200, 20);

    JpegWriteOptions grey{100, 1, 0};
    ASSERT_EQ(jpeg_write_file(path.c_str(), &src.dib, &grey), IMG_OK);
    DibHolder grey_back;
    ASSERT_EQ(jpeg_load_file(path.c_str(), &grey_back.dib, 0), IMG_OK);
    rows = locked(grey_back.dib);
    pixel_rgb(grey_back.dib, rows, 4, 8, left);
    GlobalUnlock(grey_back.dib.bits);
    EXPECT_EQ(left[0], left[1]);
    EXPECT_EQ(left[1], left[2]);
}

TEST_F(JpegGlue, EightAndFourBitPicturesExpandThroughTheirTables) {
    for (WORD bits : {WORD{4}, WORD{8}}) {
        DibHolder src;
        Dib& d = src.dib;
        init_dib_header(d, 8, 2, bits);
        d.num_colors = static_cast<SHORT>(bits == 4 ? 16 : 256);
        d.color_bytes = static_cast<WORD>(d.num_colors * 4);
        d.display_colors[3] = RGBQUAD{10, 180, 40, 0};
        auto* rows = static_cast<BYTE*>(GlobalLock(d.bits));
        std::memset(rows, bits == 4 ? 0x33 : 0x03, static_cast<size_t>(d.scan_length) * 2);
        GlobalUnlock(d.bits);
        std::string path = dir.file("pal.jpg");
        JpegWriteOptions options{100, 0, 0};
        ASSERT_EQ(jpeg_write_file(path.c_str(), &d, &options), IMG_OK) << bits;
        DibHolder back;
        ASSERT_EQ(jpeg_load_file(path.c_str(), &back.dib, 0), IMG_OK);
        const BYTE* out = locked(back.dib);
        int rgb[3];
        pixel_rgb(back.dib, out, 3, 1, rgb);
        GlobalUnlock(back.dib.bits);
        EXPECT_NEAR(rgb[0], 40, 12) << bits;
        EXPECT_NEAR(rgb[1], 180, 12) << bits;
        EXPECT_NEAR(rgb[2], 10, 12) << bits;
    }
}

TEST_F(JpegGlue, WriteRefusals) {
    JpegWriteOptions options{85, 0, 0};
    DibHolder good;
    make_pattern_dib(good.dib, 4, 4);
    EXPECT_EQ(jpeg_write_file(dir.file("no/such/dir.jpg").c_str(), &good.dib, &options), IMG_ERR_CREATE);

    Dib empty{};
    empty.header.biWidth = 4;
    empty.header.biHeight = 4;
    empty.header.biBitCount = 24;
    EXPECT_EQ(jpeg_write_file(dir.file("e.jpg").c_str(), &empty, &options), IMG_ERR_FORMAT) << "no pixel block";

    DibHolder odd;
    make_pattern_dib(odd.dib, 4, 4);
    odd.dib.header.biBitCount = 16;
    EXPECT_EQ(jpeg_write_file(dir.file("d.jpg").c_str(), &odd.dib, &options), IMG_ERR_FORMAT) << "16-bit depth";

    DibHolder small;
    make_pattern_dib(small.dib, 4, 4);
    small.dib.header.biHeight = 400; // more rows than the block holds
    EXPECT_EQ(jpeg_write_file(dir.file("s.jpg").c_str(), &small.dib, &options), IMG_ERR_FORMAT);
    small.dib.header.biHeight = 4;
    small.dib.header.biWidth = 21845; // a row length the 16-bit rule cannot express
    EXPECT_EQ(jpeg_write_file(dir.file("w.jpg").c_str(), &small.dib, &options), IMG_ERR_FORMAT);
}

} // namespace

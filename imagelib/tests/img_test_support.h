// Shared pieces of the image library's tests: a per-test temporary directory, bitmap files built byte
// by byte, pictures made in memory, and the pixel listings ImageMagick writes for the fixtures.
#pragma once

#include <gtest/gtest.h>

#include "img.h"
#include "platform_ext.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace imgtest {

using Bytes = std::vector<uint8_t>;

inline std::string fixture(const std::string& name) {
    return std::string(GLENMOOR_SOURCE_DIR) + "/imagelib/fixtures/" + name;
}

// A fresh directory per test, removed afterwards; checks that the test left no global block behind.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("imgtest_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        blocks_before_ = platform_global_blocks_live();
    }
    void TearDown() override {
        platform_fail_allocations_reset();
        EXPECT_EQ(platform_global_blocks_live(), blocks_before_) << "global blocks leaked";
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    Bytes read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path dir_;
    long blocks_before_ = 0;
};

inline void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = (uint8_t)(v >> (8 * i));
}

// Header fields of a bitmap to build; the colour table gets `colors` entries (blue = index, green =
// 2 x index, red = 255 - index) and the pixel data follows it.
struct BmpLayout {
    int32_t width = 4;
    int32_t height = 2;
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t size_image = 0;
    uint32_t clr_used = 0;
    uint32_t clr_important = 0;
    uint32_t colors = 0;
    Bytes pixels;
};

inline RGBQUAD test_color(uint32_t i) {
    return RGBQUAD{(BYTE)i, (BYTE)(2 * i), (BYTE)(255 - i), 0};
}

// BITMAPINFOHEADER, colour table and pixel data (the memory form of a picture).
inline Bytes dib_bytes(const BmpLayout& s) {
    Bytes b(40 + s.colors * 4);
    put32(b, 0, 40);
    put32(b, 4, (uint32_t)s.width);
    put32(b, 8, (uint32_t)s.height);
    put16(b, 12, 1);
    put16(b, 14, s.bits);
    put32(b, 16, s.compression);
    put32(b, 20, s.size_image);
    put32(b, 32, s.clr_used);
    put32(b, 36, s.clr_important);
    for (uint32_t i = 0; i < s.colors; ++i)
        std::memcpy(&b[40 + i * 4], &(const RGBQUAD&)test_color(i), 4);
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

// A whole bitmap file: "BM" file header in front of dib_bytes.
inline Bytes bmp_file(const BmpLayout& s) {
    Bytes body = dib_bytes(s);
    Bytes b(14 + body.size());
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, (uint32_t)b.size());
    put32(b, 10, 14 + 40 + s.colors * 4);
    std::memcpy(b.data() + 14, body.data(), body.size());
    return b;
}

// The bytes of a global block.
inline Bytes block_bytes(HGLOBAL block, size_t size) {
    const uint8_t* p = (const uint8_t*)GlobalLock(block);
    Bytes out(p, p + size);
    GlobalUnlock(block);
    return out;
}

// A picture made in memory with the given rows (bottom-up, padded) and a colour table of `colors`
// test colours; the caller frees it with img_free_dib.
inline Dib make_dib(int32_t width, int32_t height, uint16_t bits, const Bytes& rows, int colors) {
    Dib dib{};
    dib.header.biSize = 40;
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = bits;
    dib.num_colors = (SHORT)colors;
    dib.color_bytes = (WORD)(colors * 4);
    dib.scan_length = img_calc_scanlength(width, bits);
    for (int i = 0; i < colors; ++i)
        dib.file_colors[i] = dib.display_colors[i] = test_color((uint32_t)i);
    Bytes padded = rows;
    padded.resize((size_t)dib.scan_length * (size_t)height);
    dib.bits = GlobalAlloc(GMEM_MOVEABLE, padded.size());
    std::memcpy(GlobalLock(dib.bits), padded.data(), padded.size());
    GlobalUnlock(dib.bits);
    return dib;
}

// ImageMagick's pixel enumeration: (x, y from the top) -> colour reference.
struct PixelListing {
    int width = 0, height = 0;
    std::map<std::pair<int, int>, COLORREF> pixels;
};

inline PixelListing read_listing(const std::string& path) {
    PixelListing out;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::sscanf(line.c_str(), "# ImageMagick pixel enumeration: %d,%d", &out.width, &out.height);
    while (std::getline(in, line)) {
        int x, y;
        unsigned r, g, b;
        size_t hash = line.find('#');
        if (std::sscanf(line.c_str(), "%d,%d:", &x, &y) == 2 && hash != std::string::npos &&
            std::sscanf(line.c_str() + hash, "#%02X%02X%02X", &r, &g, &b) == 3)
            out.pixels[{x, y}] = RGB(r, g, b);
    }
    return out;
}

} // namespace imgtest

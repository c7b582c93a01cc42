// Files for the scene reader and JPEG glue tests: a per-test directory, JPEG streams made by libjpeg
// itself, bitmap files and scene files laid out byte by byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "img.h"

using Bytes = std::vector<uint8_t>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void write_bytes(const std::string& path, const Bytes& data);
Bytes read_bytes(const std::string& path);

// A JPEG stream straight from libjpeg: `components` 1 (grey), 3 (RGB) or 4 (CMYK); pixel (x, y)
// channel c is (40 + x * 4 + y * 6 + c * 40) & 0xFF, smooth for pictures below 16 x 16.
Bytes make_jpeg(int width, int height, int components, int quality = 95);
uint8_t pattern_sample(int x, int y, int c);
// The same from any sample function: channel c of pixel (x, y).
using SampleFn = std::function<uint8_t(int x, int y, int c)>;
Bytes make_jpeg_of(int width, int height, int components, const SampleFn& sample, int quality = 95);

// A bitmap file: 24-bit rows of one colour, or 1-bit rows with a black left half and white right half.
Bytes make_bmp_24(int width, int height, uint8_t r, uint8_t g, uint8_t b);
Bytes make_bmp_1_split(int width, int height);

// Raw palette records.
Bytes make_palette_rgb1(int16_t count, uint32_t first_colour);
Bytes make_palette_4058();

// A scene file: header fields, texts and entries; offsets are computed unless `offsets` is set.
struct SceneFileLayout {
    std::optional<int32_t> entry_count; // default: the number of entries
    int32_t rect[4] = {0, 0, 4, 2};
    uint32_t has_palette = 0, has_preview = 0, has_masks = 0;
    std::string description, title;
    std::optional<int32_t> description_length, title_length; // default: the texts' sizes
    uint32_t fall_count = 0;
    std::vector<Bytes> entries;
    std::vector<uint32_t> offsets; // empty: real offsets
};
Bytes make_scene(const SceneFileLayout& layout);

// A cleared Dib with the header of a BI_RGB picture and a zeroed pixel block of its size.
void init_dib_header(Dib& dib, int width, int height, WORD bits);
// 24-bit Dib of the given size with pixel (x, y) = pattern, blue green red order in memory.
void make_pattern_dib(Dib& dib, int width, int height);

#include "scene_test_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include <jpeglib.h>

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("scenefiles-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void write_bytes(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint8_t pattern_sample(int x, int y, int c) {
    return static_cast<uint8_t>((40 + x * 4 + y * 6 + c * 40) & 0xFF);
}

Bytes make_jpeg_of(int width, int height, int components, const SampleFn& sample, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) row[static_cast<size_t>(x) * components + c] = sample(x, y, c);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

Bytes make_jpeg(int width, int height, int components, int quality) {
    return make_jpeg_of(width, height, components, pattern_sample, quality);
}

namespace {

void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes bmp_headers(int width, int height, int bits, int colours, size_t data_size) {
    Bytes b{'B', 'M'};
    uint32_t header = 14 + 40 + 4 * static_cast<uint32_t>(colours);
    put32(b, header + static_cast<uint32_t>(data_size));
    put32(b, 0);
    put32(b, header);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(height));
    put16(b, 1);
    put16(b, static_cast<uint16_t>(bits));
    put32(b, 0);
    put32(b, static_cast<uint32_t>(data_size));
    put32(b, 0);
    put32(b, 0);
    put32(b, static_cast<uint32_t>(colours));
    put32(b, 0);
    return b;
}

} // namespace

Bytes make_bmp_24(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    Bytes out = bmp_headers(width, height, 24, 0, stride * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (size_t p = static_cast<size_t>(width) * 3; p < stride; ++p) out.push_back(0);
    }
    return out;
}

Bytes make_bmp_1_split(int width, int height) {
    size_t stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    Bytes out = bmp_headers(width, height, 1, 2, stride * height);
    put32(out, 0x000000);
    put32(out, 0xFFFFFF);
    for (int y = 0; y < height; ++y) {
        Bytes row(stride, 0);
        for (int x = width / 2; x < width; ++x) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes make_palette_rgb1(int16_t count, uint32_t first_colour) {
    Bytes b{'R', 'G', 'B', '1'};
    put16(b, static_cast<uint16_t>(count));
    for (int i = 0; i < 256; ++i) put32(b, i == 0 ? first_colour : static_cast<uint32_t>(i * 0x010101));
    return b;
}

Bytes make_palette_4058() {
    Bytes b{0x40, 0x58, 0x00, 0x01};
    for (int i = 0; i < 256; ++i) put32(b, static_cast<uint32_t>(255 - i) | 0x00000100u * static_cast<uint32_t>(i));
    return b;
}

Bytes make_scene(const SceneFileLayout& s) {
    Bytes b{'T', 'E', 'S', 'T'};
    put32(b, static_cast<uint32_t>(s.entry_count.value_or(static_cast<int32_t>(s.entries.size()))));
    for (int32_t v : s.rect) put32(b, static_cast<uint32_t>(v));
    put32(b, s.has_palette);
    put32(b, s.has_preview);
    put32(b, s.has_masks);
    put32(b, static_cast<uint32_t>(s.description_length.value_or(static_cast<int32_t>(s.description.size()))));
    put32(b, static_cast<uint32_t>(s.title_length.value_or(static_cast<int32_t>(s.title.size()))));
    put32(b, s.fall_count);
    b.insert(b.end(), s.description.begin(), s.description.end());
    b.insert(b.end(), s.title.begin(), s.title.end());
    size_t offset = b.size() + 4 * s.entries.size();
    for (size_t i = 0; i < s.entries.size(); ++i) {
        put32(b, s.offsets.empty() ? static_cast<uint32_t>(offset) : s.offsets[i]);
        offset += s.entries[i].size();
    }
    for (const Bytes& e : s.entries) b.insert(b.end(), e.begin(), e.end());
    return b;
}

void init_dib_header(Dib& dib, int width, int height, WORD bits) {
    std::memset(&dib, 0, sizeof(dib));
    dib.header.biSize = 40;
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = bits;
    dib.scan_length = img_calc_scanlength(width, bits);
    dib.bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(dib.scan_length) * height);
}

void make_pattern_dib(Dib& dib, int width, int height) {
    init_dib_header(dib, width, height, 24);
    auto* rows = static_cast<BYTE*>(GlobalLock(dib.bits));
    for (int y = 0; y < height; ++y) {
        BYTE* row = rows + static_cast<size_t>(height - 1 - y) * dib.scan_length;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) row[3 * x + (2 - c)] = pattern_sample(x, y, c);
    }
    GlobalUnlock(dib.bits);
}

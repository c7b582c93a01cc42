// Scene files as gmvtool writes and inspects them: the fixed header, the texts, the offset table, then
// the entries in index order (palette, preview, masks A B C, pictures).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene.h"

using Bytes = std::vector<uint8_t>;

struct GmvContent {
    std::string title;
    std::string description;
    uint32_t fall_count = 0;
    RECT rect{0, 0, 0, 0};
    std::optional<Bytes> palette;             // raw palette record ("RGB1", count, 256 entries)
    std::optional<Bytes> preview;             // a bitmap file
    std::optional<std::array<Bytes, 3>> masks; // bitmap files A, B, C
    std::vector<Bytes> pictures;              // JPEG streams
};

// Writes the scene file; on failure returns false with a message in `error`.
bool gmv_write(const std::string& path, const GmvContent& content, std::string& error);

// The raw layout of an existing file, checked only against the file's own size.
struct GmvRaw {
    SceneHeader header{};
    Bytes file;
    std::vector<uint32_t> offsets; // min(N, 32) entries, as far as the file holds them
};

bool gmv_read_raw(const std::string& path, GmvRaw& raw, std::string& error);
// Bytes of entry `index`: from its offset to the next higher offset of any entry or the end of file.
Bytes gmv_entry_bytes(const GmvRaw& raw, size_t index);

bool read_whole_file(const std::string& path, Bytes& out);
bool write_whole_file(const std::string& path, const Bytes& data);

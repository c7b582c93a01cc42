#include "gmv_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

void put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

bool read_whole_file(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_whole_file(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

bool gmv_write(const std::string& path, const GmvContent& c, std::string& error) {
    std::vector<const Bytes*> entries;
    if (c.palette) entries.push_back(&*c.palette);
    if (c.preview) entries.push_back(&*c.preview);
    if (c.masks)
        for (const Bytes& m : *c.masks) entries.push_back(&m);
    for (const Bytes& p : c.pictures) entries.push_back(&p);
    if (entries.size() > SCENE_MAX_ENTRIES) {
        error = "a scene holds at most " + std::to_string(SCENE_MAX_ENTRIES) + " entries, this one would need " +
                std::to_string(entries.size());
        return false;
    }
    if (c.title.size() >= SCENE_TEXT_SIZE || c.description.size() >= SCENE_TEXT_SIZE) {
        error = "title and description must each be shorter than " + std::to_string(SCENE_TEXT_SIZE) + " bytes";
        return false;
    }
    Bytes out{'G', 'M', 'V', '1'};
    put32(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(c.rect.left));
    put32(out, static_cast<uint32_t>(c.rect.top));
    put32(out, static_cast<uint32_t>(c.rect.right));
    put32(out, static_cast<uint32_t>(c.rect.bottom));
    put32(out, c.palette ? 1 : 0);
    put32(out, c.preview ? 1 : 0);
    put32(out, c.masks ? 1 : 0);
    put32(out, static_cast<uint32_t>(c.description.size()));
    put32(out, static_cast<uint32_t>(c.title.size()));
    put32(out, c.fall_count);
    out.insert(out.end(), c.description.begin(), c.description.end());
    out.insert(out.end(), c.title.begin(), c.title.end());
    size_t offset = out.size() + 4 * entries.size();
    for (const Bytes* e : entries) {
        if (offset > 0x7FFFFFFF) {
            error = "the scene would exceed 2 GB";
            return false;
        }
        put32(out, static_cast<uint32_t>(offset));
        offset += e->size();
    }
    for (const Bytes* e : entries) out.insert(out.end(), e->begin(), e->end());
    if (!write_whole_file(path, out)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool gmv_read_raw(const std::string& path, GmvRaw& raw, std::string& error) {
    if (!read_whole_file(path, raw.file)) {
        error = "cannot read " + path;
        return false;
    }
    if (raw.file.size() < sizeof(SceneHeader)) {
        error = "not a scene file: only " + std::to_string(raw.file.size()) + " bytes, the header alone is 48";
        return false;
    }
    std::memcpy(&raw.header, raw.file.data(), sizeof(SceneHeader));
    const SceneHeader& h = raw.header;
    if (h.description_length < 0 || h.title_length < 0 ||
        static_cast<uint64_t>(h.description_length) + static_cast<uint64_t>(h.title_length) + sizeof(SceneHeader) >
            raw.file.size()) {
        error = "damaged scene file: the texts run past the end of the file";
        return false;
    }
    size_t at = sizeof(SceneHeader) + static_cast<size_t>(h.description_length) + static_cast<size_t>(h.title_length);
    int count = std::clamp(h.entry_count, 0, static_cast<LONG>(SCENE_MAX_ENTRIES));
    for (int i = 0; i < count && at + 4 <= raw.file.size(); ++i, at += 4) {
        uint32_t v;
        std::memcpy(&v, raw.file.data() + at, 4);
        raw.offsets.push_back(v);
    }
    return true;
}

Bytes gmv_entry_bytes(const GmvRaw& raw, size_t index) {
    uint64_t start = raw.offsets[index];
    uint64_t end = raw.file.size();
    for (uint32_t o : raw.offsets)
        if (o > start && o < end) end = o;
    if (start >= raw.file.size()) return {};
    return Bytes(raw.file.begin() + static_cast<std::ptrdiff_t>(start), raw.file.begin() + static_cast<std::ptrdiff_t>(end));
}

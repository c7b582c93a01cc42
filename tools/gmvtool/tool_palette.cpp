// Scene palettes. The saver thresholds masks on palette indexes (above 0x80 is white), so a scene
// palette must hold its colour nearest black at an index up to 0x80 and its colour nearest white above.
#include <algorithm>
#include <cstring>

#include "dib.h"
#include "pack_inputs.h"
#include "pal.h"
#include "tool_command.h"

namespace {

constexpr int kThreshold = 0x80;
// An 8-bit screen keeps 20 static colours (black and white among them) and gives a palette 236 slots;
// colours past those would show as the nearest static colour, so the scene asks for no more.
constexpr int kFreeSlots = 236;

int distance(COLORREF c, int r, int g, int b) {
    return std::abs(GetRValue(c) - r) + std::abs(GetGValue(c) - g) + std::abs(GetBValue(c) - b);
}

int nearest(const PaletteTable& t, int r, int g, int b) {
    int best = 0;
    for (int i = 1; i < t.count; ++i)
        if (distance(t.entries[i], r, g, b) < distance(t.entries[best], r, g, b)) best = i;
    return best;
}

Bytes raw_record(const PaletteTable& table) {
    Bytes out(4 + sizeof(PaletteTable));
    std::memcpy(out.data(), "RGB1", 4);
    std::memcpy(out.data() + 4, &table, sizeof(PaletteTable));
    return out;
}

int luminance(COLORREF c) {
    return GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
}

} // namespace

bool pack_read_palette(const std::string& path, Bytes& out, std::string& error) {
    PaletteTable table;
    std::memset(&table, 0, sizeof(table));
    int code = pal_extract_palette(path.c_str(), &table, nullptr);
    if (code != IMG_OK) {
        error = "palette " + path + " is not a palette file the library reads (code " + std::to_string(code) + ")";
        return false;
    }
    if (table.count < 1 || table.count > 256) {
        error = "palette " + path + " has " + std::to_string(table.count) + " colours; 1 to 256 are possible";
        return false;
    }
    int black = nearest(table, 0, 0, 0);
    int white = nearest(table, 255, 255, 255);
    if (black > kThreshold || white <= kThreshold) {
        error = "palette " + path + " has its colour nearest black at index " + std::to_string(black) +
                " and nearest white at " + std::to_string(white) +
                "; the saver needs black at 128 or below and white above 128 (use --palette auto)";
        return false;
    }
    out = raw_record(table);
    return true;
}

bool pack_auto_palette(const std::vector<std::unique_ptr<Picture>>& pictures, Bytes& out, std::string& error) {
    auto cube = std::make_unique<ColorCube>();
    std::memset(cube.get(), 0, sizeof(ColorCube));
    if (dib_colorcube_init(cube.get(), 6, kFreeSlots) != IMG_OK) {
        error = "out of memory for the colour cube";
        return false;
    }
    int total = static_cast<int>(pictures.size());
    for (int i = 0; i < total; ++i) {
        tool_progress("counting colours", i, total);
        if (dib_quantize_image(cube.get(), &pictures[i]->decoded.dib, nullptr, nullptr) != IMG_OK) {
            dib_colorcube_free(cube.get());
            error = "out of memory counting the colours of " + pictures[i]->path;
            return false;
        }
    }
    tool_progress("counting colours", total, total);
    int n = dib_assign_colors(cube.get(), kFreeSlots, FALSE, nullptr, nullptr);
    std::vector<COLORREF> colours;
    for (int i = 0; i < n; ++i) {
        const RGBQUAD& q = cube->palette[i];
        COLORREF c = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        // Exact black and white are placed below; a second copy could win the nearest-colour tie.
        if (c != RGB(0, 0, 0) && c != RGB(255, 255, 255)) colours.push_back(c);
    }
    dib_colorcube_free(cube.get());
    if (colours.empty()) colours.push_back(RGB(128, 128, 128));
    // Dark to light between an exact black at 0 and an exact white at 255.
    std::sort(colours.begin(), colours.end(), [](COLORREF a, COLORREF b) { return luminance(a) < luminance(b); });
    PaletteTable table;
    std::memset(&table, 0, sizeof(table));
    table.count = 256;
    table.entries[0] = RGB(0, 0, 0);
    table.entries[255] = RGB(255, 255, 255);
    for (int i = 1; i < 255; ++i) table.entries[i] = colours[static_cast<size_t>(i - 1) * colours.size() / 254];
    out = raw_record(table);
    return true;
}

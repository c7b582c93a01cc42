#include "demo_export.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "tool_dib.h"

namespace {

// Masks reach a little past the pixels that change: JPEG blocks and scaling blur their edges.
constexpr int kMaskMargin = 1;

std::vector<uint8_t> to_bytes(const Canvas& c) {
    std::vector<uint8_t> out(c.pixels.size() * 3);
    for (size_t i = 0; i < c.pixels.size(); ++i) {
        out[3 * i] = static_cast<uint8_t>(std::clamp(c.pixels[i].r + 0.5f, 0.0f, 255.0f));
        out[3 * i + 1] = static_cast<uint8_t>(std::clamp(c.pixels[i].g + 0.5f, 0.0f, 255.0f));
        out[3 * i + 2] = static_cast<uint8_t>(std::clamp(c.pixels[i].b + 0.5f, 0.0f, 255.0f));
    }
    return out;
}

std::vector<uint8_t> dilate(const std::vector<uint8_t>& m, int w, int h, int r) {
    // Separable square dilation: rows, then columns.
    std::vector<uint8_t> rows(m.size(), 0), out(m.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (m[static_cast<size_t>(y) * w + x])
                for (int d = std::max(0, x - r); d <= std::min(w - 1, x + r); ++d) rows[static_cast<size_t>(y) * w + d] = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[static_cast<size_t>(y) * w + x])
                for (int d = std::max(0, y - r); d <= std::min(h - 1, y + r); ++d) out[static_cast<size_t>(d) * w + x] = 1;
    return out;
}

bool write_rgb_bitmap(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
    OwnedDib d;
    if (!dib_make(d.dib, width, height, 24)) return false;
    BYTE* rows = dib_rows(d.dib);
    for (int y = 0; y < height; ++y) {
        BYTE* row = rows + static_cast<size_t>(height - 1 - y) * d.dib.scan_length;
        const uint8_t* src = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = src[3 * x + 2];
            row[3 * x + 1] = src[3 * x + 1];
            row[3 * x + 2] = src[3 * x];
        }
    }
    GlobalUnlock(d.dib.bits);
    return img_write_file(path.c_str(), &d.dib, 0) == IMG_OK;
}

} // namespace

std::vector<DemoPictures> demo_paint_all(const std::vector<DemoScene>& scenes, int width, int height) {
    // The views (their fixed backgrounds) first, one thread each; then every picture on its own thread,
    // a few at a time, since painting a picture only reads its view.
    std::vector<std::unique_ptr<DemoView>> views(scenes.size());
    {
        std::vector<std::thread> makers;
        for (size_t i = 0; i < scenes.size(); ++i)
            makers.emplace_back([&, i] { views[i] = scenes[i].make(width, height); });
        for (std::thread& t : makers) t.join();
    }
    std::vector<DemoPictures> out(scenes.size());
    std::vector<std::pair<size_t, size_t>> jobs;
    for (size_t i = 0; i < scenes.size(); ++i) {
        out[i].width = width;
        out[i].height = height;
        out[i].rgb.resize(scenes[i].seasons.size());
        for (size_t p = 0; p < scenes[i].seasons.size(); ++p) jobs.emplace_back(i, p);
    }
    size_t batch = std::max<size_t>(2, std::min<size_t>(8, std::thread::hardware_concurrency()));
    for (size_t start = 0; start < jobs.size(); start += batch) {
        std::vector<std::thread> painters;
        for (size_t j = start; j < std::min(jobs.size(), start + batch); ++j) {
            painters.emplace_back([&, j] {
                auto [scene, picture] = jobs[j];
                Canvas canvas(width, height);
                const DemoScene& s = scenes[scene];
                // While leaves fall the transitions only move leaves: the colours are those of the last
                // picture before the fall.
                const size_t last_colour = s.seasons.size() - 1 - std::min(s.seasons.size() - 1, static_cast<size_t>(s.fall_count));
                views[scene]->paint(canvas, s.seasons[picture], std::min(s.seasons[picture], s.seasons[last_colour]));
                out[scene].rgb[picture] = to_bytes(canvas);
                if (picture == 0) out[scene].first_zones = canvas.zones;
            });
        }
        for (std::thread& t : painters) t.join();
    }
    return out;
}

std::array<std::vector<uint8_t>, 3> demo_masks(const DemoPictures& p) {
    size_t n = static_cast<size_t>(p.width) * p.height;
    std::vector<uint8_t> a(n, 0), b(n, 0), c(n, 0);
    for (size_t i = 0; i < n; ++i) {
        bool changed = false;
        for (size_t k = 1; k < p.rgb.size() && !changed; ++k)
            changed = p.rgb[k][3 * i] != p.rgb[0][3 * i] || p.rgb[k][3 * i + 1] != p.rgb[0][3 * i + 1] ||
                      p.rgb[k][3 * i + 2] != p.rgb[0][3 * i + 2];
        if (changed && p.first_zones[i] == ZONE_FOLIAGE)
            a[i] = 1;
        else if (changed)
            b[i] = 1;
        c[i] = p.first_zones[i] == ZONE_FRONT;
    }
    return {dilate(a, p.width, p.height, kMaskMargin), dilate(b, p.width, p.height, kMaskMargin), c};
}

bool demo_write_mask(const std::string& path, const std::vector<uint8_t>& black, int width, int height) {
    OwnedDib d;
    if (!dib_make(d.dib, width, height, 1)) return false;
    BYTE* rows = dib_rows(d.dib);
    for (int y = 0; y < height; ++y) {
        BYTE* row = rows + static_cast<size_t>(height - 1 - y) * d.dib.scan_length;
        for (int x = 0; x < width; ++x)
            if (!black[static_cast<size_t>(y) * width + x]) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
    GlobalUnlock(d.dib.bits);
    return img_write_file(path.c_str(), &d.dib, 0) == IMG_OK;
}

bool demo_write_preview(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                        int preview_width) {
    int pw = preview_width;
    int ph = height * pw / width;
    std::vector<uint8_t> small(static_cast<size_t>(pw) * ph * 3);
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            int x0 = x * width / pw, x1 = (x + 1) * width / pw;
            int y0 = y * height / ph, y1 = (y + 1) * height / ph;
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += rgb[(static_cast<size_t>(sy) * width + sx) * 3 + ch];
            unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            for (int ch = 0; ch < 3; ++ch)
                small[(static_cast<size_t>(y) * pw + x) * 3 + ch] = static_cast<uint8_t>((sum[ch] + count / 2) / count);
        }
    }
    return write_rgb_bitmap(path, small, pw, ph);
}

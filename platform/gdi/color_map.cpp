#include "color_map.h"

#include <algorithm>
#include <list>
#include <mutex>

namespace plat::gdi {

int nearest_index(const Rgb* colors, int n, Rgb c)
{
    int best = 0;
    int best_d = 0x7FFFFFFF;
    for (int i = 0; i < n; ++i) {
        int dr = int(colors[i].r) - c.r, dg = int(colors[i].g) - c.g, db = int(colors[i].b) - c.b;
        int d = dr * dr + dg * dg + db * db;
        if (d < best_d) {
            best_d = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

InverseMap::InverseMap(const std::vector<Rgb>& colors, const std::vector<uint32_t>& values)
    : cell_value_(32768), exact_start_(32769, 0)
{
    const int n = int(colors.size());
    // Distances per axis are separable: precompute the squared distance of every cell centre coordinate
    // to every colour's component.
    std::vector<int> dr(32 * size_t(n)), dg(32 * size_t(n)), db(32 * size_t(n));
    for (int v = 0; v < 32; ++v) {
        int centre = v * 8 + 4;
        for (int i = 0; i < n; ++i) {
            dr[size_t(v) * n + i] = (centre - colors[i].r) * (centre - colors[i].r);
            dg[size_t(v) * n + i] = (centre - colors[i].g) * (centre - colors[i].g);
            db[size_t(v) * n + i] = (centre - colors[i].b) * (centre - colors[i].b);
        }
    }
    for (int r = 0; r < 32; ++r) {
        for (int g = 0; g < 32; ++g) {
            const int* pr = &dr[size_t(r) * n];
            const int* pg = &dg[size_t(g) * n];
            for (int b = 0; b < 32; ++b) {
                const int* pb = &db[size_t(b) * n];
                int best = 0, best_d = 0x7FFFFFFF;
                for (int i = 0; i < n; ++i) {
                    int d = pr[i] + pg[i] + pb[i];
                    if (d < best_d) {
                        best_d = d;
                        best = i;
                    }
                }
                cell_value_[size_t((r << 10) | (g << 5) | b)] = n ? values[size_t(best)] : 0;
            }
        }
    }
    // Exact colours, grouped by cell; the first of equal colours wins.
    std::vector<std::pair<uint32_t, Exact>> by_cell;
    for (int i = 0; i < n; ++i) {
        const Rgb c = colors[size_t(i)];
        uint32_t cell = (uint32_t(c.r >> 3) << 10) | (uint32_t(c.g >> 3) << 5) | (c.b >> 3);
        uint32_t rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        bool seen = false;
        for (auto& e : by_cell) seen |= e.second.rgb == rgb;
        if (!seen) by_cell.push_back({cell, Exact{rgb, values[size_t(i)]}});
    }
    std::stable_sort(by_cell.begin(), by_cell.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& e : by_cell) {
        exact_start_[e.first + 1]++;
        exact_.push_back(e.second);
    }
    for (size_t c = 0; c < 32768; ++c) exact_start_[c + 1] += exact_start_[c];
}

std::shared_ptr<const InverseMap> inverse_map_for(const std::vector<Rgb>& colors, const std::vector<uint32_t>& values)
{
    struct Entry {
        std::vector<Rgb> colors;
        std::vector<uint32_t> values;
        std::shared_ptr<const InverseMap> map;
    };
    static std::mutex lock;
    static auto* cache = new std::list<Entry>;
    auto same = [&](const Entry& e) {
        if (e.colors.size() != colors.size() || e.values != values) return false;
        for (size_t i = 0; i < colors.size(); ++i) {
            if (e.colors[i].r != colors[i].r || e.colors[i].g != colors[i].g || e.colors[i].b != colors[i].b)
                return false;
        }
        return true;
    };
    {
        std::lock_guard<std::mutex> g(lock);
        for (auto it = cache->begin(); it != cache->end(); ++it) {
            if (same(*it)) {
                cache->splice(cache->begin(), *cache, it);
                return cache->front().map;
            }
        }
    }
    auto map = std::make_shared<const InverseMap>(colors, values);
    std::lock_guard<std::mutex> g(lock);
    cache->push_front(Entry{colors, values, map});
    if (cache->size() > 8) cache->pop_back();
    return map;
}

}  // namespace plat::gdi

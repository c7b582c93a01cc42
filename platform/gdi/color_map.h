// Finding the nearest colour of a colour list: one search, and an inverse map for pixel loops.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pixmap.h"

namespace plat::gdi {

// Index of the colour nearest to c (squared distance; the first of equals wins); 0 for an empty list.
int nearest_index(const Rgb* colors, int n, Rgb c);

// Maps any colour to the value of the nearest list colour. Colours of the list map exactly; others go
// through a 15-bit cube whose cells hold the colour nearest to the cell's centre.
class InverseMap {
public:
    InverseMap(const std::vector<Rgb>& colors, const std::vector<uint32_t>& values);
    uint32_t lookup(uint8_t r, uint8_t g, uint8_t b) const
    {
        const uint32_t cell = (uint32_t(r >> 3) << 10) | (uint32_t(g >> 3) << 5) | (b >> 3);
        const uint32_t rgb = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        for (uint32_t k = exact_start_[cell]; k < exact_start_[cell + 1]; ++k) {
            if (exact_[k].rgb == rgb) return exact_[k].value;
        }
        return cell_value_[cell];
    }

private:
    struct Exact {
        uint32_t rgb;
        uint32_t value;
    };
    std::vector<uint32_t> cell_value_;
    std::vector<uint32_t> exact_start_;
    std::vector<Exact> exact_;
};

// A shared map for this list, built once and kept in a small cache keyed by the list's content.
std::shared_ptr<const InverseMap> inverse_map_for(const std::vector<Rgb>& colors, const std::vector<uint32_t>& values);

}  // namespace plat::gdi

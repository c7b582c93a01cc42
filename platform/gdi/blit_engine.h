// The one blit engine: source pixels converted row by row into the destination's format, combined by a
// ternary raster operation, over the clip rectangles of the destination.
#pragma once

#include <memory>

#include "color_map.h"
#include "target.h"

namespace plat::gdi {

enum class Conv : uint8_t {
    Copy,     // same format and colours
    Lut,      // indexed source: value -> destination pixel
    True,     // true-colour source to a true-colour destination of another format
    TrueInv,  // true-colour source to an indexed destination (nearest colour)
    Key,      // colour source to monochrome: 1 where the source equals the key (background colour)
};

struct Blit {
    Target* dst = nullptr;
    RECT dst_rect{0, 0, 0, 0};  // pixmap coordinates, normalised
    uint8_t rop3 = 0xCC;
    uint32_t pattern = 0;  // destination pixel of the brush (solid)

    // Source (absent for pattern-only operations).
    const Pixmap* src = nullptr;
    RECT src_rect{0, 0, 0, 0};  // normalised
    bool mirror_x = false;
    bool mirror_y = false;
    Conv conv = Conv::Copy;
    uint32_t lut[256]{};
    std::shared_ptr<const InverseMap> inv;
    uint32_t key = 0;
};

inline bool rop_uses_source(uint8_t rop3) { return (((rop3 >> 2) ^ rop3) & 0x33) != 0; }
inline bool rop_uses_pattern(uint8_t rop3) { return (((rop3 >> 4) ^ rop3) & 0x0F) != 0; }

// Sets up b.conv and its tables for drawing b.src into b.dst through the DC state dst_st.
// src_st: the source DC when the source is a DC (monochrome rules by text and background colour).
// pal_indices: the logical palette indices of a DIB_PAL_COLORS source (exact on 8-bit screens).
void prepare_conversion(Blit& b, const DcState& dst_st, const DcState* src_st, const uint16_t* pal_indices);

// Runs the blit; false when nothing could be drawn (empty after clipping is still true).
void run_blit(Blit& b);

// A brush colour as a destination pixel; false for a hollow brush.
bool brush_pixel(const DcState& st, const Pixmap& pm, const BrushObj* brush, uint32_t& out);

}  // namespace plat::gdi

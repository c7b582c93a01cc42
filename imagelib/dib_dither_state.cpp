// The general dither's state: the lookup cache, the error-limiting curve and the clamp table, and
// the transparent colour it keeps away from ordinary pixels.
#include <cstring>

#include "dib_depth.h"
#include "dib_dither.h"
#include "img_file.h"

namespace {

const SIZE_T kCacheBytes = DIB_DITHER_CACHE_ENTRIES * sizeof(LONG);
const SIZE_T kCurveBytes = 2048;
const SIZE_T kClampBytes = 768;

void release(HGLOBAL& block, void* locked) {
    if (block == nullptr) return;
    if (locked != nullptr) GlobalUnlock(block);
    GlobalFree(block);
    block = nullptr;
}

// Small errors pass unchanged, larger ones grow ever more slowly: the step between increments
// doubles after every multiple of the period, and the period halves with each strength level.
void fill_curve(LONG* curve, int strength) {
    std::memset(curve - 255, 0, 511 * sizeof(LONG));
    if (strength <= 0) return;
    if (strength > 8) strength = 8;
    int period = 256 >> (strength - 1);
    LONG v = 1;
    int step = 1;
    int left = step;
    for (int i = 1; i <= 255; ++i) {
        curve[i] = v;
        curve[-i] = -v;
        if (--left == 0) {
            ++v;
            left = step;
        }
        if (i % period == 0 && step < 256) step *= 2;
    }
}

void fill_clamp(BYTE* clamp) {
    for (int v = -256; v < 512; ++v) clamp[v] = static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The picture's transparent colour by its xp_mode, or false when it has none.
bool transparent_color(const Dib* dib, COLORREF* color) {
    switch (dib->xp_mode) {
    case DIB_XP_COLOR: *color = dib->xp_value & 0xFFFFFF; return true;
    case DIB_XP_INDEX: {
        if (dib->xp_value >= dib_index_limit(dib->header.biBitCount)) return false;
        const RGBQUAD& c = dib->file_colors[dib->xp_value];
        *color = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
        return true;
    }
    case DIB_XP_FIRST_PIXEL: *color = img_get_pixel(dib, 0, 0, 0); return true;
    default: return false;
    }
}

} // namespace

extern "C" void dib_dither_free(DitherState* state) {
    release(state->cache_block, state->cache);
    release(state->curve_block, state->curve);
    release(state->clamp_block, state->clamp);
    std::memset(state, 0, sizeof *state);
}

extern "C" int dib_dither_init(DitherState* state, ColorCube* cube, LONG num_colors, int strength) {
    std::memset(state, 0, sizeof *state);
    state->cube = cube;
    state->num_colors = num_colors;
    state->cache_block = GlobalAlloc(GMEM_MOVEABLE, kCacheBytes);
    state->curve_block = GlobalAlloc(GMEM_MOVEABLE, kCurveBytes);
    state->clamp_block = GlobalAlloc(GMEM_MOVEABLE, kClampBytes);
    if (state->cache_block == nullptr || state->curve_block == nullptr || state->clamp_block == nullptr) {
        dib_dither_free(state);
        return IMG_ERR_MEMORY;
    }
    state->cache = static_cast<LONG*>(GlobalLock(state->cache_block));
    auto* curve_base = static_cast<LONG*>(GlobalLock(state->curve_block));
    auto* clamp_base = static_cast<BYTE*>(GlobalLock(state->clamp_block));
    state->curve = curve_base ? curve_base + 255 : nullptr;
    state->clamp = clamp_base ? clamp_base + 256 : nullptr;
    if (state->cache == nullptr || state->curve == nullptr || state->clamp == nullptr) {
        dib_dither_free(state);
        return IMG_ERR_MEMORY;
    }
    dib_dither_reset_cache(state);
    fill_curve(state->curve, strength);
    fill_clamp(state->clamp);
    return IMG_OK;
}

extern "C" void dib_dither_reset_cache(DitherState* state) {
    if (state->cache == nullptr) return;
    for (LONG i = 0; i < DIB_DITHER_CACHE_ENTRIES; ++i) state->cache[i] = -1;
}

extern "C" void dib_dither_set_xp(DitherState* state, const Dib* dib) {
    COLORREF color = 0;
    bool found = transparent_color(dib, &color);
    if (found) {
        state->xp_red = GetRValue(color);
        state->xp_green = GetGValue(color);
        state->xp_blue = GetBValue(color);
    }
    if (state->cube == nullptr) return;
    dib_unmap_xp_color(state->cube);
    if (found) dib_map_xp_color(state->cube, GetRValue(color), GetGValue(color), GetBValue(color));
}

extern "C" int dib_is_transparent(Dib* dib, int mode, DWORD value) {
    int depth = dib->header.biBitCount;
    switch (mode) {
    case DIB_XP_COLOR:
        if (depth != 24 && img_lookup_rgbquad(value, dib->file_colors, img_calc_numcolors(&dib->header)) < 0) return 0;
        break;
    case DIB_XP_INDEX:
        if (value >= dib_index_limit(depth)) return 0;
        break;
    case DIB_XP_FIRST_PIXEL: value = img_get_pixel(dib, 0, 0, 0); break;
    default: return 0;
    }
    dib->xp_mode = static_cast<SHORT>(mode);
    dib->xp_value = value;
    return 1;
}

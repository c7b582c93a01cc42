// The general error-diffusion dither onto a colour cube's palette, in place or into a new block,
// and the depth conversion built on it.
#include <cstring>

#include "dib_cube_index.h"
#include "dib_depth.h"
#include "dib_dither_pairs.h"
#include "dib_dither.h"
#include "dib_pixels.h"
#include "img_file.h"

namespace {

struct DitherSetup {
    ColorCube* cube;
    const DibCubeIndex* flat; // the cube copied for fast lookups; 0 to ask the cube
    LONG* cache;
    DibCurve curve;
    bool two_colors;
    bool keep_xp;
    DibRgb xp;
};

// One row read at kInDepth; 8-bit output is stored by position, 1- and 4-bit output packed.
template <int kInDepth, bool kPacked>
void dither_row(const DitherSetup& setup, const Dib* dib, const BYTE* in, BYTE* out_row, int out_depth, LONG out_scan,
                DibErrorRows& errors) {
    const DitherSetup s = setup;
    const RGBQUAD* table = dib->file_colors;
    DibRowPacker packer(out_row, out_depth);
    errors.row([=, &packer](LONG x, const DibRgb& sums) {
        auto put = [&](LONG index) {
            if constexpr (kPacked) {
                packer.put(index);
            } else {
                out_row[x] = static_cast<BYTE>(index);
            }
        };
        DibRgb v = dib_row_rgb(in, kInDepth, x, table);
        if (s.keep_xp && v == s.xp) {
            put(s.cube->xp_saved_index);
            return DibRgb{0, 0, 0};
        }
        v.r = dib_clamp_byte(v.r + s.curve((sums.r + 8) / 16));
        v.g = dib_clamp_byte(v.g + s.curve((sums.g + 8) / 16));
        v.b = dib_clamp_byte(v.b + s.curve((sums.b + 8) / 16));
        LONG index;
        if (s.two_colors) {
            index = (v.r + v.g + v.b) / 384;
        } else {
            LONG key = (v.b >> 2) * 4096 + (v.g >> 2) * 64 + (v.r >> 2);
            index = s.cache[key];
            if (index == -1) {
                index = s.flat ? s.flat->nearest(v.r, v.g, v.b) : dib_lookup_color(s.cube, v.r, v.g, v.b, -1);
                s.cache[key] = index;
            }
        }
        put(index);
        const RGBQUAD& p = s.cube->palette[index & 0xFF];
        return DibRgb{v.r - p.rgbRed, v.g - p.rgbGreen, v.b - p.rgbBlue};
    });
    if constexpr (kPacked) {
        packer.finish(out_scan);
    } else {
        LONG width = dib->header.biWidth;
        if (width < out_scan) std::memset(out_row + width, 0, static_cast<size_t>(out_scan - width));
    }
}

template <int kInDepth>
void dither_row_to(const DitherSetup& setup, const Dib* dib, const BYTE* in, BYTE* out, int out_depth, LONG out_scan,
                   DibErrorRows& errors) {
    if (out_depth == 8) {
        dither_row<kInDepth, false>(setup, dib, in, out, out_depth, out_scan, errors);
    } else {
        dither_row<kInDepth, true>(setup, dib, in, out, out_depth, out_scan, errors);
    }
}

// Dithers every row of src into dst (which may be the same block) at out_depth. 24-bit rows go
// two at a time where the state allows it (see dib_dither_pairs.cpp for how that keeps the cache
// of row order); here rows run one after the other: the first pixel (in row order) with a given
// cache key decides that key's entry for all later pixels.
int dither_rows(DitherState* state, const Dib* dib, const BYTE* src, BYTE* dst, int out_depth, LONG out_scan,
                ImgCancelFn cancel, void* cancel_data) {
    DibCubeIndex flat;
    const bool have_flat = state->num_colors != 2 && flat.build(state->cube);
    const DitherSetup setup{state->cube,
                            have_flat ? &flat : nullptr,
                            state->cache,
                            DibCurve(state->curve),
                            state->num_colors == 2,
                            state->cube->xp_saved_index >= 0,
                            {static_cast<int>(state->xp_red), static_cast<int>(state->xp_green), static_cast<int>(state->xp_blue)}};
    if (have_flat) {
        int paired = dib_dither_24_in_pairs(state, flat, dib, src, dst, out_depth, out_scan, cancel, cancel_data);
        if (paired != kDibPairsNotHere) return paired;
    }
    DibErrorRows errors(dib->header.biWidth);
    if (!errors.ok()) return IMG_ERR_MEMORY;
    for (LONG y = 0; y < dib->header.biHeight; ++y) {
        if (cancel != nullptr && cancel(cancel_data) != 0) return IMG_ERR_CANCELLED;
        const BYTE* in = src + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length);
        BYTE* out = dst + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(out_scan);
        switch (dib->header.biBitCount) {
        case 24: dither_row_to<24>(setup, dib, in, out, out_depth, out_scan, errors); break;
        case 8: dither_row_to<8>(setup, dib, in, out, out_depth, out_scan, errors); break;
        case 4: dither_row_to<4>(setup, dib, in, out, out_depth, out_scan, errors); break;
        default: dither_row_to<1>(setup, dib, in, out, out_depth, out_scan, errors); break;
        }
    }
    return IMG_OK;
}

bool can_dither(const DitherState* state, const Dib* dib) {
    return state->cube != nullptr && state->curve != nullptr && state->num_colors > 0 && state->num_colors <= 256 &&
           dib_is_supported_depth(dib->header.biBitCount) && dib->bits != nullptr;
}

// The pixel rows as plain 24-bit colours, for depth conversion without a palette.
int copy_rows_to_24(const Dib* dib, const BYTE* src, BYTE* dst, LONG out_scan, ImgCancelFn cancel,
                    void* cancel_data) {
    const int depth = dib->header.biBitCount;
    for (LONG y = 0; y < dib->header.biHeight; ++y) {
        if (cancel != nullptr && cancel(cancel_data) != 0) return IMG_ERR_CANCELLED;
        const BYTE* in = src + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length);
        BYTE* out = dst + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(out_scan);
        for (LONG x = 0; x < dib->header.biWidth; ++x, out += 3) {
            DibRgb c = dib_row_rgb(in, depth, x, dib->file_colors);
            out[0] = static_cast<BYTE>(c.b);
            out[1] = static_cast<BYTE>(c.g);
            out[2] = static_cast<BYTE>(c.r);
        }
    }
    return IMG_OK;
}

} // namespace

extern "C" int dib_dither_image(DitherState* state, Dib* dib, ImgCancelFn cancel, void* cancel_data) {
    // Rows are converted in place, so a deeper output would run past the rows it reads.
    if (!can_dither(state, dib)) return IMG_ERR_FORMAT;
    int out_depth = dib_depth_for_colors(state->num_colors);
    if (out_depth > dib->header.biBitCount) return IMG_ERR_FORMAT;
    LONG out_scan = img_calc_scanlength(dib->header.biWidth, out_depth);
    int result;
    {
        DibLockedBlock bits(dib->bits);
        if (bits.data() == nullptr) return IMG_ERR_MEMORY;
        result = dither_rows(state, dib, bits.data(), bits.data(), out_depth, out_scan, cancel, cancel_data);
    }
    if (result != IMG_OK) return result;
    dib_set_depth(dib, out_depth, state->num_colors, state->cube->palette);
    if (dib->xp_mode == DIB_XP_NONE || state->cube->xp_saved_index < 0) {
        dib->xp_mode = DIB_XP_NONE;
    } else {
        dib->xp_mode = DIB_XP_INDEX;
        dib->xp_value = static_cast<DWORD>(state->cube->xp_saved_index);
    }
    return IMG_OK;
}

extern "C" int dib_increase_depth(DitherState* state, Dib* dib, ImgCancelFn cancel, void* cancel_data) {
    bool to_24 = state == nullptr || state->num_colors <= 0;
    if (!to_24 && !can_dither(state, dib)) return IMG_ERR_FORMAT;
    if (!dib_is_supported_depth(dib->header.biBitCount) || dib->bits == nullptr) return IMG_ERR_FORMAT;
    int out_depth = to_24 ? 24 : dib_depth_for_colors(state->num_colors);
    LONG out_scan = img_calc_scanlength(dib->header.biWidth, out_depth);
    DibNewBlock block(static_cast<SIZE_T>(out_scan) * static_cast<SIZE_T>(dib->header.biHeight));
    if (block.get() == nullptr) return IMG_ERR_MEMORY;
    {
        DibLockedBlock src(dib->bits);
        DibLockedBlock dst(block.get());
        if (src.data() == nullptr || dst.data() == nullptr) return IMG_ERR_MEMORY;
        int result = to_24 ? copy_rows_to_24(dib, src.data(), dst.data(), out_scan, cancel, cancel_data)
                           : dither_rows(state, dib, src.data(), dst.data(), out_depth, out_scan, cancel, cancel_data);
        if (result != IMG_OK) return result;
    }
    if (dib->xp_mode == DIB_XP_INDEX) {
        const RGBQUAD& c = dib->file_colors[dib->xp_value & 0xFF];
        dib->xp_mode = DIB_XP_COLOR;
        dib->xp_value = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    GlobalFree(dib->bits);
    dib->bits = block.release();
    if (to_24) {
        dib_set_depth(dib, 24, 0, nullptr);
    } else {
        dib_set_depth(dib, out_depth, state->num_colors, state->cube->palette);
    }
    return IMG_OK;
}

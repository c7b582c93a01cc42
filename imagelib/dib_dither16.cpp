// Rounding a 24-bit picture to the colours a 16-bit display shows, diffusing the rounding error so
// that gradients do not band. Red keeps six bits, green and blue five.
#include "dib_dither.h"
#include "dib_pixels.h"

namespace {

// The rounding errors are never negative and at most 7, so every sum that reaches a pixel lies in
// 0 ... 112 and its sixteenth in 0 ... 7. When the curve passes those unchanged, the division and
// the curve reduce to a shift and only the upper clamp can apply.
template <bool kPlainCurve>
void round_row(BYTE* bits, const Dib* dib, const DibCurve& curve, DibErrorRows& errors, LONG y) {
    BYTE* row = bits + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length);
    errors.row([=](LONG x, const DibRgb& sums) {
        BYTE* p = row + 3 * x;
        int r, g, b;
        if constexpr (kPlainCurve) {
            r = p[2] + ((sums.r + 8) >> 4);
            g = p[1] + ((sums.g + 8) >> 4);
            b = p[0] + ((sums.b + 8) >> 4);
            r = r > 255 ? 255 : r;
            g = g > 255 ? 255 : g;
            b = b > 255 ? 255 : b;
        } else {
            r = dib_clamp_byte(p[2] + curve((sums.r + 8) / 16));
            g = dib_clamp_byte(p[1] + curve((sums.g + 8) / 16));
            b = dib_clamp_byte(p[0] + curve((sums.b + 8) / 16));
        }
        p[0] = static_cast<BYTE>(b & 0xF8);
        p[1] = static_cast<BYTE>(g & 0xF8);
        p[2] = static_cast<BYTE>(r & 0xFC);
        return DibRgb{r & 3, g & 7, b & 7};
    });
}

} // namespace

extern "C" int dib_dither_24to16(DitherState* state, Dib* dib, ImgCancelFn cancel, void* cancel_data) {
    if (dib->header.biBitCount != 24 || dib->bits == nullptr || state->curve == nullptr) return IMG_ERR_FORMAT;
    const DibCurve curve(state->curve);
    const bool plain = curve.passes_unchanged(7);
    DibErrorRows errors(dib->header.biWidth);
    if (!errors.ok()) return IMG_ERR_MEMORY;
    DibLockedBlock bits(dib->bits);
    if (bits.data() == nullptr) return IMG_ERR_MEMORY;
    for (LONG y = 0; y < dib->header.biHeight; ++y) {
        if (cancel != nullptr && cancel(cancel_data) != 0) return IMG_ERR_CANCELLED;
        if (plain) {
            round_row<true>(bits.data(), dib, curve, errors, y);
        } else {
            round_row<false>(bits.data(), dib, curve, errors, y);
        }
    }
    return IMG_OK;
}

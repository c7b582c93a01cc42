// Rounding a 24-bit picture to the colours a 16-bit display shows, diffusing the rounding error so
// that gradients do not band. Red keeps six bits, green and blue five.
#include "dib_dither.h"
#include "dib_pixels.h"

extern "C" int dib_dither_24to16(DitherState* state, Dib* dib, ImgCancelFn cancel, void* cancel_data) {
    if (dib->header.biBitCount != 24 || dib->bits == nullptr || state->curve == nullptr) return IMG_ERR_FORMAT;
    const DibCurve curve(state->curve);
    DibErrorRows errors(dib->header.biWidth);
    if (!errors.ok()) return IMG_ERR_MEMORY;
    DibLockedBlock bits(dib->bits);
    if (bits.data() == nullptr) return IMG_ERR_MEMORY;
    for (LONG y = 0; y < dib->header.biHeight; ++y) {
        if (cancel != nullptr && cancel(cancel_data) != 0) return IMG_ERR_CANCELLED;
        BYTE* row = bits.data() + static_cast<SIZE_T>(y) * static_cast<SIZE_T>(dib->scan_length);
        errors.row([&](LONG x, const DibRgb& sums) {
            BYTE* p = row + 3 * x;
            int r = dib_clamp_byte(p[2] + curve((sums.r + 8) / 16));
            int g = dib_clamp_byte(p[1] + curve((sums.g + 8) / 16));
            int b = dib_clamp_byte(p[0] + curve((sums.b + 8) / 16));
            p[0] = static_cast<BYTE>(b & 0xF8);
            p[1] = static_cast<BYTE>(g & 0xF8);
            p[2] = static_cast<BYTE>(r & 0xFC);
            return DibRgb{r & 3, g & 7, b & 7};
        });
    }
    return IMG_OK;
}

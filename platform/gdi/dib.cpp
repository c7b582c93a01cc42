#include "dib.h"

#include <cstring>

namespace plat::gdi {

bool parse_dib(const BITMAPINFO* info, UINT usage, const PaletteObj* pal, DibDesc& out)
{
    if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1) return false;
    if (h.biWidth > 65536 || h.biHeight > 65536 || h.biHeight < -65536) return false;
    out = DibDesc{};
    out.width = h.biWidth;
    out.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    out.top_down = h.biHeight < 0;
    out.bits = h.biBitCount;
    switch (h.biBitCount) {
    case 1: out.fmt = PixFmt::Mono1; break;
    case 4: out.fmt = PixFmt::Idx4; break;
    case 8: out.fmt = PixFmt::Idx8; break;
    case 16: out.fmt = PixFmt::Rgb555; break;
    case 24: out.fmt = PixFmt::Bgr24; break;
    case 32: out.fmt = PixFmt::Bgrx32; break;
    default: return false;
    }
    const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biBitCount != 16 && h.biBitCount != 32) return false;
        std::memcpy(out.masks, table, sizeof(out.masks));
        if (h.biBitCount == 16 && out.masks[0] == 0xF800 && out.masks[1] == 0x07E0 && out.masks[2] == 0x001F)
            out.fmt = PixFmt::Rgb565;
        else if (h.biBitCount == 16 && out.masks[0] == 0x7C00 && out.masks[1] == 0x03E0 && out.masks[2] == 0x001F)
            out.fmt = PixFmt::Rgb555;
        else if (!(h.biBitCount == 32 && out.masks[0] == 0xFF0000 && out.masks[1] == 0xFF00 && out.masks[2] == 0xFF))
            return false;
    } else if (h.biCompression != BI_RGB) {
        return false;
    }
    out.stride = dib_stride(out.width, out.bits);
    if (size_t(out.stride) * size_t(out.height) > (size_t(1) << 31)) return false;
    if (out.bits <= 8) {
        size_t n = size_t(1) << out.bits;
        if (h.biClrUsed && h.biClrUsed < n) n = h.biClrUsed;
        out.colors.resize(n);
        if (usage == DIB_PAL_COLORS) {
            if (!pal || pal->entries.empty()) return false;
            out.pal_indices.resize(n);
            std::memcpy(out.pal_indices.data(), table, n * 2);
            // An index past the palette's end takes its last entry (the white of the default palette),
            // so a mask table of "0 and palette size - 1" means black and white through any palette.
            const size_t last = pal->entries.size() - 1;
            for (size_t i = 0; i < n; ++i) {
                if (out.pal_indices[i] > last) out.pal_indices[i] = uint16_t(last);
                size_t k = out.pal_indices[i];
                const PALETTEENTRY& e = pal->entries[k];
                out.colors[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
            }
        } else {
            std::memcpy(out.colors.data(), table, n * sizeof(RGBQUAD));
        }
    }
    return true;
}

Pixmap dib_pixmap(const DibDesc& d, const void* bits)
{
    Pixmap pm;
    uint8_t* base = const_cast<uint8_t*>(static_cast<const uint8_t*>(bits));
    pm.width = d.width;
    pm.height = d.height;
    pm.fmt = d.fmt;
    if (d.top_down) {
        pm.top = base;
        pm.stride = d.stride;
    } else {
        pm.top = base + size_t(d.height - 1) * size_t(d.stride);
        pm.stride = -ptrdiff_t(d.stride);
    }
    pm.colors = d.colors.empty() ? nullptr : d.colors.data();
    pm.ncolors = int(d.colors.size());
    return pm;
}

}  // namespace plat::gdi

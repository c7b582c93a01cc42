// Colour references and RGB colours as pixels of a destination, and pixels back as colours.
#include "color_map.h"
#include "screen.h"
#include "target.h"

namespace plat::gdi {
namespace {

int table_nearest(const Pixmap& pm, Rgb c)
{
    Rgb colors[256];
    int n = pm.ncolors > 256 ? 256 : pm.ncolors;
    for (int i = 0; i < n; ++i) colors[i] = quad_rgb(pm.colors[i]);
    return nearest_index(colors, n, c);
}

int palette_nearest(const PaletteObj& pal, Rgb c)
{
    Rgb colors[256];
    int n = pal.entries.size() > 256 ? 256 : int(pal.entries.size());
    for (int i = 0; i < n; ++i) colors[i] = entry_rgb(pal.entries[size_t(i)]);
    return nearest_index(colors, n, c);
}

// Plain colours on an 8-bit screen take the nearest of the twenty static colours.
uint8_t static_nearest(Rgb c)
{
    const PALETTEENTRY* sys = system_palette();
    Rgb colors[20];
    for (int i = 0; i < 10; ++i) {
        colors[i] = entry_rgb(sys[i]);
        colors[10 + i] = entry_rgb(sys[246 + i]);
    }
    int k = nearest_index(colors, 20, c);
    return uint8_t(k < 10 ? k : 236 + k);
}

}  // namespace

Rgb pixel_rgb(const Pixmap& pm, uint32_t v)
{
    switch (pm.fmt) {
    case PixFmt::Sys8: return entry_rgb(system_palette()[v & 0xFF]);
    case PixFmt::Mono1:
    case PixFmt::Idx4:
    case PixFmt::Idx8: return int(v) < pm.ncolors ? quad_rgb(pm.colors[v]) : Rgb{0, 0, 0};
    default: return native_to_rgb(pm.fmt, v);
    }
}

uint32_t rgb_pixel(const DcState& st, const Pixmap& pm, Rgb c)
{
    switch (pm.fmt) {
    case PixFmt::Mono1:
    case PixFmt::Idx4:
    case PixFmt::Idx8: return uint32_t(table_nearest(pm, c));
    case PixFmt::Sys8: {
        PaletteObj* pal = st.palette.get();
        if (!pal || pal->entries.empty()) return static_nearest(c);
        return palette_system_index(*pal, palette_nearest(*pal, c));
    }
    default: return rgb_to_native(pm.fmt, c);
    }
}

uint32_t colorref_pixel(const DcState& st, const Pixmap& pm, COLORREF c)
{
    const Rgb rgb = colorref_rgb(c);
    PaletteObj* pal = st.palette.get();
    const bool has_pal = pal && !pal->entries.empty();
    switch (c >> 24) {
    case 1: {  // PALETTEINDEX
        if (!has_pal) return rgb_pixel(st, pm, Rgb{0, 0, 0});
        size_t i = c & 0xFFFF;
        if (i >= pal->entries.size()) i = 0;
        if (pm.fmt == PixFmt::Sys8) return palette_system_index(*pal, int(i));
        return rgb_pixel(st, pm, entry_rgb(pal->entries[i]));
    }
    case 2:  // PALETTERGB: the nearest colour of the selected palette on palette targets
        if (pm.fmt == PixFmt::Sys8) return rgb_pixel(st, pm, rgb);
        // Under the stock palette alone its twenty static colours would stand in for the table's own.
        if (fmt_indexed(pm.fmt) && has_pal && pal != default_palette().get())
            return rgb_pixel(st, pm, entry_rgb(pal->entries[size_t(palette_nearest(*pal, rgb))]));
        return rgb_pixel(st, pm, rgb);
    default:
        if (pm.fmt == PixFmt::Sys8) return static_nearest(rgb);
        return rgb_pixel(st, pm, rgb);
    }
}

}  // namespace plat::gdi

// The emulated screen: PLATFORM_SCREEN or the backend's default, the screen surface, device caps.
#include "screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "call_log.h"
#include "gdi_objects.h"
#include "platform_ext.h"

namespace plat::gdi {
namespace {

// The standard static colours: ten at the bottom, ten at the top of the system palette.
const PALETTEENTRY kStatic[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

bool valid_format(int w, int h, int bits)
{
    return w > 0 && h > 0 && w <= 16384 && h <= 16384 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

bool parse_screen(const char* s, ScreenFormat& out)
{
    int w = 0, h = 0, bits = 0;
    if (!s || std::sscanf(s, "%dx%dx%d", &w, &h, &bits) != 3 || !valid_format(w, h, bits)) return false;
    out = ScreenFormat{w, h, bits};
    return true;
}

void reset_palette_of(Screen& s)
{
    for (int i = 0; i < 256; ++i) {
        s.sys[i] = PALETTEENTRY{0, 0, 0, 0};
        s.slot_used[i] = false;
    }
    for (int i = 0; i < 10; ++i) {
        s.sys[i] = kStatic[i];
        s.sys[246 + i] = kStatic[10 + i];
    }
    s.serial++;
}

Screen& make_screen()
{
    static auto* s = new Screen;  // never destroyed: surfaces may be released from static destructors
    parse_screen(std::getenv("PLATFORM_SCREEN"), s->fmt);
    reset_palette_of(*s);
    return *s;
}

}  // namespace

Screen& screen()
{
    static Screen& s = make_screen();
    return s;
}

void fix_screen_format() { screen().fixed = true; }

PixFmt pixfmt_for_bits(int bits)
{
    switch (bits) {
    case 8: return PixFmt::Sys8;
    case 16: return PixFmt::Rgb565;
    case 32: return PixFmt::Bgrx32;
    default: return PixFmt::Bgr24;
    }
}

PixFmt screen_pixfmt() { return pixfmt_for_bits(screen().fmt.bits); }

bool is_static_slot(int i) { return i < 10 || i >= 246; }

void reset_system_palette() { reset_palette_of(screen()); }

const PALETTEENTRY* system_palette() { return screen().sys; }
uint32_t system_palette_serial_now() { return screen().serial; }

Pixmap surface_pixmap(Surface& s)
{
    Pixmap pm;
    pm.top = s.pixels.get();
    pm.stride = s.stride;
    pm.width = s.width;
    pm.height = s.height;
    pm.fmt = pixfmt_for_bits(s.bits);
    return pm;
}

}  // namespace plat::gdi

namespace plat {

using namespace gdi;

const ScreenFormat& gdi_screen_format()
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    return screen().fmt;
}

void gdi_set_screen_default(int width, int height, int bits)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    Screen& s = screen();
    ScreenFormat env;
    if (s.fixed || parse_screen(std::getenv("PLATFORM_SCREEN"), env) || !valid_format(width, height, bits)) return;
    s.fmt = ScreenFormat{width, height, bits};
}

std::shared_ptr<Surface> gdi_surface_create(int width, int height)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    fix_screen_format();
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return nullptr;
    auto s = std::make_shared<Surface>();
    s->width = width;
    s->height = height;
    s->bits = screen().fmt.bits;
    s->stride = dib_stride(width, s->bits);
    s->pixels = alloc_pixels(size_t(s->stride) * size_t(height));
    if (!s->pixels) return nullptr;
    return s;
}

std::shared_ptr<Surface> gdi_screen_surface()
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    Screen& s = screen();
    if (!s.surface) {
        s.surface = gdi_surface_create(s.fmt.width, s.fmt.height);
    }
    return s.surface;
}

void gdi_system_palette(PALETTEENTRY out[256])
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    std::memcpy(out, screen().sys, sizeof(PALETTEENTRY) * 256);
}

uint32_t gdi_system_palette_serial()
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    return screen().serial;
}

void gdi_set_palette_changed_hook(PaletteChangedFn fn)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    screen().on_palette_changed = std::move(fn);
}

void gdi_surface_to_bgrx(const Surface& s, const RECT& r, uint32_t* out, int out_stride_pixels)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    PALETTEENTRY sys[256];
    std::memcpy(sys, screen().sys, sizeof(sys));
    Pixmap pm = surface_pixmap(const_cast<Surface&>(s));
    const LONG x0 = r.left < 0 ? 0 : r.left, y0 = r.top < 0 ? 0 : r.top;
    const LONG x1 = r.right > s.width ? s.width : r.right, y1 = r.bottom > s.height ? s.height : r.bottom;
    for (LONG y = y0; y < y1; ++y) {
        uint32_t* o = out + size_t(y - r.top) * size_t(out_stride_pixels) + (x0 - r.left);
        // True-colour rows are BGR(X) already: every frame presented goes through here.
        if (pm.fmt == PixFmt::Bgr24 || pm.fmt == PixFmt::Bgrx32) {
            const int bytes = pm.fmt == PixFmt::Bgr24 ? 3 : 4;
            const uint8_t* in = pm.row(y) + size_t(x0) * bytes;
            LONG x = x0;
            // Four 24-bit pixels from three little-endian words at a time.
            if (bytes == 3) {
                for (; x + 4 <= x1; x += 4, in += 12, o += 4) {
                    uint32_t a, b, c;
                    std::memcpy(&a, in, 4);
                    std::memcpy(&b, in + 4, 4);
                    std::memcpy(&c, in + 8, 4);
                    o[0] = a & 0xFFFFFF;
                    o[1] = (a >> 24) | ((b & 0xFFFF) << 8);
                    o[2] = (b >> 16) | ((c & 0xFF) << 16);
                    o[3] = c >> 8;
                }
            }
            // Four-byte loads; the last pixel of a 24-bit row may end the block, so it is read bytewise.
            for (; x + 1 < x1; ++x, in += bytes) {
                uint32_t v;
                std::memcpy(&v, in, 4);
                *o++ = v & 0xFFFFFF;
            }
            for (; x < x1; ++x, in += bytes)
                *o++ = uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16);
            continue;
        }
        for (LONG x = x0; x < x1; ++x) {
            uint32_t v = read_pixel(pm, x, y);
            if (pm.fmt == PixFmt::Sys8) {
                const PALETTEENTRY& e = sys[v];
                *o++ = (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
            } else {
                Rgb c = native_to_rgb(pm.fmt, v);
                *o++ = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            }
        }
    }
}

}  // namespace plat

using namespace plat;
using namespace plat::gdi;

extern "C" {

BOOL platform_gdi_reset_screen(int width, int height, int bits)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    if (!valid_format(width, height, bits)) return FALSE;
    Screen& s = screen();
    s.fmt = ScreenFormat{width, height, bits};
    s.surface.reset();
    reset_system_palette();
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    if (!get_dc(hdc)) return 0;
    const ScreenFormat& f = screen().fmt;
    const bool palette = f.bits == 8;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return f.width * 254 / 960;
    case VERTSIZE: return f.height * 254 / 960;
    case HORZRES:
    case DESKTOPHORZRES: return f.width;
    case VERTRES:
    case DESKTOPVERTRES: return f.height;
    case BITSPIXEL: return f.bits;
    case PLANES: return 1;
    case NUMCOLORS: return palette ? 20 : -1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case CLIPCAPS: return 1;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    case VREFRESH: return 60;
    default: return 0;
    }
}

}  // extern "C"

// Bitmaps: monochrome and device bitmaps, DIB sections, and moving pixels between DIBs and bitmaps.
#include <cstring>

#include "blit.h"
#include "call_log.h"
#include "dib.h"
#include "screen.h"

namespace plat::gdi {

Pixmap BitmapObj::view()
{
    Pixmap pm;
    pm.width = width;
    pm.height = height;
    pm.fmt = fmt;
    pm.colors = colors.empty() ? nullptr : colors.data();
    pm.ncolors = int(colors.size());
    if (dib && header.biHeight > 0) {
        pm.top = data() + size_t(height - 1) * size_t(stride);
        pm.stride = -ptrdiff_t(stride);
    } else {
        pm.top = data();
        pm.stride = stride;
    }
    return pm;
}

namespace {

const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

HBITMAP stock_bitmap_handle() { return handle_as<HBITMAP>(stock_bitmap()->handle); }

// A bitmap of the given format with zeroed pixels, or null when it cannot be allocated.
std::shared_ptr<BitmapObj> make_bitmap(int w, int h, PixFmt fmt)
{
    auto b = std::make_shared<BitmapObj>();
    b->width = w;
    b->height = h;
    b->fmt = fmt;
    b->bits = fmt_bits(fmt);
    b->stride = dib_stride(w, b->bits);
    if (size_t(b->stride) * size_t(h) > (size_t(1) << 31)) return nullptr;
    b->pixels = alloc_pixels(size_t(b->stride) * size_t(h));
    if (!b->pixels) return nullptr;
    if (fmt == PixFmt::Mono1) b->colors.assign(kMono, kMono + 2);
    return b;
}

HBITMAP publish(const std::shared_ptr<BitmapObj>& b)
{
    return b ? handle_as<HBITMAP>(register_object(b, HandleKind::Bitmap)) : nullptr;
}

// A DIB-section bitmap described by d (pixels still to be given).
std::shared_ptr<BitmapObj> dib_bitmap(const DibDesc& d, const BITMAPINFOHEADER& header)
{
    auto b = std::make_shared<BitmapObj>();
    b->dib = true;
    b->width = d.width;
    b->height = d.height;
    b->bits = d.bits;
    b->fmt = d.fmt;
    b->stride = d.stride;
    b->colors = d.colors;
    b->header = header;
    b->header.biSizeImage = DWORD(d.image_bytes());
    std::memcpy(b->masks, d.masks, sizeof(b->masks));
    return b;
}

bool valid_size(int w, int h) { return w > 0 && h > 0 && w <= 65536 && h <= 65536; }

// The format a bitmap compatible with dc takes: the selected bitmap's for memory DCs, else the screen's.
PixFmt compatible_format(const DcObj* dc, const BitmapObj** like)
{
    *like = nullptr;
    if (dc && dc->kind == DcKind::Memory && dc->st.bitmap) {
        *like = dc->st.bitmap.get();
        return dc->st.bitmap->fmt;
    }
    return screen_pixfmt();
}

// Converts DIB rows into bitmap b: scans [start, start + lines) of a DIB as tall as the bitmap.
int dib_into_bitmap(BitmapObj& b, const DcState& st, UINT start, UINT lines, const void* bits, const DibDesc& d)
{
    if (!bits || start >= UINT(d.height)) return 0;
    if (lines > UINT(d.height) - start) lines = UINT(d.height) - start;
    // A temporary memory DC state on the bitmap, so the engine sees an ordinary target.
    DcObj tmp;
    tmp.kind = DcKind::Memory;
    tmp.st.palette = st.palette;
    tmp.st.bitmap = Sel<BitmapObj>(std::shared_ptr<BitmapObj>(std::shared_ptr<BitmapObj>(), &b), 0);
    DibDesc part = d;
    part.height = int(lines);
    Pixmap spm = dib_pixmap(part, bits);
    int dst_top = d.top_down ? int(start) : d.height - int(start) - int(lines);
    DrawRequest q{0, dst_top, d.width, int(lines), 0, 0, d.width, int(lines), SRCCOPY};
    q.src = &spm;
    q.pal_indices = d.pal_indices.empty() ? nullptr : d.pal_indices.data();
    draw_pixmap(tmp, q);
    return int(lines);
}

}  // namespace
}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

extern "C" {

HBITMAP WINAPI CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits)
{
    ApiLock lock;
    CallLog log("CreateBitmap", nullptr);
    log.args({w, h, int(planes), int(bpp)});
    if (w == 0 || h == 0) return log.ret(stock_bitmap_handle());
    if (!valid_size(w, h) || planes != 1) return log.ret(HBITMAP(nullptr));
    PixFmt fmt;
    switch (bpp) {
    case 1: fmt = PixFmt::Mono1; break;
    case 8: fmt = screen_pixfmt() == PixFmt::Sys8 ? PixFmt::Sys8 : PixFmt::Idx8; break;
    case 16: fmt = PixFmt::Rgb565; break;
    case 24: fmt = PixFmt::Bgr24; break;
    case 32: fmt = PixFmt::Bgrx32; break;
    default: return log.ret(HBITMAP(nullptr));
    }
    auto b = make_bitmap(w, h, fmt);
    if (!b) return log.ret(HBITMAP(nullptr));
    if (fmt == PixFmt::Idx8) {
        const PALETTEENTRY* sys = system_palette();
        for (int i = 0; i < 256; ++i) b->colors.push_back(RGBQUAD{sys[i].peBlue, sys[i].peGreen, sys[i].peRed, 0});
    }
    if (bits) {
        // Initial rows are top-down, padded to 16 bits.
        const size_t in_stride = size_t((w * int(bpp) + 15) / 16) * 2;
        const size_t row = size_t((w * int(bpp) + 7) / 8);
        for (int y = 0; y < h; ++y) std::memcpy(b->pixels.get() + size_t(y) * size_t(b->stride), static_cast<const uint8_t*>(bits) + size_t(y) * in_stride, row);
    }
    return log.ret(publish(b));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int w, int h)
{
    ApiLock lock;
    CallLog log("CreateCompatibleBitmap", hdc);
    log.args({w, h});
    auto dc = get_dc(hdc);
    if (!dc) return log.ret(HBITMAP(nullptr));
    if (w == 0 || h == 0) return log.ret(stock_bitmap_handle());
    if (!valid_size(w, h)) return log.ret(HBITMAP(nullptr));
    const BitmapObj* like = nullptr;
    PixFmt fmt = compatible_format(dc.get(), &like);
    auto b = make_bitmap(w, h, fmt);
    if (!b) return log.ret(HBITMAP(nullptr));
    if (like && fmt_indexed(fmt) && fmt != PixFmt::Mono1) b->colors = like->colors;
    return log.ret(publish(b));
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    ApiLock lock;
    CallLog log("CreateDIBSection", hdc);
    log.dib(info, usage, nullptr);
    if (bits) *bits = nullptr;
    auto dc = get_dc(hdc);
    if (usage == DIB_PAL_COLORS && !dc) return log.ret(HBITMAP(nullptr));
    DibDesc d;
    if (section || !parse_dib(info, usage, dc ? dc->st.palette.get() : nullptr, d)) return log.ret(HBITMAP(nullptr));
    auto b = dib_bitmap(d, info->bmiHeader);
    b->pixels = alloc_pixels(d.image_bytes());
    if (!b->pixels) return log.ret(HBITMAP(nullptr));
    HBITMAP h = publish(b);
    if (h && bits) *bits = b->pixels.get();
    return log.ret(h);
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage)
{
    ApiLock lock;
    CallLog log("CreateDIBitmap", hdc);
    log.args({int(init)}).dib(info, usage, bits);
    auto dc = get_dc(hdc);
    if (!dc || !header || header->biSize < sizeof(BITMAPINFOHEADER)) return log.ret(HBITMAP(nullptr));
    const int w = header->biWidth, h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (!valid_size(w, h)) return log.ret(HBITMAP(nullptr));
    DibDesc d;
    if ((init & CBM_INIT) && (!bits || !parse_dib(info, usage, dc->st.palette.get(), d))) return log.ret(HBITMAP(nullptr));
    // A device bitmap: in the screen's format (monochrome only for a monochrome header).
    PixFmt fmt = header->biBitCount == 1 ? PixFmt::Mono1 : screen_pixfmt();
    auto b = make_bitmap(w, h, fmt);
    if (!b) return log.ret(HBITMAP(nullptr));
    if (init & CBM_INIT) {
        d.width = d.width < w ? d.width : w;
        if (d.height > h) d.height = h;
        dib_into_bitmap(*b, dc->st, 0, UINT(d.height), bits, d);
    }
    return log.ret(publish(b));
}

int WINAPI SetDIBits(HDC hdc, HBITMAP hbmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    ApiLock lock;
    CallLog log("SetDIBits", hdc, hbmp);
    log.args({int(start), int(lines)}).dib(info, usage, bits);
    auto dc = get_dc(hdc);
    auto b = get_bitmap(hbmp);
    DibDesc d;
    const PaletteObj* pal = dc ? dc->st.palette.get() : default_palette().get();
    if (!b || b->stock || !bits || !parse_dib(info, usage, pal, d)) return log.ret(0);
    if (usage == DIB_PAL_COLORS && !dc) return log.ret(0);
    if (d.width > b->width) d.width = b->width;
    if (d.height > b->height) d.height = b->height;
    DcState none;
    none.palette = dc ? dc->st.palette : Sel<PaletteObj>(default_palette(), 0);
    return log.ret(dib_into_bitmap(*b, dc ? dc->st : none, start, lines, bits, d));
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbmp, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage)
{
    ApiLock lock;
    CallLog log("GetDIBits", hdc, hbmp);
    log.args({int(start), int(lines)});
    auto dc = get_dc(hdc);
    auto b = get_bitmap(hbmp);
    if (!dc || !b || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS)
        return log.ret(0);
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biBitCount == 0) {
        // Only the description is asked for.
        h.biWidth = b->width;
        h.biHeight = b->height;
        h.biPlanes = 1;
        h.biBitCount = WORD(b->bits);
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(dib_stride(b->width, b->bits) * b->height);
        return log.ret(b->height);
    }
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return log.ret(0);
    if (h.biWidth == 0) h.biWidth = b->width;
    if (h.biHeight == 0) h.biHeight = b->height;
    h.biPlanes = 1;
    if (h.biCompression != BI_RGB) return log.ret(0);
    const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    h.biSizeImage = DWORD(dib_stride(h.biWidth, bpp) * rows);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(info) + h.biSize);
    if (bpp <= 8) {
        // The bitmap's own colours when it has as many, else the system palette's first entries.
        const int n = 1 << bpp;
        Pixmap src = b->view();
        const PALETTEENTRY* sys = system_palette();
        for (int i = 0; i < n; ++i) {
            Rgb c;
            if (fmt_indexed(b->fmt) && fmt_bits(b->fmt) == bpp) c = pixel_rgb(src, uint32_t(i));
            else if (bpp == 1) c = i ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
            else c = entry_rgb(sys[bpp == 4 && i >= 8 ? 240 + i : i]);
            table[i] = RGBQUAD{c.b, c.g, c.r, 0};
        }
        h.biClrUsed = 0;
    }
    if (!bits) return log.ret(b->height);
    if (start >= UINT(rows)) return log.ret(0);
    if (lines > UINT(rows) - start) lines = UINT(rows) - start;
    DibDesc d;
    if (!parse_dib(info, DIB_RGB_COLORS, nullptr, d)) return log.ret(0);
    // The DIB is the destination: a temporary DIB-section bitmap over the caller's rows.
    d.height = int(lines);
    auto out = dib_bitmap(d, h);
    out->header.biHeight = d.top_down ? -int(lines) : int(lines);
    DcObj tmp;
    tmp.kind = DcKind::Memory;
    tmp.st.palette = dc->st.palette;
    out->borrowed = static_cast<uint8_t*>(bits);
    tmp.st.bitmap = Sel<BitmapObj>(out, 0);
    Pixmap spm = b->view();
    int src_top = d.top_down ? int(start) : b->height - int(start) - int(lines);
    DrawRequest q{0, 0, d.width, int(lines), 0, src_top, d.width, int(lines), SRCCOPY};
    q.src = &spm;
    draw_pixmap(tmp, q);
    return log.ret(int(lines));
}

UINT WINAPI SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors)
{
    ApiLock lock;
    CallLog log("SetDIBColorTable", hdc);
    log.args({int(start), int(count)});
    auto dc = get_dc(hdc);
    if (!dc || !colors || dc->kind != DcKind::Memory) return log.ret(UINT(0));
    BitmapObj* b = dc->st.bitmap.get();
    if (!b || !b->dib || b->bits > 8 || start >= b->colors.size()) return log.ret(UINT(0));
    UINT n = count;
    if (n > b->colors.size() - start) n = UINT(b->colors.size() - start);
    std::memcpy(&b->colors[start], colors, n * sizeof(RGBQUAD));
    return log.ret(n);
}

UINT WINAPI GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc || !colors || dc->kind != DcKind::Memory) return 0;
    BitmapObj* b = dc->st.bitmap.get();
    if (!b || !b->dib || b->bits > 8 || start >= b->colors.size()) return 0;
    UINT n = count;
    if (n > b->colors.size() - start) n = UINT(b->colors.size() - start);
    std::memcpy(colors, &b->colors[start], n * sizeof(RGBQUAD));
    return n;
}

}  // extern "C"

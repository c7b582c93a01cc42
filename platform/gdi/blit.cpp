// BitBlt, StretchBlt, PatBlt, StretchDIBits and SetDIBitsToDevice over the blit engine.
#include "blit.h"

#include "call_log.h"
#include "dib.h"

namespace plat::gdi {
namespace {

// A negative extent runs leftwards (upwards) from pos, pos included: the mirror of [pos + len + 1, pos + 1).
void normalise(int& pos, int& len, bool& mirror)
{
    if (len < 0) {
        pos += len + 1;
        len = -len;
        mirror = !mirror;
    }
}

// The part of a screen or surface DC's pixels it may read: its visible rectangle.
Pixmap source_view(const Target& t, POINT& org)
{
    Pixmap pm = t.pm;
    org = t.org;
    if (t.dc->kind == DcKind::Memory || fmt_bits(pm.fmt) < 8) return pm;
    const RECT& b = t.bounds;
    pm.top = pm.row(b.top) + size_t(b.left) * size_t(work_bytes(pm.fmt));
    pm.width = b.right - b.left;
    pm.height = b.bottom - b.top;
    org.x -= b.left;
    org.y -= b.top;
    return pm;
}

}  // namespace

bool draw_pixmap(DcObj& dc, const DrawRequest& q)
{
    Target t;
    if (!resolve_target(dc, t)) return false;
    int x = q.x, y = q.y, w = q.w, h = q.h, sx = q.sx, sy = q.sy, sw = q.sw, sh = q.sh;
    Blit b;
    b.dst = &t;
    b.rop3 = uint8_t(q.rop >> 16);
    normalise(x, w, b.mirror_x);
    normalise(y, h, b.mirror_y);
    // A hollow brush has no pattern: operations that need one leave the destination alone.
    if (rop_uses_pattern(b.rop3) && !brush_pixel(dc.st, t.pm, dc.st.brush.get(), b.pattern)) return true;
    b.dst_rect = RECT{x + t.org.x, y + t.org.y, x + t.org.x + w, y + t.org.y + h};
    if (q.src && rop_uses_source(b.rop3)) {
        normalise(sx, sw, b.mirror_x);
        normalise(sy, sh, b.mirror_y);
        b.src = q.src;
        b.src_rect = RECT{sx, sy, sx + sw, sy + sh};
        prepare_conversion(b, dc.st, q.src_state, q.pal_indices);
    }
    run_blit(b);
    return true;
}

// A blit from one DC to another (the source only when the operation reads it).
BOOL blit_dc(HDC hdst, HDC hsrc, DrawRequest q)
{
    auto dst = get_dc(hdst);
    if (!dst) return FALSE;
    std::shared_ptr<DcObj> src;
    Target st;
    Pixmap spm;
    if (rop_uses_source(uint8_t(q.rop >> 16))) {
        src = get_dc(hsrc);
        if (!src || !resolve_target(*src, st)) return FALSE;
        POINT org;
        spm = source_view(st, org);
        q.sx += org.x;
        q.sy += org.y;
        q.src = &spm;
        q.src_state = &src->st;
    }
    return draw_pixmap(*dst, q) ? TRUE : FALSE;
}

}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

extern "C" {

BOOL WINAPI StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop)
{
    ApiLock lock;
    CallLog log("StretchBlt", hdst, hsrc);
    log.args({x, y, w, h, xs, ys, ws, hs}).rop(rop);
    return log.ret(blit_dc(hdst, hsrc, DrawRequest{x, y, w, h, xs, ys, ws, hs, rop}));
}

BOOL WINAPI BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, DWORD rop)
{
    ApiLock lock;
    CallLog log("BitBlt", hdst, hsrc);
    log.args({x, y, w, h, xs, ys}).rop(rop);
    return log.ret(blit_dc(hdst, hsrc, DrawRequest{x, y, w, h, xs, ys, w, h, rop}));
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    ApiLock lock;
    CallLog log("PatBlt", hdc);
    log.args({x, y, w, h}).rop(rop);
    auto dc = get_dc(hdc);
    if (!dc || rop_uses_source(uint8_t(rop >> 16))) return log.ret(FALSE);
    return log.ret(BOOL(draw_pixmap(*dc, DrawRequest{x, y, w, h, 0, 0, 0, 0, rop})));
}

int WINAPI StretchDIBits(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop)
{
    ApiLock lock;
    CallLog log("StretchDIBits", hdc);
    log.args({x, y, w, h, xs, ys, ws, hs}).rop(rop).dib(info, usage, bits);
    auto dc = get_dc(hdc);
    DibDesc d;
    if (!dc || !bits || !parse_dib(info, usage, dc ? dc->st.palette.get() : nullptr, d)) return log.ret(0);
    Pixmap spm = dib_pixmap(d, bits);
    // Source y counts from the bottom row in bottom-up DIBs.
    int top = ys;
    if (!d.top_down) top = hs >= 0 ? d.height - ys - hs : d.height - ys;
    DrawRequest q{x, y, w, h, xs, top, ws, hs, rop};
    q.src = &spm;
    q.pal_indices = d.pal_indices.empty() ? nullptr : d.pal_indices.data();
    if (!draw_pixmap(*dc, q)) return log.ret(0);
    return log.ret(hs < 0 ? -hs : hs);
}

int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                             const void* bits, const BITMAPINFO* info, UINT usage)
{
    ApiLock lock;
    CallLog log("SetDIBitsToDevice", hdc);
    log.args({x, y, int(w), int(h), xs, ys, int(start), int(lines)}).dib(info, usage, bits);
    auto dc = get_dc(hdc);
    DibDesc d;
    if (!dc || !bits || !parse_dib(info, usage, dc ? dc->st.palette.get() : nullptr, d)) return log.ret(0);
    if (w > 65536 || h > 65536 || lines == 0) return log.ret(0);
    const int W = int(w), H = int(h);
    if (d.top_down) {
        Pixmap spm = dib_pixmap(d, bits);
        DrawRequest q{x, y, W, H, xs, ys, W, H, SRCCOPY};
        q.src = &spm;
        q.pal_indices = d.pal_indices.empty() ? nullptr : d.pal_indices.data();
        return log.ret(draw_pixmap(*dc, q) ? int(lines) : 0);
    }
    // bits holds scans [start, start + lines) counted from the bottom of the whole DIB.
    if (lines > UINT(d.height)) lines = UINT(d.height);
    d.height = int(lines);
    Pixmap spm = dib_pixmap(d, bits);
    const int r0 = ys > int(start) ? ys : int(start);
    const int r1 = ys + H < int(start + lines) ? ys + H : int(start + lines);
    if (r0 >= r1) return log.ret(int(lines));
    DrawRequest q{x, y + ys + H - r1, W, r1 - r0, xs, int(lines) - (r1 - int(start)), W, r1 - r0, SRCCOPY};
    q.src = &spm;
    q.pal_indices = d.pal_indices.empty() ? nullptr : d.pal_indices.data();
    return log.ret(draw_pixmap(*dc, q) ? int(lines) : 0);
}

}  // extern "C"

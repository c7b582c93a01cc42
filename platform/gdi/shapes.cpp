// Brushes, pens and the shapes dialogs draw: rectangles, frames, lines, ellipses, filled regions.
#include <cstdlib>

#include "blit.h"
#include "call_log.h"
#include "shapes.h"

namespace plat::gdi {

bool fill_logical_rect(DcObj& dc, const RECT& r, uint32_t pattern, uint8_t rop3)
{
    Target t;
    if (!resolve_target(dc, t)) return false;
    Blit b;
    b.dst = &t;
    b.rop3 = rop3;
    b.pattern = pattern;
    b.dst_rect = RECT{r.left + t.org.x, r.top + t.org.y, r.right + t.org.x, r.bottom + t.org.y};
    run_blit(b);
    return true;
}

bool fill_with_colorref(DcObj& dc, const RECT& r, COLORREF c)
{
    Target t;
    if (!resolve_target(dc, t)) return false;
    return fill_logical_rect(dc, r, colorref_pixel(dc.st, t.pm, c), 0xF0);
}

namespace {

// The ternary operation that applies a pen's binary operation (pattern = pen, destination).
uint8_t rop3_of_rop2(int rop2)
{
    const int table = (rop2 - 1) & 15;
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if (table & (1 << (p * 2 + d))) r |= uint8_t(1 << i);
    }
    return r;
}

bool pen_visible(const DcState& st) { return st.pen && st.pen->log.lopnStyle != PS_NULL; }

// Pixels of a line from (x0, y0) to (x1, y1), the last point excluded, in the pen's colour and mode.
void draw_line(DcObj& dc, int x0, int y0, int x1, int y1)
{
    if (!pen_visible(dc.st)) return;
    Target t;
    if (!resolve_target(dc, t)) return;
    const uint32_t v = colorref_pixel(dc.st, t.pm, dc.st.pen->log.lopnColor);
    const uint8_t rop = rop3_of_rop2(dc.st.rop2);
    const int w = dc.st.pen->log.lopnWidth.x > 1 ? dc.st.pen->log.lopnWidth.x : 1;
    auto plot = [&](int x, int y) {
        RECT r{x - w / 2, y - w / 2, x - w / 2 + w, y - w / 2 + w};
        Blit b;
        b.dst = &t;
        b.rop3 = rop;
        b.pattern = v;
        b.dst_rect = RECT{r.left + t.org.x, r.top + t.org.y, r.right + t.org.x, r.bottom + t.org.y};
        run_blit(b);
    };
    if (y0 == y1 || x0 == x1) {
        // Axis-aligned: one rectangle.
        RECT r = y0 == y1 ? RECT{x0 < x1 ? x0 : x1 + 1, y0 - w / 2, x0 < x1 ? x1 : x0 + 1, y0 - w / 2 + w}
                          : RECT{x0 - w / 2, y0 < y1 ? y0 : y1 + 1, x0 - w / 2 + w, y0 < y1 ? y1 : y0 + 1};
        if (x0 == x1 && y0 == y1) return;
        fill_logical_rect(dc, r, v, rop);
        return;
    }
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        plot(x, y);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Fills a region given in device coordinates with a pixel value.
bool fill_region(DcObj& dc, const Region& rgn, COLORREF c)
{
    Target t;
    if (!resolve_target(dc, t)) return false;
    const uint32_t v = colorref_pixel(dc.st, t.pm, c);
    const POINT vp = dc.st.viewport;
    for (const RECT& r : rgn.rects()) fill_logical_rect(dc, RECT{r.left - vp.x, r.top - vp.y, r.right - vp.x, r.bottom - vp.y}, v, 0xF0);
    return true;
}

template <typename T>
HGDIOBJ publish(std::shared_ptr<T> obj, HandleKind kind)
{
    return handle_as<HGDIOBJ>(register_object(obj, kind));
}

}  // namespace
}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

extern "C" {

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb)
{
    ApiLock lock;
    CallLog log("CreateBrushIndirect", nullptr);
    if (!lb || (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL)) return log.ret(HBRUSH(nullptr));
    auto b = std::make_shared<BrushObj>();
    b->log = *lb;
    return log.ret(reinterpret_cast<HBRUSH>(publish(b, HandleKind::Brush)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color)
{
    LOGPEN lp{UINT(style), POINT{width, 0}, color};
    return CreatePenIndirect(&lp);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* lp)
{
    ApiLock lock;
    if (!lp || lp->lopnStyle > PS_INSIDEFRAME) return nullptr;
    auto p = std::make_shared<PenObj>();
    p->log = *lp;
    if (p->log.lopnWidth.x < 0) p->log.lopnWidth.x = 0;
    return reinterpret_cast<HPEN>(publish(p, HandleKind::Pen));
}

int WINAPI FillRect(HDC hdc, const RECT* r, HBRUSH hbrush)
{
    ApiLock lock;
    CallLog log("FillRect", hdc, hbrush);
    auto dc = get_dc(hdc);
    auto brush = get_brush(hbrush);
    if (!dc || !r || !brush) return log.ret(0);
    log.args({int(r->left), int(r->top), int(r->right), int(r->bottom)});
    if (brush->log.lbStyle == BS_NULL) return log.ret(1);
    return log.ret(fill_with_colorref(*dc, *r, brush->log.lbColor) ? 1 : 0);
}

int WINAPI FrameRect(HDC hdc, const RECT* r, HBRUSH hbrush)
{
    ApiLock lock;
    CallLog log("FrameRect", hdc, hbrush);
    auto dc = get_dc(hdc);
    auto brush = get_brush(hbrush);
    if (!dc || !r || !brush) return log.ret(0);
    if (r->right <= r->left || r->bottom <= r->top || brush->log.lbStyle == BS_NULL) return log.ret(1);
    const COLORREF c = brush->log.lbColor;
    fill_with_colorref(*dc, RECT{r->left, r->top, r->right, r->top + 1}, c);
    fill_with_colorref(*dc, RECT{r->left, r->bottom - 1, r->right, r->bottom}, c);
    fill_with_colorref(*dc, RECT{r->left, r->top, r->left + 1, r->bottom}, c);
    fill_with_colorref(*dc, RECT{r->right - 1, r->top, r->right, r->bottom}, c);
    return log.ret(1);
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* r)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc || !r) return FALSE;
    return fill_logical_rect(*dc, *r, 0, 0x55) ? TRUE : FALSE;
}

BOOL WINAPI Rectangle(HDC hdc, int l, int t, int r, int b)
{
    ApiLock lock;
    CallLog log("Rectangle", hdc);
    log.args({l, t, r, b});
    auto dc = get_dc(hdc);
    if (!dc) return log.ret(FALSE);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const bool pen = pen_visible(dc->st);
    // Without a pen the figure is one pixel smaller, as the outline is not drawn.
    if (!pen) {
        r--;
        b--;
    }
    if (dc->st.brush && dc->st.brush->log.lbStyle != BS_NULL) {
        RECT inner = pen ? RECT{l + 1, t + 1, r - 1, b - 1} : RECT{l, t, r, b};
        fill_with_colorref(*dc, inner, dc->st.brush->log.lbColor);
    }
    if (pen && r - l >= 1 && b - t >= 1) {
        draw_line(*dc, l, t, r - 1, t);
        draw_line(*dc, r - 1, t, r - 1, b - 1);
        draw_line(*dc, r - 1, b - 1, l, b - 1);
        draw_line(*dc, l, b - 1, l, t);
    }
    return log.ret(TRUE);
}

BOOL WINAPI Ellipse(HDC hdc, int l, int t, int r, int b)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc) return FALSE;
    const POINT v = dc->st.viewport;
    RECT box{std::min(l, r) + v.x, std::min(t, b) + v.y, std::max(l, r) + v.x, std::max(t, b) + v.y};
    Region outer = Region::ellipse(box);
    Region inner = Region::ellipse(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
    if (dc->st.brush && dc->st.brush->log.lbStyle != BS_NULL) fill_region(*dc, inner, dc->st.brush->log.lbColor);
    if (pen_visible(dc->st)) fill_region(*dc, Region::combine(outer, inner, RGN_DIFF), dc->st.pen->log.lopnColor);
    return TRUE;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->st.pos;
    dc->st.pos = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT out)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->st.pos;
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y)
{
    ApiLock lock;
    CallLog log("LineTo", hdc);
    log.args({x, y});
    auto dc = get_dc(hdc);
    if (!dc) return log.ret(FALSE);
    draw_line(*dc, dc->st.pos.x, dc->st.pos.y, x, y);
    dc->st.pos = POINT{x, y};
    return log.ret(TRUE);
}

BOOL WINAPI Polyline(HDC hdc, const POINT* pts, int count)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    for (int i = 1; i < count; ++i) draw_line(*dc, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    return TRUE;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    auto g = get_region(hrgn);
    auto brush = get_brush(hbrush);
    if (!dc || !g || !brush) return FALSE;
    if (brush->log.lbStyle == BS_NULL) return TRUE;
    Region dev = g->rgn;
    dev.offset(dc->st.viewport.x, dc->st.viewport.y);
    return fill_region(*dc, dev, brush->log.lbColor) ? TRUE : FALSE;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn)
{
    HBRUSH brush;
    {
        ApiLock lock;
        auto dc = get_dc(hdc);
        if (!dc) return FALSE;
        brush = handle_as<HBRUSH>(dc->st.brush.handle());
    }
    return FillRgn(hdc, hrgn, brush);
}

}  // extern "C"

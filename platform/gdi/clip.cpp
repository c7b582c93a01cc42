// Regions as objects, and the clip region of a DC.
#include "call_log.h"
#include "target.h"

using namespace plat;
using namespace plat::gdi;

namespace {

// Coordinates beyond this make no sense for a raster device and would only waste memory.
constexpr LONG kMaxCoord = 1 << 27;

bool sane(LONG v) { return v > -kMaxCoord && v < kMaxCoord; }

RECT ordered(int l, int t, int r, int b)
{
    return RECT{l < r ? l : r, t < b ? t : b, l < r ? r : l, t < b ? b : t};
}

HRGN new_region(Region rgn)
{
    auto obj = std::make_shared<RegionObj>();
    obj->rgn = std::move(rgn);
    return handle_as<HRGN>(register_object(obj, HandleKind::Region));
}

// The DC's drawable area in device coordinates (a region to start from when none is selected).
Region dc_area(DcObj& dc)
{
    Target t;
    if (!resolve_target(dc, t)) return Region();
    RECT b = t.bounds;
    return Region::from_rect(RECT{b.left - t.dev_org.x, b.top - t.dev_org.y, b.right - t.dev_org.x, b.bottom - t.dev_org.y});
}

int clip_with(HDC hdc, int l, int t, int r, int b, int mode)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc) return ERROR;
    POINT v = dc->st.viewport;
    Region rect = Region::from_rect(ordered(l + v.x, t + v.y, r + v.x, b + v.y));
    Region base = dc->st.has_clip ? dc->st.clip : dc_area(*dc);
    dc->st.clip = Region::combine(base, rect, mode);
    dc->st.has_clip = true;
    return dc->st.clip.complexity();
}

}  // namespace

extern "C" {

HRGN WINAPI CreateRectRgn(int l, int t, int r, int b)
{
    ApiLock lock;
    if (!sane(l) || !sane(t) || !sane(r) || !sane(b)) return nullptr;
    return new_region(Region::from_rect(ordered(l, t, r, b)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* r)
{
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN WINAPI CreateEllipticRgn(int l, int t, int r, int b)
{
    ApiLock lock;
    CallLog log("CreateEllipticRgn", nullptr);
    log.args({l, t, r, b});
    RECT box = ordered(l, t, r, b);
    if (!sane(l) || !sane(t) || !sane(r) || !sane(b) || box.bottom - box.top > 65536) return log.ret(HRGN(nullptr));
    return log.ret(new_region(Region::ellipse(box)));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* r)
{
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

BOOL WINAPI SetRectRgn(HRGN h, int l, int t, int r, int b)
{
    ApiLock lock;
    auto g = get_region(h);
    if (!g || !sane(l) || !sane(t) || !sane(r) || !sane(b)) return FALSE;
    g->rgn = Region::from_rect(ordered(l, t, r, b));
    return TRUE;
}

int WINAPI CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode)
{
    ApiLock lock;
    CallLog log("CombineRgn", nullptr, dst);
    log.args({mode});
    auto d = get_region(dst);
    auto a = get_region(src1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return log.ret(ERROR);
    if (mode == RGN_COPY) {
        d->rgn = a->rgn;
        return log.ret(d->rgn.complexity());
    }
    auto b = get_region(src2);
    if (!b) return log.ret(ERROR);
    d->rgn = Region::combine(a->rgn, b->rgn, mode);
    return log.ret(d->rgn.complexity());
}

int WINAPI OffsetRgn(HRGN h, int dx, int dy)
{
    ApiLock lock;
    auto g = get_region(h);
    if (!g || !sane(dx) || !sane(dy)) return ERROR;
    g->rgn.offset(dx, dy);
    return g->rgn.complexity();
}

BOOL WINAPI PtInRegion(HRGN h, int x, int y)
{
    ApiLock lock;
    auto g = get_region(h);
    return g && g->rgn.contains(x, y) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN h, const RECT* r)
{
    ApiLock lock;
    auto g = get_region(h);
    return g && r && g->rgn.intersects(ordered(r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b)
{
    ApiLock lock;
    auto ga = get_region(a);
    auto gb = get_region(b);
    if (!ga || !gb) return ERROR;
    return ga->rgn == gb->rgn ? TRUE : FALSE;
}

int WINAPI GetRgnBox(HRGN h, LPRECT out)
{
    ApiLock lock;
    auto g = get_region(h);
    if (!g || !out) return ERROR;
    *out = g->rgn.box();
    return g->rgn.complexity();
}

int WINAPI SelectClipRgn(HDC hdc, HRGN h)
{
    ApiLock lock;
    CallLog log("SelectClipRgn", hdc, h);
    auto dc = get_dc(hdc);
    if (!dc) return log.ret(ERROR);
    if (!h) {
        dc->st.has_clip = false;
        dc->st.clip = Region();
        return log.ret(SIMPLEREGION);
    }
    auto g = get_region(h);
    if (!g) return log.ret(ERROR);
    dc->st.clip = g->rgn;
    dc->st.has_clip = true;
    return log.ret(g->rgn.complexity());
}

int WINAPI GetClipBox(HDC hdc, LPRECT out)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc || !out) return ERROR;
    Region area = dc_area(*dc);
    Region vis = dc->st.has_clip ? Region::combine(area, dc->st.clip, RGN_AND) : area;
    RECT b = vis.box();
    POINT v = dc->st.viewport;
    *out = vis.empty() ? RECT{0, 0, 0, 0} : RECT{b.left - v.x, b.top - v.y, b.right - v.x, b.bottom - v.y};
    return vis.complexity();
}

int WINAPI GetClipRgn(HDC hdc, HRGN out)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    auto g = get_region(out);
    if (!dc || !g) return -1;
    if (!dc->st.has_clip) return 0;
    g->rgn = dc->st.clip;
    return 1;
}

int WINAPI IntersectClipRect(HDC hdc, int l, int t, int r, int b) { return clip_with(hdc, l, t, r, b, RGN_AND); }

int WINAPI ExcludeClipRect(HDC hdc, int l, int t, int r, int b) { return clip_with(hdc, l, t, r, b, RGN_DIFF); }

}  // extern "C"

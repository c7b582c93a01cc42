// Device contexts: memory, screen and surface DCs, their saved states and attributes.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "call_log.h"
#include "screen.h"
#include "target.h"

namespace plat::gdi {
namespace {

struct Pending {
    int depth = 0;
    struct Damage {
        const DcObj* dc;
        DamageFn fn;
        RECT r;
        DamageListFn list_fn;  // tracked DCs: rects instead of r
        std::vector<RECT> rects;
    };
    std::vector<Damage> damage;
    std::vector<HDC> palette_changes;
};
thread_local Pending t_pending;

HDC new_dc(DcKind kind, std::shared_ptr<Surface> surface, POINT origin, RECT clip, DamageFn damage)
{
    fix_screen_format();
    auto dc = std::make_shared<DcObj>();
    dc->kind = kind;
    dc->surface = std::move(surface);
    dc->origin = origin;
    dc->surface_clip = clip;
    dc->on_damage = std::move(damage);
    uint32_t h = register_object(dc, HandleKind::DC);
    if (!h) return nullptr;
    init_dc_state(dc->st, h);
    if (kind == DcKind::Memory) dc->st.bitmap = Sel<BitmapObj>(stock_bitmap(), h);
    return handle_as<HDC>(h);
}

BOOL release_dc(HDC hdc)
{
    auto dc = handle_release(handle_value(hdc), HandleKind::DC);
    if (!dc) return FALSE;
    auto d = std::static_pointer_cast<DcObj>(dc);
    d->saved.clear();
    d->st = DcState{};  // drops every selection, so the objects can be deleted again
    return TRUE;
}

}  // namespace

ApiLock::ApiLock()
{
    gdi_lock().lock();
    t_pending.depth++;
}

ApiLock::~ApiLock()
{
    Pending& p = t_pending;
    if (--p.depth > 0) {
        gdi_lock().unlock();
        return;
    }
    auto damage = std::move(p.damage);
    auto changes = std::move(p.palette_changes);
    p.damage.clear();
    p.palette_changes.clear();
    PaletteChangedFn hook = changes.empty() ? PaletteChangedFn() : screen().on_palette_changed;
    gdi_lock().unlock();
    for (auto& d : damage) {
        if (d.list_fn) d.list_fn(d.rects.data(), d.rects.size());
        else d.fn(d.r);
    }
    if (hook) {
        for (HDC dc : changes) hook(dc);
    }
}

namespace {

// A tracked DC's rectangle joins the call's list; rows of equal extent stack into one rectangle, and a
// call that changes a great many pieces reports their union rather than an unbounded list.
void add_listed_damage(Pending::Damage& d, const RECT& r)
{
    constexpr size_t kMaxRects = 8192;
    constexpr size_t kLookBack = 8;
    std::vector<RECT>& v = d.rects;
    for (size_t k = 0; k < v.size() && k < kLookBack; ++k) {
        RECT& u = v[v.size() - 1 - k];
        if (u.left == r.left && u.right == r.right && u.bottom == r.top) {
            u.bottom = r.bottom;
            return;
        }
        if (u.top == r.top && u.bottom == r.bottom && u.right == r.left) {
            u.right = r.right;
            return;
        }
    }
    if (v.size() < kMaxRects) {
        v.push_back(r);
        return;
    }
    RECT all = r;
    for (const RECT& u : v) {
        if (u.left < all.left) all.left = u.left;
        if (u.top < all.top) all.top = u.top;
        if (u.right > all.right) all.right = u.right;
        if (u.bottom > all.bottom) all.bottom = u.bottom;
    }
    v.assign(1, all);
}

}  // namespace

bool damage_is_listed(const DcObj& dc) { return dc.kind != DcKind::Memory && static_cast<bool>(dc.on_damage_list); }

void add_damage(const DcObj& dc, const RECT& r)
{
    if (dc.on_damage_list) {
        if (r.left >= r.right || r.top >= r.bottom) return;
        auto& list = t_pending.damage;
        if (list.empty() || list.back().dc != &dc || !list.back().list_fn)
            list.push_back(Pending::Damage{&dc, DamageFn(), RECT{0, 0, 0, 0}, dc.on_damage_list, {}});
        add_listed_damage(list.back(), r);
        return;
    }
    if (!dc.on_damage) return;
    auto& list = t_pending.damage;
    if (!list.empty() && list.back().dc == &dc) {
        // One call draws in several pieces: report their union once.
        RECT& u = list.back().r;
        if (r.left < u.left) u.left = r.left;
        if (r.top < u.top) u.top = r.top;
        if (r.right > u.right) u.right = r.right;
        if (r.bottom > u.bottom) u.bottom = r.bottom;
        return;
    }
    list.push_back(Pending::Damage{&dc, dc.on_damage, r, DamageListFn(), {}});
}

void add_palette_change(HDC dc) { t_pending.palette_changes.push_back(dc); }

bool resolve_target(DcObj& dc, Target& t)
{
    t.dc = &dc;
    t.clip = dc.st.has_clip ? &dc.st.clip : nullptr;
    switch (dc.kind) {
    case DcKind::Memory: {
        BitmapObj* b = dc.st.bitmap.get();
        if (!b || !b->data()) return false;
        t.pm = b->view();
        t.dev_org = POINT{0, 0};
        t.bounds = RECT{0, 0, b->width, b->height};
        break;
    }
    case DcKind::Screen:
    case DcKind::Surface: {
        Surface* s = dc.surface.get();
        if (!s || !s->pixels) return false;
        t.pm = surface_pixmap(*s);
        t.dev_org = dc.kind == DcKind::Surface ? dc.origin : POINT{0, 0};
        RECT b{0, 0, s->width, s->height};
        if (dc.kind == DcKind::Surface) {
            const RECT& c = dc.surface_clip;
            b = RECT{c.left > 0 ? c.left : 0, c.top > 0 ? c.top : 0, c.right < s->width ? c.right : s->width,
                     c.bottom < s->height ? c.bottom : s->height};
        }
        t.bounds = b;
        break;
    }
    }
    t.org = POINT{t.dev_org.x + dc.st.viewport.x, t.dev_org.y + dc.st.viewport.y};
    return true;
}

}  // namespace plat::gdi

namespace plat {

using namespace gdi;

HDC gdi_create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, RECT clip, DamageFn on_damage)
{
    ApiLock lock;
    if (!surface) return nullptr;
    return new_dc(DcKind::Surface, std::move(surface), origin, clip, std::move(on_damage));
}

HDC gdi_create_tracked_surface_dc(std::shared_ptr<Surface> surface, POINT origin, RECT clip, DamageListFn on_damage)
{
    ApiLock lock;
    if (!surface) return nullptr;
    HDC dc = new_dc(DcKind::Surface, std::move(surface), origin, clip, DamageFn());
    if (auto obj = get_dc(dc)) obj->on_damage_list = std::move(on_damage);
    return dc;
}

void gdi_update_surface_dc(HDC hdc, POINT origin, RECT clip)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc || dc->kind != DcKind::Surface) return;
    dc->origin = origin;
    dc->surface_clip = clip;
}

BOOL gdi_release_surface_dc(HDC hdc)
{
    ApiLock lock;
    return release_dc(hdc);
}

HDC gdi_create_screen_dc()
{
    ApiLock lock;
    fix_screen_format();
    auto s = gdi_screen_surface();
    if (!s) return nullptr;
    RECT all{0, 0, s->width, s->height};
    return new_dc(DcKind::Screen, s, POINT{0, 0}, all, DamageFn());
}

}  // namespace plat

using namespace plat;
using namespace plat::gdi;

namespace {

template <typename F>
auto with_dc(HDC hdc, decltype(std::declval<F>()(std::declval<DcObj&>())) fail, F&& f)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    if (!dc) return fail;
    return f(*dc);
}

template <typename T>
T exchange_attr(HDC hdc, T DcState::*field, T value, T fail)
{
    return with_dc(hdc, fail, [&](DcObj& dc) { return std::exchange(dc.st.*field, value); });
}

template <typename T>
T read_attr(HDC hdc, T DcState::*field, T fail)
{
    return with_dc(hdc, fail, [&](DcObj& dc) { return dc.st.*field; });
}

}  // namespace

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    ApiLock lock;
    CallLog log("CreateCompatibleDC", hdc);
    if ((hdc && !get_dc(hdc)) || dc_creation_should_fail()) return log.ret(HDC(nullptr));
    return log.ret(new_dc(DcKind::Memory, nullptr, POINT{0, 0}, RECT{0, 0, 0, 0}, DamageFn()));
}

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*)
{
    if (!driver) return nullptr;
    std::string d(driver);
    for (char& c : d) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (d != "DISPLAY") return nullptr;
    return gdi_create_screen_dc();
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    ApiLock lock;
    CallLog log("DeleteDC", hdc);
    return log.ret(release_dc(hdc));
}

int WINAPI SaveDC(HDC hdc)
{
    return with_dc(hdc, 0, [](DcObj& dc) {
        dc.saved.push_back(dc.st);
        return int(dc.saved.size());
    });
}

BOOL WINAPI RestoreDC(HDC hdc, int saved)
{
    return with_dc(hdc, BOOL(FALSE), [saved](DcObj& dc) {
        int n = int(dc.saved.size());
        int index = saved < 0 ? n + saved : saved - 1;
        if (saved == 0 || index < 0 || index >= n) return BOOL(FALSE);
        DcState st = dc.saved[size_t(index)];
        dc.saved.resize(size_t(index));
        dc.st = st;
        return BOOL(TRUE);
    });
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    CallLog log("SetTextColor", hdc);
    log.args({int(color)});
    return log.ret(exchange_attr(hdc, &DcState::text_color, color, COLORREF(CLR_INVALID)));
}

COLORREF WINAPI GetTextColor(HDC hdc) { return read_attr(hdc, &DcState::text_color, COLORREF(CLR_INVALID)); }

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    CallLog log("SetBkColor", hdc);
    log.args({int(color)});
    return log.ret(exchange_attr(hdc, &DcState::bk_color, color, COLORREF(CLR_INVALID)));
}

COLORREF WINAPI GetBkColor(HDC hdc) { return read_attr(hdc, &DcState::bk_color, COLORREF(CLR_INVALID)); }

int WINAPI SetBkMode(HDC hdc, int mode)
{
    CallLog log("SetBkMode", hdc);
    log.args({mode});
    if (mode != TRANSPARENT && mode != OPAQUE) return log.ret(0);
    return log.ret(exchange_attr(hdc, &DcState::bk_mode, mode, 0));
}

int WINAPI GetBkMode(HDC hdc) { return read_attr(hdc, &DcState::bk_mode, 0); }

int WINAPI SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return exchange_attr(hdc, &DcState::stretch_mode, mode, 0);
}

int WINAPI GetStretchBltMode(HDC hdc) { return read_attr(hdc, &DcState::stretch_mode, 0); }

int WINAPI SetROP2(HDC hdc, int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return exchange_attr(hdc, &DcState::rop2, mode, 0);
}

int WINAPI GetROP2(HDC hdc) { return read_attr(hdc, &DcState::rop2, 0); }

UINT WINAPI SetTextAlign(HDC hdc, UINT align) { return exchange_attr(hdc, &DcState::text_align, align, UINT(GDI_ERROR)); }

UINT WINAPI GetTextAlign(HDC hdc) { return read_attr(hdc, &DcState::text_align, UINT(GDI_ERROR)); }

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return with_dc(hdc, BOOL(FALSE), [&](DcObj& dc) {
        if (old) *old = dc.st.viewport;
        dc.st.viewport = POINT{x, y};
        return BOOL(TRUE);
    });
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT out)
{
    return with_dc(hdc, BOOL(FALSE), [&](DcObj& dc) {
        if (!out) return BOOL(FALSE);
        *out = dc.st.viewport;
        return BOOL(TRUE);
    });
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int, int, LPPOINT old)
{
    // Only solid brushes exist here, so the brush origin changes nothing.
    return with_dc(hdc, BOOL(FALSE), [&](DcObj&) {
        if (old) *old = POINT{0, 0};
        return BOOL(TRUE);
    });
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    return with_dc(hdc, COLORREF(CLR_INVALID), [&](DcObj& dc) {
        Target t;
        if (!resolve_target(dc, t)) return COLORREF(CLR_INVALID);
        int px = x + t.org.x, py = y + t.org.y;
        bool inside = px >= t.bounds.left && px < t.bounds.right && py >= t.bounds.top && py < t.bounds.bottom;
        if (!inside || (t.clip && !t.clip->contains(px - t.dev_org.x, py - t.dev_org.y))) return COLORREF(CLR_INVALID);
        return rgb_colorref(pixel_rgb(t.pm, read_pixel(t.pm, px, py)));
    });
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    return with_dc(hdc, COLORREF(-1), [&](DcObj& dc) {
        Target t;
        if (!resolve_target(dc, t)) return COLORREF(-1);
        int px = x + t.org.x, py = y + t.org.y;
        uint32_t v = colorref_pixel(dc.st, t.pm, color);
        bool drawn = false;
        for_each_clip(t, RECT{px, py, px + 1, py + 1}, [&](const RECT&) {
            write_pixel(t.pm, px, py, v);
            drawn = true;
        });
        return drawn ? rgb_colorref(pixel_rgb(t.pm, v)) : COLORREF(-1);
    });
}

}  // extern "C"

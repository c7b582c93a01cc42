// What a DC draws into, how its clipping splits a drawing into rectangles, how its colours become
// pixels, and the lock every drawing call holds (damage is reported once it is released).
#pragma once

#include <mutex>

#include "gdi_objects.h"

namespace plat::gdi {

// The GDI lock for one API call. Damage and palette changes collected during the call are reported
// after the outermost ApiLock releases the lock, so callbacks may call GDI again.
class ApiLock {
public:
    ApiLock();
    ~ApiLock();
    ApiLock(const ApiLock&) = delete;
    ApiLock& operator=(const ApiLock&) = delete;
};
void add_damage(const DcObj& dc, const RECT& r);  // r in surface coordinates
// True for surface DCs that take every changed rectangle (gdi_create_tracked_surface_dc).
bool damage_is_listed(const DcObj& dc);
void add_palette_change(HDC dc);

struct Target {
    DcObj* dc = nullptr;
    Pixmap pm;
    POINT org{0, 0};      // where logical (0, 0) lies in the pixmap
    POINT dev_org{0, 0};  // where device (0, 0) lies (the clip region's coordinates)
    RECT bounds{0, 0, 0, 0};
    const Region* clip = nullptr;
};

// False when the DC has nothing to draw into.
bool resolve_target(DcObj& dc, Target& t);

// Calls f(RECT) for each visible part of r (pixmap coordinates), and records the damage: each part for
// tracked DCs, their union for others. record false: f reports what it changed itself.
template <typename F>
void for_each_clip(const Target& t, RECT r, F&& f, bool record = true)
{
    if (r.left < t.bounds.left) r.left = t.bounds.left;
    if (r.top < t.bounds.top) r.top = t.bounds.top;
    if (r.right > t.bounds.right) r.right = t.bounds.right;
    if (r.bottom > t.bounds.bottom) r.bottom = t.bounds.bottom;
    if (r.left >= r.right || r.top >= r.bottom) return;
    RECT damage{0, 0, 0, 0};
    bool any = false;
    const bool listed = t.dc && damage_is_listed(*t.dc);
    auto visit = [&](const RECT& c) {
        f(c);
        if (!record) return;
        if (listed) {
            add_damage(*t.dc, c);
            return;
        }
        if (!any) damage = c;
        else {
            if (c.left < damage.left) damage.left = c.left;
            if (c.top < damage.top) damage.top = c.top;
            if (c.right > damage.right) damage.right = c.right;
            if (c.bottom > damage.bottom) damage.bottom = c.bottom;
        }
        any = true;
    };
    if (!t.clip) {
        visit(r);
    } else {
        RECT dr{r.left - t.dev_org.x, r.top - t.dev_org.y, r.right - t.dev_org.x, r.bottom - t.dev_org.y};
        t.clip->for_each_in(dr, [&](const RECT& c) {
            visit(RECT{c.left + t.dev_org.x, c.top + t.dev_org.y, c.right + t.dev_org.x, c.bottom + t.dev_org.y});
        });
    }
    if (any && t.dc && t.dc->kind != DcKind::Memory) add_damage(*t.dc, damage);
}

// Colours.
Rgb pixel_rgb(const Pixmap& pm, uint32_t v);
// A colour reference as a pixel of pm drawn through a DC with state st (palette-relative colours go
// through the selected palette; plain colours on 8-bit screens take the nearest static colour).
uint32_t colorref_pixel(const DcState& st, const Pixmap& pm, COLORREF c);
// An RGB colour as a pixel of pm: nearest colour-table entry, nearest entry of the selected palette on
// 8-bit screens, else the colour itself.
uint32_t rgb_pixel(const DcState& st, const Pixmap& pm, Rgb c);
inline Rgb colorref_rgb(COLORREF c) { return Rgb{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)}; }
inline Rgb quad_rgb(const RGBQUAD& q) { return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}; }
inline Rgb entry_rgb(const PALETTEENTRY& e) { return Rgb{e.peRed, e.peGreen, e.peBlue}; }
inline COLORREF rgb_colorref(Rgb c) { return RGB(c.r, c.g, c.b); }

}  // namespace plat::gdi

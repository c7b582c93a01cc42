// Logical palettes and the palette manager of 8-bit screens: a foreground palette claims the free
// system slots, its other entries take the nearest system colour; surfaces show through the system palette.
#include <cstring>

#include "call_log.h"
#include "color_map.h"
#include "screen.h"
#include "target.h"

namespace plat::gdi {
namespace {

// Nearest colour among the static and claimed slots of the system palette.
uint8_t system_nearest(Rgb c)
{
    const Screen& s = screen();
    int best = 0, best_d = 0x7FFFFFFF;
    for (int i = 0; i < 256; ++i) {
        if (!is_static_slot(i) && !s.slot_used[i]) continue;
        int dr = int(s.sys[i].peRed) - c.r, dg = int(s.sys[i].peGreen) - c.g, db = int(s.sys[i].peBlue) - c.b;
        int d = dr * dr + dg * dg + db * db;
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return uint8_t(best);
}

int system_exact(Rgb c)
{
    const Screen& s = screen();
    for (int i = 0; i < 256; ++i) {
        if (!is_static_slot(i) && !s.slot_used[i]) continue;
        if (s.sys[i].peRed == c.r && s.sys[i].peGreen == c.g && s.sys[i].peBlue == c.b) return i;
    }
    return -1;
}

int free_slot()
{
    const Screen& s = screen();
    for (int i = 10; i < 246; ++i) {
        if (!s.slot_used[i]) return i;
    }
    return -1;
}

bool is_default(const PaletteObj& pal) { return &pal == default_palette().get(); }

// Realizes pal into the system palette; returns the number of system entries that changed.
UINT realize(PaletteObj& pal, bool background)
{
    Screen& s = screen();
    const size_t n = pal.entries.size();
    pal.mapping.assign(n, 0);
    if (is_default(pal)) {
        for (size_t i = 0; i < n; ++i) pal.mapping[i] = uint8_t(i < 10 ? i : 236 + i);
        pal.mapping_serial = 1;
        return 0;
    }
    if (!background) {
        for (int i = 10; i < 246; ++i) s.slot_used[i] = false;
    }
    UINT changed = 0;
    for (size_t i = 0; i < n; ++i) {
        const PALETTEENTRY& e = pal.entries[i];
        if (e.peFlags & PC_EXPLICIT) {
            pal.mapping[i] = uint8_t(e.peRed);
            continue;
        }
        const Rgb c = entry_rgb(e);
        const bool own_slot = (e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED)) != 0;
        if (!own_slot) {
            int k = system_exact(c);
            if (k >= 0) {
                pal.mapping[i] = uint8_t(k);
                continue;
            }
        }
        int slot = free_slot();
        if (slot < 0) {
            pal.mapping[i] = system_nearest(c);
            continue;
        }
        PALETTEENTRY& sys = s.sys[slot];
        if (sys.peRed != e.peRed || sys.peGreen != e.peGreen || sys.peBlue != e.peBlue || sys.peFlags != e.peFlags)
            changed++;
        sys = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, BYTE(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))};
        s.slot_used[slot] = true;
        pal.mapping[i] = uint8_t(slot);
    }
    pal.mapping_serial = 1;
    if (changed) s.serial++;
    return changed;
}

}  // namespace

uint8_t palette_system_index(PaletteObj& pal, int i)
{
    if (i < 0 || size_t(i) >= pal.entries.size()) return 0;
    if (is_default(pal) && pal.mapping.size() != pal.entries.size()) {
        return uint8_t(i < 10 ? i : 236 + i);
    }
    if (pal.mapping_serial && pal.mapping.size() == pal.entries.size()) return pal.mapping[size_t(i)];
    return system_nearest(entry_rgb(pal.entries[size_t(i)]));  // never realized
}

}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

extern "C" {

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lp)
{
    ApiLock lock;
    CallLog log("CreatePalette", nullptr);
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > 1024)
        return log.ret(HPALETTE(nullptr));
    auto pal = std::make_shared<PaletteObj>();
    pal->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return log.ret(handle_as<HPALETTE>(register_object(pal, HandleKind::Palette)));
}

UINT WINAPI SetPaletteEntries(HPALETTE h, UINT start, UINT count, const PALETTEENTRY* entries)
{
    ApiLock lock;
    CallLog log("SetPaletteEntries", nullptr, h);
    log.args({int(start), int(count)});
    auto pal = get_palette(h);
    if (!pal || pal->stock || !entries || start >= pal->entries.size()) return log.ret(UINT(0));
    UINT n = count;
    if (n > pal->entries.size() - start) n = UINT(pal->entries.size() - start);
    std::memcpy(&pal->entries[start], entries, n * sizeof(PALETTEENTRY));
    pal->content_serial++;
    pal->mapping_serial = 0;  // to be realized again
    return log.ret(n);
}

UINT WINAPI GetPaletteEntries(HPALETTE h, UINT start, UINT count, LPPALETTEENTRY entries)
{
    ApiLock lock;
    auto pal = get_palette(h);
    if (!pal) return 0;
    if (!entries) return UINT(pal->entries.size());
    if (start >= pal->entries.size()) return 0;
    UINT n = count;
    if (n > pal->entries.size() - start) n = UINT(pal->entries.size() - start);
    std::memcpy(entries, &pal->entries[start], n * sizeof(PALETTEENTRY));
    return n;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color)
{
    ApiLock lock;
    auto pal = get_palette(h);
    if (!pal || pal->entries.empty()) return CLR_INVALID;
    std::vector<Rgb> colors;
    for (const auto& e : pal->entries) colors.push_back(entry_rgb(e));
    return UINT(nearest_index(colors.data(), int(colors.size()), colorref_rgb(color)));
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color)
{
    ApiLock lock;
    auto dc = get_dc(hdc);
    Target t;
    if (!dc || !resolve_target(*dc, t)) return CLR_INVALID;
    return rgb_colorref(pixel_rgb(t.pm, colorref_pixel(dc->st, t.pm, color)));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE h, BOOL force_background)
{
    ApiLock lock;
    CallLog log("SelectPalette", hdc, h);
    log.args({int(force_background)});
    auto dc = get_dc(hdc);
    auto pal = get_palette(h);
    if (!dc || !pal) return log.ret(HPALETTE(nullptr));
    HPALETTE old = handle_as<HPALETTE>(dc->st.palette.handle());
    dc->st.palette = Sel<PaletteObj>(pal, dc->handle);
    dc->st.palette_background = force_background != 0;
    return log.ret(old);
}

UINT WINAPI RealizePalette(HDC hdc)
{
    ApiLock lock;
    CallLog log("RealizePalette", hdc);
    auto dc = get_dc(hdc);
    if (!dc) return log.ret(UINT(GDI_ERROR));
    PaletteObj* pal = dc->st.palette.get();
    if (!pal || screen().fmt.bits != 8) return log.ret(UINT(0));
    UINT changed = realize(*pal, dc->st.palette_background);
    if (changed) add_palette_change(hdc);
    return log.ret(changed);
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries)
{
    ApiLock lock;
    if (!get_dc(hdc) || screen().fmt.bits != 8) return 0;
    if (!entries) return 256;
    if (start >= 256) return 0;
    UINT n = count > 256 - start ? 256 - start : count;
    std::memcpy(entries, &screen().sys[start], n * sizeof(PALETTEENTRY));
    return n;
}

UINT WINAPI GetSystemPaletteUse(HDC hdc)
{
    ApiLock lock;
    return get_dc(hdc) ? SYSPAL_STATIC : SYSPAL_ERROR;
}

}  // extern "C"

// GDI objects in general: the lock, lookups, stock objects, selection, deletion and descriptions.
#include <cstring>

#include "call_log.h"
#include "gdi_objects.h"
#include "platform_ext.h"

namespace plat::gdi {

std::atomic<int> g_live_objects{0};

std::recursive_mutex& gdi_lock()
{
    static auto* m = new std::recursive_mutex;  // never destroyed: objects may die in static destructors
    return *m;
}

GdiObject::GdiObject() { g_live_objects++; }
GdiObject::~GdiObject() { g_live_objects--; }

namespace {

std::atomic<int> g_fail_allocations{0};
std::atomic<int> g_fail_dcs{0};

bool take_failure(std::atomic<int>& counter)
{
    int n = counter.load();
    while (n > 0) {
        if (counter.compare_exchange_weak(n, n - 1)) return true;
    }
    return false;
}
std::atomic<int> g_stock_count{0};

template <typename T>
std::shared_ptr<T> lookup(const void* h, HandleKind kind)
{
    return handle_get<T>(h, kind);
}

template <typename T>
std::shared_ptr<T> make_stock(HandleKind kind)
{
    auto obj = std::make_shared<T>();
    obj->stock = true;
    register_object(obj, kind);
    g_stock_count++;
    return obj;
}

std::shared_ptr<BrushObj> stock_brush(UINT style, COLORREF c)
{
    auto b = make_stock<BrushObj>(HandleKind::Brush);
    b->log = LOGBRUSH{style, c, 0};
    return b;
}

std::shared_ptr<PenObj> stock_pen(UINT style, COLORREF c)
{
    auto p = make_stock<PenObj>(HandleKind::Pen);
    p->log = LOGPEN{style, POINT{1, 0}, c};
    return p;
}

std::shared_ptr<FontObj> stock_font(const char* face, LONG height, LONG weight, BYTE pitch)
{
    auto f = make_stock<FontObj>(HandleKind::Font);
    f->log.lfHeight = height;
    f->log.lfWeight = weight;
    f->log.lfPitchAndFamily = pitch;
    std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

struct StockTable {
    std::shared_ptr<GdiObject> objects[18];
    std::shared_ptr<BitmapObj> bitmap;
    StockTable()
    {
        objects[WHITE_BRUSH] = stock_brush(BS_SOLID, RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(192, 192, 192));
        objects[GRAY_BRUSH] = stock_brush(BS_SOLID, RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = stock_brush(BS_SOLID, RGB(0, 0, 0));
        objects[NULL_BRUSH] = stock_brush(BS_NULL, 0);
        objects[WHITE_PEN] = stock_pen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = stock_pen(PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = stock_pen(PS_NULL, 0);
        objects[OEM_FIXED_FONT] = stock_font("Courier New", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        objects[ANSI_FIXED_FONT] = stock_font("Courier New", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        objects[ANSI_VAR_FONT] = stock_font("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        objects[SYSTEM_FONT] = stock_font("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
        objects[DEVICE_DEFAULT_FONT] = stock_font("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
        objects[SYSTEM_FIXED_FONT] = stock_font("Courier New", 15, FW_BOLD, FIXED_PITCH | FF_MODERN);
        objects[DEFAULT_GUI_FONT] = stock_font("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        auto pal = make_stock<PaletteObj>(HandleKind::Palette);
        pal->entries.assign(system_palette(), system_palette() + 10);
        pal->entries.insert(pal->entries.end(), system_palette() + 246, system_palette() + 256);
        objects[DEFAULT_PALETTE] = pal;
        bitmap = make_stock<BitmapObj>(HandleKind::Bitmap);
        bitmap->width = bitmap->height = 1;
        bitmap->bits = 1;
        bitmap->fmt = PixFmt::Mono1;
        bitmap->stride = 4;
        bitmap->pixels = std::make_unique<uint8_t[]>(4);
        bitmap->colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    }
};

StockTable& stock()
{
    static auto* t = new StockTable;  // never destroyed: DCs may be released from static destructors
    return *t;
}

int object_type_of(uint32_t h)
{
    switch (handle_kind_of(h)) {
    case HandleKind::Pen: return OBJ_PEN;
    case HandleKind::Brush: return OBJ_BRUSH;
    case HandleKind::Palette: return OBJ_PAL;
    case HandleKind::Font: return OBJ_FONT;
    case HandleKind::Bitmap: return OBJ_BITMAP;
    case HandleKind::Region: return OBJ_REGION;
    case HandleKind::DC: {
        auto dc = handle_get<DcObj>(handle_as<HDC>(h), HandleKind::DC);
        return dc && dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    default: return 0;
    }
}

int describe_bitmap(BitmapObj& b, int size, void* out)
{
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = b.width;
    bm.bmHeight = b.height;
    // Device bitmaps report rows padded to 16 bits, DIB sections to 32 bits.
    bm.bmWidthBytes = b.dib ? b.stride : ((b.width * b.bits + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = WORD(b.bits);
    bm.bmBits = b.dib ? b.data() : nullptr;
    if (!out) return b.dib ? int(sizeof(DIBSECTION)) : int(sizeof(BITMAP));
    if (b.dib && size >= int(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = b.header;
        std::memcpy(ds.dsBitfields, b.masks, sizeof(ds.dsBitfields));
        std::memcpy(out, &ds, sizeof(ds));
        return int(sizeof(DIBSECTION));
    }
    if (size < int(sizeof(BITMAP))) return 0;
    std::memcpy(out, &bm, sizeof(bm));
    return int(sizeof(BITMAP));
}

template <typename T>
int copy_out(const T& value, int size, void* out)
{
    if (!out) return int(sizeof(T));
    int n = size < int(sizeof(T)) ? size : int(sizeof(T));
    if (n <= 0) return 0;
    std::memcpy(out, &value, size_t(n));
    return n;
}

}  // namespace

std::shared_ptr<DcObj> get_dc(HDC dc) { return lookup<DcObj>(dc, HandleKind::DC); }
std::shared_ptr<BitmapObj> get_bitmap(HGDIOBJ h) { return lookup<BitmapObj>(h, HandleKind::Bitmap); }
std::shared_ptr<PaletteObj> get_palette(HGDIOBJ h) { return lookup<PaletteObj>(h, HandleKind::Palette); }
std::shared_ptr<RegionObj> get_region(HGDIOBJ h) { return lookup<RegionObj>(h, HandleKind::Region); }
std::shared_ptr<BrushObj> get_brush(HGDIOBJ h) { return lookup<BrushObj>(h, HandleKind::Brush); }
std::shared_ptr<FontObj> get_font(HGDIOBJ h) { return lookup<FontObj>(h, HandleKind::Font); }

std::shared_ptr<GdiObject> stock_object(int index)
{
    if (index < 0 || index >= 18) return nullptr;
    return stock().objects[index];
}
std::shared_ptr<BitmapObj> stock_bitmap() { return stock().bitmap; }
std::shared_ptr<PaletteObj> default_palette()
{
    return std::static_pointer_cast<PaletteObj>(stock().objects[DEFAULT_PALETTE]);
}

void init_dc_state(DcState& st, uint32_t dc)
{
    st = DcState{};
    st.brush = Sel<BrushObj>(std::static_pointer_cast<BrushObj>(stock_object(WHITE_BRUSH)), dc);
    st.pen = Sel<PenObj>(std::static_pointer_cast<PenObj>(stock_object(BLACK_PEN)), dc);
    st.font = Sel<FontObj>(std::static_pointer_cast<FontObj>(stock_object(SYSTEM_FONT)), dc);
    st.palette = Sel<PaletteObj>(default_palette(), dc);
}

bool allocation_should_fail() { return take_failure(g_fail_allocations); }
bool dc_creation_should_fail() { return take_failure(g_fail_dcs); }

std::unique_ptr<uint8_t[]> alloc_pixels(size_t bytes)
{
    if (allocation_should_fail() || bytes > (size_t(1) << 31)) return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes ? bytes : 1]());
}

}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    auto obj = stock_object(index);
    return obj ? handle_as<HGDIOBJ>(obj->handle) : nullptr;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    CallLog log("SelectObject", hdc, h);
    auto dc = get_dc(hdc);
    if (!dc) return log.ret(HGDIOBJ(nullptr));
    const uint32_t dch = dc->handle;
    HGDIOBJ old = nullptr;
    switch (handle_kind_of(handle_value(h))) {
    case HandleKind::Bitmap: {
        auto b = get_bitmap(h);
        if (!b || dc->kind != DcKind::Memory) return log.ret(HGDIOBJ(nullptr));
        if (!b->stock && b->owner_dc != 0 && b->owner_dc != dch) return log.ret(HGDIOBJ(nullptr));
        old = handle_as<HGDIOBJ>(dc->st.bitmap.handle());
        dc->st.bitmap = Sel<BitmapObj>(b, dch);
        break;
    }
    case HandleKind::Brush:
        if (auto b = get_brush(h)) {
            old = handle_as<HGDIOBJ>(dc->st.brush.handle());
            dc->st.brush = Sel<BrushObj>(b, dch);
        }
        break;
    case HandleKind::Pen:
        if (auto p = handle_get<PenObj>(h, HandleKind::Pen)) {
            old = handle_as<HGDIOBJ>(dc->st.pen.handle());
            dc->st.pen = Sel<PenObj>(p, dch);
        }
        break;
    case HandleKind::Font:
        if (auto f = get_font(h)) {
            old = handle_as<HGDIOBJ>(dc->st.font.handle());
            dc->st.font = Sel<FontObj>(f, dch);
        }
        break;
    case HandleKind::Region: {
        // Selecting a region sets the clip region to a copy of it; the answer is the region's kind.
        auto r = get_region(h);
        if (!r) return log.ret(HGDIOBJ(nullptr));
        dc->st.has_clip = true;
        dc->st.clip = r->rgn;
        return log.ret(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(r->rgn.complexity())));
    }
    default: return log.ret(HGDIOBJ(nullptr));
    }
    return log.ret(old);
}

BOOL WINAPI DeleteObject(HGDIOBJ h)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    CallLog log("DeleteObject", nullptr, h);
    const uint32_t v = handle_value(h);
    HandleKind kind = handle_kind_of(v);
    switch (kind) {
    case HandleKind::Bitmap:
    case HandleKind::Brush:
    case HandleKind::Pen:
    case HandleKind::Font:
    case HandleKind::Palette:
    case HandleKind::Region: break;
    default: return log.ret(FALSE);
    }
    auto obj = std::static_pointer_cast<GdiObject>(handle_lookup(v, kind));
    if (!obj) return log.ret(FALSE);
    if (obj->stock) return log.ret(TRUE);
    // An object still selected into a DC stays: deleting it would pull it from under the DC.
    if (obj->select_count > 0) return log.ret(FALSE);
    handle_release(v, kind);
    return log.ret(TRUE);
}

int WINAPI GetObjectA(HANDLE h, int size, LPVOID out)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    if (size < 0) return 0;
    const uint32_t v = handle_value(h);
    switch (handle_kind_of(v)) {
    case HandleKind::Bitmap: {
        auto b = get_bitmap(h);
        return b ? describe_bitmap(*b, size, out) : 0;
    }
    case HandleKind::Palette: {
        auto p = get_palette(h);
        return p ? copy_out(WORD(p->entries.size()), size, out) : 0;
    }
    case HandleKind::Brush: {
        auto b = get_brush(h);
        return b ? copy_out(b->log, size, out) : 0;
    }
    case HandleKind::Pen: {
        auto p = handle_get<PenObj>(h, HandleKind::Pen);
        return p ? copy_out(p->log, size, out) : 0;
    }
    case HandleKind::Font: {
        auto f = get_font(h);
        return f ? copy_out(f->log, size, out) : 0;
    }
    default: return 0;
    }
}

DWORD WINAPI GetObjectType(HGDIOBJ h)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    return DWORD(object_type_of(handle_value(h)));
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    auto dc = get_dc(hdc);
    if (!dc) return nullptr;
    uint32_t h = 0;
    switch (type) {
    case OBJ_BITMAP: h = dc->st.bitmap.handle(); break;
    case OBJ_BRUSH: h = dc->st.brush.handle(); break;
    case OBJ_PEN: h = dc->st.pen.handle(); break;
    case OBJ_FONT: h = dc->st.font.handle(); break;
    case OBJ_PAL: h = dc->st.palette.handle(); break;
    default: break;
    }
    return handle_as<HGDIOBJ>(h);
}

BOOL WINAPI UnrealizeObject(HGDIOBJ h)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    if (auto p = get_palette(h)) {
        p->mapping_serial = 0;
        return TRUE;
    }
    return get_brush(h) ? TRUE : FALSE;
}

BOOL WINAPI GdiFlush(void) { return TRUE; }

void platform_gdi_fail_allocations(int count) { g_fail_allocations = count > 0 ? count : 0; }
void platform_gdi_fail_dc_creation(int count) { g_fail_dcs = count > 0 ? count : 0; }

int platform_gdi_object_count(void)
{
    std::lock_guard<std::recursive_mutex> g(gdi_lock());
    stock();
    return g_live_objects.load() - g_stock_count.load();
}

}  // extern "C"

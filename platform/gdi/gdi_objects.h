// The objects behind GDI handles and the shared state of the gdi part. Internal to platform/gdi.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "gdi_surface.h"
#include "handles.h"
#include "pixmap.h"
#include "region.h"

namespace plat::gdi {

// Every GDI call runs under this one lock (the loader thread and the window thread may both call).
std::recursive_mutex& gdi_lock();

struct GdiObject : HandleObject {
    uint32_t handle = 0;
    bool stock = false;
    std::atomic<int> select_count{0};  // DC states (current and saved) holding this object
    uint32_t owner_dc = 0;              // bitmaps: the one DC they are selected into
    GdiObject();
    ~GdiObject() override;
};

struct BitmapObj : GdiObject {
    int width = 0;
    int height = 0;
    int bits = 1;
    PixFmt fmt = PixFmt::Mono1;
    bool dib = false;        // a DIB section: rows bottom-up, user-visible pointer
    int stride = 0;          // bytes per row
    std::unique_ptr<uint8_t[]> pixels;
    uint8_t* borrowed = nullptr;  // rows owned by someone else (a caller's buffer for one call)
    std::vector<RGBQUAD> colors;  // colour table of indexed formats
    BITMAPINFOHEADER header{};   // DIB sections: as created
    DWORD masks[3] = {0, 0, 0};
    uint8_t* data() const { return borrowed ? borrowed : pixels.get(); }
    Pixmap view();
};

struct PaletteObj : GdiObject {
    std::vector<PALETTEENTRY> entries;
    std::vector<uint8_t> mapping;  // logical index -> system index, valid when mapping_serial matches
    uint32_t mapping_serial = 0;
    uint32_t content_serial = 1;   // bumped when entries change (for cached colour maps)
};

struct BrushObj : GdiObject {
    LOGBRUSH log{};
};

struct PenObj : GdiObject {
    LOGPEN log{};
};

struct FontFace;  // text.cpp
struct FontObj : GdiObject {
    LOGFONTA log{};
    std::shared_ptr<FontFace> face;  // opened on first use
};

struct RegionObj : GdiObject {
    Region rgn;
};

// A reference from a DC state to a selected object; keeps select_count (and a bitmap's owner) right.
template <typename T>
class Sel {
public:
    Sel() = default;
    Sel(std::shared_ptr<T> obj, uint32_t dc) : obj_(std::move(obj)), dc_(dc) { hold(); }
    Sel(const Sel& o) : obj_(o.obj_), dc_(o.dc_) { hold(); }
    Sel& operator=(const Sel& o)
    {
        if (this != &o) {
            Sel copy(o);
            swap(copy);
        }
        return *this;
    }
    ~Sel() { drop(); }
    void swap(Sel& o) noexcept
    {
        std::swap(obj_, o.obj_);
        std::swap(dc_, o.dc_);
    }
    T* get() const { return obj_.get(); }
    T* operator->() const { return obj_.get(); }
    const std::shared_ptr<T>& ptr() const { return obj_; }
    uint32_t handle() const { return obj_ ? obj_->handle : 0; }
    explicit operator bool() const { return static_cast<bool>(obj_); }

private:
    void hold()
    {
        if (!obj_) return;
        obj_->select_count++;
        if (!obj_->stock) obj_->owner_dc = dc_;
    }
    void drop()
    {
        if (!obj_) return;
        if (--obj_->select_count == 0) obj_->owner_dc = 0;
        obj_.reset();
    }
    std::shared_ptr<T> obj_;
    uint32_t dc_ = 0;
};

enum class DcKind { Memory, Screen, Surface };

struct DcState {
    Sel<BitmapObj> bitmap;
    Sel<BrushObj> brush;
    Sel<PenObj> pen;
    Sel<FontObj> font;
    Sel<PaletteObj> palette;
    bool palette_background = false;
    COLORREF text_color = 0x000000;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = 2;        // OPAQUE
    int stretch_mode = 1;   // BLACKONWHITE
    int rop2 = 13;          // R2_COPYPEN
    UINT text_align = 0;
    POINT pos{0, 0};
    POINT viewport{0, 0};
    bool has_clip = false;
    Region clip;  // device coordinates of the DC
};

struct DcObj : GdiObject {
    DcKind kind = DcKind::Memory;
    std::shared_ptr<Surface> surface;  // screen and surface DCs
    POINT origin{0, 0};                // surface DCs: client origin on the surface
    RECT surface_clip{0, 0, 0, 0};     // surface DCs: visible part, surface coordinates
    DamageFn on_damage;
    DamageListFn on_damage_list;  // tracked surface DCs: every changed rectangle instead of their union
    DcState st;
    std::vector<DcState> saved;
};

// Live-object accounting for platform_gdi_object_count.
extern std::atomic<int> g_live_objects;

// Lookups under the GDI lock.
std::shared_ptr<DcObj> get_dc(HDC dc);
std::shared_ptr<BitmapObj> get_bitmap(HGDIOBJ h);
std::shared_ptr<PaletteObj> get_palette(HGDIOBJ h);
std::shared_ptr<RegionObj> get_region(HGDIOBJ h);
std::shared_ptr<BrushObj> get_brush(HGDIOBJ h);
std::shared_ptr<FontObj> get_font(HGDIOBJ h);

// Registers a new object; returns its handle (0 when the table is full).
template <typename T>
uint32_t register_object(std::shared_ptr<T> obj, HandleKind kind)
{
    uint32_t h = handle_create(kind, obj);
    obj->handle = h;
    return h;
}

// Stock objects (created on first use, never deleted).
std::shared_ptr<GdiObject> stock_object(int index);
std::shared_ptr<BitmapObj> stock_bitmap();  // the 1x1 monochrome bitmap of a new memory DC
std::shared_ptr<PaletteObj> default_palette();
void init_dc_state(DcState& st, uint32_t dc);

// The system palette (palette.cpp).
const PALETTEENTRY* system_palette();
uint32_t system_palette_serial_now();
void reset_system_palette();
// System index for logical index i of a palette selected into a DC on an 8-bit screen.
uint8_t palette_system_index(PaletteObj& pal, int i);

// Forced allocation failure (gdi_ext).
bool allocation_should_fail();
bool dc_creation_should_fail();
std::unique_ptr<uint8_t[]> alloc_pixels(size_t bytes);

}  // namespace plat::gdi

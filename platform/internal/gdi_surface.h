// What the GDI part offers the user part and the backends: the emulated screen and drawing surfaces.
//
// A Surface is a block of pixels in the screen's format (8-bit indices through the system palette,
// 16-bit 5-6-5, 24-bit BGR or 32-bit BGRX), rows top-down. Each top-level window and each foreign
// window the program draws into has one. GDI never knows about windows: the user part asks for a DC on a
// surface with an origin and a clip rectangle, and is told of every damaged rectangle so that the backend
// can present it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "windows.h"

namespace plat {

struct ScreenFormat {
    int width = 1024;
    int height = 768;
    int bits = 24;  // 8, 16, 24 or 32
};

// The screen: from PLATFORM_SCREEN, else what the backend reported through gdi_set_screen_default,
// else 1024x768x24. Fixed once the first DC exists.
const ScreenFormat& gdi_screen_format();
void gdi_set_screen_default(int width, int height, int bits);

struct Surface {
    int width = 0;
    int height = 0;
    int bits = 24;
    int stride = 0;  // bytes per row, rows top-down
    std::unique_ptr<uint8_t[]> pixels;
};

std::shared_ptr<Surface> gdi_surface_create(int width, int height);  // in the screen's format

// Called for every rectangle (surface coordinates) a drawing call changed.
using DamageFn = std::function<void(const RECT&)>;

// A DC drawing into surface at origin (the client area's top-left, surface coordinates), clipped to
// clip (surface coordinates). Released with ReleaseDC/DeleteDC through gdi_release_surface_dc.
HDC gdi_create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, RECT clip, DamageFn on_damage);
// The same with the damage of each drawing call reported once, as the list of rectangles it changed:
// the visible pieces of the drawing, and for plain copies only the runs of pixels that differ from what
// the surface held (so re-copying what is already shown reports nothing).
using DamageListFn = std::function<void(const RECT* rects, size_t count)>;
HDC gdi_create_tracked_surface_dc(std::shared_ptr<Surface> surface, POINT origin, RECT clip, DamageListFn on_damage);
void gdi_update_surface_dc(HDC dc, POINT origin, RECT clip);  // window moved or resized
BOOL gdi_release_surface_dc(HDC dc);

// The screen DC (what GetDC(NULL) hands out): draws into the screen's own surface and answers
// GetDeviceCaps for the screen. Released with gdi_release_surface_dc.
HDC gdi_create_screen_dc();
std::shared_ptr<Surface> gdi_screen_surface();

// The system palette on 8-bit screens: 256 RGB entries for presenting a surface.
void gdi_system_palette(PALETTEENTRY out[256]);
// Incremented every time the system palette changes, so a backend can re-present.
uint32_t gdi_system_palette_serial();
// Called after RealizePalette changed the system palette, with the DC that realized it (so the user
// part can send WM_PALETTECHANGED). Runs on the realizing thread, outside GDI's locks. Empty to remove.
using PaletteChangedFn = std::function<void(HDC)>;
void gdi_set_palette_changed_hook(PaletteChangedFn fn);

// Converts a rectangle of a surface to 32-bit BGRX (for presenting and capturing).
void gdi_surface_to_bgrx(const Surface& s, const RECT& r, uint32_t* out, int out_stride_pixels);

}  // namespace plat

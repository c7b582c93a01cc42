// The emulated screen: its format, its own surface and the system palette of 8-bit screens.
#pragma once

#include <memory>

#include "gdi_surface.h"
#include "pixmap.h"

namespace plat::gdi {

struct Screen {
    ScreenFormat fmt;
    bool fixed = false;  // a DC exists: the format no longer changes except by an explicit reset
    std::shared_ptr<Surface> surface;  // what the screen DC draws into, made on first use
    PALETTEENTRY sys[256]{};
    bool slot_used[256]{};  // free slots of the system palette are those not used and not static
    uint32_t serial = 1;
    PaletteChangedFn on_palette_changed;
};

// Under the GDI lock.
Screen& screen();
void fix_screen_format();  // the first DC fixes the format
PixFmt screen_pixfmt();
PixFmt pixfmt_for_bits(int bits);
bool is_static_slot(int i);
Pixmap surface_pixmap(Surface& s);

}  // namespace plat::gdi

// Drawing a pixmap (or a pattern alone) onto a DC: what every blit call and SetDIBits come down to.
#pragma once

#include "blit_engine.h"

namespace plat::gdi {

struct DrawRequest {
    int x, y, w, h;      // destination, logical coordinates (negative sizes mirror)
    int sx, sy, sw, sh;  // source rectangle in the source pixmap, top-down
    DWORD rop;
    const Pixmap* src = nullptr;
    const DcState* src_state = nullptr;    // the source is a DC: monochrome rules by its colours
    const uint16_t* pal_indices = nullptr;  // DIB_PAL_COLORS source
};

// False when the DC has nothing to draw into.
bool draw_pixmap(DcObj& dc, const DrawRequest& q);

}  // namespace plat::gdi

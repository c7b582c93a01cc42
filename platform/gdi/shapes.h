// Filling rectangles of a DC (shared by shapes and text backgrounds).
#pragma once

#include "target.h"

namespace plat::gdi {

// Fills r (logical coordinates) with a destination pixel combined by rop3 (pattern and destination).
bool fill_logical_rect(DcObj& dc, const RECT& r, uint32_t pattern, uint8_t rop3);
// Fills r with a colour reference resolved for the DC.
bool fill_with_colorref(DcObj& dc, const RECT& r, COLORREF c);

}  // namespace plat::gdi

// Translation of X key symbols to Win32 virtual-key codes.
#pragma once

#include <X11/Xlib.h>

#include "windows.h"

namespace plat {

// The virtual key of keysym, or 0xFF for keys without one (they still count as key presses).
UINT x11_keysym_to_vkey(KeySym sym);

}  // namespace plat

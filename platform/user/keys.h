// Keyboard facts: scan codes and the characters of virtual keys.
#pragma once

#include "windows.h"

namespace plat {

// Set-1 scan code of a virtual key (0 when unknown); *extended for keys of the extended set.
UINT key_scan_code(UINT vkey, bool* extended);
// The character an unshifted or shifted key produces without a layout (0: none).
char key_default_char(UINT vkey, bool shift);

}  // namespace plat

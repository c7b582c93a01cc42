// Icons as the layer keeps them, for the parts that draw them.
#pragma once

#include <windows.h>

namespace plat {

struct IconImage {
    int width = 0;
    int height = 0;
    int bits = 0;                // bits per pixel of the colour image
    const BYTE* data = nullptr;  // the icon image: BITMAPINFOHEADER (double height), colours, XOR and AND masks
    DWORD size = 0;
};

// The image behind an icon from the program's resources; false for other handles and system icons.
bool icon_image(HICON icon, IconImage& out);

}  // namespace plat

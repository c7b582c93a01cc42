/* The dib module: colour cube, dithering and depth conversion, resizing. */
#pragma once

#include "dib_cube.h"
#include "dib_dither.h"
#include "dib_resize.h"

/* The img module of the image library: pictures, bitmap files, run-length codecs, and, where present,
   the palette manager and drawing. */
#pragma once

#include "img_dib.h"
#include "img_file.h"
#include "img_rle.h"

#if __has_include("img_palette.h")
#include "img_palette.h"
#endif
#if __has_include("img_blt.h")
#include "img_blt.h"
#endif

// The general dither of 24-bit rows with two rows in flight, for the common case of a palette of
// more than two colours whose answers are bytes.
#pragma once

#include "dib_cube_index.h"
#include "dib_dither.h"

// Returned when the state or picture needs the one-row dither (nothing has been changed then).
const int kDibPairsNotHere = -1;

// Dithers every 24-bit row of src into dst (possibly the same block) at out_depth with the
// state's cache, curve and transparent colour, with the output, the cache and the calls of
// cancel of the one-row dither: IMG_OK, IMG_ERR_MEMORY, IMG_ERR_CANCELLED or kDibPairsNotHere.
int dib_dither_24_in_pairs(DitherState* state, const DibCubeIndex& flat, const Dib* dib, const BYTE* src, BYTE* dst,
                           int out_depth, LONG out_scan, ImgCancelFn cancel, void* cancel_data);

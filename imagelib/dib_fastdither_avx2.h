// The fast dither of eight 24-bit rows at once onto the plain 6x6x6 cube, with AVX2 on processors
// that have it (the build itself does not assume it).
#pragma once

#include <windows.h>

// True when this processor runs dib_fast_eight_rows.
bool dib_fast_eight_rows_available();

// Dithers rows in[0] ... in[7] (width pixels, width >= 2) into out[0] ... out[7]; out[0] may be in[0]
// itself, the other outputs lie apart from every input. sums holds four SHORTs a pixel (blue, green,
// red, spare) in sixteenths: those reaching row 0 on entry, those below row 7 on return; the three
// entries before pixel 0 are scratch.
void dib_fast_eight_rows(const BYTE* const (&in)[8], BYTE* const (&out)[8], LONG width, SHORT* sums);

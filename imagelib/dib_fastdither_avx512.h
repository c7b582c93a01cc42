// The fast dither of sixteen 24-bit rows at once onto the plain 6x6x6 cube, with AVX-512 on
// processors that have it (the build itself does not assume it).
#pragma once

#include <windows.h>

// True when this processor runs dib_fast_sixteen_rows.
bool dib_fast_sixteen_rows_available();

// As dib_fast_eight_rows, for rows in[0] ... in[15] into out[0] ... out[15]: sums holds those
// reaching row 0 on entry and those below row 15 on return.
void dib_fast_sixteen_rows(const BYTE* const (&in)[16], BYTE* const (&out)[16], LONG width, SHORT* sums);

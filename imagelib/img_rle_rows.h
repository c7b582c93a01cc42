/* Run-length encoders of single pixel rows; the frame around them is in img_rle_compress.cpp. */
#pragma once

#include <windows.h>

#include <vector>

using RleBytes = std::vector<BYTE>;

/* Encode one row of width pixels, appending to out, without its end-of-line pair. The _raw forms encode
   it as absolute runs followed by short encoded runs, for rows the run choice makes longer. */
void img_rle8_encode_row(const BYTE* row, LONG width, RleBytes& out);
void img_rle8_encode_row_raw(const BYTE* row, LONG width, RleBytes& out);
void img_rle4_encode_row(const BYTE* row, LONG width, RleBytes& out);
void img_rle4_encode_row_raw(const BYTE* row, LONG width, RleBytes& out);

// Pictures in the image library's Dib record, owned for the length of a scope.
#pragma once

#include <string>

#include "gmv_file.h"
#include "img.h"

struct OwnedDib {
    Dib dib{};
    OwnedDib() = default;
    OwnedDib(const OwnedDib&) = delete;
    OwnedDib& operator=(const OwnedDib&) = delete;
    ~OwnedDib() { img_free_dib(&dib); }
};

// A blank picture of the given depth (24, or 1 with a black and a white colour); false without memory.
bool dib_make(Dib& dib, LONG width, LONG height, WORD bits);
// Locked pixel rows for writing; unlocked by the caller with GlobalUnlock(dib.bits).
BYTE* dib_rows(Dib& dib);
// A two-colour copy of any picture: white where the pixel is light, black where it is dark.
bool dib_to_black_white(const Dib& src, Dib& out);
// The bitmap file of `dib` as bytes (uncompressed).
bool dib_bitmap_bytes(Dib& dib, Bytes& out, std::string& error);

// Fonts from FreeType and fontconfig, rendered without antialiasing; measuring and drawing runs of text.
#pragma once

#include <memory>

#include "target.h"

namespace plat::gdi {

struct FontMetrics {
    int height = 0;  // ascent + descent (the cell height)
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int ave_width = 0;
    int max_width = 0;
    int weight = 400;
    int underline_offset = 1;  // below the baseline
    int underline_thickness = 1;
};

// The face of the DC's selected font, opened on first use; null when no face can be found.
FontFace* dc_face(DcObj& dc);
const FontMetrics& face_metrics(FontFace& f);
int char_advance(FontFace& f, unsigned char c);
int text_width(FontFace& f, const char* s, int n);

// Draws n characters with the cell's top-left at logical (x, y) in the DC's text colour; with opaque,
// the cell is first filled with the background colour. clip (logical) limits the drawing when given.
// underline_at: index of one character to underline (-1 for none); the whole run is underlined when
// the font asks for it.
void draw_run(DcObj& dc, FontFace& f, int x, int y, const char* s, int n, const INT* dx, const RECT* clip,
              int underline_at, bool opaque);

}  // namespace plat::gdi

// A floating-point RGB canvas for painting demo scenes, with a zone byte per pixel that records which
// part of the view (sky, foliage, ground, front) painted it last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    float r, g, b;
};

Rgb rgb_mix(Rgb a, Rgb b, float t);
Rgb rgb_scale(Rgb c, float k);

enum Zone : uint8_t { ZONE_BACK = 0, ZONE_FOLIAGE = 1, ZONE_GROUND = 2, ZONE_FRONT = 3 };

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    std::vector<uint8_t> zones;

    Canvas(int w, int h);
    Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Blends `c` over the pixel with coverage `alpha` (0..1) and records `zone` for it.
    void blend(int x, int y, Rgb c, float alpha, Zone zone);
};

// Soft-edged ellipse: full coverage inside, falling off over `soft` pixels at the rim.
void paint_ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, Rgb colour, float alpha,
                   Zone zone, float soft = 0.8f);
// The same ellipse turned by `angle` radians: a single leaf.
void paint_leaf(Canvas& canvas, float cx, float cy, float rx, float ry, float angle, Rgb colour, Zone zone);

// A tapered stroke from (x0, y0) to (x1, y1), `w0` to `w1` wide, lit from the left: `dark` at the
// right edge, `light` at the left.
void paint_limb(Canvas& canvas, float x0, float y0, float x1, float y1, float w0, float w1, Rgb light,
                Rgb dark, Zone zone);

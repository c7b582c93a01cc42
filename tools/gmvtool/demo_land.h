// Landscape pieces for the demo views: sky with clouds, far hills, grass, water, a dry-stone wall, a
// wooden fence and boulders.
#pragma once

#include <cstdint>
#include <functional>

#include "demo_canvas.h"

using Skyline = std::function<float(float x)>; // y of a line across the view at column x

void paint_sky(Canvas& canvas, Rgb top, Rgb horizon, float horizon_y, float cloudiness, uint32_t seed);
// Fills from `line` down to the bottom with a hazy, noise-textured band from `near` to `far` tones.
void paint_hills(Canvas& canvas, const Skyline& line, Rgb top_colour, Rgb bottom_colour, float texture,
                 uint32_t seed);
// Grass from `line` down: mottled greens with short blades, warmer and drier in the distance.
void paint_grass(Canvas& canvas, const Skyline& line, Rgb near_colour, Rgb far_colour, uint32_t seed);
// Still water between two rows, mirroring the sky colours, with ripples.
void paint_water(Canvas& canvas, float top, float bottom, Rgb sky_top, Rgb sky_horizon, uint32_t seed);
// A dry-stone wall standing on `base` (its foot), `height` pixels tall, across the whole view.
void paint_wall(Canvas& canvas, const Skyline& base, float height, uint32_t seed);
// A post-and-rail fence from x0 to x1 standing on `base`.
void paint_fence(Canvas& canvas, const Skyline& base, float x0, float x1, float height, uint32_t seed);
void paint_boulder(Canvas& canvas, float cx, float cy, float rx, float ry, uint32_t seed);

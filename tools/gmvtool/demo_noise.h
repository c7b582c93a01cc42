// Smooth value noise for textures: deterministic for a seed, values in 0..1.
#pragma once

#include <cstdint>

float noise_value(float x, float y, uint32_t seed);
// Fractal sum of `octaves` noise layers, each twice the frequency and half the weight of the last.
float noise_fbm(float x, float y, int octaves, uint32_t seed);

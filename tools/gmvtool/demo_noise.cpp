#include "demo_noise.h"

#include <cmath>

namespace {

float lattice(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

} // namespace

float noise_value(float x, float y, uint32_t seed) {
    float fx = std::floor(x);
    float fy = std::floor(y);
    auto ix = static_cast<int32_t>(fx);
    auto iy = static_cast<int32_t>(fy);
    float tx = smooth(x - fx);
    float ty = smooth(y - fy);
    float a = lattice(ix, iy, seed);
    float b = lattice(ix + 1, iy, seed);
    float c = lattice(ix, iy + 1, seed);
    float d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float noise_fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0;
    float weight = 0.5f;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise_value(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    return sum / total;
}

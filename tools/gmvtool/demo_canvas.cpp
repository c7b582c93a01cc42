#include "demo_canvas.h"

#include <algorithm>
#include <cmath>

Rgb rgb_mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb rgb_scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

Canvas::Canvas(int w, int h)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, Rgb{0, 0, 0}),
      zones(static_cast<size_t>(w) * h, ZONE_BACK) {}

void Canvas::blend(int x, int y, Rgb c, float alpha, Zone zone) {
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
    alpha = std::min(alpha, 1.0f);
    Rgb& p = at(x, y);
    p = rgb_mix(p, c, alpha);
    zones[static_cast<size_t>(y) * width + x] = zone;
}

void paint_ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, Rgb colour, float alpha,
                   Zone zone, float soft) {
    int x0 = static_cast<int>(std::floor(cx - rx - soft));
    int x1 = static_cast<int>(std::ceil(cx + rx + soft));
    int y0 = static_cast<int>(std::floor(cy - ry - soft));
    int y1 = static_cast<int>(std::ceil(cy + ry + soft));
    float r_mean = 0.5f * (rx + ry);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx;
            float dy = (y + 0.5f - cy) / ry;
            float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * r_mean; // pixels outside the rim
            float cover = std::clamp(0.5f - d / (2 * soft), 0.0f, 1.0f);
            canvas.blend(x, y, colour, cover * alpha, zone);
        }
    }
}

void paint_leaf(Canvas& canvas, float cx, float cy, float rx, float ry, float angle, Rgb colour, Zone zone) {
    float c = std::cos(angle), s = std::sin(angle);
    float r = std::max(rx, ry) + 1.0f;
    float r_mean = 0.5f * (rx + ry);
    for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r)); ++x) {
            float px = x + 0.5f - cx, py = y + 0.5f - cy;
            float u = (px * c + py * s) / rx;
            float v = (py * c - px * s) / ry;
            float d = (std::sqrt(u * u + v * v) - 1.0f) * r_mean;
            canvas.blend(x, y, colour, std::clamp(0.5f - d / 1.2f, 0.0f, 1.0f), zone);
        }
    }
}

void paint_limb(Canvas& canvas, float x0, float y0, float x1, float y1, float w0, float w1, Rgb light,
                Rgb dark, Zone zone) {
    float dx = x1 - x0;
    float dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    if (len2 < 1e-6f) return;
    float wmax = std::max(w0, w1) * 0.5f + 1.5f;
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - wmax));
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + wmax));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - wmax));
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + wmax));
    float len = std::sqrt(len2);
    float nx = -dy / len; // unit normal; positive side is lit
    float ny = dx / len;
    if (nx > 0) {
        nx = -nx;
        ny = -ny;
    }
    for (int y = by0; y <= by1; ++y) {
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f - x0;
            float py = y + 0.5f - y0;
            float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
            float half = 0.5f * (w0 + (w1 - w0) * t);
            float ex = px - dx * t;
            float ey = py - dy * t;
            float dist = std::sqrt(ex * ex + ey * ey);
            float cover = std::clamp(half + 0.5f - dist, 0.0f, 1.0f);
            if (cover <= 0) continue;
            float side = half > 0.3f ? std::clamp((ex * nx + ey * ny) / half, -1.0f, 1.0f) : 0.0f;
            Rgb c = rgb_mix(dark, light, 0.5f + 0.5f * side);
            canvas.blend(x, y, c, cover, zone);
        }
    }
}

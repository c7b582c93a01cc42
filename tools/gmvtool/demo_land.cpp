#include "demo_land.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "demo_noise.h"

namespace {

float smoothstep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Rgb jitter(Rgb c, float k) {
    return {c.r + k, c.g + k, c.b + k * 0.8f};
}

} // namespace

void paint_sky(Canvas& canvas, Rgb top, Rgb horizon, float horizon_y, float cloudiness, uint32_t seed) {
    for (int y = 0; y < canvas.height; ++y) {
        float t = std::clamp(static_cast<float>(y) / horizon_y, 0.0f, 1.0f);
        Rgb base = rgb_mix(top, horizon, std::pow(t, 0.8f));
        for (int x = 0; x < canvas.width; ++x) {
            // Clouds: stretched fractal noise, brighter on top, greyer underneath.
            float n = noise_fbm(x / 260.0f, y / 90.0f, 5, seed);
            float cloud = smoothstep(1.0f - cloudiness, 1.0f - cloudiness + 0.25f, n) * (1.0f - t * 0.6f);
            float under = noise_fbm(x / 260.0f, (y - 14) / 90.0f, 5, seed);
            float shade = std::clamp((under - n) * 4.0f + 0.5f, 0.0f, 1.0f);
            Rgb cloud_colour = rgb_mix(Rgb{252, 250, 246}, Rgb{178, 182, 194}, shade);
            canvas.at(x, y) = rgb_mix(base, cloud_colour, cloud * 0.9f);
        }
    }
}

void paint_hills(Canvas& canvas, const Skyline& line, Rgb top_colour, Rgb bottom_colour, float texture,
                 uint32_t seed) {
    for (int x = 0; x < canvas.width; ++x) {
        float top = line(static_cast<float>(x));
        for (int y = std::max(0, static_cast<int>(std::floor(top))); y < canvas.height; ++y) {
            float depth = std::clamp((y - top) / 120.0f, 0.0f, 1.0f);
            Rgb c = rgb_mix(top_colour, bottom_colour, depth);
            float n = noise_fbm(x / 40.0f, y / 14.0f, 4, seed) - 0.5f;
            // Patches of another hue (heather on a moor, darker woods on a hillside).
            float patch = std::clamp((noise_fbm(x / 120.0f, y / 30.0f, 3, seed + 4) - 0.45f) * 3.0f, 0.0f, 1.0f);
            c = rgb_mix(c, Rgb{c.r * 1.02f, c.g * 0.82f, c.b * 1.08f}, patch * texture / 50.0f);
            c = jitter(c, n * texture);
            float cover = std::clamp(y + 1.0f - top, 0.0f, 1.0f);
            canvas.blend(x, y, c, cover, ZONE_BACK);
        }
    }
}

void paint_grass(Canvas& canvas, const Skyline& line, Rgb near_colour, Rgb far_colour, uint32_t seed) {
    float bottom = static_cast<float>(canvas.height);
    for (int x = 0; x < canvas.width; ++x) {
        float top = line(static_cast<float>(x));
        for (int y = std::max(0, static_cast<int>(std::floor(top))); y < canvas.height; ++y) {
            float near = std::clamp((y - top) / std::max(bottom - top, 1.0f), 0.0f, 1.0f);
            Rgb c = rgb_mix(far_colour, near_colour, std::sqrt(near));
            float patches = noise_fbm(x / 90.0f, y / 30.0f, 4, seed) - 0.5f;
            float fine = noise_value(x / 2.2f, y / 1.3f, seed + 7) - 0.5f;
            c = {c.r + patches * 40 + fine * 22, c.g + patches * 34 + fine * 26, c.b + patches * 10 + fine * 8};
            float cover = std::clamp(y + 1.0f - top, 0.0f, 1.0f);
            canvas.blend(x, y, c, cover, ZONE_BACK);
        }
    }
    // Blades: short strokes, longer in front.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    int blades = canvas.width * canvas.height / 12;
    for (int i = 0; i < blades; ++i) {
        float x = u(rng) * canvas.width;
        float top = line(x);
        float y = top + u(rng) * (bottom - top);
        if (y < top + 2) continue;
        float near = (y - top) / std::max(bottom - top, 1.0f);
        float len = 2 + near * 9 * (0.5f + u(rng));
        float lean = (u(rng) - 0.5f) * 0.6f;
        Rgb c = rgb_mix(far_colour, near_colour, std::sqrt(near));
        float k = u(rng);
        c = k < 0.25f ? rgb_scale(c, 0.7f) : (k > 0.8f ? Rgb{c.r * 1.2f + 18, c.g * 1.15f + 12, c.b} : c);
        for (int s = 0; s < static_cast<int>(len); ++s) {
            int px = static_cast<int>(x + lean * s);
            int py = static_cast<int>(y - s);
            if (py < line(static_cast<float>(px))) break;
            canvas.blend(px, py, c, 0.55f, ZONE_BACK);
        }
    }
}

void paint_water(Canvas& canvas, float top, float bottom, Rgb sky_top, Rgb sky_horizon, uint32_t seed) {
    for (int y = std::max(0, static_cast<int>(top)); y < std::min(canvas.height, static_cast<int>(bottom)); ++y) {
        float t = (y - top) / std::max(bottom - top, 1.0f);
        Rgb base = rgb_mix(rgb_scale(sky_horizon, 0.85f), rgb_scale(sky_top, 0.7f), t);
        for (int x = 0; x < canvas.width; ++x) {
            float ripple = noise_fbm(x / 70.0f, y / 1.6f, 3, seed) - 0.5f;
            float glint = noise_value(x / 9.0f, y / 1.1f, seed + 3);
            Rgb c = jitter(base, ripple * 30);
            if (glint > 0.88f) c = rgb_mix(c, Rgb{235, 238, 240}, (glint - 0.88f) * 4);
            canvas.at(x, y) = c;
        }
    }
}

namespace {

// A rounded-rectangle stone (superellipse), lit from the upper left, with a little grain.
void paint_stone(Canvas& canvas, float cx, float cy, float hw, float hh, Rgb colour, uint32_t seed) {
    int x0 = static_cast<int>(cx - hw - 2), x1 = static_cast<int>(cx + hw + 2);
    int y0 = static_cast<int>(cy - hh - 2), y1 = static_cast<int>(cy + hh + 2);
    for (int y = std::max(0, y0); y <= std::min(canvas.height - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(canvas.width - 1, x1); ++x) {
            float dx = std::abs(x + 0.5f - cx) / hw, dy = std::abs(y + 0.5f - cy) / hh;
            float d = std::pow(std::pow(dx, 3.0f) + std::pow(dy, 3.0f), 1.0f / 3.0f);
            float cover = std::clamp((1.0f - d) * std::min(hw, hh) * 0.8f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            float sx = (x - cx) / hw, sy = (y - cy) / hh;
            float light = std::clamp(1.0f - 0.22f * sx - 0.38f * sy, 0.55f, 1.25f);
            // Edges catch less light than the face.
            light *= 1.0f - 0.35f * std::pow(std::clamp(d, 0.0f, 1.0f), 6.0f);
            float grain = noise_fbm(x / 3.0f, y / 3.0f, 3, seed) - 0.5f;
            float lichen = noise_fbm(x / 9.0f, y / 9.0f, 3, seed + 9);
            Rgb c = jitter(rgb_scale(colour, light), grain * 34);
            if (lichen > 0.7f) c = rgb_mix(c, Rgb{150, 150, 112}, (lichen - 0.7f) * 2.0f);
            canvas.blend(x, y, c, cover, ZONE_FRONT);
        }
    }
}

float wall_crest(const Skyline& base, float height, float x, uint32_t seed) {
    return base(x) - height + std::sin(x * 0.011f) * 3 + (noise_value(x / 40.0f, 0, seed) - 0.5f) * 7;
}

} // namespace

void paint_wall(Canvas& canvas, const Skyline& base, float height, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    // The dark gaps between the stones, then courses of stones, then upright coping stones on top.
    for (int x = 0; x < canvas.width; ++x) {
        float foot = base(static_cast<float>(x));
        float crest = wall_crest(base, height, static_cast<float>(x), seed);
        for (int y = std::max(0, static_cast<int>(crest)); y < std::min(canvas.height, static_cast<int>(foot) + 3); ++y)
            canvas.blend(x, y, Rgb{46, 42, 36}, 1.0f, ZONE_FRONT);
    }
    float course = height / 6.0f;
    for (float row_top = 0; row_top < height - course * 1.2f; ) {
        float x = -u(rng) * 40;
        float h = course * (0.75f + u(rng) * 0.3f);
        while (x < canvas.width + 40) {
            float wdt = h * (1.0f + u(rng) * 2.6f);
            float sh = h * (0.6f + u(rng) * 0.45f); // stones of a course differ in height
            float cx = x + wdt / 2;
            float cy = base(cx) - row_top - h / 2 + (h - sh) * (u(rng) - 0.5f);
            float grey = 92 + u(rng) * 60;
            Rgb stone{grey + 6 + u(rng) * 10, grey + u(rng) * 6, grey - 12 - u(rng) * 8};
            paint_stone(canvas, cx, cy, wdt / 2 - 1.0f, sh / 2 + 0.5f, stone, seed + static_cast<uint32_t>(x));
            x += wdt + 0.5f + u(rng) * 2.5f;
        }
        row_top += h * 0.95f;
    }
    for (float x = -10; x < canvas.width + 10; ) {
        float wdt = course * (0.6f + u(rng) * 0.5f);
        float cx = x + wdt / 2;
        float top = wall_crest(base, height, cx, seed);
        float hh = course * (0.65f + u(rng) * 0.25f);
        float grey = 88 + u(rng) * 50;
        paint_stone(canvas, cx, top + hh, wdt / 2, hh, Rgb{grey + 4, grey, grey - 12}, seed + 77 + static_cast<uint32_t>(x));
        x += wdt + 1 + u(rng) * 2;
    }
    // Moss along the foot and in the joints.
    for (int i = 0; i < canvas.width / 3; ++i) {
        float x = u(rng) * canvas.width;
        float y = base(x) - u(rng) * u(rng) * height * 0.6f;
        paint_ellipse(canvas, x, y, 2 + u(rng) * 6, 1 + u(rng) * 2.5f, Rgb{78, 98, 40}, 0.55f, ZONE_FRONT, 1.5f);
    }
}

void paint_fence(Canvas& canvas, const Skyline& base, float x0, float x1, float height, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    Rgb wood_light{142, 128, 108};
    Rgb wood_dark{66, 56, 44};
    float spacing = 120;
    float prev_x = -1, prev_top = 0;
    for (float x = x0; x <= x1; x += spacing * (0.9f + u(rng) * 0.2f)) {
        float foot = base(x) + 4;
        float top = foot - height * (0.95f + u(rng) * 0.1f);
        float lean = (u(rng) - 0.5f) * 6;
        paint_limb(canvas, x, foot, x + lean, top, 13, 11, wood_light, wood_dark, ZONE_FRONT);
        if (prev_x >= 0) {
            for (float k : {0.22f, 0.62f}) {
                float ya = prev_top + (base(prev_x) + 4 - prev_top) * k;
                float yb = top + (foot - top) * k;
                paint_limb(canvas, prev_x, ya, x + lean, yb, 9, 8, wood_light, wood_dark, ZONE_FRONT);
            }
        }
        prev_x = x + lean;
        prev_top = top;
    }
}

void paint_boulder(Canvas& canvas, float cx, float cy, float rx, float ry, uint32_t seed) {
    paint_ellipse(canvas, cx + 3, cy + ry * 0.75f, rx * 1.05f, ry * 0.3f, Rgb{40, 44, 30}, 0.5f, ZONE_BACK, 4);
    paint_ellipse(canvas, cx, cy, rx, ry, Rgb{92, 90, 84}, 1.0f, ZONE_FRONT, 1.5f);
    int x0 = static_cast<int>(cx - rx - 2), x1 = static_cast<int>(cx + rx + 2);
    int y0 = static_cast<int>(cy - ry - 2), y1 = static_cast<int>(cy + ry + 2);
    for (int y = std::max(0, y0); y <= std::min(canvas.height - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(canvas.width - 1, x1); ++x) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy > 1.0f) continue;
            float light = std::clamp(0.75f - 0.45f * dx - 0.6f * dy, 0.35f, 1.25f);
            float n = noise_fbm(x / 6.0f, y / 6.0f, 3, seed) - 0.5f;
            Rgb c = rgb_scale(Rgb{118, 114, 104}, light);
            canvas.at(x, y) = jitter(c, n * 40);
        }
    }
}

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

void paint_wall(Canvas& canvas, const Skyline& base, float height, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    // Dark body first (the gaps between the stones), then courses of stones.
    for (int x = 0; x < canvas.width; ++x) {
        float foot = base(static_cast<float>(x));
        float crest = foot - height + std::sin(x * 0.013f) * 3 + (noise_value(x / 25.0f, 0, seed) - 0.5f) * 8;
        for (int y = std::max(0, static_cast<int>(crest)); y < std::min(canvas.height, static_cast<int>(foot) + 2); ++y)
            canvas.blend(x, y, Rgb{38, 36, 32}, 1.0f, ZONE_FRONT);
    }
    int courses = static_cast<int>(height / 16);
    for (int row = 0; row <= courses; ++row) {
        float x = -u(rng) * 30;
        while (x < canvas.width + 30) {
            float w = 22 + u(rng) * 34;
            float h = height / courses * (0.75f + u(rng) * 0.35f);
            float foot = base(x + w / 2);
            float cy = foot - height + (row + 0.5f) * height / courses;
            float crest = foot - height + std::sin((x + w / 2) * 0.013f) * 3 +
                          (noise_value((x + w / 2) / 25.0f, 0, seed) - 0.5f) * 8;
            if (cy - h / 2 < crest) cy = crest + h / 2 - 2;
            float grey = 105 + u(rng) * 70;
            Rgb stone{grey + u(rng) * 12, grey - 2 + u(rng) * 8, grey - 10 - u(rng) * 10};
            // Lit top-left, shaded bottom-right: draw the shade slightly offset first.
            paint_ellipse(canvas, x + w / 2 + 1.5f, cy + 1.5f, w / 2, h / 2, rgb_scale(stone, 0.55f), 1.0f, ZONE_FRONT, 1.5f);
            paint_ellipse(canvas, x + w / 2, cy, w / 2 - 1, h / 2 - 1, stone, 1.0f, ZONE_FRONT, 1.2f);
            paint_ellipse(canvas, x + w / 2 - w * 0.12f, cy - h * 0.15f, w * 0.28f, h * 0.22f,
                          rgb_mix(stone, Rgb{220, 216, 205}, 0.35f), 0.6f, ZONE_FRONT, 3.0f);
            // Moss and lichen on some stones.
            if (u(rng) < 0.35f)
                paint_ellipse(canvas, x + w * (0.3f + u(rng) * 0.4f), cy - h * 0.3f, w * 0.25f, h * 0.18f,
                              Rgb{96, 118, 52}, 0.55f, ZONE_FRONT, 2.5f);
            x += w + 1 + u(rng) * 3;
        }
    }
    // Fine grain of the stone.
    for (int x = 0; x < canvas.width; ++x) {
        float foot = base(static_cast<float>(x));
        for (int y = std::max(0, static_cast<int>(foot - height - 8)); y < std::min(canvas.height, static_cast<int>(foot) + 2); ++y) {
            if (canvas.zones[static_cast<size_t>(y) * canvas.width + x] != ZONE_FRONT) continue;
            float n = noise_value(x / 1.7f, y / 1.7f, seed + 5) - 0.5f;
            canvas.at(x, y) = jitter(canvas.at(x, y), n * 26);
        }
    }
}

void paint_fence(Canvas& canvas, const Skyline& base, float x0, float x1, float height, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    Rgb wood_light{150, 128, 96};
    Rgb wood_dark{74, 60, 44};
    float spacing = 120;
    float prev_x = -1, prev_top = 0;
    for (float x = x0; x <= x1; x += spacing * (0.9f + u(rng) * 0.2f)) {
        float foot = base(x) + 4;
        float top = foot - height * (0.95f + u(rng) * 0.1f);
        float lean = (u(rng) - 0.5f) * 6;
        paint_limb(canvas, x, foot, x + lean, top, 9, 8, wood_light, wood_dark, ZONE_FRONT);
        if (prev_x >= 0) {
            for (float k : {0.22f, 0.62f}) {
                float ya = prev_top + (base(prev_x) + 4 - prev_top) * k;
                float yb = top + (foot - top) * k;
                paint_limb(canvas, prev_x, ya, x + lean, yb, 6, 6, wood_light, wood_dark, ZONE_FRONT);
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
            if (canvas.zones[static_cast<size_t>(y) * canvas.width + x] != ZONE_FRONT) continue;
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            float light = std::clamp(0.75f - 0.45f * dx - 0.6f * dy, 0.35f, 1.25f);
            float n = noise_fbm(x / 6.0f, y / 6.0f, 3, seed) - 0.5f;
            Rgb c = rgb_scale(Rgb{118, 114, 104}, light);
            canvas.at(x, y) = jitter(c, n * 40);
        }
    }
}

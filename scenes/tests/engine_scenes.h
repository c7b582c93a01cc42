// Scenes for the engine tests, built in the test: pictures and masks painted by functions, and a
// driver that walks a scene in the shell's calling order.
#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>

#include "leaf_fall.h"
#include "scene_engine.h"
#include "scene_test_files.h"

namespace engine_test {

struct Rgb {
    uint8_t r, g, b;
};
using Painter = std::function<Rgb(int x, int y)>;
using Shape = std::function<bool(int x, int y)>;  // true: black (the changing area)

inline Bytes jpeg_of(int width, int height, const Painter& paint, int quality = 95)
{
    return make_jpeg_of(width, height, 3, [&](int x, int y, int c) {
        const Rgb p = paint(x, y);
        return c == 0 ? p.r : c == 1 ? p.g : p.b;
    }, quality);
}

inline void put_le(Bytes& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 1-bit bitmap file (as the scene tools write masks), black where `black` says so, white elsewhere.
inline Bytes mask_bmp(int width, int height, const Shape& black)
{
    const uint32_t stride = ((static_cast<uint32_t>(width) + 31) / 32) * 4;
    const uint32_t data = stride * static_cast<uint32_t>(height);
    Bytes b{'B', 'M'};
    put_le(b, 62 + data, 4);
    put_le(b, 0, 4);
    put_le(b, 62, 4);
    put_le(b, 40, 4);
    put_le(b, static_cast<uint32_t>(width), 4);
    put_le(b, static_cast<uint32_t>(height), 4);
    put_le(b, 1, 2);
    put_le(b, 1, 2);
    for (int i = 0; i < 6; ++i) put_le(b, i == 1 ? data : i >= 4 ? 2 : 0, 4);
    put_le(b, 0x000000, 4);
    put_le(b, 0xFFFFFF, 4);
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x)
            if (!black(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// A small landscape: foliage (mask A) in the upper left, ground (mask B) along the bottom, a post in
// front (mask C); `pictures` pictures whose colours differ everywhere.
inline SceneFileLayout landscape(int w, int h, int pictures, int fall_count, bool own_palette = false)
{
    SceneFileLayout s;
    s.has_masks = 1;
    s.rect[2] = w;
    s.rect[3] = h;
    s.fall_count = static_cast<uint32_t>(fall_count);
    if (own_palette) {
        s.has_palette = 1;
        s.entries.push_back(make_palette_rgb1(256, 0));
    }
    s.entries.push_back(mask_bmp(w, h, [=](int x, int y) { return y < h / 2 && x < w * 2 / 3; }));
    s.entries.push_back(mask_bmp(w, h, [=](int, int y) { return y >= h * 3 / 4; }));
    s.entries.push_back(mask_bmp(w, h, [=](int x, int y) { return x >= w / 2 && x < w / 2 + 4 && y >= h / 4; }));
    for (int p = 0; p < pictures; p++)
        s.entries.push_back(jpeg_of(w, h, [=](int x, int y) {
            return Rgb{static_cast<uint8_t>(40 + p * 50), static_cast<uint8_t>(200 - p * 40 + (x + y) % 8),
                       static_cast<uint8_t>(30 + p * 30)};
        }));
    return s;
}

inline const BYTE* dib_row(const Dib& dib, const BYTE* rows, int y)
{
    return rows + static_cast<size_t>(dib.header.biHeight - 1 - y) * dib.scan_length;
}

inline BYTE* frame_row(const FrameBuffer& f, int y)
{
    return f.bits + static_cast<size_t>(f.info->bmiHeader.biHeight - 1 - y) * f.stride;
}

// A locked prepared picture or mask, rows addressed from the top.
class Locked {
public:
    explicit Locked(const Dib& dib) : dib_(dib), rows_(static_cast<const BYTE*>(GlobalLock(dib.bits))) {}
    ~Locked()
    {
        if (rows_) GlobalUnlock(dib_.bits);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    bool valid() const { return rows_ != nullptr; }
    const BYTE* row(int y) const { return dib_row(dib_, rows_, y); }

private:
    const Dib& dib_;
    const BYTE* rows_;
};

// What happened on one walk through a scene.
struct WalkResult {
    int transitions = 0;       // leaf_step reported completion
    int advances = 0;          // scene_advance returned 0
    bool ended = false;        // scene_advance returned -1
    bool leaves_settled = false;  // leaf_count reached 0 after the end
    long ticks = 0;
};

// Speed -> leaves per 10 ticks, as the shell sets it.
inline int rate_for_speed(int speed)
{
    static const int rates[] = {2, 10, 30, 80, 200};
    return rates[speed < 1 ? 0 : speed > 5 ? 4 : speed - 1];
}

inline int scene_is_falling(const Scene* s)
{
    return s->current >= s->entry_count - s->fall_count - 1;
}

inline Dib* scene_mask(Scene* s, LONG index)
{
    return index >= 0 ? &s->entries[index].dib : nullptr;
}

// Sets up the leaf transition for a scene whose first pictures are shown, as the shell does.
inline int start_leaves(Scene* s, LeafAnimator* la, int speed)
{
    const RECT region{0, 0, s->width, s->height};
    int r = leaf_init(la, scene_is_falling(s), s->path[0] != 0, s->palette_count ? 8 : 24, 5000, s->palette,
                      s->palette_count, scene_mask(s, s->mask_a_index), scene_mask(s, s->mask_b_index),
                      scene_mask(s, s->mask_c_index), &region, s->frames);
    if (r) return r;
    la->fade_mode = s->palette_count == 0;
    la->speed = static_cast<DWORD>(speed);
    la->pace_divisor = static_cast<DWORD>(la->spawn_remaining / 6);
    leaf_set_rate(la, 10, rate_for_speed(speed));
    leaf_set_motion(la, 0, 4, 3, 6);
    return 0;
}

inline void refresh_display(Scene* s)
{
    std::memcpy(s->frames[FRAME_DISPLAY].bits, s->frames[FRAME_CURRENT].bits, s->frames[FRAME_DISPLAY].size);
}

// One tick of the shell's presentation: refresh the display, step the leaves, advance on completion.
// `on_tick` sees the frames after each step.
inline WalkResult walk_scene(Scene* s, LeafAnimator* la, long max_ticks,
                             const std::function<void(long tick, int progress)>& on_tick = nullptr)
{
    WalkResult w;
    for (; w.ticks < max_ticks; w.ticks++) {
        refresh_display(s);
        const int progress = leaf_step(la, s->frames);
        if (on_tick) on_tick(w.ticks, progress);
        if (w.ended) {
            if (la->leaf_count == 0) {
                w.leaves_settled = true;
                break;
            }
            continue;
        }
        if (progress != 0) continue;
        w.transitions++;
        if (scene_advance(s) == 0) {
            w.advances++;
            leaf_restart(la, scene_is_falling(s), s->path[0] != 0, static_cast<int>(la->speed),
                         static_cast<int>(la->pace_divisor), s->frames);
        } else {
            w.ended = true;
            leaf_set_rate(la, 10, 0);
        }
    }
    return w;
}

}  // namespace engine_test

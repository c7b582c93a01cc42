// The leaf transition's life: set-up per scene, restart per picture, and the per-tick step.
#include <cstdlib>
#include <cstring>

#include "leaf_internal.h"

RECT leaf_mask_bounds(const Dib* mask)
{
    leaf::MaskView m(mask);
    RECT r{m.width(), m.height(), 0, 0};
    for (int y = 0; y < m.height(); y++) {
        for (int x = 0; x < m.width(); x++) {
            if (m.at(x, y) != 0) continue;
            if (x < r.left) r.left = x;
            if (y < r.top) r.top = y;
            if (x > r.right) r.right = x;
            if (y > r.bottom) r.bottom = y;
        }
    }
    r.right += 1;
    r.bottom += 1;
    return r;
}

void leaf_free(LeafAnimator* la)
{
    std::free(la->spawn_list);
    std::free(la->ground_list);
    std::free(la->ground_profile);
    std::free(la->leaves);
    la->spawn_list = nullptr;
    la->ground_list = nullptr;
    la->ground_profile = nullptr;
    la->leaves = nullptr;
}

int leaf_init(LeafAnimator* la, int falling, int active, int depth, int max_leaves, const RGBQUAD* palette,
              int palette_count, Dib* mask_a, Dib* mask_b, Dib* mask_c, const RECT* region, FrameBuffer* frames)
{
    std::memset(la, 0, sizeof(*la));
    if (depth != 8 && depth != 24) return IMG_ERR_MEMORY;
    la->falling = falling != 0;
    la->active = active != 0;
    la->depth = static_cast<DWORD>(depth);
    la->bytes_per_pixel = depth == 8 ? 1 : 3;
    la->max_leaves = max_leaves > 0 ? max_leaves : 0;
    la->mask_a = mask_a;
    la->mask_b = mask_b;
    la->mask_c = mask_c;
    la->region = *region;
    if (mask_a) la->bounds_a = leaf_mask_bounds(mask_a);
    if (mask_b) la->bounds_b = leaf_mask_bounds(mask_b);
    la->bounds_a_w = la->bounds_a.right - la->bounds_a.left;
    la->bounds_a_h = la->bounds_a.bottom - la->bounds_a.top;
    la->bounds_b_w = la->bounds_b.right - la->bounds_b.left;
    la->bounds_b_h = la->bounds_b.bottom - la->bounds_b.top;
    la->pacer.period = la->pacer.target_period = 1;
    la->pacer.burst = la->pacer.target_burst = 0;
    la->leaves = static_cast<Leaf*>(std::malloc(static_cast<size_t>(la->max_leaves ? la->max_leaves : 1) * sizeof(Leaf)));
    if (!la->leaves) {
        leaf_free(la);
        return IMG_ERR_MEMORY;
    }
    la->leaf_count = 0;
    leaf_build_sprites(la, palette, palette_count);
    leaf_restart(la, falling, active, 2, 0, frames);
    return IMG_OK;
}

void leaf_restart(LeafAnimator* la, int falling, int active, int speed, int pace_divisor, FrameBuffer* frames)
{
    la->falling = falling != 0;
    la->active = active != 0;
    la->speed = static_cast<DWORD>(speed);
    la->pace_divisor = static_cast<DWORD>(pace_divisor);
    la->landed = 0;

    std::free(la->spawn_list);
    la->spawn_list = leaf::build_list(*la, la->mask_a, nullptr, &la->spawn_remaining, frames);
    la->spawn_total = la->spawn_remaining;
    la->fade_cursor = 0;

    std::free(la->ground_list);
    la->ground_list = nullptr;
    la->ground_remaining = la->ground_total = 0;
    if (la->falling) {
        LONG* profile = nullptr;
        la->ground_list = leaf::build_list(*la, la->mask_b, &profile, &la->ground_remaining, frames);
        la->ground_total = la->ground_remaining;
        std::free(la->ground_profile);
        la->ground_profile = profile;
    }
    if (la->pace_divisor == 0) la->pace_divisor = static_cast<DWORD>(la->spawn_total / 25);
}

// Fill-in speeds up once a list has shrunk below the pace divisor.
static LONG accelerated(const LeafAnimator* la, LONG remaining, LONG landed_now)
{
    const LONG divisor = static_cast<LONG>(la->pace_divisor);
    if (divisor > remaining && divisor > 4) {
        LONG factor = (divisor - remaining) / (divisor / 4);
        return (factor > 1 ? factor : 1) * landed_now;
    }
    return landed_now;
}

int leaf_step(LeafAnimator* la, FrameBuffer* frames)
{
    if (leaf_pace(la) && la->falling) leaf::spawn(*la, frames);
    const LONG landed_now = la->falling ? leaf::move_and_draw(*la, frames) : 100;

    // Without foliage to change (no mask A) there is nothing to wait for.
    if (!la->mask_a) return 0;
    if (!la->spawn_list) return 100;
    // The fill-in waits for the first hundred landings, but only while leaves can still land.
    if (la->falling && la->landed < 100 && (la->spawn_remaining > 0 || la->leaf_count > 0)) return 100;

    const LONG speed = static_cast<LONG>(la->speed);
    // With no leaf left to start or land, nothing would carry the rest of the ground: fill it at the base rate.
    const LONG ground_base = (la->falling && la->spawn_remaining == 0 && la->leaf_count == 0 && landed_now == 0) ? 1 : landed_now;
    if (la->active && la->spawn_remaining > 0) {
        const LONG k = accelerated(la, la->spawn_remaining, landed_now);
        leaf::PendingList spawn{la->spawn_list, la->spawn_remaining};
        if (la->falling) leaf::dissolve(*la, spawn, (k * speed) / 4, false, frames);
        else if (la->fade_mode) leaf::fade(*la, k * speed, frames);
        else leaf::dissolve(*la, spawn, k * speed, false, frames);
    }
    if (la->falling && la->ground_remaining > 0) {
        LONG g = speed;
        if (la->active && la->ground_remaining > 100) {
            double share = la->spawn_total > 0
                               ? static_cast<double>(la->spawn_remaining + la->leaf_count) / la->spawn_total * la->ground_total
                               : 0.0;
            double wanted = la->ground_remaining - static_cast<double>(static_cast<long long>(share));
            g = wanted < 0 ? 0 : wanted > 50 ? 50 : static_cast<LONG>(wanted);
        } else {
            g = accelerated(la, la->ground_remaining, ground_base) * speed;
        }
        if (g > 0) leaf::dissolve(*la, leaf::PendingList{la->ground_list, la->ground_remaining}, g, true, frames);
    }

    const LONG remaining = la->spawn_remaining + la->ground_remaining;
    const LONG total = la->spawn_total + la->ground_total;
    if (remaining == 0) {
        la->landed = 0;
        return 0;
    }
    if (total / 100 > remaining) return 1;
    return static_cast<int>(static_cast<long long>(remaining) * 100 / total);
}

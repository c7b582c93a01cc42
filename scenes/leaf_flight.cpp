// Leaves in flight: starting at changed foliage, drifting and sinking, drawn behind the foreground,
// landing on the ground.
#include "leaf_internal.h"
#include "scene_random.h"

namespace leaf {

LeafChangeFn change_hook = nullptr;
void* change_context = nullptr;

namespace {


// The foliage or ground under a leaf takes the next picture's pixels; a landing leaf also settles its
// footprint out of the pending ground list.
void settle(LeafAnimator& la, LONG slot, FrameBuffer* frames, bool landing)
{
    const Leaf leaf = la.leaves[slot];
    const LeafSprite& sprite = la.sprites[leaf.sprite];
    const int bpp = static_cast<int>(la.bytes_per_pixel);
    Positions recorded;
    for (int r = 0; r < static_cast<int>(sprite.n) && leaf.y + r < la.region.bottom; r++) {
        for (int c = 0; c < static_cast<int>(sprite.n) && leaf.x + c < la.region.right; c++) {
            if (sprite.cells[r][c] == 0 && !(r == 0 && c == 0)) continue;
            copy_pixel(frames, leaf.x + c, leaf.y + r, bpp, la.region);
            if (landing) recorded.add(leaf.x + c, leaf.y + r);
        }
    }
    if (!landing) return;
    la.leaves[slot] = la.leaves[--la.leaf_count];
    la.landed++;
    if (recorded.count == 0 || !la.ground_list) return;
    // List positions are 16-bit; a leaf outside that range has no entry.
    if (leaf.x != static_cast<SHORT>(leaf.x) || leaf.y != static_cast<SHORT>(leaf.y)) return;
    const PosBox own{static_cast<SHORT>(leaf.x), static_cast<SHORT>(leaf.y), static_cast<SHORT>(leaf.x), static_cast<SHORT>(leaf.y)};
    const LONG i = find_inside(la.ground_list, 0, la.ground_remaining, own);
    if (i < la.ground_remaining) forget(la, PendingList{la.ground_list, la.ground_remaining}, i, recorded);
}

template <int Bpp>
void draw_sprite(const LeafAnimator& la, const Leaf& leaf, const MaskView& mask_c, FrameBuffer& display)
{
    const LeafSprite& sprite = la.sprites[leaf.sprite];
    const int n = static_cast<int>(sprite.n);
    int r = leaf.y < 0 ? -leaf.y : 0;
    int row = leaf.y > 0 ? leaf.y : 0;
    report_change(FRAME_DISPLAY, leaf.x, row, leaf.x + n, leaf.y + n);
    for (; r < n && row < la.region.bottom; r++, row++) {
        for (int c = 0; c < n && leaf.x + c < la.region.right; c++) {
            const DWORD cell = sprite.cells[r][c];
            const int x = leaf.x + c;
            if (cell == 0 || x < la.region.left) continue;
            if (mask_c.valid() && (!mask_c.contains(x, row) || mask_c.at(x, row) == 0)) continue;
            if (!frame_has(display, x, row, la.region)) continue;
            BYTE* p = frame_pixel(display, x, row, Bpp);
            if (Bpp == 1) {
                p[0] = static_cast<BYTE>(cell);
            } else {
                p[0] = static_cast<BYTE>((cell >> 16) & 0xff);
                p[1] = static_cast<BYTE>((cell >> 8) & 0xff);
                p[2] = static_cast<BYTE>(cell & 0xff);
            }
        }
    }
}

template <int Bpp>
int move_and_draw_depth(LeafAnimator& la, FrameBuffer* frames)
{
    MaskView mask_c(la.mask_c);
    const LONG profile_width = la.mask_b ? la.mask_b->header.biWidth : 0;
    int landed = 0;
    LONG i = 0;
    while (i < la.leaf_count) {
        Leaf& leaf = la.leaves[i];
        leaf.x += leaf.dx;
        leaf.y += leaf.dy;
        if (leaf.x >= leaf.x_max) {
            leaf.dx = -leaf.dx;
            leaf.x = leaf.x_max;
        } else if (Bpp == 1 ? leaf.x <= leaf.x_min : leaf.x < leaf.x_min) {
            leaf.dx = -leaf.dx;
            leaf.x = leaf.x_min;
        }
        if (la.ground_profile && leaf.x >= 0 && leaf.x < profile_width && la.ground_profile[leaf.x] < leaf.floor)
            leaf.floor = la.ground_profile[leaf.x];
        if (leaf.floor < leaf.y) leaf.y = leaf.floor;
        if (leaf.y >= -5) draw_sprite<Bpp>(la, leaf, mask_c, frames[FRAME_DISPLAY]);
        if (leaf.y < leaf.floor) {
            i++;
            continue;
        }
        settle(la, i, frames, true);  // the last leaf moves into slot i and is processed next
        landed++;
    }
    return landed;
}

}  // namespace

void spawn(LeafAnimator& la, FrameBuffer* frames)
{
    int started = 0;
    while (la.leaf_count < la.max_leaves && started < la.pacer.burst && la.spawn_remaining > 0) {
        const LONG k = scene_random(la.spawn_remaining);
        Leaf& leaf = la.leaves[la.leaf_count];
        leaf.dx = la.dx_min + scene_random(la.dx_max - la.dx_min + 1);
        leaf.dy = la.dy_min + scene_random(la.dy_max - la.dy_min + 1);
        leaf.x = la.spawn_list[k].x;
        leaf.y = la.spawn_list[k].y;
        const LONG lo = leaf.x + scene_random(6) - 4;
        const LONG hi = leaf.x + scene_random(6) + 4;
        leaf.x_min = lo > la.region.left ? lo : la.region.left;
        leaf.x_max = hi < la.region.right - 1 ? hi : la.region.right - 1;
        leaf.floor = la.bounds_b.top + scene_random(la.bounds_b_h);
        leaf.sprite = la.sprite_order[scene_random(static_cast<int>(la.sprite_count))];
        settle(la, la.leaf_count, frames, false);
        PendingList list{la.spawn_list, la.spawn_remaining};
        list.remove(k);
        Positions footprint;
        const LeafSprite& sprite = la.sprites[leaf.sprite];
        for (int r = 0; r < 6; r++)
            for (int c = 0; c < 6; c++)
                if (sprite.cells[r][c] != 0) footprint.add(leaf.x + c, leaf.y + r);
        if (footprint.count) forget(la, list, k, footprint);
        la.leaf_count++;
        started++;
    }
}

int move_and_draw(LeafAnimator& la, FrameBuffer* frames)
{
    return la.depth == 8 ? move_and_draw_depth<1>(la, frames) : move_and_draw_depth<3>(la, frames);
}

}  // namespace leaf

void leaf_set_change_hook(LeafChangeFn fn, void* context)
{
    leaf::change_hook = fn;
    leaf::change_context = context;
}

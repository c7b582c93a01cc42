// The iris wipe, paced by busy-waiting on the millisecond clock so the steps keep their spacing.
#include "wipe.h"

void wipe_clear_abort(void);

namespace {

// The clock starts with its first reading (the shell's first wipe) rather than at static
// initialisation, so that it follows the program clock the process ends up with.
LONG clock_now()
{
    static const DWORD clock_start = GetTickCount();
    return static_cast<LONG>(GetTickCount() - clock_start);
}

void wait_until(LONG deadline)
{
    while (!wipe_should_abort() && clock_now() < deadline) {
    }
}

void copy_clipped(HDC dest, HRGN clip, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    SelectClipRgn(dest, clip);
    BitBlt(dest, x, y, w, h, src, sx, sy, rop);
}

// The ring between box and ellipse: the box minus the ellipse, or the box alone when no region can be made.
HRGN ring_region(const RECT& box, const RECT& ellipse)
{
    HRGN outer = CreateRectRgn(box.left, box.top, box.right, box.bottom);
    HRGN inner = CreateEllipticRgn(ellipse.left, ellipse.top, ellipse.right, ellipse.bottom);
    if (outer && inner) CombineRgn(outer, outer, inner, RGN_DIFF);
    if (inner) DeleteObject(inner);
    return outer;
}

// Operations whose result does not depend on what the destination held: copying the same source again
// over pixels already copied changes nothing, so each step need only copy where the ellipse grew.
bool ignores_destination(DWORD rop)
{
    return rop == SRCCOPY || rop == NOTSRCCOPY || rop == BLACKNESS || rop == WHITENESS;
}

// What an opening step has to copy: the ellipse minus the one before it when that changes nothing on the
// screen, else the whole ellipse. Takes ellipse; the caller deletes the result.
HRGN opening_clip(HRGN ellipse, HRGN previous, bool growth_only)
{
    if (!growth_only || !ellipse || !previous) return ellipse;
    HRGN ring = CreateRectRgn(0, 0, 0, 0);
    if (!ring || CombineRgn(ring, ellipse, previous, RGN_DIFF) == ERROR) {
        if (ring) DeleteObject(ring);
        return ellipse;
    }
    return ring;
}

void inflate(RECT& r, int by)
{
    r.left -= by;
    r.top -= by;
    r.right += by;
    r.bottom += by;
}

}  // namespace

int wipe_iris(HDC dest_dc, int x, int y, int width, int height, HDC src_dc, int src_x, int src_y, DWORD rop,
              const WipeParams* params)
{
    WipeParams p;
    if (params) p = *params;
    else wipe_get_params(WIPE_IRIS_PARAMS, &p);
    const int larger = width > height ? width : height;
    LONG now = clock_now();
    const LONG interval = (now < 0 || larger <= 0) ? 0 : static_cast<LONG>(2 * p.duration_ms / larger);
    LONG deadline = now;
    wipe_clear_abort();
    const int step = p.step;

    if (p.mode == 0) {
        RECT box{x + (width - step) / 2, y + (height - step) / 2, 0, 0};
        box.right = box.left + step;
        box.bottom = box.top + step;
        const bool growth_only = ignores_destination(rop) && src_dc != dest_dc;
        HRGN previous = nullptr;
        // A step of 0 or less would never grow: one full copy is all that can be done.
        while (step > 0 && !wipe_should_abort() && (box.left > 0 || box.top > 0)) {
            deadline += interval;
            HRGN ellipse = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
            HRGN clip = opening_clip(ellipse, previous, growth_only);
            copy_clipped(dest_dc, clip, x, y, width, height, src_dc, src_x, src_y, rop);
            if (clip != ellipse) DeleteObject(clip);
            if (previous) DeleteObject(previous);
            previous = ellipse;
            inflate(box, step);
            wait_until(deadline);
        }
        if (previous) DeleteObject(previous);
        if (!wipe_should_abort()) {
            if (step > 0) inflate(box, -step);
            RECT whole{x, y, x + width, y + height};
            HRGN corners = step > 0 ? ring_region(whole, box) : CreateRectRgn(x, y, x + width, y + height);
            copy_clipped(dest_dc, corners, x, y, width, height, src_dc, src_x, src_y, rop);
            if (corners) DeleteObject(corners);
        }
    } else {
        RECT box;
        if (width > height) {
            box.left = x;
            box.top = y - (width - height) / 2;
        } else {
            box.top = y;
            box.left = x - (height - width) / 2;
        }
        box.right = box.left + larger;
        box.bottom = box.top + larger;
        RECT ellipse = box;
        inflate(ellipse, -step);
        while (step > 0 && !wipe_should_abort() && ellipse.left < ellipse.right) {
            deadline += interval;
            HRGN ring = ring_region(box, ellipse);
            copy_clipped(dest_dc, ring, x, y, width, height, src_dc, src_x, src_y, rop);
            if (ring) DeleteObject(ring);
            box = ellipse;
            inflate(ellipse, -step);
            wait_until(deadline);
        }
        HRGN centre = CreateRectRgn(box.left, box.top, box.right, box.bottom);
        copy_clipped(dest_dc, centre, x, y, width, height, src_dc, src_x, src_y, rop);
        if (centre) DeleteObject(centre);
    }
    SelectClipRgn(dest_dc, nullptr);
    return 0;
}

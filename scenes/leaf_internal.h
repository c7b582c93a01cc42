// Shared pieces of the leaf-fall modules: pixel addressing of frames and masks, pending lists.
#pragma once

#include <windows.h>

#include "leaf_fall.h"
#include "scene.h"

namespace leaf {

// The caller's change hook (leaf_set_change_hook).
extern LeafChangeFn change_hook;
extern void* change_context;

inline void report_change(int frame, LONG left, LONG top, LONG right, LONG bottom)
{
    if (!change_hook) return;
    const RECT box{left, top, right, bottom};
    change_hook(frame, &box, change_context);
}

// Frame rows are bottom-up: row y (from the top) lies at (height - 1 - y) * stride.
inline BYTE* frame_pixel(const FrameBuffer& f, int x, int y, int bytes_per_pixel)
{
    LONG height = f.stride > 0 ? static_cast<LONG>(f.size / static_cast<DWORD>(f.stride)) : 0;
    return static_cast<BYTE*>(f.bits) + static_cast<size_t>(height - 1 - y) * f.stride + static_cast<size_t>(x) * bytes_per_pixel;
}

inline bool frame_has(const FrameBuffer& f, int x, int y, const RECT& region)
{
    return f.bits && x >= region.left && y >= region.top && x < region.right && y < region.bottom;
}

inline void copy_pixel(FrameBuffer* frames, int x, int y, int bpp, const RECT& region)
{
    if (!frame_has(frames[FRAME_CURRENT], x, y, region) || !frame_has(frames[FRAME_NEXT], x, y, region)) return;
    const BYTE* src = frame_pixel(frames[FRAME_NEXT], x, y, bpp);
    BYTE* dst = frame_pixel(frames[FRAME_CURRENT], x, y, bpp);
    for (int i = 0; i < bpp; i++) dst[i] = src[i];
    report_change(FRAME_CURRENT, x, y, x + 1, y + 1);
}

// Pixel addressing of one frame with its height worked out once.
class FrameRows {
public:
    FrameRows(const FrameBuffer& f, int bytes_per_pixel)
        : bits_(static_cast<BYTE*>(f.bits)), stride_(f.stride), bpp_(bytes_per_pixel),
          last_row_(f.stride > 0 ? static_cast<LONG>(f.size / static_cast<DWORD>(f.stride)) - 1 : -1)
    {
    }
    BYTE* at(int x, int y) const
    {
        return bits_ + static_cast<size_t>(last_row_ - y) * stride_ + static_cast<size_t>(x) * bpp_;
    }

private:
    BYTE* bits_;
    LONG stride_;
    int bpp_;
    LONG last_row_;
};

// A locked view of a prepared 8-bit mask, addressed from the top.
class MaskView {
public:
    explicit MaskView(const Dib* mask);
    ~MaskView();
    MaskView(const MaskView&) = delete;
    MaskView& operator=(const MaskView&) = delete;

    bool valid() const { return base_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    BYTE at(int x, int y) const { return base_[static_cast<size_t>(height_ - 1 - y) * stride_ + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

private:
    HGLOBAL block_ = nullptr;
    const BYTE* base_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    LONG stride_ = 0;
};

// A pending list: an array with a count of remaining entries, swap-with-last removal.
struct PendingList {
    PixelPos*& entries;
    LONG& remaining;

    void remove(LONG k)
    {
        remaining -= 1;
        entries[k] = entries[remaining];
    }
};

// Up to 36 footprint positions of one removal.
struct Positions {
    PixelPos pos[40];
    int count = 0;
    void add(int x, int y)
    {
        if (count < 40) pos[count++] = PixelPos{static_cast<SHORT>(x), static_cast<SHORT>(y)};
    }
};

// A box of list positions, edges included.
struct PosBox {
    SHORT left, top, right, bottom;
};

// The first entry from `from` up to `end` that lies inside the box, or end. Lists run to hundreds
// of thousands of entries, and most scans meet nothing, so the rejection goes four entries a step.
LONG find_inside(const PixelPos* entries, LONG from, LONG end, const PosBox& box);

void forget(const LeafAnimator& la, PendingList list, LONG around, Positions& positions);
void dissolve(LeafAnimator& la, PendingList list, LONG count, bool with_neighbours, FrameBuffer* frames);
void fade(LeafAnimator& la, LONG count, FrameBuffer* frames);
PixelPos* build_list(LeafAnimator& la, const Dib* mask, LONG** profile, LONG* length, FrameBuffer* frames);

void spawn(LeafAnimator& la, FrameBuffer* frames);
int move_and_draw(LeafAnimator& la, FrameBuffer* frames);

}  // namespace leaf

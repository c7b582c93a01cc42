// Pending pixel lists of the leaf transition: building, forgetting footprints, dissolving, fading.
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "leaf_internal.h"
#include "scene_random.h"

namespace leaf {

MaskView::MaskView(const Dib* mask)
{
    if (!mask || !mask->bits || mask->header.biBitCount != 8) return;
    block_ = mask->bits;
    base_ = static_cast<const BYTE*>(GlobalLock(block_));
    if (!base_) return;
    width_ = mask->header.biWidth;
    height_ = mask->header.biHeight;
    stride_ = mask->scan_length;
}

MaskView::~MaskView()
{
    if (base_) GlobalUnlock(block_);
}

namespace {

// Calls visit(x, y) for every black mask pixel whose next-picture pixel differs from the current one,
// row by row from the top.
template <typename Visit>
void for_each_changed(const LeafAnimator& la, const MaskView& m, FrameBuffer* frames, Visit visit)
{
    const int bpp = static_cast<int>(la.bytes_per_pixel);
    const FrameBuffer& cur = frames[FRAME_CURRENT];
    const FrameBuffer& nxt = frames[FRAME_NEXT];
    for (int y = 0; y < m.height(); y++) {
        for (int x = 0; x < m.width(); x++) {
            if (m.at(x, y) != 0) continue;
            if (!frame_has(cur, x, y, la.region) || !frame_has(nxt, x, y, la.region)) continue;
            if (std::memcmp(frame_pixel(cur, x, y, bpp), frame_pixel(nxt, x, y, bpp), bpp) == 0) continue;
            visit(x, y);
        }
    }
}

}  // namespace

// The list is counted before it is allocated, so that a full-screen mask never needs room for every
// one of its pixels (the same list as allocating that room and shrinking it afterwards).
PixelPos* build_list(LeafAnimator& la, const Dib* mask, LONG** profile, LONG* length, FrameBuffer* frames)
{
    *length = 0;
    if (profile) *profile = nullptr;
    MaskView m(mask);
    if (!m.valid()) return nullptr;
    LONG n = 0;
    for_each_changed(la, m, frames, [&](int, int) { n++; });
    auto* list = static_cast<PixelPos*>(std::malloc((n ? n : 1) * sizeof(PixelPos)));
    if (!list) return nullptr;
    LONG* prof = nullptr;
    if (profile) {
        prof = static_cast<LONG*>(std::calloc(static_cast<size_t>(m.width()) + 1, sizeof(LONG)));
        if (!prof) {
            std::free(list);
            return nullptr;
        }
    }
    LONG filled = 0;
    for_each_changed(la, m, frames, [&](int x, int y) {
        list[filled++] = PixelPos{static_cast<SHORT>(x), static_cast<SHORT>(y)};
        if (prof) prof[x] = y;
    });
    if (prof) {
        long long sum = 0;
        long positive = 0;
        for (int x = 0; x < m.width(); x++) {
            if (prof[x] > 0) {
                sum += prof[x];
                positive++;
            }
        }
        if (positive == 0) {
            // No changed ground at all: there is no ground line, and leaves land at their own floor.
            std::free(prof);
            prof = nullptr;
        } else {
            LONG average = static_cast<LONG>(sum / positive);
            for (int x = 1; x < m.width(); x++)
                if (prof[x] == 0) prof[x] = average;
        }
        *profile = prof;
    }
    *length = filled;
    return list;
}

LONG find_inside(const PixelPos* entries, LONG from, LONG end, const PosBox& box)
{
    LONG i = from;
#if defined(__SSE2__)
    // An entry is x in the low and y in the high half of 32 bits.
    auto pack = [](SHORT x, SHORT y) { return static_cast<int>(static_cast<unsigned>(static_cast<unsigned short>(y)) << 16 | static_cast<unsigned short>(x)); };
    const __m128i low = _mm_set1_epi32(pack(box.left, box.top));
    const __m128i high = _mm_set1_epi32(pack(box.right, box.bottom));
    for (; i + 4 <= end; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + i));
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi16(low, v), _mm_cmpgt_epi16(v, high));
        const int inside = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(outside, _mm_setzero_si128())));
        if (inside) return i + __builtin_ctz(static_cast<unsigned>(inside));
    }
#endif
    for (; i < end; i++) {
        const PixelPos e = entries[i];
        if (e.x >= box.left && e.x <= box.right && e.y >= box.top && e.y <= box.bottom) return i;
    }
    return end;
}

void forget(const LeafAnimator& la, PendingList list, LONG around, Positions& positions)
{
    if (!list.entries || positions.count == 0) return;
    const LONG window = (la.region.right - la.region.left) * 8;
    LONG i = around - window > 0 ? around - window : 0;
    LONG end = around + window < list.remaining ? around + window : list.remaining;
    // Entries outside the positions' box cannot match, so they are passed over without comparing;
    // the box of all positions still holds once some are matched.
    PosBox box{positions.pos[0].x, positions.pos[0].y, positions.pos[0].x, positions.pos[0].y};
    for (int p = 1; p < positions.count; p++) {
        const PixelPos& q = positions.pos[p];
        if (q.x < box.left) box.left = q.x;
        if (q.x > box.right) box.right = q.x;
        if (q.y < box.top) box.top = q.y;
        if (q.y > box.bottom) box.bottom = q.y;
    }
    while (positions.count > 0) {
        i = find_inside(list.entries, i, end, box);
        if (i >= end) break;
        bool matched = false;
        for (int p = 0; p < positions.count; p++) {
            if (list.entries[i].x == positions.pos[p].x && list.entries[i].y == positions.pos[p].y) {
                list.remove(i);
                if (end > list.remaining) end = list.remaining;
                positions.pos[p] = positions.pos[--positions.count];
                matched = true;
                break;
            }
        }
        if (!matched) i++;
    }
}

void dissolve(LeafAnimator& la, PendingList list, LONG count, bool with_neighbours, FrameBuffer* frames)
{
    const int bpp = static_cast<int>(la.bytes_per_pixel);
    while (list.entries && list.remaining > 0 && count > 0) {
        LONG k = scene_random(list.remaining);
        const PixelPos at = list.entries[k];
        copy_pixel(frames, at.x, at.y, bpp, la.region);
        Positions recorded;
        if (with_neighbours && at.y > 0) {
            copy_pixel(frames, at.x, at.y - 1, bpp, la.region);
            recorded.add(at.x, at.y - 1);
            if (at.x > 0) {
                copy_pixel(frames, at.x - 1, at.y - 1, bpp, la.region);
                recorded.add(at.x - 1, at.y - 1);
            }
        }
        list.remove(k);
        count--;
        if (recorded.count) forget(la, list, k, recorded);
    }
}

namespace {

// Changed pixels of one row near each other, reported as one box.
class ChangeRun {
public:
    ~ChangeRun() { flush(); }
    void add(LONG x, LONG y)
    {
        if (y == y_ && x >= left_ - kReach && x < right_ + kReach) {
            left_ = x < left_ ? x : left_;
            right_ = x + 1 > right_ ? x + 1 : right_;
            return;
        }
        flush();
        y_ = y;
        left_ = x;
        right_ = x + 1;
    }

private:
    static constexpr LONG kReach = 16;
    void flush()
    {
        if (left_ < right_) report_change(FRAME_CURRENT, left_, y_, right_, y_ + 1);
    }
    LONG y_ = -1;
    LONG left_ = 0;
    LONG right_ = 0;
};

}  // namespace

namespace {

// Bpp 0: the animator's own bytes per pixel, read at run time.
template <int Bpp>
void fade_depth(LeafAnimator& la, LONG count, FrameBuffer* frames)
{
    const int bpp = Bpp > 0 ? Bpp : static_cast<int>(la.bytes_per_pixel);
    PendingList list{la.spawn_list, la.spawn_remaining};
    const FrameBuffer& current = frames[FRAME_CURRENT];
    const FrameBuffer& next = frames[FRAME_NEXT];
    const FrameRows current_rows(current, bpp), next_rows(next, bpp);
    ChangeRun changes;
    const bool both = current.bits && next.bits;  // frame_has of one frame stands for both then
    LONG i = static_cast<LONG>(la.fade_cursor);
    long long visits = static_cast<long long>(count) * 100;
    while (list.entries && list.remaining > 0 && visits > 0) {
        if (i >= list.remaining) i = 0;
        const PixelPos at = list.entries[i];
        bool done = true;
        if (both && frame_has(current, at.x, at.y, la.region)) {
            BYTE* cur = current_rows.at(at.x, at.y);
            const BYTE* nxt = next_rows.at(at.x, at.y);
            // Each byte one step toward the next picture's, without branches on the values.
            int moved = 0, left = 0;
            for (int b = 0; b < bpp; b++) {
                const int c = cur[b], n = nxt[b];
                const int step = (c < n) - (c > n);
                cur[b] = static_cast<BYTE>(c + step);
                moved |= step;
                left |= (c + step) ^ n;
            }
            done = left == 0;
            if (moved) changes.add(at.x, at.y);
        }
        visits--;
        if (done) list.remove(i);
        else i++;
    }
    la.fade_cursor = static_cast<DWORD>(i);
}

}  // namespace

void fade(LeafAnimator& la, LONG count, FrameBuffer* frames)
{
    if (la.bytes_per_pixel == 3) fade_depth<3>(la, count, frames);
    else if (la.bytes_per_pixel == 1) fade_depth<1>(la, count, frames);
    else fade_depth<0>(la, count, frames);
}

}  // namespace leaf

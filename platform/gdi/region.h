// Regions as y-x banded rectangle lists: rows of equal top and bottom, each sorted by x, no overlaps.
#pragma once

#include <vector>

#include "windows.h"

namespace plat::gdi {

class Region {
public:
    Region() = default;
    static Region from_rect(const RECT& r);
    static Region ellipse(const RECT& box);
    // op: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY (copy of a).
    static Region combine(const Region& a, const Region& b, int op);

    const std::vector<RECT>& rects() const { return rects_; }
    RECT box() const { return box_; }
    bool empty() const { return rects_.empty(); }
    int complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
    bool contains(int x, int y) const;
    bool intersects(const RECT& r) const;
    void offset(int dx, int dy);
    bool operator==(const Region& o) const;

    // Calls f(RECT) for every non-empty intersection of the region with r, top to bottom.
    template <typename F>
    void for_each_in(const RECT& r, F&& f) const
    {
        for (const RECT& q : rects_) {
            if (q.bottom <= r.top) continue;
            if (q.top >= r.bottom) break;
            RECT c{q.left > r.left ? q.left : r.left, q.top > r.top ? q.top : r.top,
                   q.right < r.right ? q.right : r.right, q.bottom < r.bottom ? q.bottom : r.bottom};
            if (c.left < c.right && c.top < c.bottom) f(c);
        }
    }

private:
    void finish();  // recomputes the box
    std::vector<RECT> rects_;
    RECT box_{0, 0, 0, 0};
};

}  // namespace plat::gdi

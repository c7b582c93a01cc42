#include "region.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "win/gdi.h"

namespace plat::gdi {
namespace {

using Span = std::pair<LONG, LONG>;

// The spans of region rects at row y (rects of one band), appended to out.
void spans_at(const std::vector<RECT>& rects, LONG y, std::vector<Span>& out)
{
    out.clear();
    auto it = std::partition_point(rects.begin(), rects.end(), [y](const RECT& r) { return r.bottom <= y; });
    for (; it != rects.end() && it->top <= y; ++it) out.emplace_back(it->left, it->right);
}

bool op_inside(int op, bool a, bool b)
{
    switch (op) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

void combine_spans(const std::vector<Span>& a, const std::vector<Span>& b, int op, std::vector<Span>& out)
{
    out.clear();
    size_t ia = 0, ib = 0;
    bool in_a = false, in_b = false, inside = false;
    LONG start = 0;
    while (ia < a.size() * 2 || ib < b.size() * 2) {
        LONG xa = ia < a.size() * 2 ? (ia % 2 ? a[ia / 2].second : a[ia / 2].first) : LONG(0x7FFFFFFF);
        LONG xb = ib < b.size() * 2 ? (ib % 2 ? b[ib / 2].second : b[ib / 2].first) : LONG(0x7FFFFFFF);
        LONG x = std::min(xa, xb);
        if (xa == x) {
            in_a = !in_a;
            ++ia;
        }
        if (xb == x) {
            in_b = !in_b;
            ++ib;
        }
        bool now = op_inside(op, in_a, in_b);
        if (now && !inside) start = x;
        if (!now && inside && x > start) {
            if (!out.empty() && out.back().second == start) out.back().second = x;
            else out.emplace_back(start, x);
        }
        inside = now;
    }
}

}  // namespace

Region Region::from_rect(const RECT& r)
{
    Region g;
    if (r.left < r.right && r.top < r.bottom) g.rects_.push_back(r);
    g.finish();
    return g;
}

// Rows sample the ellipse at their centres; each row's span is symmetric about the box's centre, so the
// shape is symmetric both ways and never leaves the box (right and bottom exclusive).
Region Region::ellipse(const RECT& box)
{
    Region g;
    const LONG w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0) {
        g.finish();
        return g;
    }
    const double a = w / 2.0, b = h / 2.0;
    std::vector<RECT>& out = g.rects_;
    for (LONG j = 0; j < h; ++j) {
        double dy = (j + 0.5 - b) / b;
        double t = 1.0 - dy * dy;
        double hw = t > 0 ? a * std::sqrt(t) : 0.0;
        LONG inset = LONG(std::floor(a - hw + 0.5));
        LONG x0 = box.left + inset, x1 = box.right - inset;
        if (x0 >= x1) continue;
        LONG y = box.top + j;
        if (!out.empty() && out.back().bottom == y && out.back().left == x0 && out.back().right == x1) {
            out.back().bottom = y + 1;
        } else {
            out.push_back(RECT{x0, y, x1, y + 1});
        }
    }
    g.finish();
    return g;
}

Region Region::combine(const Region& a, const Region& b, int op)
{
    if (op == RGN_COPY) return a;
    std::vector<LONG> ys;
    ys.reserve((a.rects_.size() + b.rects_.size()) * 2);
    for (const RECT& r : a.rects_) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const RECT& r : b.rects_) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    Region g;
    std::vector<Span> sa, sb, sr, prev;
    size_t prev_start = 0;
    LONG prev_bottom = 0x7FFFFFFF;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        LONG y0 = ys[i], y1 = ys[i + 1];
        spans_at(a.rects_, y0, sa);
        spans_at(b.rects_, y0, sb);
        combine_spans(sa, sb, op, sr);
        if (sr.empty()) continue;
        if (prev_bottom == y0 && sr == prev) {
            for (size_t k = prev_start; k < g.rects_.size(); ++k) g.rects_[k].bottom = y1;
        } else {
            prev_start = g.rects_.size();
            for (const Span& s : sr) g.rects_.push_back(RECT{s.first, y0, s.second, y1});
            prev = sr;
        }
        prev_bottom = y1;
    }
    g.finish();
    return g;
}

int Region::complexity() const
{
    if (rects_.empty()) return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::contains(int x, int y) const
{
    auto it = std::partition_point(rects_.begin(), rects_.end(), [y](const RECT& r) { return r.bottom <= y; });
    for (; it != rects_.end() && it->top <= y; ++it) {
        if (x >= it->left && x < it->right) return true;
    }
    return false;
}

bool Region::intersects(const RECT& r) const
{
    bool hit = false;
    for_each_in(r, [&hit](const RECT&) { hit = true; });
    return hit;
}

void Region::offset(int dx, int dy)
{
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    finish();
}

bool Region::operator==(const Region& o) const
{
    if (rects_.size() != o.rects_.size()) return false;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT &p = rects_[i], &q = o.rects_[i];
        if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom) return false;
    }
    return true;
}

void Region::finish()
{
    if (rects_.empty()) {
        box_ = RECT{0, 0, 0, 0};
        return;
    }
    box_ = rects_.front();
    for (const RECT& r : rects_) {
        box_.left = std::min(box_.left, r.left);
        box_.right = std::max(box_.right, r.right);
        box_.bottom = std::max(box_.bottom, r.bottom);
    }
}

}  // namespace plat::gdi

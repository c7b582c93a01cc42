// Forgetting footprint positions in a pending list: the entries removed, the order the swaps leave
// and the positions left must be those of comparing every entry of the window in turn.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "leaf_internal.h"

namespace {

// The plain scan: every entry of the window against every position left.
void forget_by_plain_scan(LONG width, std::vector<PixelPos>& list, LONG& remaining, LONG around, leaf::Positions& positions)
{
    const LONG window = width * 8;
    LONG i = around - window > 0 ? around - window : 0;
    LONG end = around + window < remaining ? around + window : remaining;
    while (i < end && positions.count > 0) {
        bool matched = false;
        for (int p = 0; p < positions.count; p++) {
            if (list[i].x == positions.pos[p].x && list[i].y == positions.pos[p].y) {
                list[i] = list[--remaining];
                if (end > remaining) end = remaining;
                positions.pos[p] = positions.pos[--positions.count];
                matched = true;
                break;
            }
        }
        if (!matched) i++;
    }
}

struct Lists {
    std::vector<PixelPos> fast, plain;
    LONG fast_left = 0, plain_left = 0;
};

// Twenty entries with the one position of interest at 17, past a window of 16 from entry 0.
std::vector<PixelPos> beyond_window()
{
    std::vector<PixelPos> list(20, PixelPos{0, 0});
    list[17] = PixelPos{7, 7};
    return list;
}

TEST(LeafForget, HandPickedCases)
{
    LeafAnimator la{};
    la.region = RECT{0, 0, 2, 4};  // a window of 16 entries
    struct Case {
        const char* what;
        std::vector<PixelPos> list;
        LONG around;
        std::vector<PixelPos> positions;
        std::vector<PixelPos> want_list;
        int want_positions_left;
    } cases[] = {
        {"the entry swapped in from the end is compared too",
         {{0, 0}, {1, 0}, {5, 5}, {0, 1}}, 0, {{0, 0}, {0, 1}}, {{5, 5}, {1, 0}}, 0},
        {"an entry beyond the window stays", beyond_window(), 0, {{7, 7}}, beyond_window(), 1},
        {"a position met twice removes one entry only",
         {{3, 1}, {3, 1}, {2, 2}}, 1, {{3, 1}}, {{2, 2}, {3, 1}}, 0},
        {"the scan ends with the list when it is shorter than the window",
         {{1, 1}, {2, 1}, {3, 1}}, 2, {{3, 1}, {9, 9}}, {{1, 1}, {2, 1}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<PixelPos> list = c.list;
        PixelPos* entries = list.data();
        LONG remaining = static_cast<LONG>(list.size());
        leaf::Positions positions;
        for (const PixelPos& p : c.positions) positions.add(p.x, p.y);
        leaf::forget(la, leaf::PendingList{entries, remaining}, c.around, positions);
        ASSERT_EQ(remaining, static_cast<LONG>(c.want_list.size())) << c.what;
        for (LONG i = 0; i < remaining; i++) {
            EXPECT_EQ(list[i].x, c.want_list[i].x) << c.what << " entry " << i;
            EXPECT_EQ(list[i].y, c.want_list[i].y) << c.what << " entry " << i;
        }
        EXPECT_EQ(positions.count, c.want_positions_left) << c.what;
    }
}

TEST(LeafForget, MatchesThePlainScanOverManyFootprints)
{
    // Lists built row by row, as the transition builds them, over a 37-pixel-wide region; footprints
    // are 6x6 boxes near an entry, with cells both in and out of the list.
    const LONG width = 37, height = 40;
    LeafAnimator la{};
    la.region = RECT{0, 0, width, height};
    std::mt19937 random(5);
    for (int round = 0; round < 20; round++) {
        Lists l;
        for (SHORT y = 0; y < height; y++)
            for (SHORT x = 0; x < width; x++)
                if (random() % 3 != 0) l.fast.push_back(PixelPos{x, y});
        l.plain = l.fast;
        l.fast_left = l.plain_left = static_cast<LONG>(l.fast.size());
        while (l.plain_left > 0) {
            const LONG around = static_cast<LONG>(random() % static_cast<unsigned>(l.plain_left));
            const PixelPos at = l.plain[around];
            leaf::Positions a, b;
            for (int r = 0; r < 6; r++)
                for (int c = 0; c < 6; c++)
                    if (random() % 2) {
                        a.add(at.x + c - 2, at.y + r - 1);
                        b.add(at.x + c - 2, at.y + r - 1);
                    }
            PixelPos* entries = l.fast.data();
            leaf::forget(la, leaf::PendingList{entries, l.fast_left}, around, a);
            forget_by_plain_scan(width, l.plain, l.plain_left, around, b);
            ASSERT_EQ(l.fast_left, l.plain_left);
            ASSERT_EQ(a.count, b.count);
            for (LONG i = 0; i < l.plain_left; i++) {
                ASSERT_EQ(l.fast[i].x, l.plain[i].x) << "round " << round << " entry " << i;
                ASSERT_EQ(l.fast[i].y, l.plain[i].y) << "round " << round << " entry " << i;
            }
            // Take the entry itself too (when the footprint has not), so that the list empties.
            if (around < l.plain_left) {
                l.fast[around] = l.fast[--l.fast_left];
                l.plain[around] = l.plain[--l.plain_left];
            }
        }
    }
}

TEST(LeafForget, FindInsideMeetsTheFirstEntryInTheBoxAtEveryOffset)
{
    // Offsets 0 ... 9 put the match in each lane of a four-entry step and in the tail.
    for (LONG at = 0; at < 10; at++) {
        std::vector<PixelPos> list(10, PixelPos{-3, 50});
        list[at] = PixelPos{4, -1};
        if (at + 1 < 10) list[at + 1] = PixelPos{5, 0};
        const leaf::PosBox box{4, -1, 5, 0};
        EXPECT_EQ(leaf::find_inside(list.data(), 0, 10, box), at);
        EXPECT_EQ(leaf::find_inside(list.data(), 0, at, box), at) << "end before the match";
    }
}

}  // namespace

// A flat copy of a colour cube for answering many lookups in a row: the nodes in an array, and the
// colour-holding nodes in the order the lookup visits them (children first), so that the search
// area of a lookup is one contiguous run of candidates. Answers are those of dib_lookup_color with
// no exclusion. Distances are the exact squared differences, so the nearest is the one the
// cube's table of squares picks, the first visited of equally near ones.
#pragma once

#include <vector>

#include "dib_cube.h"

class DibCubeIndex {
public:
    // False when the copy could not be made; the caller then asks the cube itself.
    bool build(const ColorCube* cube);
    int nearest(int r, int g, int b) const;
    // Marks in used every answer nearest can give; false when one of them is not a byte.
    bool mark_answers(bool (&used)[256]) const;

private:
    struct Node {
        int children[8]; // -1 where the child is not live
        int parent;
        int first, end; // candidates of the subtree
        BYTE red, green, blue;
    };
    int copy(const ColorCube* cube, const ColorCubeNode* node, int parent);
    int nearest_in(int first, int end, int r, int g, int b) const;

    std::vector<Node> nodes_;
    // The candidates' colours as sixteen-bit pairs red, green and blue, 0, so that one
    // multiply-add gives two squared differences; a few pairs of padding let the last group of four
    // be read whole.
    std::vector<SHORT> red_green_;
    std::vector<SHORT> blue_zero_;
    std::vector<LONG> indices_;
};

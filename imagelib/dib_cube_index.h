// A flat copy of a colour cube for answering many lookups in a row: the nodes in an array, and the
// colour-holding nodes in the order the lookup visits them (children first), so that the search
// area of a lookup is one contiguous run of candidates. Answers are those of dib_lookup_color with
// no exclusion.
#pragma once

#include <vector>

#include "dib_cube.h"

class DibCubeIndex {
public:
    // False when the copy could not be made; the caller then asks the cube itself.
    bool build(const ColorCube* cube);
    int nearest(int r, int g, int b) const;

private:
    struct Node {
        int children[8]; // -1 where the child is not live
        int parent;
        int first, end; // candidates of the subtree
        BYTE red, green, blue;
    };
    struct Candidate {
        int red, green, blue;
        LONG index;
    };
    int copy(const ColorCube* cube, const ColorCubeNode* node, int parent);

    std::vector<Node> nodes_;
    std::vector<Candidate> candidates_;
    const DWORD* squares_ = nullptr;
};

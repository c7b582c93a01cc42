// The fourteen leaf sprites, in the colours of the frames.
#include "leaf_fall.h"

#include "img.h"

namespace {

// Leaf colours as colour references (red in the low byte).
constexpr COLORREF kLeafColors[6] = {0x0550B4, 0x0578C8, 0x0596DC, 0x0A8CB4, 0x28BEBE, 0x28D2DC};

struct SpriteShape {
    int n;
    const char* rows[3];
};

// Letters A-F name the colours above; a dot is a transparent cell.
constexpr SpriteShape kShapes[LEAF_SPRITE_COUNT] = {
    {3, {"CB.", ".BA", ".A."}}, {3, {"..C", "AB.", ".AB"}}, {3, {"CA.", "BAB", ".B."}},
    {3, {"CB.", ".B.", "..A"}}, {3, {"BAB", ".BA", ".AA"}}, {2, {"BA", ".B", ""}},
    {2, {"CB", ".A", ""}},      {3, {"FE.", ".ED", ".D."}}, {3, {"..F", "DE.", ".DE"}},
    {3, {"FD.", "EDE", ".E."}}, {3, {"FE.", ".E.", "..D"}}, {3, {"EDE", ".ED", ".DD"}},
    {2, {"ED", ".E", ""}},      {2, {"FE", ".D", ""}},
};

// A cell of 0 is transparent, so a leaf colour may not take index 0: the nearest of the other entries.
DWORD leaf_cell_index(COLORREF color, const RGBQUAD* palette, int palette_count)
{
    const int nearest = img_get_nearest_rgbquad(color, palette, palette_count);
    if (nearest != 0 || palette_count < 2) return static_cast<DWORD>(nearest);
    return static_cast<DWORD>(1 + img_get_nearest_rgbquad(color, palette + 1, palette_count - 1));
}

}  // namespace

void leaf_build_sprites(LeafAnimator* la, const RGBQUAD* palette, int palette_count)
{
    DWORD cell_of[6];
    // Transparent cells stay 0 in both forms: a palette whose black is not at index 0 must not give
    // the leaves black squares.
    const DWORD transparent = 0;
    const bool indexed = la->depth == 8;
    for (int i = 0; i < 6; i++) cell_of[i] = indexed ? leaf_cell_index(kLeafColors[i], palette, palette_count) : kLeafColors[i];

    for (int s = 0; s < LEAF_SPRITE_COUNT; s++) {
        LeafSprite& sprite = la->sprites[s];
        sprite.n = static_cast<DWORD>(kShapes[s].n);
        for (int r = 0; r < 6; r++)
            for (int c = 0; c < 6; c++) sprite.cells[r][c] = transparent;
        for (int r = 0; r < kShapes[s].n; r++) {
            for (int c = 0; c < kShapes[s].n; c++) {
                char letter = kShapes[s].rows[r][c];
                if (letter >= 'A' && letter <= 'F') sprite.cells[r][c] = cell_of[letter - 'A'];
            }
        }
        la->sprite_order[s] = s;
    }
    la->sprite_count = LEAF_SPRITE_COUNT;
}

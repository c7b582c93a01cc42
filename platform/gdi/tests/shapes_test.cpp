// Brushes, pens and shapes: rectangles, frames, lines (last point excluded), pen modes, hollow brushes.
#include <string>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

// The DIB as rows of characters: '.' for the start colour, 'o' for the brush, '#' for the pen.
std::string picture(const Dib& d, uint32_t brush, uint32_t pen)
{
    std::string out;
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            uint32_t v = d.get(x, y);
            out += v == pen ? '#' : v == brush ? 'o' : '.';
        }
        out += '\n';
    }
    return out;
}

class Shapes : public Screen {};

TEST_F(Shapes, RectangleFrameAndFill)
{
    Dib d(7, 5, 24);
    d.fill(0x808080);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    SelectObject(d.dc, white);
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(Rectangle(d.dc, 1, 1, 6, 5));
    EXPECT_EQ(picture(d, 0xFFFFFF, 0), ".......\n.#####.\n.#ooo#.\n.#ooo#.\n.#####.\n");
    d.fill(0x808080);
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    Rectangle(d.dc, 1, 1, 6, 5);  // without a pen the figure is a pixel smaller
    EXPECT_EQ(picture(d, 0xFFFFFF, 0), ".......\n.oooo..\n.oooo..\n.oooo..\n.......\n");
    d.fill(0x808080);
    RECT r{0, 0, 4, 3};
    HBRUSH black = CreateSolidBrush(0);
    EXPECT_NE(FrameRect(d.dc, &r, black), 0);
    RECT f{5, 3, 7, 5};
    EXPECT_NE(FillRect(d.dc, &f, white), 0);
    EXPECT_EQ(picture(d, 0xFFFFFF, 0), "####...\n#..#...\n####...\n.....oo\n.....oo\n");
    // A hollow brush paints nothing.
    d.fill(0x808080);
    SelectObject(d.dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(d.dc, 0, 0, 7, 5, PATCOPY));
    EXPECT_EQ(d.get(3, 3), 0x808080u);
    SelectObject(d.dc, white);
    DeleteObject(black);
}

TEST_F(Shapes, LinesAndPenModes)
{
    Dib d(6, 4, 24);
    d.fill(0xFFFFFF);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(d.dc, red);
    POINT prev{};
    MoveToEx(d.dc, 0, 0, nullptr);
    LineTo(d.dc, 5, 0);  // the last point is not drawn
    MoveToEx(d.dc, 0, 1, &prev);
    EXPECT_EQ(prev.x, 5);
    LineTo(d.dc, 3, 4);  // diagonal
    const POINT pts[3] = {{5, 3}, {5, 1}, {3, 1}};
    EXPECT_TRUE(Polyline(d.dc, pts, 3));
    EXPECT_EQ(picture(d, 0xFFFFFF, 0xFF0000), "#####o\n#ooo##\no#ooo#\noo#oo#\n");
    // R2_NOT inverts whatever is below, whatever the pen's colour.
    SetROP2(d.dc, R2_NOT);
    MoveToEx(d.dc, 0, 3, nullptr);
    LineTo(d.dc, 2, 3);
    EXPECT_EQ(d.get(0, 3), 0u);
    EXPECT_EQ(d.get(2, 3), 0xFF0000u);
    EXPECT_EQ(GetROP2(d.dc), R2_NOT);
    SelectObject(d.dc, old);
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(red, sizeof(lp), &lp), int(sizeof(lp)));
    EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
    DeleteObject(red);
}

}  // namespace

// Regions: elliptic shapes, combination, offsets and hit tests, and clipping of every drawing call.
#include <string>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

// The region drawn as rows of '#' and '.', over the box (0, 0, w, h).
std::string picture(HRGN rgn, int w, int h)
{
    std::string out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out += PtInRegion(rgn, x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

class Regions : public Screen {};

TEST_F(Regions, EllipsesAgainstHandCheckedShapes)
{
    struct Case {
        RECT box;
        int w, h;
        const char* shape;
    } cases[] = {
        {{0, 0, 1, 1}, 1, 1, "#\n"},
        {{0, 0, 4, 4}, 4, 4, ".##.\n####\n####\n.##.\n"},
        {{0, 0, 8, 4}, 8, 4, ".######.\n########\n########\n.######.\n"},
        {{0, 0, 10, 10}, 10, 10,
         "...####...\n.########.\n.########.\n##########\n##########\n"
         "##########\n##########\n.########.\n.########.\n...####...\n"},
        {{1, 1, 4, 3}, 5, 4, ".....\n.###.\n.###.\n.....\n"},
    };
    for (const Case& c : cases) {
        HRGN r = CreateEllipticRgn(c.box.left, c.box.top, c.box.right, c.box.bottom);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(picture(r, c.w, c.h), c.shape);
        RECT box;
        GetRgnBox(r, &box);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.bottom, c.box.bottom);
        DeleteObject(r);
    }
    HRGN empty = CreateEllipticRgn(5, 5, 5, 9);
    RECT box;
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    DeleteObject(empty);
}

TEST_F(Regions, Combinations)
{
    HRGN a = CreateRectRgn(0, 0, 4, 2), b = CreateRectRgn(2, 1, 6, 3), d = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int kind;
        const char* shape;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, "......\n..##..\n......\n"},
        {RGN_OR, COMPLEXREGION, "####..\n######\n..####\n"},
        {RGN_XOR, COMPLEXREGION, "####..\n##..##\n..####\n"},
        {RGN_DIFF, COMPLEXREGION, "####..\n##....\n......\n"},
        {RGN_COPY, SIMPLEREGION, "####..\n####..\n......\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
        EXPECT_EQ(picture(d, 6, 3), c.shape) << c.mode;
    }
    EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
    // The destination may be one of the sources.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(picture(a, 6, 3), "####..\n######\n..####\n");
    EXPECT_EQ(OffsetRgn(b, -2, -1), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(b, 0, 0));
    EXPECT_FALSE(PtInRegion(b, 4, 0));
    RECT r{3, 1, 5, 2};
    EXPECT_TRUE(RectInRegion(b, &r));
    HRGN b2 = CreateRectRgn(0, 0, 4, 2);
    EXPECT_TRUE(EqualRgn(b, b2));
    EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
    for (HRGN h : {a, b, d, b2}) EXPECT_TRUE(DeleteObject(h));
}

// The iris: a rectangle minus an ellipse, then the ellipse alone, make up the whole rectangle.
TEST_F(Regions, RingAndCentreCoverTheBox)
{
    HRGN box = CreateRectRgn(0, 0, 40, 30), ell = CreateEllipticRgn(5, 5, 35, 25), ring = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(CombineRgn(ring, box, ell, RGN_DIFF), COMPLEXREGION);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) EXPECT_NE(PtInRegion(ring, x, y), PtInRegion(ell, x, y)) << x << "," << y;
    for (HRGN h : {box, ell, ring}) DeleteObject(h);
}

TEST_F(Regions, EveryDrawingCallHonoursTheClipRegion)
{
    Dib src(8, 8, 24), dst(8, 8, 24);
    src.fill(0xFFFFFF);
    HRGN clip = CreateEllipticRgn(0, 0, 4, 4);
    auto check = [&](const char* what, auto draw) {
        dst.fill(0);
        SelectClipRgn(dst.dc, clip);
        draw();
        SelectClipRgn(dst.dc, nullptr);
        std::string got;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) got += dst.get(x, y) ? '#' : '.';
            got += '\n';
        }
        EXPECT_EQ(got, ".##.\n####\n####\n.##.\n") << what;
        EXPECT_EQ(dst.get(5, 5), 0u) << what;
    };
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RECT all{0, 0, 8, 8};
    Info info(8, 8, 24);
    check("BitBlt", [&] { BitBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, SRCCOPY); });
    check("StretchBlt", [&] { StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY); });
    check("PatBlt", [&] { PatBlt(dst.dc, 0, 0, 8, 8, WHITENESS); });
    check("FillRect", [&] { FillRect(dst.dc, &all, white); });
    check("StretchDIBits", [&] { StretchDIBits(dst.dc, 0, 0, 8, 8, 0, 0, 8, 8, src.bits, info.get(), DIB_RGB_COLORS, SRCCOPY); });
    check("SetDIBitsToDevice", [&] { SetDIBitsToDevice(dst.dc, 0, 0, 8, 8, 0, 0, 0, 8, src.bits, info.get(), DIB_RGB_COLORS); });
    RECT box;
    SelectClipRgn(dst.dc, clip);
    EXPECT_EQ(GetClipBox(dst.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(IntersectClipRect(dst.dc, 0, 0, 2, 8), COMPLEXREGION);
    EXPECT_EQ(GetClipBox(dst.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 2);
    SelectClipRgn(dst.dc, nullptr);
    EXPECT_EQ(GetClipBox(dst.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 8);
    EXPECT_TRUE(DeleteObject(clip));  // the DC keeps its own copy
}

TEST_F(Regions, SavedStatesKeepTheirClip)
{
    Dib d(4, 4, 24);
    int saved = SaveDC(d.dc);
    EXPECT_EQ(saved, 1);
    IntersectClipRect(d.dc, 0, 0, 1, 1);
    PatBlt(d.dc, 0, 0, 4, 4, WHITENESS);
    EXPECT_TRUE(RestoreDC(d.dc, -1));
    EXPECT_FALSE(RestoreDC(d.dc, -1));
    EXPECT_EQ(d.get(0, 0), 0xFFFFFFu);
    EXPECT_EQ(d.get(1, 0), 0u);
    PatBlt(d.dc, 0, 0, 4, 4, WHITENESS);
    EXPECT_EQ(d.get(3, 3), 0xFFFFFFu);
}

}  // namespace

// Text: faces found for the names the programs ask for, metrics, monochrome glyphs, placement, wrapping.
#include <set>
#include <string>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

class Text : public Screen {
protected:
    HFONT arial(int height, int weight = FW_BOLD)
    {
        return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                           PROOF_QUALITY, 0, "Arial");
    }
    // Bounding box of the pixels that are not the background.
    static RECT inked(const Dib& d, uint32_t bg)
    {
        RECT r{d.width, d.height, -1, -1};
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                if (d.get(x, y) != bg) {
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
};

TEST_F(Text, NamesResolveAndHeightsAreCharacterHeights)
{
    Dib d(8, 8, 24);
    for (const char* face : {"Arial", "MS Sans Serif"}) {
        HFONT f = CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        ASSERT_NE(f, nullptr);
        HGDIOBJ old = SelectObject(d.dc, f);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(d.dc, &tm)) << face;
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 24) << face;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(tm.tmWeight, FW_BOLD);
        SIZE s{};
        ASSERT_TRUE(GetTextExtentPoint32A(d.dc, "Glenmoor", 8, &s));
        EXPECT_GT(s.cx, 60);
        EXPECT_EQ(s.cy, tm.tmHeight);
        SelectObject(d.dc, old);
        DeleteObject(f);
    }
    // A positive height is the cell height.
    HFONT cell = arial(20, FW_NORMAL);
    SelectObject(d.dc, cell);
    TEXTMETRICA tm{};
    GetTextMetricsA(d.dc, &tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(cell);
    // The DC's default font measures too (the saver's banner uses it).
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPointA(d.dc, "Banner", 6, &s));
    EXPECT_GT(s.cx, 0);
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(d.dc, "a\tb", 3, 0, nullptr)) > s.cx / 6, true);
}

TEST_F(Text, GlyphsAreMonochromeAndTheSameEveryTime)
{
    Dib a(120, 40, 24), b(120, 40, 24);
    for (Dib* d : {&a, &b}) {
        d->fill(0x000000);
        HFONT f = arial(-24);
        SelectObject(d->dc, f);
        SetBkMode(d->dc, TRANSPARENT);
        SetTextColor(d->dc, RGB(220, 150, 5));
        TextOutA(d->dc, 2, 2, "Birch", 5);
        SelectObject(d->dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
    std::set<uint32_t> colours;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            colours.insert(a.get(x, y));
            ASSERT_EQ(a.get(x, y), b.get(x, y));
        }
    EXPECT_EQ(colours, (std::set<uint32_t>{0x000000, 0xDC9605}));
    RECT ink = inked(a, 0);
    EXPECT_GE(ink.left, 2);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, 2 + 28);
}

TEST_F(Text, OpaqueBackgroundAndExtTextOut)
{
    Dib d(200, 30, 24);
    d.fill(0x123456);
    SetTextColor(d.dc, RGB(255, 255, 255));
    SetBkColor(d.dc, RGB(0, 0, 0));
    SIZE s{};
    GetTextExtentPoint32A(d.dc, "Hi", 2, &s);
    RECT r{10, 5, 10 + s.cx + 2, 5 + s.cy};
    ASSERT_TRUE(ExtTextOutA(d.dc, 10, 5, ETO_OPAQUE, &r, "Hi", 2, nullptr));
    EXPECT_EQ(d.get(10 + s.cx + 1, 5), 0u);  // the opaque rectangle reaches past the text
    EXPECT_EQ(d.get(9, 5), 0x123456u);
    EXPECT_EQ(d.get(10, 5 + s.cy), 0x123456u);
    // ETO_CLIPPED keeps the text inside the rectangle.
    d.fill(0);
    RECT c{0, 0, 5, 30};
    SetBkMode(d.dc, TRANSPARENT);
    ExtTextOutA(d.dc, 0, 0, ETO_CLIPPED, &c, "WWWW", 4, nullptr);
    RECT ink = inked(d, 0);
    EXPECT_LE(ink.right, 5);
}

TEST_F(Text, DrawTextWrapsAlignsAndMeasures)
{
    Dib d(200, 120, 24);
    HFONT f = arial(-10);
    SelectObject(d.dc, f);
    TEXTMETRICA tm{};
    GetTextMetricsA(d.dc, &tm);
    const char* title = "Silver birches by the water in late September";
    RECT calc{0, 0, 80, 0};
    int h = DrawTextA(d.dc, title, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 3 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, h);
    EXPECT_LE(calc.right, 80);
    RECT one{0, 0, 80, 0};
    EXPECT_EQ(DrawTextA(d.dc, title, -1, &one, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    EXPECT_GT(one.right, 80);
    // A line break always starts a new line (without DT_SINGLELINE).
    RECT two{0, 0, 200, 0};
    EXPECT_EQ(DrawTextA(d.dc, "a\r\nb", -1, &two, DT_CALCRECT), 2 * tm.tmHeight);

    // Bottom-right placement of a single line, cut at the box.
    d.fill(0);
    SetBkMode(d.dc, TRANSPARENT);
    SetTextColor(d.dc, RGB(255, 255, 255));
    RECT box{3, 3, 196, 116};
    DrawTextA(d.dc, "Near Glenmoor", -1, &box, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
    RECT ink = inked(d, 0);
    EXPECT_LE(ink.right, 196);
    EXPECT_GT(ink.right, 190);
    EXPECT_LE(ink.bottom, 116);
    EXPECT_GT(ink.top, 116 - tm.tmHeight - 1);
    d.fill(0);
    RECT narrow{3, 3, 40, 116};
    DrawTextA(d.dc, "A description much longer than its box", -1, &narrow, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
    ink = inked(d, 0);
    EXPECT_GE(ink.left, 3);
    EXPECT_LE(ink.right, 40);
    // Centred in both directions.
    d.fill(0);
    RECT mid{0, 0, 200, 120};
    DrawTextA(d.dc, "x", -1, &mid, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    ink = inked(d, 0);
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 60, 4);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(Text, PrefixUnderlinesOneCharacter)
{
    Dib a(100, 30, 24), b(100, 30, 24);
    RECT r{0, 0, 100, 30};
    for (Dib* d : {&a, &b}) SetBkMode(d->dc, TRANSPARENT), SetTextColor(d->dc, RGB(255, 255, 255));
    DrawTextA(a.dc, "&Save", -1, &r, DT_SINGLELINE);
    DrawTextA(b.dc, "Save", -1, &r, DT_SINGLELINE);
    RECT ia = inked(a, 0), ib = inked(b, 0);
    EXPECT_EQ(ia.top, ib.top);
    EXPECT_GT(ia.bottom, ib.bottom);  // the underline below the baseline
    Dib c(100, 30, 24);
    SetBkMode(c.dc, TRANSPARENT), SetTextColor(c.dc, RGB(255, 255, 255));
    DrawTextA(c.dc, "&Save", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(inked(c, 0).right, ib.right);  // the '&' is drawn
    RECT calc{0, 0, 0, 0};
    DrawTextA(a.dc, "a&&b", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    RECT calc2{0, 0, 0, 0};
    DrawTextA(a.dc, "a&b", -1, &calc2, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(calc.right, calc2.right);
}

TEST_F(Text, PaletteRelativeTextColourInAnEightBitFrame)
{
    Dib d(60, 30, 8, {{0, 0, 0, 0}, {5, 100, 160, 0}, {5, 150, 220, 0}, {255, 255, 255, 0}});
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = {0, 0, 0, 0};
    lp->palPalEntry[1] = {160, 100, 5, 0};
    lp->palPalEntry[2] = {220, 150, 5, 0};
    HPALETTE pal = CreatePalette(lp);
    SelectPalette(d.dc, pal, FALSE);
    SetBkMode(d.dc, TRANSPARENT);
    SetTextColor(d.dc, 0x020596DC);
    TextOutA(d.dc, 0, 0, "M", 1);
    std::set<uint32_t> seen;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) seen.insert(d.get(x, y));
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 2}));
    SelectPalette(d.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

}  // namespace

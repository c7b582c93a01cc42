// The palette device: static colours, foreground and background realisation, colour references and
// DIB_PAL_COLORS, and surfaces shown through the system palette.
#include <gdi_surface.h>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

struct LogPal {
    std::vector<uint8_t> buf;
    explicit LogPal(const std::vector<PALETTEENTRY>& e) : buf(sizeof(LOGPALETTE) + e.size() * sizeof(PALETTEENTRY))
    {
        auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = WORD(e.size());
        std::memcpy(lp->palPalEntry, e.data(), e.size() * sizeof(PALETTEENTRY));
    }
    HPALETTE create() const { return CreatePalette(reinterpret_cast<const LOGPALETTE*>(buf.data())); }
};

class PaletteDevice : public Screen {
protected:
    void SetUp() override
    {
        use_screen(320, 240, 8);
        screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override { DeleteDC(screen); }
    PALETTEENTRY sys(int i)
    {
        PALETTEENTRY e{};
        EXPECT_EQ(GetSystemPaletteEntries(screen, UINT(i), 1, &e), 1u);
        return e;
    }
    // The system index a palette-index colour reference lands on in a device bitmap.
    int index_of(HPALETTE pal, COLORREF c)
    {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 1, 1);
        HGDIOBJ old = SelectObject(dc, bmp);
        HPALETTE oldpal = SelectPalette(dc, pal, FALSE);
        HBRUSH brush = CreateSolidBrush(c);
        RECT r{0, 0, 1, 1};
        FillRect(dc, &r, brush);
        SelectPalette(dc, oldpal, FALSE);
        SelectObject(dc, old);
        Info info(1, 1, 8);
        uint32_t px = 0;
        GetDIBits(dc, bmp, 0, 1, &px, info.get(), DIB_RGB_COLORS);
        DeleteObject(brush);
        DeleteObject(bmp);
        DeleteDC(dc);
        return int(px & 0xFF);
    }
    HDC screen = nullptr;
};

bool same(const PALETTEENTRY& e, int r, int g, int b) { return e.peRed == r && e.peGreen == g && e.peBlue == b; }

TEST_F(PaletteDevice, DeviceCapsOfEachScreen)
{
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(screen, NUMRESERVED), 20);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 320);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 240);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    for (int bits : {16, 24, 32}) {
        ASSERT_TRUE(platform_gdi_reset_screen(800, 600, bits));
        EXPECT_FALSE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
        EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), bits);
        EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, nullptr), 0u);
    }
}

TEST_F(PaletteDevice, StaticColoursAtBothEnds)
{
    EXPECT_TRUE(same(sys(0), 0, 0, 0));
    EXPECT_TRUE(same(sys(7), 192, 192, 192));
    EXPECT_TRUE(same(sys(9), 166, 202, 240));
    EXPECT_TRUE(same(sys(246), 255, 251, 240));
    EXPECT_TRUE(same(sys(249), 255, 0, 0));
    EXPECT_TRUE(same(sys(255), 255, 255, 255));
}

TEST_F(PaletteDevice, ForegroundPaletteClaimsFreeSlotsInOrder)
{
    LogPal lp({{10, 20, 30, 0}, {255, 0, 0, 0}, {40, 50, 60, 0}, {10, 20, 30, PC_NOCOLLAPSE}});
    HPALETTE pal = lp.create();
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(RealizePalette(screen), 3u);  // red is a static colour; the PC_NOCOLLAPSE copy takes a slot
    EXPECT_TRUE(same(sys(10), 10, 20, 30));
    EXPECT_TRUE(same(sys(11), 40, 50, 60));
    EXPECT_TRUE(same(sys(12), 10, 20, 30));
    EXPECT_EQ(RealizePalette(screen), 0u);  // nothing changes the second time
    EXPECT_EQ(index_of(pal, PALETTEINDEX(0)), 10);
    EXPECT_EQ(index_of(pal, PALETTEINDEX(1)), 249);
    EXPECT_EQ(index_of(pal, PALETTEINDEX(3)), 12);
    EXPECT_EQ(index_of(pal, PALETTERGB(41, 49, 61)), 11);  // nearest entry of the palette
    EXPECT_EQ(index_of(pal, RGB(41, 49, 61)), 0);          // plain colours: nearest static colour
    SelectPalette(screen, old, FALSE);
    DeleteObject(pal);
}

TEST_F(PaletteDevice, BackgroundPaletteKeepsTheForegroundSlots)
{
    LogPal fg({{1, 2, 3, 0}, {4, 5, 6, 0}}), bg({{7, 8, 9, 0}, {1, 2, 3, 0}});
    HPALETTE pf = fg.create(), pb = bg.create();
    SelectPalette(screen, pf, FALSE);
    RealizePalette(screen);
    HDC mem = CreateCompatibleDC(screen);
    SelectPalette(mem, pb, TRUE);
    EXPECT_EQ(RealizePalette(mem), 1u);
    EXPECT_TRUE(same(sys(10), 1, 2, 3));
    EXPECT_TRUE(same(sys(11), 4, 5, 6));
    EXPECT_TRUE(same(sys(12), 7, 8, 9));
    // A new foreground realisation frees every slot first.
    SelectPalette(mem, pb, FALSE);
    RealizePalette(mem);
    EXPECT_TRUE(same(sys(10), 7, 8, 9));
    EXPECT_TRUE(same(sys(11), 1, 2, 3));
    DeleteDC(mem);
    SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(pf));
    EXPECT_TRUE(DeleteObject(pb));
}

// The image library's start: a 256-entry copy of the system palette, every entry PC_NOCOLLAPSE,
// realised and dropped, leaves the free slots holding entries 0 to 235.
TEST_F(PaletteDevice, FullNoCollapsePaletteClaimsEveryFreeSlot)
{
    std::vector<PALETTEENTRY> e(256);
    GetSystemPaletteEntries(screen, 0, 256, e.data());
    for (int i = 10; i < 246; ++i) e[size_t(i)] = PALETTEENTRY{BYTE(i), BYTE(255 - i), 7, 0};
    for (auto& x : e) x.peFlags = PC_NOCOLLAPSE;
    LogPal lp(e);
    HPALETTE pal = lp.create();
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    RealizePalette(screen);
    SelectPalette(screen, old, FALSE);
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_TRUE(same(sys(10), 0, 0, 0));      // entry 0
    EXPECT_TRUE(same(sys(20), 10, 245, 7));   // entry 10
    EXPECT_TRUE(same(sys(245), 235, 20, 7));  // entry 235
    EXPECT_TRUE(same(sys(246), 255, 251, 240));
}

TEST_F(PaletteDevice, FullPaletteMapsTheRestToNearest)
{
    std::vector<PALETTEENTRY> e;
    for (int i = 0; i < 240; ++i) e.push_back(PALETTEENTRY{BYTE(i), 1, 2, 0});
    LogPal lp(e);
    HPALETTE pal = lp.create();
    SelectPalette(screen, pal, FALSE);
    EXPECT_EQ(RealizePalette(screen), 236u);
    EXPECT_EQ(index_of(pal, PALETTEINDEX(235)), 245);
    EXPECT_EQ(index_of(pal, PALETTEINDEX(239)), 245);  // (239, 1, 2) is nearest to (235, 1, 2)
    SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST_F(PaletteDevice, SurfaceShowsThroughTheSystemPalette)
{
    auto surface = plat::gdi_surface_create(4, 2);
    ASSERT_TRUE(surface);
    std::vector<RECT> damage;
    HDC dc = plat::gdi_create_surface_dc(surface, POINT{0, 0}, RECT{0, 0, 4, 2}, [&](const RECT& r) { damage.push_back(r); });
    int changes = 0;
    plat::gdi_set_palette_changed_hook([&](HDC) { changes++; });
    LogPal lp({{200, 100, 50, 0}});
    HPALETTE pal = lp.create();
    SelectPalette(dc, pal, FALSE);
    uint32_t serial = plat::gdi_system_palette_serial();
    RealizePalette(dc);
    EXPECT_EQ(changes, 1);
    EXPECT_NE(plat::gdi_system_palette_serial(), serial);
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(0));
    RECT r{1, 0, 3, 1};
    FillRect(dc, &r, brush);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].left, 1);
    EXPECT_EQ(damage[0].right, 3);
    EXPECT_EQ(surface->pixels[1], 10);
    uint32_t out[8];
    plat::gdi_surface_to_bgrx(*surface, RECT{0, 0, 4, 2}, out, 4);
    EXPECT_EQ(out[1], 0xC86432u);
    EXPECT_EQ(out[0], 0u);
    plat::gdi_set_palette_changed_hook(nullptr);
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(brush);
    DeleteObject(pal);
    plat::gdi_release_surface_dc(dc);
}

// DIB_PAL_COLORS: the colour table holds indices of the DC's palette, which on a palette device land on
// exactly the slots the palette was realised into.
TEST_F(PaletteDevice, PalColorsDibLandsOnRealisedSlots)
{
    LogPal lp({{9, 9, 9, 0}, {200, 0, 0, 0}, {0, 0, 200, 0}});
    HPALETTE pal = lp.create();
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 4, 1);
    SelectObject(mem, bmp);
    SelectPalette(mem, pal, FALSE);
    RealizePalette(mem);
    Info info(4, 1, 8);
    info.header().biClrUsed = 3;
    info.indices()[0] = 2;
    info.indices()[1] = 1;
    info.indices()[2] = 0;
    uint8_t row[4] = {0, 1, 2, 1};
    EXPECT_EQ(StretchDIBits(mem, 0, 0, 4, 1, 0, 0, 4, 1, row, info.get(), DIB_PAL_COLORS, SRCCOPY), 1);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 200));
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(mem, 2, 0), RGB(9, 9, 9));
    SelectObject(mem, GetStockObject(DEFAULT_PALETTE));
    DeleteDC(mem);
    DeleteObject(bmp);
    DeleteObject(pal);
}

TEST_F(Screen, PalColorsOnTrueColourTakesThePaletteColours)
{
    LogPal lp({{10, 20, 30, 0}, {40, 50, 60, 0}});
    HPALETTE pal = lp.create();
    Dib dst(2, 1, 24);
    SelectPalette(dst.dc, pal, FALSE);
    RealizePalette(dst.dc);
    Info info(2, 1, 8);
    info.header().biClrUsed = 2;
    info.indices()[0] = 1;
    info.indices()[1] = 0;
    uint8_t row[4] = {0, 1, 0, 0};
    StretchDIBits(dst.dc, 0, 0, 2, 1, 0, 0, 2, 1, row, info.get(), DIB_PAL_COLORS, SRCCOPY);
    EXPECT_EQ(dst.get(0, 0), 0x28323Cu);
    EXPECT_EQ(dst.get(1, 0), 0x0A141Eu);
    // A DIB section made with DIB_PAL_COLORS takes its colour table from the palette.
    void* bits = nullptr;
    HBITMAP sec = CreateDIBSection(dst.dc, info.get(), DIB_PAL_COLORS, &bits, nullptr, 0);
    ASSERT_NE(sec, nullptr);
    HDC m = CreateCompatibleDC(nullptr);
    SelectObject(m, sec);
    RGBQUAD q[2];
    ASSERT_EQ(GetDIBColorTable(m, 0, 2, q), 2u);
    EXPECT_EQ(q[0].rgbRed, 40);
    EXPECT_EQ(q[1].rgbBlue, 30);
    DeleteDC(m);
    DeleteObject(sec);
    SelectPalette(dst.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST_F(Screen, ColourReferencesOnEachKindOfTarget)
{
    LogPal lp({{100, 0, 0, 0}, {0, 100, 0, 0}});
    HPALETTE pal = lp.create();
    Dib rgb(1, 1, 24);
    Dib idx(1, 1, 8, {{0, 0, 0, 0}, {0, 0, 100, 0}, {0, 100, 0, 0}, {0, 0, 255, 0}});
    for (Dib* d : {&rgb, &idx}) SelectPalette(d->dc, pal, FALSE);
    EXPECT_EQ(SetPixel(rgb.dc, 0, 0, PALETTERGB(90, 10, 0)), RGB(90, 10, 0));   // true colour: itself
    EXPECT_EQ(SetPixel(rgb.dc, 0, 0, PALETTEINDEX(1)), RGB(0, 100, 0));
    EXPECT_EQ(SetPixel(idx.dc, 0, 0, PALETTERGB(250, 0, 0)), RGB(100, 0, 0));   // nearest palette colour...
    EXPECT_EQ(idx.get(0, 0), 1u);                                               // ...then its table entry
    EXPECT_EQ(SetPixel(idx.dc, 0, 0, RGB(250, 0, 0)), RGB(255, 0, 0));          // plain: nearest table entry
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(10, 90, 0)), 1u);
    for (Dib* d : {&rgb, &idx}) SelectPalette(d->dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST_F(Screen, PaletteRelativeColourUnderTheStockPaletteTakesTheNearestTableEntry)
{
    // An 8-bit DIB drawn with no palette of its own selected: gold stays gold, not the static olive.
    Dib idx(1, 1, 8, {{0, 0, 0, 0}, {0, 128, 128, 0}, {5, 150, 220, 0}});
    EXPECT_EQ(SetPixel(idx.dc, 0, 0, PALETTERGB(220, 150, 5)), RGB(220, 150, 5));
    EXPECT_EQ(idx.get(0, 0), 2u);
}

TEST_F(Screen, PaletteEntriesReadAndWritten)
{
    LogPal lp({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    HPALETTE pal = lp.create();
    PALETTEENTRY e[4]{};
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 3u);
    EXPECT_EQ(GetPaletteEntries(pal, 1, 4, e), 2u);
    EXPECT_EQ(e[0].peRed, 4);
    PALETTEENTRY n{50, 60, 70, 0};
    EXPECT_EQ(SetPaletteEntries(pal, 2, 1, &n), 1u);
    EXPECT_EQ(SetPaletteEntries(pal, 3, 1, &n), 0u);
    GetPaletteEntries(pal, 2, 1, e);
    EXPECT_EQ(e[0].peBlue, 70);
    WORD count = 0;
    EXPECT_EQ(GetObjectA(pal, sizeof(count), &count), int(sizeof(count)));
    EXPECT_EQ(count, 3);
    DeleteObject(pal);
}

}  // namespace

namespace {

// A mask table of indices 0 and 255 through the 20-entry default palette still means black and white.
TEST_F(Screen, PalColorsPastThePaletteEndTakeItsLastEntry)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
    Info info(2, 1, 8);
    info.header().biClrUsed = 2;
    info.indices()[0] = 0;
    info.indices()[1] = 255;
    uint8_t row[4] = {1, 0, 0, 0};
    EXPECT_EQ(SetDIBits(dc, mask, 0, 1, row, info.get(), DIB_PAL_COLORS), 1);
    SelectObject(dc, mask);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    DeleteDC(dc);
    DeleteObject(mask);
}

}  // namespace

// Blits between depths, DIB row order, stretching by the nearest pixel, clipping, monochrome rules.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

class Blits : public Screen {};

TEST_F(Blits, DibRowsAreBottomUpAndPaddedToFourBytes)
{
    Dib d(3, 2, 24);
    EXPECT_EQ(d.stride, 12);
    SetPixel(d.dc, 0, 0, RGB(1, 2, 3));  // top-left: the last row in memory
    EXPECT_EQ(d.bits[12 + 0], 3);
    EXPECT_EQ(d.bits[12 + 2], 1);
    Dib t(3, 2, 24, {}, true);
    SetPixel(t.dc, 0, 0, RGB(1, 2, 3));  // a top-down DIB keeps the top row first
    EXPECT_EQ(t.bits[0], 3);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(d.bmp, sizeof(bm), &bm), int(sizeof(bm)));
    EXPECT_EQ(bm.bmWidthBytes, 12);
    EXPECT_EQ(bm.bmBits, d.bits);
    DIBSECTION ds{};
    EXPECT_EQ(GetObjectA(d.bmp, sizeof(ds), &ds), int(sizeof(ds)));
    EXPECT_EQ(ds.dsBmih.biHeight, 2);
}

// Colours carried from each depth into each other depth: what the destination can hold.
TEST_F(Blits, ConversionsBetweenDepths)
{
    const DWORD m565[3] = {0xF800, 0x07E0, 0x001F};
    struct Case {
        int bpp;
        const DWORD* masks;
        COLORREF in;
        COLORREF out;  // what a 24-bit destination reads back
    } cases[] = {
        {32, nullptr, RGB(17, 34, 51), RGB(17, 34, 51)},
        {24, nullptr, RGB(17, 34, 51), RGB(17, 34, 51)},
        {16, nullptr, RGB(17, 34, 51), RGB(16, 33, 49)},  // 5-5-5, widened by repeating the top bits
        {16, m565, RGB(17, 34, 51), RGB(16, 32, 49)},     // 5-6-5 keeps 6 bits of green
        {16, m565, RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        Dib src(2, 2, c.bpp, {}, false, c.masks ? BI_BITFIELDS : BI_RGB, c.masks);
        ASSERT_NE(src.bmp, nullptr);
        SetPixel(src.dc, 1, 1, c.in);
        for (int out_bpp : {24, 32}) {
            Dib dst(2, 2, out_bpp);
            BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY);
            EXPECT_EQ(GetPixel(dst.dc, 1, 1), c.out);
        }
        Dib back(2, 2, 16, {}, false, BI_BITFIELDS, m565);
        BitBlt(back.dc, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY);
        EXPECT_EQ(GetPixel(back.dc, 1, 1) & 0xF8F8F8, c.out & 0xF8F8F8);
    }
    // Into an 8-bit DIB: the nearest entry of its table.
    Dib src(1, 1, 24);
    Dib idx(1, 1, 8, {{0, 0, 0, 0}, {0, 0, 250, 0}, {250, 250, 250, 0}});
    SetPixel(src.dc, 0, 0, RGB(200, 10, 10));
    BitBlt(idx.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(idx.get(0, 0), 1u);
}

TEST_F(Blits, SixteenBitScreenKeepsOnlyItsBits)
{
    use_screen(64, 64, 16);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 2, 1);
    SelectObject(mem, bmp);
    BITMAP bm{};
    GetObjectA(bmp, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 16);
    SetPixel(mem, 0, 0, RGB(0x37, 0x6F, 0x2B));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0x31, 0x6D, 0x29));
    DeleteDC(mem);
    DeleteObject(bmp);
    DeleteDC(screen);
}

TEST_F(Blits, StretchTakesTheNearestSourcePixel)
{
    Dib src(2, 2, 8, grey_table(256));
    src.set(0, 0, 10), src.set(1, 0, 20), src.set(0, 1, 30), src.set(1, 1, 40);
    Dib dst(4, 4, 8, grey_table(256));
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    const uint32_t want[4][4] = {{10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.get(x, y), want[y][x]) << x << "," << y;
    // Shrinking samples at pixel centres; a negative width mirrors.
    Dib small(1, 2, 8, grey_table(256));
    StretchBlt(small.dc, 0, 0, 1, 2, dst.dc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(small.get(0, 0), 20u);
    EXPECT_EQ(small.get(0, 1), 40u);
    Dib mirror(2, 1, 8, grey_table(256));
    StretchBlt(mirror.dc, 1, 0, -2, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(mirror.get(0, 0), 20u);
    EXPECT_EQ(mirror.get(1, 0), 10u);
}

// Source rows of StretchDIBits count from the bottom of a bottom-up DIB.
TEST_F(Blits, StretchDibitsSourceRowsFromTheBottom)
{
    Info info(1, 4, 8);
    for (int i = 0; i < 256; ++i) info.colors()[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    uint8_t rows[16] = {};
    for (int r = 0; r < 4; ++r) rows[r * 4] = uint8_t(100 + r);  // memory row r is image row 3 - r
    Dib dst(1, 2, 24);
    // The top half of the picture: y_src = biHeight - h_src - 0 = 2.
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 1, 2, 0, 2, 1, 2, rows, info.get(), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(103, 103, 103));
    EXPECT_EQ(GetPixel(dst.dc, 0, 1), RGB(102, 102, 102));
    // SetDIBitsToDevice with a band of scans.
    Dib band(1, 4, 24);
    EXPECT_EQ(SetDIBitsToDevice(band.dc, 0, 0, 1, 4, 0, 0, 1, 2, rows + 4, info.get(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(band.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(band.dc, 0, 1), RGB(102, 102, 102));
    EXPECT_EQ(GetPixel(band.dc, 0, 2), RGB(101, 101, 101));
    EXPECT_EQ(GetPixel(band.dc, 0, 3), RGB(0, 0, 0));
}

TEST_F(Blits, ClippedToTheDestinationAndTheSource)
{
    Dib src(4, 4, 24), dst(4, 4, 24);
    src.fill(0x112233);
    dst.fill(0);
    ASSERT_TRUE(BitBlt(dst.dc, 2, 2, 10, 10, src.dc, 0, 0, SRCCOPY));  // right and bottom cut off
    EXPECT_EQ(dst.get(3, 3), 0x112233u);
    EXPECT_EQ(dst.get(1, 1), 0u);
    dst.fill(0);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 3, 3, SRCCOPY));  // only one source pixel exists
    EXPECT_EQ(dst.get(0, 0), 0x112233u);
    EXPECT_EQ(dst.get(1, 0), 0u);
    EXPECT_EQ(dst.get(0, 1), 0u);
    ASSERT_TRUE(BitBlt(dst.dc, -10, -10, 4, 4, src.dc, 0, 0, SRCCOPY));
}

// Whole pictures of every row layout: padded, unpadded (copied as one block), top-down into bottom-up.
TEST_F(Blits, WholePictureCopies)
{
    struct Case {
        int w;
        bool src_top_down, dst_top_down;
    } cases[] = {{4, false, false}, {5, false, false}, {4, true, false}, {4, true, true}};
    for (const Case& c : cases) {
        Dib src(c.w, 3, 24, {}, c.src_top_down), dst(c.w, 3, 24, {}, c.dst_top_down);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < c.w; ++x) src.set(x, y, uint32_t(y * 16 + x + 1));
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, c.w, 3, src.dc, 0, 0, SRCCOPY));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < c.w; ++x) EXPECT_EQ(dst.get(x, y), uint32_t(y * 16 + x + 1)) << c.w << " " << x << "," << y;
        ASSERT_TRUE(BitBlt(dst.dc, 0, 1, c.w, 2, src.dc, 0, 0, SRCCOPY));  // shifted down a row
        EXPECT_EQ(dst.get(0, 2), 17u);
        EXPECT_EQ(dst.get(0, 0), 1u);
    }
}

TEST_F(Blits, OverlappingCopyInOneBitmap)
{
    Dib d(4, 1, 8, grey_table(256));
    for (int x = 0; x < 4; ++x) d.set(x, 0, uint32_t(x + 1));
    BitBlt(d.dc, 1, 0, 3, 1, d.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(d.get(0, 0), 1u);
    EXPECT_EQ(d.get(1, 0), 1u);
    EXPECT_EQ(d.get(2, 0), 2u);
    EXPECT_EQ(d.get(3, 0), 3u);
}

// Monochrome to colour: 0 bits take the text colour, 1 bits the background colour of the destination.
// Colour to monochrome: pixels of the source DC's background colour become 1, all others 0.
TEST_F(Blits, MonochromeConversions)
{
    const uint16_t rows[2] = {0x00A0, 0x0000};  // 1 0 1 0, then 0 0 0 0 (16-bit padded rows)
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, rows);
    ASSERT_NE(mono, nullptr);
    HDC m = CreateCompatibleDC(nullptr);
    SelectObject(m, mono);
    Dib dst(4, 2, 24);
    SetTextColor(dst.dc, RGB(10, 20, 30));
    SetBkColor(dst.dc, RGB(200, 100, 50));
    BitBlt(dst.dc, 0, 0, 4, 2, m, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dst.dc, 0, 1), RGB(10, 20, 30));

    Dib pic(4, 2, 24);
    pic.fill(0x010203);
    SetPixel(pic.dc, 2, 1, RGB(9, 8, 7));
    SetBkColor(pic.dc, RGB(9, 8, 7));
    ASSERT_TRUE(BitBlt(m, 0, 0, 4, 2, pic.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(m, 2, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(m, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m, 2, 0), RGB(0, 0, 0));

    // The true-colour transparency of the image library: AND with the mask, XOR the picture, XOR the
    // mask expanded to the transparent colour; the destination shows through transparent pixels.
    Dib screen(4, 2, 24);
    screen.fill(0x445566);
    BitBlt(screen.dc, 0, 0, 4, 2, m, 0, 0, SRCAND);
    BitBlt(screen.dc, 0, 0, 4, 2, pic.dc, 0, 0, SRCINVERT);
    SetBkColor(screen.dc, RGB(9, 8, 7));
    SetTextColor(screen.dc, 0);
    BitBlt(screen.dc, 0, 0, 4, 2, m, 0, 0, SRCINVERT);
    EXPECT_EQ(screen.get(2, 1), 0x445566u);
    EXPECT_EQ(screen.get(0, 0), 0x010203u);
    DeleteDC(m);
    DeleteObject(mono);
}

TEST_F(Blits, DibsIntoAndOutOfDeviceBitmaps)
{
    Info info(2, 2, 8);
    info.header().biClrUsed = 2;
    info.colors()[0] = RGBQUAD{0, 0, 0, 0};
    info.colors()[1] = RGBQUAD{255, 255, 255, 0};
    uint8_t rows[8] = {1, 0, 0, 0, 0, 1, 0, 0};  // bottom row: white black; top row: black white
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, nullptr);
    EXPECT_EQ(SetDIBits(screen, mask, 0, 2, rows, info.get(), DIB_RGB_COLORS), 2);
    HBITMAP ddb = CreateDIBitmap(screen, &info.header(), CBM_INIT, rows, info.get(), DIB_RGB_COLORS);
    ASSERT_NE(ddb, nullptr);
    HDC m = CreateCompatibleDC(screen);
    SelectObject(m, mask);
    EXPECT_EQ(GetPixel(m, 0, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(m, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(m, 0, 0), RGB(0, 0, 0));
    SelectObject(m, ddb);
    EXPECT_EQ(GetPixel(m, 1, 0), RGB(255, 255, 255));
    SelectObject(m, mask);
    // GetDIBits: the description first, then the rows at 24 bits.
    Info out(0, 0, 0);
    EXPECT_EQ(GetDIBits(screen, ddb, 0, 2, nullptr, out.get(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(out.header().biWidth, 2);
    EXPECT_EQ(out.header().biBitCount, 24);
    out.header().biHeight = 2;
    uint8_t px[16] = {};
    EXPECT_EQ(GetDIBits(screen, ddb, 0, 2, px, out.get(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(px[0], 255);  // bottom-left white
    EXPECT_EQ(px[3], 0);
    EXPECT_EQ(px[8 + 3], 255);  // top-right white
    DeleteDC(m);
    DeleteObject(mask);
    DeleteObject(ddb);
    DeleteDC(screen);
}

}  // namespace

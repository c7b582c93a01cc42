// Raster operations over small surfaces of every depth: each result pixel is the operation applied to
// the bits of pattern, source and destination.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

struct Rop {
    const char* name;
    DWORD rop;
    uint32_t (*f)(uint32_t p, uint32_t s, uint32_t d);
};

const Rop kRops[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
};

struct Depth {
    int bpp;
    uint32_t mask;
    uint32_t s, d;  // source and destination pixels
    COLORREF brush;
    uint32_t p;  // the brush as a pixel
};

// Indexed depths use a grey table, so the brush colour picks a known index.
const Depth kDepths[] = {
    {1, 0x1, 1, 0, RGB(255, 255, 255), 1},
    {4, 0xF, 0x9, 0x5, RGB(34, 34, 34), 2},
    {8, 0xFF, 0xA5, 0x3C, RGB(17, 17, 17), 17},
    {16, 0x7FFF, 0x5A5A, 0x1234, RGB(8, 16, 24), (1 << 10) | (2 << 5) | 3},
    {24, 0xFFFFFF, 0xA5C3F0, 0x3C5A0F, RGB(0x30, 0x20, 0x10), 0x302010},
    {32, 0xFFFFFF, 0xA5C3F0, 0x3C5A0F, RGB(0x30, 0x20, 0x10), 0x302010},
};

class RopTable : public Screen {};

TEST_F(RopTable, EveryOperationOnEveryDepth)
{
    for (const Depth& dp : kDepths) {
        for (const Rop& r : kRops) {
            SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(dp.bpp) + " bits");
            auto table = dp.bpp <= 8 ? grey_table(1 << dp.bpp) : std::vector<RGBQUAD>{};
            Dib src(5, 3, dp.bpp, table), dst(5, 3, dp.bpp, table);
            src.fill(dp.s);
            dst.fill(dp.d);
            HBRUSH brush = CreateSolidBrush(dp.brush);
            HGDIOBJ old = SelectObject(dst.dc, brush);
            ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 3, 1, src.dc, 0, 0, r.rop));
            SelectObject(dst.dc, old);
            DeleteObject(brush);
            const uint32_t want = r.f(dp.p, dp.s, dp.d) & dp.mask;
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 5; ++x) {
                    bool inside = y == 1 && x >= 1 && x <= 3;
                    EXPECT_EQ(dst.get(x, y) & dp.mask, inside ? want : dp.d) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

// On an 8-bit screen, device bitmaps hold system palette indices and operations act on the indices.
TEST_F(RopTable, EightBitScreenActsOnIndices)
{
    use_screen(64, 48, 8);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC a = CreateCompatibleDC(screen), b = CreateCompatibleDC(screen);
    HBITMAP ba = CreateCompatibleBitmap(screen, 4, 1), bb = CreateCompatibleBitmap(screen, 4, 1);
    SelectObject(a, ba);
    SelectObject(b, bb);
    PatBlt(a, 0, 0, 4, 1, WHITENESS);
    EXPECT_EQ(GetPixel(a, 0, 0), RGB(255, 255, 255));
    PatBlt(b, 0, 0, 4, 1, BLACKNESS);
    EXPECT_EQ(GetPixel(b, 0, 0), RGB(0, 0, 0));
    BitBlt(b, 0, 0, 2, 1, a, 0, 0, SRCINVERT);  // 0 ^ 255 = 255: white
    EXPECT_EQ(GetPixel(b, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(b, 2, 0), RGB(0, 0, 0));
    BitBlt(b, 0, 0, 4, 1, nullptr, 0, 0, DSTINVERT);
    EXPECT_EQ(GetPixel(b, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(b, 3, 0), RGB(255, 255, 255));
    DeleteDC(a);
    DeleteDC(b);
    DeleteObject(ba);
    DeleteObject(bb);
    DeleteDC(screen);
}

}  // namespace

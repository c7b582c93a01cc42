// Bad input never crashes: stale and made-up handles, handles of another kind, bad sizes and headers,
// failed allocations; each call fails as Windows does and leaves everything as it was.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

class BadInput : public Screen {};

TEST_F(BadInput, StaleMadeUpAndWrongKindHandles)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 1, nullptr);
    ASSERT_TRUE(DeleteObject(bmp));
    HBITMAP fake = reinterpret_cast<HBITMAP>(uintptr_t(0x0123456));
    for (HBITMAP h : {bmp, fake}) {
        EXPECT_EQ(SelectObject(dc, h), nullptr);
        EXPECT_FALSE(DeleteObject(h));
        BITMAP bm;
        EXPECT_EQ(GetObjectA(h, sizeof(bm), &bm), 0);
        EXPECT_EQ(SetDIBits(dc, h, 0, 1, &bm, nullptr, DIB_RGB_COLORS), 0);
    }
    HBRUSH brush = CreateSolidBrush(0);
    HDC not_dc = reinterpret_cast<HDC>(brush);
    EXPECT_FALSE(BitBlt(not_dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, not_dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(DeleteDC(not_dc));
    EXPECT_EQ(SetTextColor(not_dc, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(not_dc, BITSPIXEL), 0);
    EXPECT_EQ(SelectPalette(dc, reinterpret_cast<HPALETTE>(brush), FALSE), nullptr);
    EXPECT_EQ(CombineRgn(reinterpret_cast<HRGN>(brush), nullptr, nullptr, RGN_OR), ERROR);
    EXPECT_FALSE(TextOutA(not_dc, 0, 0, "x", 1));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, BLACKNESS));
}

TEST_F(BadInput, SizesAndHeaders)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP one = CreateBitmap(0, 5, 1, 1, nullptr);  // a zero size gives the 1x1 monochrome bitmap
    ASSERT_NE(one, nullptr);
    BITMAP bm{};
    GetObjectA(one, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, -3, 4), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 100000, 100000), nullptr);

    struct Case {
        const char* what;
        LONG w, h;
        WORD planes, bits;
        DWORD compression, size;
    } cases[] = {
        {"zero width", 0, 4, 1, 24, BI_RGB, 40},
        {"negative width", -4, 4, 1, 24, BI_RGB, 40},
        {"zero height", 4, 0, 1, 24, BI_RGB, 40},
        {"odd depth", 4, 4, 1, 7, BI_RGB, 40},
        {"two planes", 4, 4, 2, 24, BI_RGB, 40},
        {"run-length section", 4, 4, 1, 8, BI_RLE8, 40},
        {"core header", 4, 4, 1, 24, BI_RGB, 12},
        {"bit fields at 24 bits", 4, 4, 1, 24, BI_BITFIELDS, 40},
        {"too large", 65536, 65536, 1, 32, BI_RGB, 40},
    };
    for (const Case& c : cases) {
        Info info(c.w, c.h, c.bits);
        info.header().biPlanes = c.planes;
        info.header().biCompression = c.compression;
        info.header().biSize = c.size;
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.what;
        EXPECT_EQ(bits, nullptr) << c.what;
        uint8_t px[64] = {};
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, px, info.get(), DIB_RGB_COLORS, SRCCOPY), 0) << c.what;
    }
    Info good(4, 4, 24);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, nullptr, good.get(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(CreateDIBSection(dc, good.get(), 7, nullptr, nullptr, 0), nullptr);
    LOGPALETTE lp{0x200, 1, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&lp), nullptr);
    lp.palVersion = 0x300;
    lp.palNumEntries = 0;
    EXPECT_EQ(CreatePalette(&lp), nullptr);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    EXPECT_FALSE(platform_gdi_reset_screen(640, 480, 12));
    EXPECT_FALSE(platform_gdi_reset_screen(0, 480, 8));
    DeleteDC(dc);
}

TEST_F(BadInput, FailedAllocationsLeaveNothingBehind)
{
    const int before = platform_gdi_object_count();
    HDC dc = CreateCompatibleDC(nullptr);
    Info info(64, 64, 24);
    platform_gdi_fail_allocations(1);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    platform_gdi_fail_allocations(1);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 8, 8), nullptr);
    platform_gdi_fail_dc_creation(1);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    HBITMAP ok = CreateCompatibleBitmap(dc, 8, 8);  // the failure was used up
    EXPECT_NE(ok, nullptr);
    DeleteObject(ok);
    DeleteDC(dc);
    EXPECT_EQ(platform_gdi_object_count(), before);
}

TEST_F(BadInput, SelectedObjectsAreNotDeleted)
{
    const int before = platform_gdi_object_count();
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(2, 2, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(a, bmp);
    EXPECT_EQ(GetObjectType(old), DWORD(OBJ_BITMAP));
    EXPECT_EQ(SelectObject(b, bmp), nullptr);  // one DC at a time
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_TRUE(PatBlt(a, 0, 0, 2, 2, WHITENESS));
    EXPECT_EQ(GetPixel(a, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(SelectObject(a, old), bmp);
    EXPECT_NE(SelectObject(b, bmp), nullptr);
    DeleteDC(b);  // deleting the DC lets go of its bitmap
    EXPECT_TRUE(DeleteObject(bmp));
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old_pen = SelectObject(a, pen);
    EXPECT_EQ(GetCurrentObject(a, OBJ_PEN), pen);
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(a, old_pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), DWORD(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(a), DWORD(OBJ_MEMDC));
    EXPECT_FALSE(RestoreDC(a, 3));
    EXPECT_FALSE(TextOutA(a, 0, 0, nullptr, 3));
    BITMAP bm;
    EXPECT_EQ(GetObjectA(GetStockObject(BLACK_BRUSH), 2, &bm), 2);  // truncated copy, as Windows does
    DeleteDC(a);
    EXPECT_EQ(platform_gdi_object_count(), before);
}

}  // namespace

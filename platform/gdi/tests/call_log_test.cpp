// The call log extension: which GDI calls a drawing made, in order, with their arguments.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

class CallLog : public Screen {};

TEST_F(CallLog, RecordsCallsArgumentsAndColourTables)
{
    Dib dst(8, 8, 24);
    Info info(2, 100, 8);
    info.header().biClrUsed = 2;
    info.indices()[0] = 5;
    info.indices()[1] = 9;
    std::vector<uint8_t> rows(4 * 100);
    platform_gdi_log_begin();
    HPALETTE old = SelectPalette(dst.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(dst.dc);
    StretchDIBits(dst.dc, 1, 2, 3, 4, 0, 50, 2, 50, rows.data(), info.get(), DIB_PAL_COLORS, SRCAND);
    BitBlt(dst.dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS);
    platform_gdi_log_end();
    PatBlt(dst.dc, 0, 0, 1, 1, WHITENESS);  // not recorded
    ASSERT_EQ(platform_gdi_log_count(), 4);
    EXPECT_EQ(platform_gdi_log_count_of("StretchDIBits"), 1);
    PLATFORM_GDI_CALL c{};
    ASSERT_TRUE(platform_gdi_log_get(0, &c));
    EXPECT_STREQ(c.name, "SelectPalette");
    EXPECT_EQ(c.result, reinterpret_cast<LONG_PTR>(old));
    ASSERT_TRUE(platform_gdi_log_get(2, &c));
    EXPECT_STREQ(c.name, "StretchDIBits");
    EXPECT_EQ(c.dc, dst.dc);
    ASSERT_EQ(c.arg_count, 8);
    const int want[8] = {1, 2, 3, 4, 0, 50, 2, 50};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.args[i], want[i]);
    EXPECT_EQ(c.rop, DWORD(SRCAND));
    EXPECT_EQ(c.usage, UINT(DIB_PAL_COLORS));
    EXPECT_EQ(c.header.biHeight, 100);
    EXPECT_EQ(c.bits, rows.data());
    const WORD* idx = reinterpret_cast<const WORD*>(c.colors);
    EXPECT_EQ(idx[0], 5);
    EXPECT_EQ(idx[1], 9);
    EXPECT_EQ(c.result, 50);
    ASSERT_TRUE(platform_gdi_log_get(3, &c));
    EXPECT_STREQ(c.name, "BitBlt");
    EXPECT_EQ(c.rop, DWORD(BLACKNESS));
    EXPECT_FALSE(platform_gdi_log_get(4, &c));
    platform_gdi_log_begin();  // starts afresh
    EXPECT_EQ(platform_gdi_log_count(), 0);
    platform_gdi_log_end();
}

TEST_F(CallLog, FontRequestsAndTextAsAsked)
{
    Dib d(40, 20, 24);
    platform_gdi_log_begin();
    HFONT f = CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                          PROOF_QUALITY, 0, "Arial");
    HGDIOBJ old = SelectObject(d.dc, f);
    RECT r{4, 3, 36, 16};
    DrawTextA(d.dc, "Title", -1, &r, DT_WORDBREAK);
    SelectObject(d.dc, old);
    DeleteObject(f);
    platform_gdi_log_end();
    PLATFORM_GDI_CALL c{};
    ASSERT_TRUE(platform_gdi_log_get(0, &c));
    EXPECT_STREQ(c.name, "CreateFontA");
    EXPECT_EQ(c.args[0], -24);
    EXPECT_EQ(c.args[4], FW_BOLD);
    EXPECT_EQ(c.args[11], PROOF_QUALITY);
    EXPECT_STREQ(c.text, "Arial");
    ASSERT_TRUE(platform_gdi_log_get(2, &c));
    EXPECT_STREQ(c.name, "DrawTextA");
    EXPECT_STREQ(c.text, "Title");
    EXPECT_EQ(c.args[1], DT_WORDBREAK);
    EXPECT_EQ(c.args[2], 4);
    EXPECT_EQ(platform_gdi_log_count_of("DeleteObject"), 1);
}

}  // namespace

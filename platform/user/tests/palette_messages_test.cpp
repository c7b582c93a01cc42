// On an 8-bit screen, realising a palette tells the windows (WM_PALETTECHANGED), and a window that
// becomes active is asked to realise its own (WM_QUERYNEWPALETTE).
#include <vector>

#include "user_test_support.h"

namespace {

class PaletteMessages : public HeadlessTest {
protected:
    static void SetUpTestSuite()
    {
        setenv("PLATFORM_SCREEN", "640x480x8", 1);
        HeadlessTest::SetUpTestSuite();
    }
};

HPALETTE make_palette(BYTE shade)
{
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 16;
    for (int i = 0; i < 16; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(shade + i), static_cast<BYTE>(i * 3), 77, PC_NOCOLLAPSE};
    return CreatePalette(lp);
}

TEST_F(PaletteMessages, RealizingAChangedPaletteSendsPaletteChangedWithTheRealizingWindow)
{
    HWND a = popup(0, 0, 100, 100);
    HWND b = popup(100, 0, 100, 100);
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    drain();
    message_log().clear();
    HPALETTE pal = make_palette(100);
    HDC dc = GetDC(b);
    HPALETTE old = SelectPalette(dc, pal, FALSE);
    UINT mapped = RealizePalette(dc);
    EXPECT_GT(mapped, 0u);
    std::vector<HWND> told;
    for (const LoggedMessage& m : message_log())
        if (m.message == WM_PALETTECHANGED) {
            told.push_back(m.hwnd);
            EXPECT_EQ(reinterpret_cast<HWND>(m.wparam), b);
        }
    EXPECT_EQ(told, (std::vector<HWND>{a, b}));
    SelectPalette(dc, old, FALSE);
    ReleaseDC(b, dc);
    DeleteObject(pal);
}

TEST_F(PaletteMessages, ActivationAsksForTheWindowsPalette)
{
    HWND a = popup(0, 0, 50, 50);
    EXPECT_EQ(logged(a, {WM_ACTIVATE, WM_QUERYNEWPALETTE}), (std::vector<UINT>{WM_ACTIVATE, WM_QUERYNEWPALETTE}));
}

}  // namespace

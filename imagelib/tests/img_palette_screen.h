// Shared pieces of the palette manager and drawing tests: an emulated screen of a chosen depth with a
// palette manager on it, pictures made in memory, and what the screen shows.
#pragma once

#include "img_test_support.h"

#include <deque>

namespace imgtest {

// A screen of GetParam() bits per pixel (8, 16, 24 or 32), an initialised manager and the screen DC.
class PaletteScreen : public TempDirTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(platform_gdi_reset_screen(64, 32, bits()));
        objects_before_ = platform_gdi_object_count();
        img_init_palette_manager(&pm_);
        dc_ = GetDC(nullptr);
        ASSERT_NE(dc_, (HDC)0);
    }
    void TearDown() override {
        for (Dib& d : dibs_)
            img_free_dib(&d);
        img_kill_palette(&pm_);
        ReleaseDC(nullptr, dc_);
        EXPECT_EQ(platform_gdi_object_count(), objects_before_) << "GDI objects leaked";
        TempDirTest::TearDown();
    }
    virtual int bits() const { return GetParam(); }
    bool palette_screen() const { return bits() == 8; }

    // A picture owned by the fixture; rows bottom-up as in memory.
    Dib& picture(int32_t width, int32_t height, uint16_t depth, const Bytes& rows, const std::vector<COLORREF>& colors) {
        dibs_.push_back(make_dib(width, height, depth, rows, (int)colors.size()));
        Dib& d = dibs_.back();
        for (size_t i = 0; i < colors.size(); ++i) {
            RGBQUAD q{GetBValue(colors[i]), GetGValue(colors[i]), GetRValue(colors[i]), 0};
            d.file_colors[i] = d.display_colors[i] = q;
        }
        d.header.biClrUsed = (DWORD)colors.size();
        return d;
    }
    // An 8-bit picture from indices listed top row first.
    Dib& picture8(int32_t width, int32_t height, const Bytes& top_down, const std::vector<COLORREF>& colors) {
        const LONG scan = img_calc_scanlength(width, 8);
        Bytes rows((size_t)scan * (size_t)height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rows[(size_t)(height - 1 - y) * (size_t)scan + (size_t)x] = top_down[(size_t)(y * width + x)];
        return picture(width, height, 8, rows, colors);
    }
    // A 24-bit picture from colours listed top row first.
    Dib& picture24(int32_t width, int32_t height, const std::vector<COLORREF>& top_down) {
        const LONG scan = img_calc_scanlength(width, 24);
        Bytes rows((size_t)scan * (size_t)height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                COLORREF c = top_down[(size_t)(y * width + x)];
                uint8_t* p = &rows[(size_t)(height - 1 - y) * (size_t)scan + (size_t)x * 3];
                p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
            }
        return picture(width, height, 24, rows, {});
    }

    // The picture with the given transparency, mapped to the manager.
    Dib& mapped(Dib& d, SHORT mode = DIB_XP_NONE, DWORD value = 0) {
        d.xp_mode = mode;
        d.xp_value = value;
        img_map_to_palette(&pm_, &d);
        return d;
    }

    // Drawing as the saver does: the manager's palette selected and realized on the target.
    void begin_drawing() {
        previous_ = img_select_palette(&pm_, dc_);
        RealizePalette(dc_);
    }
    void end_drawing() { img_unselect_palette(&pm_, dc_, previous_); }

    COLORREF shown(int x, int y) { return GetPixel(dc_, x, y); }
    // What a colour looks like on this screen: 5-6-5 keeps the high bits of each component.
    COLORREF on_screen(COLORREF c) const {
        if (bits() != 16)
            return c;
        unsigned r = GetRValue(c) & 0xF8, g = GetGValue(c) & 0xFC, b = GetBValue(c) & 0xF8;
        return RGB(r | r >> 5, g | g >> 6, b | b >> 5);
    }

    // A checkerboard of two static colours, so that what shows through is told from what covers it.
    static COLORREF background(int x, int y) { return (x + y) % 2 ? RGB(0, 0, 255) : RGB(255, 255, 0); }
    void paint_background(int width, int height) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetPixel(dc_, x, y, background(x, y));
    }

    PaletteManager pm_{};
    HDC dc_ = 0;
    HPALETTE previous_ = 0;
    std::deque<Dib> dibs_;

private:
    int objects_before_ = 0;
};

inline std::string screen_name(const ::testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "bit";
}

} // namespace imgtest

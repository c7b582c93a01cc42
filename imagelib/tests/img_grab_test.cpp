// Making pictures from device bitmaps.
#include "img_test_support.h"

using namespace imgtest;

namespace {

class ImgGrab : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(platform_gdi_reset_screen(640, 480, 24));
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(5, 3, 1, 32, nullptr);
        ASSERT_NE(dc_, (HDC)0);
        ASSERT_NE(bitmap_, (HBITMAP)0);
        HGDIOBJ old = SelectObject(dc_, bitmap_);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                SetPixel(dc_, x, y, color_at(x, y));
        SelectObject(dc_, old);
    }
    void TearDown() override {
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        TempDirTest::TearDown();
    }
    static COLORREF color_at(int x, int y) {
        return x == y ? RGB(255, 0, 0) : x > y ? RGB(0, 0, 255) : RGB(255, 255, 255);
    }
    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
};

TEST_F(ImgGrab, DepthFollowsTheColourCount) {
    struct Case {
        int colors;
        WORD bits;
    };
    for (Case c : {Case{0, 24}, Case{16, 4}, Case{256, 8}}) {
        SCOPED_TRACE(c.colors);
        Dib dib{};
        ASSERT_EQ(img_grab_image(dc_, bitmap_, c.colors, &dib), IMG_OK);
        EXPECT_EQ(dib.header.biWidth, 5);
        EXPECT_EQ(dib.header.biHeight, 3);
        EXPECT_EQ(dib.header.biBitCount, c.bits);
        EXPECT_EQ(dib.num_colors, c.colors);
        EXPECT_EQ(dib.color_bytes, c.colors * 4);
        EXPECT_EQ(dib.scan_length, img_calc_scanlength(5, c.bits));
        EXPECT_EQ(std::memcmp(dib.display_colors, dib.colors, dib.color_bytes), 0);
        EXPECT_EQ(std::memcmp(dib.file_colors, dib.colors, dib.color_bytes), 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(img_get_pixel(&dib, x, y, 0), color_at(x, y)) << x << "," << y;
        img_free_dib(&dib);
    }
}

TEST_F(ImgGrab, Failures) {
    Dib dib{};
    platform_fail_allocations_after(0);
    EXPECT_EQ(img_grab_image(dc_, bitmap_, 0, &dib), IMG_ERR_MEMORY);
    platform_fail_allocations_reset();
    EXPECT_EQ(dib.bits, (HGLOBAL)0);
    Dib none{};
    EXPECT_EQ(img_grab_image(dc_, (HBITMAP)0, 0, &none), IMG_ERR_FORMAT);
    EXPECT_EQ(none.bits, (HGLOBAL)0);
}

} // namespace

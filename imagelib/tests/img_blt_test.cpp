// Drawing pictures through the palette manager on each of the four emulated screens: the GDI calls made
// (recorded by the layer's call log) and the pixels that land on the screen.
#include "img_palette_screen.h"

using namespace imgtest;

namespace {

// Colours no screen holds as static colours, so on the 8-bit screen they come from the manager's palette.
const std::vector<COLORREF> kColors = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(180, 120, 60)};
// A 4x2 picture, indices top row first.
const Bytes kIndices = {0, 1, 2, 3, 3, 2, 1, 0};

std::vector<PLATFORM_GDI_CALL> drawing_calls() {
    std::vector<PLATFORM_GDI_CALL> out;
    for (int i = 0; i < platform_gdi_log_count(); ++i) {
        PLATFORM_GDI_CALL c{};
        platform_gdi_log_get(i, &c);
        const std::string name = c.name;
        if (name == "StretchDIBits" || name == "BitBlt" || name == "StretchBlt")
            out.push_back(c);
    }
    return out;
}

class ImgBlt : public PaletteScreen {
protected:
    // Runs draw with the palette realized and the call log recording; returns the drawing calls.
    template <typename Draw> std::vector<PLATFORM_GDI_CALL> record(Draw draw) {
        begin_drawing();
        platform_gdi_log_begin();
        draw();
        platform_gdi_log_end();
        end_drawing();
        return drawing_calls();
    }
    // Every pixel of a picture drawn at (x0, y0): its colour, or the background where it is transparent.
    void expect_drawn(int x0, int y0, int width, const std::vector<COLORREF>& top_down, COLORREF transparent,
                      bool has_transparent) {
        for (size_t i = 0; i < top_down.size(); ++i) {
            const int x = (int)i % width, y = (int)i / width;
            const bool clear = has_transparent && top_down[i] == transparent;
            const COLORREF want = clear ? background(x0 + x, y0 + y) : on_screen(top_down[i]);
            EXPECT_EQ(shown(x0 + x, y0 + y), want) << "pixel " << x << "," << y;
        }
    }
    static std::vector<COLORREF> colors_of(const Bytes& indices) {
        std::vector<COLORREF> out;
        for (uint8_t i : indices)
            out.push_back(kColors[i]);
        return out;
    }
    // Bytes of a colour table as GDI reads it: 16-bit indices for a mapped picture.
    static size_t table_bytes(const Dib& d) {
        return (d.flags & DIB_FLAG_MAPPED) && d.num_colors ? (size_t)d.num_colors * 2 : d.color_bytes;
    }
    UINT palette_usage() const { return palette_screen() ? DIB_PAL_COLORS : DIB_RGB_COLORS; }
};

void expect_args(const PLATFORM_GDI_CALL& c, std::vector<int> want) {
    ASSERT_EQ(c.arg_count, (int)want.size()) << c.name;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(c.args[i], want[i]) << c.name << " argument " << i;
}

TEST_P(ImgBlt, OpaquePalettePictureIsOneStretchDIBitsWithTheDisplayTable) {
    Dib& d = picture8(4, 2, kIndices, kColors);
    img_map_to_palette(&pm_, &d);
    paint_background(8, 4);
    auto calls = record([&] { img_blt(&pm_, dc_, &d, 2, 1, SRCCOPY); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].name, "StretchDIBits");
    EXPECT_EQ(calls[0].rop, (DWORD)SRCCOPY);
    EXPECT_EQ(calls[0].usage, palette_usage());
    expect_args(calls[0], {2, 1, 4, 2, 0, 0, 4, 2});
    EXPECT_EQ(std::memcmp(calls[0].colors, d.display_colors, table_bytes(d)), 0);
    expect_drawn(2, 1, 4, colors_of(kIndices), 0, false);
    EXPECT_EQ(shown(1, 1), background(1, 1));
    EXPECT_EQ(shown(6, 2), background(6, 2));
}

TEST_P(ImgBlt, TransparentPalettePictureIsMaskAndThenPaintWhateverTheRop) {
    Dib& d = mapped(picture8(4, 2, kIndices, kColors), DIB_XP_INDEX, 1);
    ASSERT_TRUE(d.flags & DIB_FLAG_TRANSPARENT);
    paint_background(8, 4);
    auto calls = record([&] { img_blt(&pm_, dc_, &d, 0, 0, SRCCOPY); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(calls[0].name, "StretchDIBits");
    EXPECT_EQ(calls[0].rop, (DWORD)SRCAND);
    EXPECT_EQ(std::memcmp(calls[0].colors, d.mask_colors, table_bytes(d)), 0);
    EXPECT_STREQ(calls[1].name, "StretchDIBits");
    EXPECT_EQ(calls[1].rop, (DWORD)SRCPAINT);
    EXPECT_EQ(std::memcmp(calls[1].colors, d.display_colors, table_bytes(d)), 0);
    EXPECT_EQ(calls[1].usage, palette_usage());
    expect_drawn(0, 0, 4, colors_of(kIndices), kColors[1], true);
}

// Transparency by colour, by index and by the first pixel, for palette and 24-bit pictures: on the 8-bit
// screen these are mapping cases A and C, on the others B and D.
TEST_P(ImgBlt, TransparencyInEveryMappingCase) {
    struct Case {
        const char* name;
        bool true_color;
        SHORT mode;
        DWORD value;
        COLORREF transparent;
    };
    const Case cases[] = {
        {"palette by colour", false, DIB_XP_COLOR, kColors[2], kColors[2]},
        {"palette by index", false, DIB_XP_INDEX, 3, kColors[3]},
        {"palette by first pixel", false, DIB_XP_FIRST_PIXEL, 0, kColors[0]},
        {"24-bit by colour", true, DIB_XP_COLOR, kColors[2], kColors[2]},
        {"24-bit by first pixel", true, DIB_XP_FIRST_PIXEL, 0, kColors[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib& d = c.true_color ? picture24(4, 2, colors_of(kIndices)) : picture8(4, 2, kIndices, kColors);
        d.xp_mode = c.mode;
        d.xp_value = c.value;
        img_map_to_palette(&pm_, &d);
        EXPECT_EQ(d.xp_color, c.transparent);
        paint_background(8, 4);
        record([&] { img_blt(&pm_, dc_, &d, 1, 1, SRCCOPY); });
        expect_drawn(1, 1, 4, colors_of(kIndices), c.transparent, true);
    }
}

TEST_P(ImgBlt, ColoursNextToTheTransparentColourStayOpaque) {
    // On the 16-bit screen both colours look alike; only the first is transparent.
    const COLORREF xp = RGB(40, 40, 200), neighbour = RGB(42, 42, 202);
    Dib& d = mapped(picture24(2, 1, {xp, neighbour}), DIB_XP_COLOR, xp);
    paint_background(4, 2);
    record([&] { img_blt(&pm_, dc_, &d, 0, 0, SRCCOPY); });
    EXPECT_EQ(shown(0, 0), background(0, 0));
    EXPECT_EQ(shown(1, 0), on_screen(neighbour));
}

TEST_P(ImgBlt, TrueColourPictureWithBlackAsItsColourIsDrawnOpaque) {
    const std::vector<COLORREF> colors = {RGB(0, 0, 0), kColors[0], kColors[1], RGB(0, 0, 0)};
    Dib& d = mapped(picture24(2, 2, colors), DIB_XP_COLOR, RGB(0, 0, 0));
    EXPECT_EQ(d.mask, (HBITMAP)0);
    paint_background(4, 4);
    auto calls = record([&] { img_blt(&pm_, dc_, &d, 0, 0, SRCCOPY); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rop, (DWORD)SRCCOPY);
    EXPECT_EQ(calls[0].usage, (UINT)DIB_RGB_COLORS);
    expect_drawn(0, 0, 2, colors, 0, false);
}

TEST_P(ImgBlt, StretchOfTheTopHalfReadsBottomUpRows) {
    // 100 rows: the top 50 of colour 0, the bottom 50 of colour 1.
    Bytes indices(200);
    for (size_t i = 100; i < 200; ++i)
        indices[i] = 1;
    Dib& d = picture8(2, 100, indices, kColors);
    img_map_to_palette(&pm_, &d);
    auto calls = record([&] { img_stretchblt(&pm_, dc_, &d, 0, 0, 2, 4, 0, 0, 2, 50, SRCCOPY); });
    ASSERT_EQ(calls.size(), 1u);
    expect_args(calls[0], {0, 0, 2, 4, 0, 50, 2, 50});
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(shown(1, y), on_screen(kColors[0])) << y;
}

TEST_P(ImgBlt, StretchOfPartOfATransparentTrueColourPicture) {
    // Rows top down: transparent and colour 0; colour 1 twice; then two rows left out.
    const COLORREF xp = kColors[3];
    Dib& d = mapped(picture24(2, 4, {xp, kColors[0], kColors[1], kColors[1], kColors[2], kColors[2], kColors[2], kColors[2]}), DIB_XP_COLOR, xp);
    ASSERT_NE(d.mask, (HBITMAP)0);
    paint_background(8, 8);
    auto calls = record([&] { img_stretchblt(&pm_, dc_, &d, 0, 0, 4, 4, 0, 0, 2, 2, SRCCOPY); });
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_STREQ(calls[0].name, "StretchBlt");
    EXPECT_EQ(calls[0].rop, (DWORD)SRCAND);
    EXPECT_STREQ(calls[1].name, "StretchDIBits");
    EXPECT_EQ(calls[1].rop, (DWORD)SRCINVERT);
    expect_args(calls[1], {0, 0, 4, 4, 0, 2, 2, 2});
    EXPECT_STREQ(calls[2].name, "StretchBlt");
    EXPECT_EQ(calls[2].rop, (DWORD)SRCINVERT);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(shown(x, y), background(x, y)) << x << "," << y;
            EXPECT_EQ(shown(2 + x, y), on_screen(kColors[0])) << x << "," << y;
            EXPECT_EQ(shown(2 * x, 2 + y), on_screen(kColors[1])) << x << "," << y;
        }
}

TEST_P(ImgBlt, HalvesOfTransparentDrawing) {
    Dib& opaque = picture8(4, 2, kIndices, kColors);
    img_map_to_palette(&pm_, &opaque);
    auto none = record([&] {
        img_blt_xpand(&pm_, dc_, &opaque, 0, 0);
        img_blt_xpor(&pm_, dc_, &opaque, 0, 0);
    });
    EXPECT_TRUE(none.empty());

    Dib& by_index = picture8(4, 2, kIndices, kColors);
    by_index.xp_mode = DIB_XP_INDEX;
    by_index.xp_value = 2;
    Dib& by_colour = picture24(4, 2, colors_of(kIndices));
    by_colour.xp_mode = DIB_XP_COLOR;
    by_colour.xp_value = kColors[2];
    for (Dib* d : {&by_index, &by_colour}) {
        SCOPED_TRACE(d->num_colors ? "palette" : "24-bit");
        img_map_to_palette(&pm_, d);
        paint_background(8, 4);
        auto calls = record([&] { img_blt_xpand(&pm_, dc_, d, 1, 1); });
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rop, (DWORD)SRCAND);
        record([&] { img_blt_xpor(&pm_, dc_, d, 1, 1); });
        expect_drawn(1, 1, 4, colors_of(kIndices), kColors[2], true);
    }
}

TEST_P(ImgBlt, DeviceBitmapsAreBlittedThroughTheMemoryDc) {
    img_enable_ddbs(&pm_, 1);
    Dib& opaque = picture8(4, 2, kIndices, kColors);
    img_map_to_palette(&pm_, &opaque);
    ASSERT_NE(opaque.ddb, (HBITMAP)0);
    EXPECT_EQ(opaque.mask, (HBITMAP)0);
    auto calls = record([&] { img_blt(&pm_, dc_, &opaque, 0, 0, SRCCOPY); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].name, "BitBlt");
    EXPECT_EQ(calls[0].rop, (DWORD)SRCCOPY);
    expect_drawn(0, 0, 4, colors_of(kIndices), 0, false);
    // Stretched: the source rectangle of the device bitmap is top-down.
    calls = record([&] { img_stretchblt(&pm_, dc_, &opaque, 0, 4, 8, 2, 0, 1, 4, 1, SRCCOPY); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].name, "StretchBlt");
    expect_args(calls[0], {0, 4, 8, 2, 0, 1, 4, 1});
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(shown(x, 5), on_screen(kColors[kIndices[(size_t)(4 + x / 2)]])) << x;

    Dib& clear = mapped(picture8(4, 2, kIndices, kColors), DIB_XP_COLOR, kColors[0]);
    ASSERT_NE(clear.ddb, (HBITMAP)0);
    ASSERT_NE(clear.mask, (HBITMAP)0);
    paint_background(8, 4);
    calls = record([&] { img_blt(&pm_, dc_, &clear, 2, 1, SRCCOPY); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rop, (DWORD)SRCAND);
    EXPECT_EQ(calls[1].rop, (DWORD)SRCPAINT);
    expect_drawn(2, 1, 4, colors_of(kIndices), kColors[0], true);
    paint_background(8, 4);
    record([&] {
        img_blt_xpand(&pm_, dc_, &clear, 2, 1);
        img_blt_xpor(&pm_, dc_, &clear, 2, 1);
    });
    expect_drawn(2, 1, 4, colors_of(kIndices), kColors[0], true);
}

TEST_P(ImgBlt, TrueColourTransparencyStaysOnTheRowsWithDeviceBitmaps) {
    img_enable_ddbs(&pm_, 1);
    Dib& opaque = picture24(4, 2, colors_of(kIndices));
    img_map_to_palette(&pm_, &opaque);
    EXPECT_NE(opaque.ddb, (HBITMAP)0);
    Dib& clear = mapped(picture24(4, 2, colors_of(kIndices)), DIB_XP_COLOR, kColors[1]);
    EXPECT_EQ(clear.ddb, (HBITMAP)0);
    ASSERT_NE(clear.mask, (HBITMAP)0);
    paint_background(8, 4);
    record([&] { img_blt(&pm_, dc_, &clear, 0, 0, SRCCOPY); });
    expect_drawn(0, 0, 4, colors_of(kIndices), kColors[1], true);
}

TEST_P(ImgBlt, GreyedPassBlackensACheckerboard) {
    std::vector<COLORREF> table(kColors);
    table.resize(256, RGB(0, 0, 0));  // a full table, so the checkerboard index has a colour
    Dib& pal = picture8(4, 2, kIndices, table);
    Dib& rgb = picture24(4, 2, colors_of(kIndices));
    for (Dib* d : {&pal, &rgb}) {
        SCOPED_TRACE(d->num_colors ? "palette" : "24-bit");
        img_map_to_palette(&pm_, d);
        ASSERT_EQ(img_gray_image(d), IMG_OK);
        d->flags |= DIB_FLAG_GREYED;
        auto calls = record([&] { img_blt(&pm_, dc_, d, 0, 0, SRCCOPY); });
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].rop, (DWORD)SRCAND);
        EXPECT_EQ(calls[1].bits, GlobalLock(d->gray_bits));
        GlobalUnlock(d->gray_bits);
        // The bottom row keeps its even pixels, the top row its odd ones.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool kept = (x + y) % 2 == 1;
                const COLORREF want = kept ? on_screen(kColors[kIndices[(size_t)(y * 4 + x)]]) : RGB(0, 0, 0);
                EXPECT_EQ(shown(x, y), want) << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ImgBlt, ::testing::Values(8, 16, 24, 32), screen_name);

} // namespace

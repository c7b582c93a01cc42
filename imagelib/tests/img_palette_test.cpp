// The palette manager: the free range of an 8-bit screen filled first come first served, the mapping
// of pictures onto it, transparency resolution, the dither palette, and the true-colour mode.
#include "img_palette_screen.h"

using namespace imgtest;

namespace {

class PaletteDevice : public PaletteScreen {
protected:
    int bits() const override { return 8; }
    bool held(COLORREF c) const {
        for (LONG i = 0; i < pm_.palette_size; ++i) {
            const PALETTEENTRY& e = pm_.log_palette.palPalEntry[i];
            if (RGB(e.peRed, e.peGreen, e.peBlue) == c)
                return true;
        }
        return false;
    }
    COLORREF entry(int i) const {
        const PALETTEENTRY& e = pm_.log_palette.palPalEntry[i];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    static WORD index_of(const Dib& d, int i) { return ((const WORD*)d.display_colors)[i]; }
};

class TrueColourDevice : public PaletteScreen {
protected:
    int bits() const override { return 24; }
};

TEST_F(PaletteDevice, InitialisationTakesTheScreensFactsAndEmptiesTheFreeRange) {
    EXPECT_EQ(pm_.flags, PM_FLAG_PALETTE_DEVICE);
    EXPECT_EQ(pm_.palette, (HPALETTE)0);
    EXPECT_EQ(pm_.palette_size, 256);
    EXPECT_EQ(pm_.num_reserved, 20);
    EXPECT_EQ(pm_.next_free, 10);
    EXPECT_EQ(pm_.end_free, 246);
    EXPECT_EQ(pm_.log_palette.palVersion, 0x300);
    EXPECT_EQ(pm_.log_palette.palNumEntries, 256);
    PALETTEENTRY sys[256];
    ASSERT_EQ(GetSystemPaletteEntries(dc_, 0, 256, sys), 256u);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = pm_.log_palette.palPalEntry[i];
        if (i >= 10 && i < 246) {
            EXPECT_EQ(e.peRed | e.peGreen | e.peBlue | e.peFlags, 0) << i;
        } else {
            EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), RGB(sys[i].peRed, sys[i].peGreen, sys[i].peBlue)) << i;
        }
    }
}

TEST_F(TrueColourDevice, InitialisationLeavesTheManagerInTrueColourMode) {
    EXPECT_EQ(pm_.flags & PM_FLAG_PALETTE_DEVICE, 0);
    EXPECT_EQ(img_grab_system_palette(), (HPALETTE)0);
    EXPECT_EQ(img_set_dither_palette(&pm_), (HPALETTE)0);
    EXPECT_EQ(pm_.palette, (HPALETTE)0);
}

TEST_F(PaletteDevice, StaticAndHeldColoursAreNotAdded) {
    struct Case {
        COLORREF color;
        bool added;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), false},     {RGB(128, 128, 128), false}, {RGB(0, 128, 128), false},
        {RGB(191, 191, 0), false},   {RGB(192, 192, 192), false}, {RGB(255, 255, 255), false},
        {RGB(191, 128, 0), true},    {RGB(0, 128, 255), true},    {RGB(192, 192, 0), true},
        {RGB(200, 40, 40), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        const LONG before = pm_.next_free;
        // The colour twice: the second time it is already held.
        Dib& d = picture8(2, 1, {0, 1}, {c.color, c.color});
        img_map_to_palette(&pm_, &d);
        EXPECT_EQ(pm_.next_free - before, c.added ? 1 : 0);
        if (c.added) {
            EXPECT_EQ(entry(before), c.color);
        }
    }
}

TEST_F(PaletteDevice, PicturesShareTheFreeSlotsFirstComeFirstServed) {
    const COLORREF a = RGB(200, 40, 40), b = RGB(40, 200, 40), c = RGB(40, 40, 200), d = RGB(180, 120, 60),
                   e = RGB(60, 120, 180);
    Dib& first = picture8(3, 1, {0, 1, 2}, {a, b, c});
    Dib& second = picture8(4, 1, {0, 1, 2, 3}, {c, d, a, e});
    img_map_to_palette(&pm_, &first);
    img_map_to_palette(&pm_, &second);
    ASSERT_NE(pm_.palette, (HPALETTE)0);
    EXPECT_EQ(pm_.next_free, 15);
    const COLORREF want[] = {a, b, c, d, e};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entry(10 + i), want[i]) << i;
    EXPECT_EQ(first.flags & DIB_FLAG_MAPPED, DIB_FLAG_MAPPED);
    const WORD first_indices[] = {10, 11, 12}, second_indices[] = {12, 13, 10, 14};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(index_of(first, i), first_indices[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(index_of(second, i), second_indices[i]) << i;

    // What the screen shows, through the system palette, is what the pictures hold.
    begin_drawing();
    img_blt(&pm_, dc_, &first, 0, 0, SRCCOPY);
    img_blt(&pm_, dc_, &second, 0, 1, SRCCOPY);
    end_drawing();
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(shown(x, 0), want[x]) << x;
    const COLORREF second_row[] = {c, d, a, e};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(shown(x, 1), second_row[x]) << x;
}

TEST_F(PaletteDevice, TrueColourPicturesAddTheirColoursTopRowFirst) {
    const COLORREF top = RGB(10, 20, 30), bottom = RGB(30, 20, 10);
    Dib& d = picture24(2, 2, {top, RGB(255, 0, 0), bottom, top});
    img_map_to_palette(&pm_, &d);
    EXPECT_EQ(pm_.next_free, 12);
    EXPECT_EQ(entry(10), top);
    EXPECT_EQ(entry(11), bottom);
    EXPECT_EQ(d.flags, DIB_FLAG_MAPPED);
}

TEST_F(PaletteDevice, AFullFreeRangeFallsBackToTheNearestIndex) {
    std::vector<COLORREF> many;
    for (int i = 0; i < 256; ++i)
        many.push_back(RGB(i, 255 - i, 77));
    Bytes indices(256);
    for (int i = 0; i < 256; ++i)
        indices[(size_t)i] = (uint8_t)i;
    Dib& full = picture8(16, 16, indices, many);
    img_map_to_palette(&pm_, &full);
    EXPECT_EQ(pm_.next_free, pm_.end_free);
    EXPECT_TRUE(held(many[235]));
    EXPECT_FALSE(held(many[236]));

    const COLORREF late = RGB(3, 250, 80);
    Dib& after = picture8(1, 1, {0}, {late});
    img_map_to_palette(&pm_, &after);
    EXPECT_EQ(pm_.next_free, pm_.end_free);
    EXPECT_FALSE(held(late));
    EXPECT_EQ(index_of(after, 0), GetNearestPaletteIndex(pm_.palette, late));
    EXPECT_EQ(index_of(after, 0), 14);  // (4, 251, 77)
    // Colours that found no slot are drawn with their nearest entry.
    EXPECT_EQ(index_of(full, 255), GetNearestPaletteIndex(pm_.palette, many[255]));
}

TEST_F(PaletteDevice, ResetEmptiesTheFreeRange) {
    Dib& d = picture8(2, 1, {0, 1}, {RGB(200, 40, 40), RGB(40, 200, 40)});
    img_map_to_palette(&pm_, &d);
    ASSERT_EQ(pm_.next_free, 12);
    img_reset_palette(&pm_);
    EXPECT_EQ(pm_.palette, (HPALETTE)0);
    EXPECT_EQ(pm_.next_free, 10);
    EXPECT_EQ(pm_.end_free, 246);
    EXPECT_EQ(entry(10), RGB(0, 0, 0));
    EXPECT_EQ(entry(11), RGB(0, 0, 0));
    Dib& next = picture8(1, 1, {0}, {RGB(40, 200, 40)});
    img_map_to_palette(&pm_, &next);
    EXPECT_EQ(entry(10), RGB(40, 200, 40));
    EXPECT_EQ(index_of(next, 0), 10);
}

TEST_F(PaletteDevice, MappingTheSamePictureTwiceDoesNothingTheSecondTime) {
    Dib& d = picture8(2, 1, {0, 1}, {RGB(200, 40, 40), RGB(40, 200, 40)});
    d.xp_mode = DIB_XP_INDEX;
    d.xp_value = 0;
    img_map_to_palette(&pm_, &d);
    const Dib before = d;
    const LONG next_free = pm_.next_free;
    platform_gdi_log_begin();
    img_map_to_palette(&pm_, &d);
    platform_gdi_log_end();
    EXPECT_EQ(platform_gdi_log_count(), 0);
    EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0);
    EXPECT_EQ(pm_.next_free, next_free);
}

TEST_F(PaletteDevice, MappedTransparencyUsesBlackAndTheLastPaletteEntry) {
    Dib& d = picture8(3, 1, {0, 1, 2}, {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200)});
    d.xp_mode = DIB_XP_COLOR;
    d.xp_value = RGB(40, 200, 40);
    img_map_to_palette(&pm_, &d);
    EXPECT_EQ(d.flags, DIB_FLAG_MAPPED | DIB_FLAG_TRANSPARENT);
    EXPECT_EQ(d.xp_index, 1);
    const WORD* mask = (const WORD*)d.mask_colors;
    EXPECT_EQ(index_of(d, 0), 10);
    EXPECT_EQ(index_of(d, 1), 0);
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[1], 255);
    EXPECT_EQ(mask[2], 0);
}

TEST_F(PaletteDevice, WithoutAPalettePicturesKeepTheirOwnColours) {
    pm_.log_palette.palVersion = 0;  // no palette can be made from it
    Dib& d = picture8(2, 1, {0, 1}, {RGB(200, 40, 40), RGB(40, 200, 40)});
    d.xp_mode = DIB_XP_INDEX;
    d.xp_value = 1;
    img_map_to_palette(&pm_, &d);
    EXPECT_EQ(pm_.palette, (HPALETTE)0);
    EXPECT_EQ(d.flags, DIB_FLAG_TRANSPARENT);
    EXPECT_EQ(std::memcmp(&d.display_colors[0], &d.file_colors[0], 4), 0);
    const RGBQUAD black{0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&d.display_colors[1], &black, 4), 0);
}

TEST_F(PaletteDevice, DitherPaletteTakesEverySlotAndPicturesAreDitheredOntoIt) {
    HPALETTE dither = img_set_dither_palette(&pm_);
    ASSERT_NE(dither, (HPALETTE)0);
    EXPECT_EQ(pm_.palette, dither);
    EXPECT_EQ(pm_.fast_dither.palette, dither);
    EXPECT_EQ(pm_.next_free, 256);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(dither, 0, 256, entries), 256u);
    EXPECT_EQ(std::memcmp(entries, pm_.log_palette.palPalEntry, sizeof entries), 0);

    // A 24-bit picture whose transparent colour is a colour of the dither palette.
    int k = 20;
    const RGBQUAD q = pm_.fast_dither.colors[k];
    const COLORREF xp = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    const RGBQUAD w = pm_.fast_dither.colors[255];
    const COLORREF white = RGB(w.rgbRed, w.rgbGreen, w.rgbBlue);
    Dib& d = picture24(2, 2, {xp, white, white, xp});
    d.xp_mode = DIB_XP_COLOR;
    d.xp_value = xp;
    img_dither_to_palette(&pm_, &d, nullptr, nullptr);
    EXPECT_EQ(d.header.biBitCount, 8);
    EXPECT_EQ(d.flags, DIB_FLAG_MAPPED | DIB_FLAG_TRANSPARENT);
    EXPECT_EQ(d.xp_index, k);
    for (int i = 0; i < 256; ++i) {
        if (i != k) {
            ASSERT_EQ(index_of(d, i), i) << i;
        }
    }
    EXPECT_EQ(index_of(d, k), 0);
    paint_background(4, 4);
    begin_drawing();
    img_blt(&pm_, dc_, &d, 0, 0, SRCCOPY);
    end_drawing();
    EXPECT_EQ(shown(0, 0), background(0, 0));
    EXPECT_EQ(shown(1, 0), white);
    EXPECT_EQ(shown(1, 1), background(1, 1));

    // No free slots remain for other pictures.
    Dib& other = picture8(1, 1, {0}, {RGB(200, 40, 40)});
    img_map_to_palette(&pm_, &other);
    EXPECT_EQ(pm_.next_free, 256);
    EXPECT_EQ(index_of(other, 0), GetNearestPaletteIndex(dither, RGB(200, 40, 40)));
}

TEST_F(TrueColourDevice, DitheringWithoutAPaletteDeviceMapsInstead) {
    Dib& d = picture24(1, 1, {RGB(10, 20, 30)});
    img_dither_to_palette(&pm_, &d, nullptr, nullptr);
    EXPECT_EQ(d.header.biBitCount, 24);
    EXPECT_EQ(d.flags, 0);
}

TEST_F(PaletteDevice, SetPaletteAdoptsTheCallersPalette) {
    LogPalette256 lp{};
    lp.palVersion = 0x300;
    lp.palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        lp.palPalEntry[i] = PALETTEENTRY{(BYTE)i, (BYTE)(255 - i), 9, 0};
    HPALETTE mine = CreatePalette((LOGPALETTE*)&lp);
    ASSERT_NE(mine, (HPALETTE)0);
    EXPECT_EQ(img_set_palette(&pm_, mine, 3), 256);
    EXPECT_EQ(pm_.palette, mine);
    EXPECT_EQ(pm_.next_free, 10);
    EXPECT_EQ(pm_.end_free, 246);
    EXPECT_EQ(entry(100), RGB(100, 155, 9));
    // Adopting it again keeps it alive.
    EXPECT_EQ(img_set_palette(&pm_, mine, 100), 256);
    EXPECT_EQ(pm_.next_free, 100);
    EXPECT_EQ(GetPaletteEntries(mine, 0, 0, nullptr), 256u);
}

TEST_F(PaletteDevice, SelectAssertAndKill) {
    EXPECT_EQ(img_assert_palette(&pm_, dc_), 0u);
    EXPECT_EQ(img_select_palette(&pm_, dc_), (HPALETTE)0);
    Dib& d = picture8(1, 1, {0}, {RGB(200, 40, 40)});
    img_map_to_palette(&pm_, &d);
    HPALETTE before = (HPALETTE)GetCurrentObject(dc_, OBJ_PAL);
    EXPECT_GT(img_assert_palette(&pm_, dc_), 0u);
    EXPECT_EQ((HPALETTE)GetCurrentObject(dc_, OBJ_PAL), before);
    HPALETTE previous = img_select_palette(&pm_, dc_);
    EXPECT_EQ(previous, before);
    EXPECT_EQ((HPALETTE)GetCurrentObject(dc_, OBJ_PAL), pm_.palette);
    img_unselect_palette(&pm_, dc_, previous);
    EXPECT_EQ((HPALETTE)GetCurrentObject(dc_, OBJ_PAL), before);
    img_enable_ddbs(&pm_, 1);
    EXPECT_EQ(pm_.flags, PM_FLAG_PALETTE_DEVICE | PM_FLAG_DDBS);
    img_enable_ddbs(&pm_, 0);
    EXPECT_EQ(pm_.flags, PM_FLAG_PALETTE_DEVICE);
    img_blt(&pm_, dc_, &d, 0, 0, SRCCOPY);
    img_kill_palette(&pm_);
    EXPECT_EQ(pm_.palette, (HPALETTE)0);
    EXPECT_EQ(pm_.mem_dc, (HDC)0);
}

TEST_F(PaletteDevice, GrabbedSystemPaletteIsACopy) {
    HPALETTE grabbed = img_grab_system_palette();
    ASSERT_NE(grabbed, (HPALETTE)0);
    PALETTEENTRY sys[256], got[256];
    GetSystemPaletteEntries(dc_, 0, 256, sys);
    ASSERT_EQ(GetPaletteEntries(grabbed, 0, 256, got), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(RGB(got[i].peRed, got[i].peGreen, got[i].peBlue), RGB(sys[i].peRed, sys[i].peGreen, sys[i].peBlue));
    DeleteObject(grabbed);
}

TEST_F(TrueColourDevice, PalettePictureWithoutTransparencyChangesOnlyTheResolvedFields) {
    Dib& d = picture8(2, 1, {0, 1}, {RGB(200, 40, 40), RGB(40, 200, 40)});
    d.xp_index = 5;
    d.xp_color = 7;
    Dib want = d;
    want.xp_index = -1;
    want.xp_color = 0;
    img_map_to_palette(&pm_, &d);
    EXPECT_EQ(std::memcmp(&want, &d, sizeof d), 0);
}

TEST_F(TrueColourDevice, PalettePictureTransparencyKeepsItsOwnColours) {
    Dib& d = picture8(2, 1, {0, 1}, {RGB(200, 40, 40), RGB(40, 200, 40)});
    d.file_colors[1].rgbReserved = 9;
    d.xp_mode = DIB_XP_INDEX;
    d.xp_value = 1;
    img_map_to_palette(&pm_, &d);
    EXPECT_EQ(d.flags, DIB_FLAG_TRANSPARENT);
    EXPECT_EQ(std::memcmp(&d.display_colors[0], &d.file_colors[0], 4), 0);
    const RGBQUAD black_kept{0, 0, 0, 9}, black{0, 0, 0, 0}, white{255, 255, 255, 0};
    EXPECT_EQ(std::memcmp(&d.display_colors[1], &black_kept, 4), 0);
    EXPECT_EQ(std::memcmp(&d.mask_colors[0], &black, 4), 0);
    EXPECT_EQ(std::memcmp(&d.mask_colors[1], &white, 4), 0);
}

TEST_F(TrueColourDevice, BlackTransparentColourGivesNoMask) {
    Dib& d = picture24(1, 1, {RGB(0, 0, 0)});
    d.mask = CreateBitmap(1, 1, 1, 1, nullptr);
    d.xp_mode = DIB_XP_FIRST_PIXEL;
    img_map_to_palette(&pm_, &d);
    EXPECT_EQ(d.xp_color, RGB(0, 0, 0));
    EXPECT_EQ(d.mask, (HBITMAP)0);
}

// Resolution of the transparent colour, the same on every screen.
TEST_F(TrueColourDevice, TransparentColourResolution) {
    struct Case {
        const char* name;
        uint16_t depth;
        Bytes top_row;  // first bytes of the top row
        SHORT mode;
        DWORD value;
        SHORT index;
        COLORREF color;
    };
    const Case cases[] = {
        {"1-bit first pixel", 1, {0x80}, DIB_XP_FIRST_PIXEL, 0, 1, RGB(254, 2, 1)},
        {"4-bit first pixel", 4, {0x3F}, DIB_XP_FIRST_PIXEL, 0, 3, RGB(252, 6, 3)},
        {"8-bit first pixel", 8, {0x07, 0x01}, DIB_XP_FIRST_PIXEL, 0, 7, RGB(248, 14, 7)},
        {"24-bit first pixel", 24, {1, 2, 3}, DIB_XP_FIRST_PIXEL, 0, -1, RGB(3, 2, 1)},
        {"by colour", 8, {0}, DIB_XP_COLOR, 0x12000000 | RGB(250, 10, 5), 5, RGB(250, 10, 5)},
        {"by colour not in the table", 8, {0}, DIB_XP_COLOR, RGB(1, 2, 3), -1, RGB(1, 2, 3)},
        {"by index", 8, {0}, DIB_XP_INDEX, 0x70002, 2, RGB(253, 4, 2)},
        {"by index equal to the count", 8, {0}, DIB_XP_INDEX, 16, -1, 0},
        {"by index on a 24-bit picture", 24, {0, 0, 0}, DIB_XP_INDEX, 0, -1, 0},
        {"no mode", 8, {3}, DIB_XP_NONE, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int colors = c.depth == 24 ? 0 : c.depth == 1 ? 2 : 16;
        const LONG scan = img_calc_scanlength(2, c.depth);
        Bytes rows((size_t)scan * 2, 0);
        std::copy(c.top_row.begin(), c.top_row.end(), rows.begin() + scan);  // the last row in memory
        dibs_.push_back(make_dib(2, 2, c.depth, rows, colors));
        Dib& d = dibs_.back();
        d.xp_mode = c.mode;
        d.xp_value = c.value;
        img_map_to_palette(&pm_, &d);
        EXPECT_EQ(d.xp_index, c.index);
        EXPECT_EQ(d.xp_color, c.color);
        EXPECT_EQ((d.flags & DIB_FLAG_TRANSPARENT) != 0, c.index >= 0);
    }
}

} // namespace

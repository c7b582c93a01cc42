// Palette files in their four formats, extraction by extension, and palette tables.
#include "img_test_support.h"
#include "pal.h"

using namespace imgtest;

namespace {

class PalFiles : public TempDirTest {};

// Entries are 2-aligned in the packed table: read them by value.
COLORREF entry(const PaletteTable& t, int i) {
    return t.entries[i];
}

const COLORREF kFixtureColors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(18, 52, 86), RGB(255, 255, 255)};

void expect_fixture_colors(const PaletteTable& t) {
    ASSERT_EQ(t.count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(entry(t, i), kFixtureColors[i]) << i;
}

PaletteTable table_of(std::initializer_list<COLORREF> colors) {
    PaletteTable t{};
    for (COLORREF c : colors)
        t.entries[t.count++] = c;
    return t;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A literal with zero bytes in it, without its terminating zero.
template <size_t N>
Bytes raw(const char (&s)[N]) {
    return Bytes(s, s + N - 1);
}

TEST_F(PalFiles, RealFilesOfEachFormat) {
    PaletteTable t{};
    ASSERT_EQ(pal_read_palette_psppal(fixture("jasc.pal").c_str(), &t), IMG_OK);
    expect_fixture_colors(t);
    t = {};
    ASSERT_EQ(pal_read_palette_mspal(fixture("riff.pal").c_str(), &t), IMG_OK);
    expect_fixture_colors(t);
    t = {};
    ASSERT_EQ(pal_read_palette_bmp(fixture("depth4.bmp").c_str(), &t), IMG_OK);
    ASSERT_EQ(t.count, 16);
    Dib dib{};
    ASSERT_EQ(img_load_file(fixture("depth4.bmp").c_str(), &dib), IMG_OK);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(entry(t, i), RGB(dib.file_colors[i].rgbRed, dib.file_colors[i].rgbGreen, dib.file_colors[i].rgbBlue));
    img_free_dib(&dib);
}

TEST_F(PalFiles, TextPalettes) {
    struct Case {
        const char* what;
        std::string body;
        int expected;
        int count;
    };
    const Case cases[] = {
        {"lower-case header", "jasc-pal\r\n0100\r\n1\r\n1 2 3\r\n", IMG_OK, 1},
        {"values keep their low 8 bits", "JASC-PAL\r\n0100\r\n1\r\n257 258 1023\r\n", IMG_OK, 1},
        {"256 entries", "", IMG_OK, 256},
        {"count 0", "JASC-PAL\r\n0100\r\n0\r\n", IMG_ERR_FORMAT, 0},
        {"count 257", "JASC-PAL\r\n0100\r\n257\r\n", IMG_ERR_FORMAT, 0},
        {"huge count", "JASC-PAL\r\n0100\r\n4294967297\r\n1 2 3\r\n", IMG_ERR_FORMAT, 0},
        {"last line without CR", "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6", IMG_ERR_FORMAT, 0},
        {"missing space", "JASC-PAL\r\n0100\r\n1\r\n1 2\r\n", IMG_ERR_FORMAT, 0},
        {"wrong version", "JASC-PAL\r\n0200\r\n1\r\n1 2 3\r\n", IMG_ERR_FORMAT, 0},
        {"no CR after version", "JASC-PAL\n0100\n1\n1 2 3\n", IMG_ERR_FORMAT, 0},
        {"not a text palette", "GIMP Palette\r\n", IMG_ERR_FORMAT, 0},
        {"empty", "", IMG_ERR_FORMAT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string body = c.body;
        if (c.count == 256 && c.expected == IMG_OK) {
            body = "JASC-PAL\r\n0100\r\n256\r\n";
            for (int i = 0; i < 256; ++i)
                body += std::to_string(i) + " 0 " + std::to_string(255 - i) + "\r\n";
        }
        write("p.pal", text(body));
        PaletteTable t{};
        EXPECT_EQ(pal_read_palette_psppal(path("p.pal").c_str(), &t), c.expected);
        if (c.expected == IMG_OK) {
            EXPECT_EQ(t.count, c.count);
        }
        if (c.count == 1 && c.expected == IMG_OK) {
            EXPECT_EQ(entry(t, 0), std::string(c.what) == "lower-case header" ? RGB(1, 2, 3) : RGB(1, 2, 255));
        }
        if (c.count == 256) {
            EXPECT_EQ(entry(t, 255), RGB(255, 0, 0));
        }
    }
    PaletteTable t{};
    EXPECT_EQ(pal_read_palette_psppal(path("missing.pal").c_str(), &t), IMG_ERR_OPEN);
}

TEST_F(PalFiles, RiffPalettes) {
    auto riff = [](uint16_t count, size_t entries, uint32_t chunk_size) {
        Bytes b = raw("RIFF\0\0\0\0PAL data");
        b.resize(20 + 4 + entries * 4, 0x11);
        put32(b, 4, (uint32_t)b.size() - 8);
        put32(b, 16, chunk_size);
        put16(b, 20, 0x300);
        put16(b, 22, count);
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
        int expected;
    };
    Bytes lower = riff(2, 2, 12);
    Bytes good = riff(2, 2, 12);
    std::memcpy(lower.data(), "riff", 4);
    std::memcpy(lower.data() + 8, "pal DATA", 8);
    const Case cases[] = {
        {"two entries", riff(2, 2, 12), IMG_OK},
        {"case of the tags ignored", lower, IMG_OK},
        {"count 0", riff(0, 2, 12), IMG_ERR_FORMAT},
        {"count beyond the chunk", riff(3, 2, 12), IMG_ERR_FORMAT},
        {"count beyond 256", riff(300, 300, 1204), IMG_ERR_FORMAT},
        {"chunk cut short", riff(2, 1, 12), IMG_ERR_READ},
        {"chunk smaller than its header", riff(2, 2, 2), IMG_ERR_FORMAT},
        {"no chunk size", Bytes(good.begin(), good.begin() + 18), IMG_ERR_READ},
        {"short head", text("RIFF"), IMG_ERR_READ},
        {"not RIFF", raw("RIFX\0\0\0\0PAL data\0\0\0\0"), IMG_ERR_FORMAT},
        {"huge chunk size, few bytes", riff(2, 2, 0xFFFFFFF0u), IMG_ERR_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("p.pal", c.file);
        PaletteTable t{};
        EXPECT_EQ(pal_read_palette_mspal(path("p.pal").c_str(), &t), c.expected);
        if (c.expected == IMG_OK) {
            EXPECT_EQ(t.count, 2);
            EXPECT_EQ(entry(t, 1), RGB(0x11, 0x11, 0x11));
        }
    }
}

TEST_F(PalFiles, RawPalettes) {
    PaletteTable t = table_of({RGB(1, 2, 3), RGB(4, 5, 6)});
    ASSERT_EQ(pal_write_palette_rgb(path("p.rgb").c_str(), &t), IMG_OK);
    Bytes f = read("p.rgb");
    ASSERT_EQ(f.size(), 4u + 1026);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 10), (Bytes{'R', 'G', 'B', '1', 2, 0, 1, 2, 3, 0}));
    PaletteTable back{};
    ASSERT_EQ(pal_read_palette_rgb(path("p.rgb").c_str(), &back), IMG_OK);
    EXPECT_EQ(std::memcmp(&back, &t, sizeof t), 0);

    Bytes full = {0x40, 0x58, 0x00, 0x01};
    for (int i = 0; i < 256; ++i)
        full.insert(full.end(), {(uint8_t)i, 0, 0, 0});
    write("full.rgb", full);
    ASSERT_EQ(pal_read_palette_rgb(path("full.rgb").c_str(), &back), IMG_OK);
    EXPECT_EQ(back.count, 256);
    EXPECT_EQ(entry(back, 200), RGB(200, 0, 0));

    struct Case {
        const char* what;
        Bytes file;
        int expected;
    };
    Bytes bad_count = f;
    put16(bad_count, 4, 300);
    const Case cases[] = {
        {"short tag", Bytes{'R', 'G'}, IMG_ERR_READ},
        {"short table", Bytes(f.begin(), f.begin() + 100), IMG_ERR_READ},
        {"short full table", Bytes(full.begin(), full.begin() + 100), IMG_ERR_READ},
        {"other tag", text("RGB2xxxx"), IMG_ERR_FORMAT},
        {"count beyond 256", bad_count, IMG_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("bad.rgb", c.file);
        EXPECT_EQ(pal_read_palette_rgb(path("bad.rgb").c_str(), &back), c.expected);
    }
    EXPECT_EQ(pal_read_palette_rgb(path("missing.rgb").c_str(), &back), IMG_ERR_OPEN);
}

TEST_F(PalFiles, BitmapPalettes) {
    struct Case {
        const char* what;
        BmpLayout layout;
        int expected;
        int count;
    };
    auto layout = [](uint16_t bits, uint32_t clr_used, uint32_t colors) {
        BmpLayout s;
        s.bits = bits;
        s.clr_used = clr_used;
        s.colors = colors;
        return s;
    };
    const Case cases[] = {
        {"1-bit", layout(1, 0, 2), IMG_OK, 2},
        {"8-bit with 5 colours", layout(8, 5, 5), IMG_OK, 5},
        {"24-bit with colours", layout(24, 3, 3), IMG_OK, 3},
        {"24-bit without", layout(24, 0, 0), IMG_ERR_FORMAT, 0},
        {"257 colours", layout(8, 257, 0), IMG_ERR_FORMAT, 0},
        {"table cut", layout(8, 0, 100), IMG_ERR_READ, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("p.bmp", bmp_file(c.layout));
        PaletteTable t{};
        EXPECT_EQ(pal_read_palette_bmp(path("p.bmp").c_str(), &t), c.expected);
        if (c.expected == IMG_OK) {
            EXPECT_EQ(t.count, c.count);
            EXPECT_EQ(entry(t, c.count - 1), RGB(255 - (c.count - 1), 2 * (c.count - 1), c.count - 1));
        }
    }
    Bytes not_bm = bmp_file(layout(1, 0, 2));
    not_bm[0] = 'X';
    write("x.bmp", not_bm);
    PaletteTable t{};
    EXPECT_EQ(pal_read_palette_bmp(path("x.bmp").c_str(), &t), IMG_ERR_FORMAT);
}

TEST_F(PalFiles, WritersRoundTripAndWriteTheExactText) {
    PaletteTable bw = table_of({RGB(0, 0, 0), RGB(255, 255, 255)});
    ASSERT_EQ(pal_write_palette_psppal(path("bw.pal").c_str(), &bw), IMG_OK);
    EXPECT_EQ(read("bw.pal"), text("JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n255 255 255\r\n"));

    ASSERT_EQ(pal_write_palette_mspal(path("bw.riff").c_str(), &bw), IMG_OK);
    Bytes riff = read("bw.riff");
    Bytes expected = raw("RIFF\x18\0\0\0PAL data\x0C\0\0\0");
    expected.insert(expected.end(), {0x00, 0x03, 2, 0, 0, 0, 0, 0, 255, 255, 255, 0});
    EXPECT_EQ(riff, expected);

    PaletteTable colors = table_of({RGB(1, 2, 3), RGB(200, 100, 50), RGB(9, 8, 7)});
    using Writer = int (*)(LPCSTR, const PaletteTable*);
    using Reader = int (*)(LPCSTR, PaletteTable*);
    const std::pair<Writer, Reader> formats[] = {{pal_write_palette_psppal, pal_read_palette_psppal},
                                                 {pal_write_palette_mspal, pal_read_palette_mspal},
                                                 {pal_write_palette_rgb, pal_read_palette_rgb}};
    for (auto [write_fn, read_fn] : formats) {
        ASSERT_EQ(write_fn(path("x").c_str(), &colors), IMG_OK);
        PaletteTable back{};
        ASSERT_EQ(read_fn(path("x").c_str(), &back), IMG_OK);
        ASSERT_EQ(back.count, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(entry(back, i), entry(colors, i));
    }
}

TEST_F(PalFiles, WriterFailures) {
    PaletteTable t = table_of({RGB(1, 2, 3)});
    for (auto write_fn : {pal_write_palette_psppal, pal_write_palette_mspal, pal_write_palette_rgb})
        EXPECT_EQ(write_fn(path("no/dir/p.pal").c_str(), &t), IMG_ERR_CREATE);
    platform_fail_allocations_after(0);
    EXPECT_EQ(pal_write_palette_mspal(path("p.pal").c_str(), &t), IMG_ERR_MEMORY);
    platform_fail_allocations_reset();
    EXPECT_FALSE(std::filesystem::exists(path("p.pal")));
    // Tables that cannot be palettes are refused rather than written from beyond their entries.
    t.count = 300;
    EXPECT_EQ(pal_write_palette_psppal(path("p.pal").c_str(), &t), IMG_ERR_FORMAT);
    EXPECT_EQ(pal_write_palette_mspal(path("p.pal").c_str(), &t), IMG_ERR_FORMAT);
    EXPECT_FALSE(std::filesystem::exists(path("p.pal")));
}

TEST_F(PalFiles, ExtractTriesFormatsInTheOrderOfTheExtension) {
    PaletteTable colors = table_of({RGB(1, 2, 3)});
    ASSERT_EQ(pal_write_palette_rgb(path("raw.pal").c_str(), &colors), IMG_OK);
    ASSERT_EQ(pal_write_palette_rgb(path("raw.RGB").c_str(), &colors), IMG_OK);
    ASSERT_EQ(pal_write_palette_psppal(path("text.PaL").c_str(), &colors), IMG_OK);
    ASSERT_EQ(pal_write_palette_psppal(path("text.xyz").c_str(), &colors), IMG_OK);
    ASSERT_EQ(pal_write_palette_mspal(path("riff.rgb").c_str(), &colors), IMG_OK);
    ASSERT_EQ(pal_write_palette_mspal(path("riff").c_str(), &colors), IMG_OK);
    std::filesystem::create_directories(path("dir.pal"));
    ASSERT_EQ(pal_write_palette_rgb(path("dir.pal/raw").c_str(), &colors), IMG_OK);
    std::filesystem::copy_file(fixture("depth4.bmp"), path("pic.pal"));
    write("junk.pal", text("junk"));
    struct Case {
        const char* name;
        int expected, type;
    };
    const Case cases[] = {
        {"raw.pal", IMG_OK, PAL_TYPE_RAW},   {"raw.RGB", IMG_OK, PAL_TYPE_RAW},
        {"text.PaL", IMG_OK, PAL_TYPE_TEXT}, {"text.xyz", IMG_OK, PAL_TYPE_TEXT},
        {"riff.rgb", IMG_OK, PAL_TYPE_RIFF}, {"riff", IMG_OK, PAL_TYPE_RIFF},
        {"dir.pal/raw", IMG_OK, PAL_TYPE_RAW}, {"pic.pal", IMG_OK, PAL_TYPE_BITMAP},
        {"junk.pal", IMG_ERR_READ, -1},      {"missing.pal", IMG_ERR_OPEN, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteTable t{};
        int type = -1;
        EXPECT_EQ(pal_extract_palette(path(c.name).c_str(), &t, &type), c.expected);
        EXPECT_EQ(type, c.type);
        if (c.expected == IMG_OK && c.type != PAL_TYPE_BITMAP) {
            EXPECT_EQ(entry(t, 0), RGB(1, 2, 3));
        }
    }
    PaletteTable t{};
    EXPECT_EQ(pal_extract_palette(path("raw.pal").c_str(), &t, nullptr), IMG_OK);
}

TEST(PalTable, NormalizeFillsWithWhite) {
    struct Case {
        SHORT count, expected;
    };
    for (Case c : {Case{0, 16}, Case{3, 16}, Case{16, 16}, Case{17, 256}, Case{20, 256}, Case{256, 256}}) {
        PaletteTable t{};
        t.count = c.count;
        for (int i = 0; i < c.count; ++i)
            t.entries[i] = RGB(i, 0, 0);
        EXPECT_EQ(pal_normalize_palette(&t), &t);
        EXPECT_EQ(t.count, c.expected);
        for (int i = 0; i < c.expected; ++i)
            EXPECT_EQ(entry(t, i), i < c.count ? RGB(i, 0, 0) : RGB(255, 255, 255)) << i;
    }
}

TEST(PalTable, LookupColor) {
    PaletteTable t = table_of({RGB(1, 2, 3), RGB(4, 5, 6), RGB(4, 5, 6)});
    t.entries[1] |= 0x01000000; // the top byte is not compared
    EXPECT_EQ(pal_lookup_color(RGB(4, 5, 6), t.entries, t.count), 1);
    EXPECT_EQ(pal_lookup_color(RGB(1, 2, 3), t.entries, t.count), 0);
    EXPECT_EQ(pal_lookup_color(RGB(7, 7, 7), t.entries, t.count), -1);
    EXPECT_EQ(pal_lookup_color(RGB(1, 2, 3), t.entries, 0), -1);
}

} // namespace

namespace {

TEST(PalTable, GdiPalettesRoundTrip) {
    PaletteTable t{};
    t.count = 3;
    t.entries[0] = RGB(1, 2, 3);
    t.entries[1] = RGB(200, 100, 50);
    t.entries[2] = RGB(255, 255, 255);
    HPALETTE palette = pal_create_palette(&t);
    ASSERT_NE(palette, (HPALETTE)0);
    PALETTEENTRY e[3];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 3, e), 3u);
    EXPECT_EQ(e[1].peRed, 200);
    EXPECT_EQ(e[1].peBlue, 50);
    EXPECT_EQ(e[1].peFlags, 0);
    PaletteTable back{};
    pal_get_palette(palette, &back, 3);
    EXPECT_EQ(back.count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entry(back, i), entry(t, i));
    // Only the entries the palette has are taken.
    pal_get_palette(palette, &back, 200);
    EXPECT_EQ(back.count, 3);
    DeleteObject(palette);
    platform_fail_allocations_after(0);
    EXPECT_EQ(pal_create_palette(&t), (HPALETTE)0);
    platform_fail_allocations_reset();
}

} // namespace

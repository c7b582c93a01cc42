// Loading pictures from the program's bitmap resources.
#include "img_test_support.h"

using namespace imgtest;

namespace {

class ImgResource : public TempDirTest {};

TEST_F(ImgResource, LoadsByNumberAndByName) {
    struct Case {
        LPCSTR name;
        const char* fixture_name;
    };
    const Case cases[] = {{MAKEINTRESOURCEA(2000), "depth4"}, {"RLEPICTURE", "rle8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture_name);
        Dib dib{};
        ASSERT_EQ(img_load_resource(GetModuleHandleA(nullptr), c.name, &dib), IMG_OK);
        EXPECT_EQ(dib.header.biCompression, (DWORD)BI_RGB);
        PixelListing listing = read_listing(fixture(std::string(c.fixture_name) + ".txt"));
        for (const auto& [xy, color] : listing.pixels)
            ASSERT_EQ(img_get_pixel(&dib, xy.first, xy.second, 0), color);
        img_free_dib(&dib);
    }
}

TEST_F(ImgResource, MissingAndShortResources) {
    Dib dib{};
    EXPECT_EQ(img_load_resource(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1999), &dib), IMG_ERR_RESOURCE);
    EXPECT_EQ(dib.bits, (HGLOBAL)0);
    // Its colour table runs past the end of the resource: never read beyond it.
    EXPECT_EQ(img_load_resource(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2001), &dib), IMG_ERR_READ);
    EXPECT_EQ(dib.bits, (HGLOBAL)0);
}

} // namespace

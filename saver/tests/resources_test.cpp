// The program's resource script, compiled by the real resource compiler and linked into this test.
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(SaverResources, DisplayNameIsStringOne) {
    char name[64];
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 1, name, sizeof name), 14);
    EXPECT_STREQ(name, "Glenmoor Views");
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE color_count;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(SaverResources, IconIsOne32By32ImageOf16Colours) {
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(LoadIconA(self, MAKEINTRESOURCEA(8000)), nullptr);

    HRSRC group = FindResourceA(self, MAKEINTRESOURCEA(8000), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* dir = static_cast<const WORD*>(LockResource(LoadResource(self, group)));
    ASSERT_EQ(dir[2], 1) << "one image";
    IconGroupEntry entry;
    std::memcpy(&entry, dir + 3, sizeof entry);
    EXPECT_EQ(entry.width, 32);
    EXPECT_EQ(entry.height, 32);
    EXPECT_EQ(entry.color_count, 16);

    HRSRC image = FindResourceA(self, MAKEINTRESOURCEA(entry.id), RT_ICON);
    ASSERT_NE(image, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(self, image)));
    EXPECT_EQ(header->biWidth, 32);
    EXPECT_EQ(header->biHeight, 64) << "picture and mask";
    EXPECT_EQ(header->biBitCount, 4);
}

TEST(SaverResources, VersionBlockNamesTheProduct) {
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(self, &handle);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(self, 0, size, block.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);

    const struct {
        const char* name;
        const char* text;
    } strings[] = {
        {"FileVersion", "1.0"},
        {"ProductVersion", "1.0"},
        {"FileDescription", "Glenmoor Views Screensaver"},
        {"InternalName", "GLENMOOR.SCR"},
        {"OriginalFilename", "Glenmoor Views.scr"},
        {"ProductName", "Glenmoor Views"},
        {"CompanyName", "Marrowby Systems"},
    };
    for (const auto& s : strings) {
        const std::string query = std::string("\\StringFileInfo\\040904E4\\") + s.name;
        ASSERT_TRUE(VerQueryValueA(block.data(), query.c_str(), &value, &length)) << s.name;
        EXPECT_STREQ(static_cast<const char*>(value), s.text) << s.name;
    }
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\LegalCopyright", &value, &length));
    const std::string copyright = static_cast<const char*>(value);
    EXPECT_NE(copyright.find("1999"), std::string::npos);
    EXPECT_NE(copyright.find("Marrowby Systems"), std::string::npos);
}

}  // namespace

// The test program carries resources compiled by the real resource compiler from data/test.rc.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "../resource_icons.h"

namespace {

TEST(ResourcesTest, StringsLoadAndTruncate)
{
    char buf[64];
    EXPECT_EQ(LoadStringA(nullptr, 1, buf, sizeof buf), 14);
    EXPECT_STREQ(buf, "Glenmoor Views");
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 2, buf, sizeof buf), 13);
    EXPECT_STREQ(buf, "Caf\xE9 \"quoted\"");
    EXPECT_EQ(LoadStringA(nullptr, 17, buf, sizeof buf), 12);
    EXPECT_STREQ(buf, "second block");
    EXPECT_EQ(LoadStringA(nullptr, 1, buf, 5), 4);
    EXPECT_STREQ(buf, "Glen");
    for (UINT missing : {3u, 16u, 500u}) {
        std::strcpy(buf, "x");
        EXPECT_EQ(LoadStringA(nullptr, missing, buf, sizeof buf), 0) << missing;
        EXPECT_STREQ(buf, "") << missing;
    }
}

TEST(ResourcesTest, FindLoadLockAndSize)
{
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD size;
    };
    const Case cases[] = {
        {MAKEINTRESOURCEA(2000), RT_BITMAP, 56},  // the bitmap file without its 14-byte file header
        {"#2000", RT_BITMAP, 56},
        {"payload", RT_RCDATA, 11},
        {"PAYLOAD", MAKEINTRESOURCEA(10), 11},
    };
    for (const auto& c : cases) {
        HRSRC r = FindResourceA(nullptr, c.name, c.type);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(SizeofResource(nullptr, r), c.size);
        HGLOBAL g = LoadResource(nullptr, r);
        ASSERT_NE(g, nullptr);
        EXPECT_NE(LockResource(g), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(LockResource(g)) % 4, 0u);
        FreeResource(g);
    }
    HRSRC bitmap = FindResourceA(nullptr, MAKEINTRESOURCEA(2000), RT_BITMAP);
    auto* bmi = static_cast<BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, bitmap)));
    EXPECT_EQ(bmi->biSize, 40u);
    EXPECT_EQ(bmi->biWidth, 2);
    EXPECT_EQ(bmi->biBitCount, 24);
    HRSRC payload = FindResourceA(nullptr, "payload", RT_RCDATA);
    auto* raw = static_cast<const char*>(LockResource(LoadResource(nullptr, payload)));
    EXPECT_EQ(std::string(raw, 9), "raw bytes");
    EXPECT_EQ(FindResourceA(nullptr, "Payload", RT_RCDATA), FindResourceA(nullptr, "payload", RT_RCDATA));
}

TEST(ResourcesTest, MissingResourcesSayWhy)
{
    SetLastError(0);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(9999), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(8001), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(uintptr_t{0x4444})), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1234)), nullptr);
}

TEST(ResourcesTest, IconsAreSharedAndPickTheStandardSize)
{
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(8000));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(8000)), icon);
    plat::IconImage image;
    ASSERT_TRUE(plat::icon_image(icon, image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.bits, 8);
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.data);
    EXPECT_EQ(header->biWidth, 32);
    EXPECT_EQ(header->biHeight, 64);

    HICON app = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
    EXPECT_NE(app, nullptr);
    EXPECT_NE(app, icon);
    EXPECT_FALSE(plat::icon_image(app, image));
}

TEST(ResourcesTest, VersionBlockOfTheProgram)
{
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    DWORD handle = 99;
    DWORD size = GetFileVersionInfoSizeA(self, &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(self, 0, size, block.data()));
    EXPECT_FALSE(GetFileVersionInfoA(self, 0, size / 4, block.data()));

    void* value = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &len));
    ASSERT_EQ(len, sizeof(VS_FIXEDFILEINFO));
    auto* fixed = static_cast<VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);

    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &len));
    ASSERT_EQ(len, 4u);
    EXPECT_EQ(static_cast<WORD*>(value)[0], 0x409);
    EXPECT_EQ(static_cast<WORD*>(value)[1], 1252);

    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\CompanyName", &value, &len));
    EXPECT_STREQ(static_cast<char*>(value), "Marrowby Systems");
    EXPECT_EQ(len, 17u);
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\stringfileinfo\\040904e4\\FileVersion", &value, &len));
    EXPECT_STREQ(static_cast<char*>(value), "1.2");
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\Missing", &value, &len));

    EXPECT_EQ(GetFileVersionInfoSizeA("/no/such/file.exe", &handle), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace

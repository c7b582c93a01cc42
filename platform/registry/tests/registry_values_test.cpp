#include <cstring>

#include "registry_fixture.h"

namespace {

constexpr char kSaverKey[] = "Software\\Marrowby Systems\\Glenmoor Views Screensaver";

TEST_F(RegistryTest, KeysAreCreatedOpenedAndNamedWithoutRegardToCase)
{
    HKEY k = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSaverKey, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(k, nullptr);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSaverKey, 0, nullptr, REG_OPTION_NON_VOLATILE, 0x2001F, nullptr, &k,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSaverKey, 0, nullptr, 0, 0x2001F, nullptr, &k, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\marrowby systems\\GLENMOOR views screensaver", 0, KEY_READ, &k),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Marrowby Systems", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kSaverKey, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ValueResultsAsOnWindows)
{
    HKEY k = create(kSaverKey);
    ASSERT_EQ(set_dword(k, "Speed", 3), ERROR_SUCCESS);
    ASSERT_EQ(set_string(k, "LastScene", "Heather.gmv"), ERROR_SUCCESS);

    struct Case {
        const char* what;
        const char* name;
        DWORD buffer;  // bytes offered; 0 = no buffer at all
        LONG result;
        DWORD size;  // size reported back
        DWORD type;
    };
    const Case cases[] = {
        {"dword", "Speed", 4, ERROR_SUCCESS, 4, REG_DWORD},
        {"dword, name in other case", "SPEED", 4, ERROR_SUCCESS, 4, REG_DWORD},
        {"dword into 2 bytes", "Speed", 2, ERROR_MORE_DATA, 4, REG_DWORD},
        {"string counts its zero", "LastScene", 64, ERROR_SUCCESS, 12, REG_SZ},
        {"string without room for the zero", "LastScene", 11, ERROR_MORE_DATA, 12, REG_SZ},
        {"size only", "lastscene", 0, ERROR_SUCCESS, 12, REG_SZ},
        {"missing value", "Size", 4, ERROR_FILE_NOT_FOUND, 4, 0},
    };
    for (const auto& c : cases) {
        BYTE buf[64];
        std::memset(buf, 0xcc, sizeof buf);
        DWORD size = c.buffer, type = 0;
        LONG r = RegQueryValueExA(k, c.name, nullptr, &type, c.buffer ? buf : nullptr, &size);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(size, c.size) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
        if (r == ERROR_MORE_DATA) {
            EXPECT_EQ(buf[0], 0xcc) << c.what << ": buffer untouched";
        }
    }
    char text[64];
    DWORD size = sizeof text;
    RegQueryValueExA(k, "LastScene", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    EXPECT_STREQ(text, "Heather.gmv");
    EXPECT_EQ(get_dword(k, "Speed"), 3u);

    EXPECT_EQ(RegDeleteValueA(k, "speed"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(k, "Speed"), ERROR_FILE_NOT_FOUND);
    LONG r;
    get_dword(k, "Speed", &r);
    EXPECT_EQ(r, ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    EXPECT_EQ(set_dword(k, "Speed", 1), ERROR_INVALID_HANDLE);
    get_dword(k, "Speed", &r);
    EXPECT_EQ(r, ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, StringsAreKeptUpToTheirZero)
{
    HKEY k = create("Software\\Test");
    // A size without the zero, or one running past it: what is stored is the text and one zero.
    EXPECT_EQ(RegSetValueExA(k, "a", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(k, "b", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab\0cd"), 6), ERROR_SUCCESS);
    for (auto [name, expected] : {std::pair{"a", "abc"}, std::pair{"b", "ab"}}) {
        char buf[16];
        DWORD size = sizeof buf;
        EXPECT_EQ(RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
        EXPECT_STREQ(buf, expected);
        EXPECT_EQ(size, strlen(expected) + 1);
    }
    BYTE blob[] = {0, 1, 2, 0xff};
    EXPECT_EQ(RegSetValueExA(k, "blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    BYTE back[8];
    DWORD size = sizeof back, type = 0;
    EXPECT_EQ(RegQueryValueExA(k, "blob", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(back, blob, 4), 0);
    RegCloseKey(k);
}

TEST_F(RegistryTest, DefaultValuesThroughRegQueryValue)
{
    HKEY k = create("Software\\Test");
    char buf[32];
    LONG size = sizeof buf;
    EXPECT_EQ(RegQueryValueA(k, nullptr, buf, &size), ERROR_SUCCESS);  // no default: empty text
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(size, 1);
    EXPECT_EQ(RegSetValueA(k, "Sub", REG_SZ, "hello", 0), ERROR_SUCCESS);
    size = sizeof buf;
    EXPECT_EQ(RegQueryValueA(k, "sub", buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(size, 6);
    size = 3;
    EXPECT_EQ(RegQueryValueA(k, "sub", buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(RegQueryValueA(k, "nothing", buf, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_ACCESS_DENIED);  // has subkeys
    EXPECT_EQ(RegDeleteKeyA(k, "Sub"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueA(k, "sub", buf, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
}

TEST_F(RegistryTest, FileIsReadableRegistryExportText)
{
    HKEY k = create(kSaverKey);
    set_dword(k, "Speed", 3);
    set_string(k, "LastScene", "C:\\Scenes\\\"Moor\".gmv");
    RegCloseKey(k);
    EXPECT_EQ(contents(),
              "REGEDIT4\n\n"
              "[HKEY_CURRENT_USER\\Software\\Marrowby Systems\\Glenmoor Views Screensaver]\n"
              "\"Speed\"=dword:00000003\n"
              "\"LastScene\"=\"C:\\\\Scenes\\\\\\\"Moor\\\".gmv\"\n\n");
}

TEST_F(RegistryTest, HandEditedFileIsRead)
{
    write_file(
        "\xEF\xBB\xBFREGEDIT4\r\n"
        "; edited by hand\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
        "\"ScreenSaveUsePassword\"=dword:1\r\n"
        "@=\"desk\"\r\n"
        "\"Pattern\"=hex:01,02,\\\r\n"
        "  03,04\r\n"
        "\"Path\"=hex(2):61,62,00\r\n");
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(get_dword(k, "ScreenSaveUsePassword"), 1u);
    BYTE buf[8];
    DWORD size = sizeof buf, type = 0;
    EXPECT_EQ(RegQueryValueExA(k, "Pattern", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buf[3], 4);
    size = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(k, "path", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    size = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "desk");
    RegCloseKey(k);
}

TEST_F(RegistryTest, UnparseableFileIsNeverOverwritten)
{
    const std::string broken = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Test]\n\"Speed\"=dword:zz\n";
    write_file(broken);
    testing::internal::CaptureStderr();
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(set_dword(HKEY_CURRENT_USER, "Speed", 1), ERROR_REGISTRY_CORRUPT);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file), std::string::npos) << said;
    EXPECT_NE(said.find("line 4"), std::string::npos) << said;
    EXPECT_EQ(contents(), broken);

    // Once mended by hand, it is used again.
    write_file("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Test]\n\"Speed\"=dword:00000002\n");
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(get_dword(k, "Speed"), 2u);
    RegCloseKey(k);
}

TEST_F(RegistryTest, ParseErrorsAreCaught)
{
    const char* bad[] = {
        "not a registry\n",
        "REGEDIT4\n\"Speed\"=dword:1\n",                       // value outside any key
        "REGEDIT4\n[HKEY_NOWHERE\\x]\n",                       // unknown root
        "REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"open\n",    // unterminated string
        "REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:1,zz\n",  // bad byte
        "REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=dword:123456789\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\x]\nrubbish\n",
    };
    for (const char* text : bad) {
        write_file(text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(set_dword(HKEY_CURRENT_USER, "v", 1), ERROR_REGISTRY_CORRUPT) << text;
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << text;
        EXPECT_EQ(contents(), text);
    }
}

TEST_F(RegistryTest, NamesWithLineBreaksAreRefusedSoTheFileStaysReadable)
{
    HKEY k = create("Software\\Test");
    EXPECT_EQ(set_dword(k, "two\nlines", 1), ERROR_INVALID_PARAMETER);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExA(k, "bad\r\nkey", 0, nullptr, 0, KEY_WRITE, nullptr, &sub, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(set_string(k, "text", "a value\nacross lines"), ERROR_SUCCESS);  // data may hold them
    char buf[32];
    DWORD size = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(k, "text", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "a value\nacross lines");
    RegCloseKey(k);
}

}  // namespace

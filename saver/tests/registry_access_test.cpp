#include "registry_access.h"

#include <cstring>

#include "shell_fixture.h"

namespace {

const char* const kKey = "Software\\Glenmoor Test";

class RegistryAccess : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        key_ = reg_create_key(HKEY_CURRENT_USER, kKey);
        ASSERT_NE(key_, nullptr);
    }
    void TearDown() override {
        reg_close_key(key_);
        ShellTest::TearDown();
    }
    void set_raw(const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
};

TEST_F(RegistryAccess, OpenFailsForAMissingKeyAndNeverCreatesIt) {
    EXPECT_EQ(reg_open_key(HKEY_CURRENT_USER, "Software\\No Such Key"), nullptr);
    EXPECT_EQ(reg_open_key(HKEY_CURRENT_USER, "Software\\No Such Key"), nullptr);
}

TEST_F(RegistryAccess, CreatedKeyOpensAgain) {
    HKEY again = reg_open_key(HKEY_CURRENT_USER, kKey);
    ASSERT_NE(again, nullptr);
    reg_close_key(again);
}

TEST_F(RegistryAccess, DwordRoundTripAndDefault) {
    EXPECT_EQ(reg_get_dword(key_, "Missing", 42u), 42u);
    EXPECT_EQ(reg_set_dword(key_, "Number", 0xDEADBEEFu), 0);
    EXPECT_EQ(reg_get_dword(key_, "Number", 42u), 0xDEADBEEFu);
    EXPECT_EQ(reg_get_dword(key_, "NUMBER", 42u), 0xDEADBEEFu) << "names compare without regard to case";
}

TEST_F(RegistryAccess, DwordOfAValueLongerThanFourBytesIsTheDefault) {
    ASSERT_EQ(reg_set_string(key_, "Text", "a long string"), 0);
    EXPECT_EQ(reg_get_dword(key_, "Text", 7u), 7u);
}

TEST_F(RegistryAccess, DwordOfAShortValueReadsOnlyItsBytes) {
    const BYTE two[2] = {0x34, 0x12};
    set_raw("Short", REG_BINARY, two, sizeof two);
    EXPECT_EQ(reg_get_dword(key_, "Short", 7u), 0x1234u);
}

TEST_F(RegistryAccess, StringRoundTripCountsTheTerminatingZero) {
    ASSERT_EQ(reg_set_string(key_, "Name", "scene.gmv"), 0);
    char buffer[256] = "garbage";
    EXPECT_EQ(reg_get_string(key_, "Name", "default", buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "scene.gmv");
}

TEST_F(RegistryAccess, StringFailuresGiveTheDefaultAndZero) {
    ASSERT_EQ(reg_set_string(key_, "Long", "0123456789"), 0);
    struct Case {
        const char* name;
        DWORD capacity;
    } cases[] = {{"Missing", 16}, {"Long", 10}, {"Long", 4}};
    for (const Case& c : cases) {
        char buffer[16] = "garbage";
        EXPECT_EQ(reg_get_string(key_, c.name, "dflt", buffer, c.capacity), 0u) << c.name << " " << c.capacity;
        EXPECT_STREQ(buffer, c.capacity > 4 ? "dflt" : "dfl") << "the default is cut to the buffer";
    }
}

TEST_F(RegistryAccess, StringStoredWithoutTerminatorIsTerminated) {
    set_raw("Raw", REG_BINARY, "abc", 3);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(reg_get_string(key_, "Raw", "", buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(RegistryAccess, StringStoredWithoutTerminatorThatFillsTheBufferIsNotCut) {
    set_raw("Raw", REG_BINARY, "abcd", 4);
    char buffer[4];
    EXPECT_EQ(reg_get_string(key_, "Raw", "d", buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "d");
}

TEST_F(RegistryAccess, WritesFailOnAClosedKey) {
    HKEY key = reg_create_key(HKEY_CURRENT_USER, "Software\\Glenmoor Closed");
    ASSERT_NE(key, nullptr);
    reg_close_key(key);
    EXPECT_EQ(reg_set_dword(key, "Number", 1), 1);
    EXPECT_EQ(reg_set_string(key, "Name", "x"), 1);
}

}  // namespace

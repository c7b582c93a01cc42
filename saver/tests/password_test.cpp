#include "password.h"

#include "registry_access.h"
#include "shell_fixture.h"

namespace {

class PasswordTest : public ShellTest {
protected:
    void set_switch(DWORD value) {
        HKEY key = reg_create_key(HKEY_CURRENT_USER, PASSWORD_KEY);
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(reg_set_dword(key, PASSWORD_SWITCH, value), 0);
        reg_close_key(key);
    }
    // The cursor's display count, read without changing it.
    static int cursor_count() {
        ShowCursor(TRUE);
        return ShowCursor(FALSE);
    }
};

TEST_F(PasswordTest, FlagFollowsTheSystemSwitch) {
    password_load_flag();
    EXPECT_EQ(g_saver.flags & SF_PASSWORD, 0u) << "no key: no password";

    struct Case {
        DWORD value;
        bool wanted;
    } cases[] = {{0, false}, {1, true}, {5, true}, {0, false}};
    for (const Case& c : cases) {
        set_switch(c.value);
        password_load_flag();
        EXPECT_EQ((g_saver.flags & SF_PASSWORD) != 0, c.wanted) << "switch " << c.value;
    }
}

TEST_F(PasswordTest, FlagLoadingLeavesOtherFlagsAlone) {
    set_switch(1);
    g_saver.flags = SF_MEMDC | SF_FAILED;
    password_load_flag();
    EXPECT_EQ(g_saver.flags, static_cast<DWORD>(SF_MEMDC | SF_FAILED | SF_PASSWORD));
}

TEST_F(PasswordTest, WithoutAPasswordTheSaverClosesAtOnce) {
    const int before = cursor_count();
    EXPECT_NE(saver_verify_password(nullptr), 0);
    EXPECT_EQ(cursor_count(), before);
}

TEST_F(PasswordTest, MissingSystemLibraryLetsTheSaverCloseAndRestoresState) {
    g_saver.flags = SF_PASSWORD;
    const int before = cursor_count();
    EXPECT_NE(saver_verify_password(nullptr), 0);
    EXPECT_EQ(g_saver.flags, static_cast<DWORD>(SF_PASSWORD)) << "SF_VERIFYING is cleared again";
    EXPECT_EQ(cursor_count(), before) << "the cursor is hidden again as often as it was shown";
}

TEST_F(PasswordTest, ACheckAlreadyOnTheScreenRefusesASecondOne) {
    g_saver.flags = SF_PASSWORD | SF_VERIFYING;
    const int before = cursor_count();
    EXPECT_EQ(saver_verify_password(nullptr), 0);
    EXPECT_EQ(g_saver.flags, static_cast<DWORD>(SF_PASSWORD | SF_VERIFYING));
    EXPECT_EQ(cursor_count(), before);
}

TEST_F(PasswordTest, PreviewNeverAsks) {
    g_saver.mode = MODE_PREVIEW;
    g_saver.flags = SF_PASSWORD | SF_VERIFYING;
    EXPECT_NE(saver_verify_password(nullptr), 0);
}

TEST_F(PasswordTest, ChangeWithoutTheSystemLibraryShowsNothing) {
    saver_change_password(nullptr);
    saver_change_password(reinterpret_cast<HWND>(static_cast<intptr_t>(1234)));
    EXPECT_EQ(g_saver.hwnd, nullptr);
}

}  // namespace

// The entry point: each mode makes the window it should (or none) and runs the loop only with one.
//
// The real window procedure is not linked here: this one records what the entry made and ends the
// saver on its first timer tick, as an input would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <platform_ext.h>

#include "saver_entry.h"

namespace {

struct Seen {
    bool created = false;
    RECT client{};
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = nullptr;
    BOOL running_at_create = TRUE;
    BOOL running_in_loop = FALSE;
};
Seen g_seen;

}  // namespace

LRESULT CALLBACK saver_wnd_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        g_seen.created = true;
        GetClientRect(hwnd, &g_seen.client);
        g_seen.style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        g_seen.ex_style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
        g_seen.parent = GetParent(hwnd);
        g_seen.running_at_create = platform_screensaver_running();
        SetTimer(hwnd, 86, 100, nullptr);
        return 0;
    case WM_TIMER:
        g_seen.running_in_loop = platform_screensaver_running();
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wparam, lparam);
    }
}

namespace {

class Entry : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("PLATFORM_DISPLAY", "headless", 1);
        // Nothing here should touch the registry; if something does, it is a file of this test's own.
        std::string reg = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                          "/entry_test_" + std::to_string(getpid()) + ".reg";
        setenv("PLATFORM_REGISTRY", reg.c_str(), 1);
        platform_clock_set_virtual(TRUE);
    }
    void SetUp() override
    {
        g_saver = SaverState{};
        g_seen = Seen{};
        UnregisterClassA(SAVER_CLASS_NAME, nullptr);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    static int run(const std::string& command_line)
    {
        std::string copy = command_line;
        return WinMain(GetModuleHandleA(nullptr), nullptr, copy.data(), SW_SHOWNORMAL);
    }
    static bool quit_posted()
    {
        MSG m;
        return PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT;
    }
};

TEST_F(Entry, SaverModeCoversTheScreenWithATopmostPopupAndRunsTheLoop)
{
    EXPECT_EQ(run("/s"), 0);
    ASSERT_TRUE(g_seen.created);
    EXPECT_EQ(g_seen.client.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(g_seen.client.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(g_seen.style & (WS_POPUP | WS_CLIPCHILDREN | WS_CHILD), static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN));
    EXPECT_TRUE(g_seen.ex_style & WS_EX_TOPMOST);
    EXPECT_FALSE(g_seen.running_at_create);
    EXPECT_TRUE(g_seen.running_in_loop);
    EXPECT_FALSE(platform_screensaver_running());
    EXPECT_EQ(g_saver.mouse_threshold, 8);
    EXPECT_STREQ(g_saver.banner, SAVER_FAILURE_TEXT);
    EXPECT_EQ(g_saver.mode, MODE_SAVER);
    EXPECT_FALSE(IsWindow(g_saver.hwnd));
    EXPECT_EQ(platform_window_count(), 0);
}

TEST_F(Entry, PreviewIsADisabledChildOfTheGivenWindowAtItsSize)
{
    HWND foreign = platform_create_foreign_window(100, 100, 152, 112);
    EXPECT_EQ(run("/p " + std::to_string(reinterpret_cast<uintptr_t>(foreign))), 0);
    ASSERT_TRUE(g_seen.created);
    EXPECT_EQ(g_seen.parent, foreign);
    EXPECT_EQ(g_seen.style & (WS_CHILD | WS_DISABLED), static_cast<DWORD>(WS_CHILD | WS_DISABLED));
    EXPECT_EQ(g_seen.client.right, 152);
    EXPECT_EQ(g_seen.client.bottom, 112);
    EXPECT_EQ(g_saver.client.right - g_saver.client.left, 152);  // the parent's rectangle, as read
    EXPECT_TRUE(g_seen.running_in_loop);
    platform_destroy_foreign_window(foreign);
}

TEST_F(Entry, ModesWithoutAWindowEndAtOnceWithTheQuitMessagePosted)
{
    for (const char* line : {"/p 999", "/p", "", "/c", "/a"}) {
        SCOPED_TRACE(line);
        SetUp();
        EXPECT_EQ(run(line), 0);
        EXPECT_FALSE(g_seen.created);
        EXPECT_EQ(g_saver.hwnd, nullptr);
        EXPECT_TRUE(quit_posted());
        EXPECT_FALSE(platform_screensaver_running());
    }
}

TEST_F(Entry, ASecondInstanceReturnsAtOnce)
{
    std::string line = "/s";
    EXPECT_EQ(WinMain(nullptr, reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1)), line.data(), SW_SHOWNORMAL), 0);
    EXPECT_FALSE(g_seen.created);
    EXPECT_EQ(g_saver.mouse_threshold, 0);
    WNDCLASSA wc;
    EXPECT_FALSE(GetClassInfoA(nullptr, SAVER_CLASS_NAME, &wc));
}

TEST_F(Entry, TheClassIsRegisteredAsTheSaverExpects)
{
    ASSERT_EQ(saver_register_class(nullptr), 0);
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(nullptr, SAVER_CLASS_NAME, &wc));
    EXPECT_EQ(wc.style, 0x102Bu);
    EXPECT_EQ(wc.lpfnWndProc, saver_wnd_proc);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_NE(wc.hCursor, nullptr);
    EXPECT_NE(saver_register_class(nullptr), 0);  // already there: fails
}

}  // namespace

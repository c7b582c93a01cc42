// The saver window's procedure on a real window: input that ends the saver, what it ignores, the failure
// banner and its timer, and repaints.
#include "window_test_fixture.h"

namespace {

using WindowTest = SaverWindowTest;

LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendMessageA(g_saver.hwnd, message, wparam, lparam);
}

TEST_F(WindowTest, MouseMovesBeyondTheThresholdEndTheSaver)
{
    open();
    struct Case {
        int x, y;
        bool closes;
    } cases[] = {
        {108, 108, false}, {92, 92, false}, {109, 100, true}, {100, 91, true}, {100, 100, false},
    };
    for (const Case& c : cases) {
        g_saver.start_cursor = POINT{100, 100};
        send(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(close_posted(), c.closes) << c.x << "," << c.y;
    }
    // Coordinates are signed: left of the screen edge is a move, not a large positive number.
    g_saver.start_cursor = POINT{5, 5};
    send(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-3), 5));
    EXPECT_FALSE(close_posted());
    send(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-4), 5));
    EXPECT_TRUE(close_posted());
}

TEST_F(WindowTest, KeysAndButtonsEndTheSaverExceptWhileThePasswordIsChecked)
{
    open();
    const UINT inputs[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    for (UINT m : inputs) {
        send(m, m == WM_KEYDOWN ? 'A' : 0);
        EXPECT_TRUE(close_posted()) << m;
    }
    for (DWORD busy : {static_cast<DWORD>(SF_VERIFYING), static_cast<DWORD>(SF_CLOSING)}) {
        g_saver.flags |= busy;
        for (UINT m : inputs) {
            send(m);
            EXPECT_FALSE(close_posted()) << m;
        }
        send(WM_MOUSEMOVE, 0, MAKELPARAM(150, 110));
        EXPECT_FALSE(close_posted());
        g_saver.flags &= ~busy;
    }
}

TEST_F(WindowTest, LosingTheActiveApplicationEndsTheSaver)
{
    open();
    send(WM_ACTIVATEAPP, TRUE);
    EXPECT_FALSE(close_posted());
    send(WM_ACTIVATEAPP, FALSE);
    EXPECT_TRUE(close_posted());
    g_saver.flags |= SF_VERIFYING;
    send(WM_ACTIVATEAPP, FALSE);
    EXPECT_FALSE(close_posted());
    g_saver.flags &= ~static_cast<DWORD>(SF_VERIFYING);
    // The same through the display: the program loses the focus to another one.
    platform_inject_focus(FALSE);
    run_ticks(5, [] { return !IsWindow(g_saver.hwnd); });
    EXPECT_FALSE(IsWindow(g_saver.hwnd));
}

TEST_F(WindowTest, ScreenSaveAndCloseCommandsAreIgnored)
{
    open();
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_CLOSE), 0);
    EXPECT_FALSE(close_posted());
    run_ticks(2);
    EXPECT_TRUE(IsWindow(g_saver.hwnd));
    EXPECT_EQ(send(WM_ERASEBKGND), 1);
    EXPECT_EQ(send(WM_NCACTIVATE, FALSE), 0);
}

TEST_F(WindowTest, CreationHidesTheCursorAndCloseRestoresIt)
{
    const int before = platform_cursor_counter();
    open();
    EXPECT_EQ(platform_cursor_counter(), before - 4);
    EXPECT_NE(g_saver.mem_dc, nullptr);
    EXPECT_TRUE(g_saver.flags & SF_MEMDC);
    platform_inject_key(VK_SPACE, TRUE);
    run_ticks(5, [] { return !IsWindow(g_saver.hwnd); });
    EXPECT_FALSE(IsWindow(g_saver.hwnd));
    EXPECT_TRUE(g_saver.flags & SF_CLOSING);
    EXPECT_EQ(g_saver.mem_dc, nullptr);
    EXPECT_EQ(catalogue_head, nullptr);
    EXPECT_EQ(platform_cursor_counter(), before);
}

TEST_F(WindowTest, RefusedPasswordKeepsTheSaverAndMovesTheMouseReference)
{
    open();
    g_saver.mouse_threshold = 1000;  // the move below places the cursor; it must not end the saver
    platform_inject_mouse_move(30, 40);
    run_ticks(1);
    ASSERT_TRUE(IsWindow(g_saver.hwnd));
    g_saver.mouse_threshold = 8;
    g_saver.start_cursor = POINT{-100, -100};
    // A check already on the screen refuses a second one, as a wrong password would.
    g_saver.flags |= SF_PASSWORD | SF_VERIFYING;
    send(WM_CLOSE);
    EXPECT_TRUE(IsWindow(g_saver.hwnd));
    EXPECT_FALSE(g_saver.flags & SF_CLOSING);
    POINT now{};
    GetCursorPos(&now);
    EXPECT_EQ(g_saver.start_cursor.x, now.x);
    EXPECT_EQ(g_saver.start_cursor.y, now.y);
    g_saver.flags &= ~static_cast<DWORD>(SF_VERIFYING);
    run_ticks(2);
    EXPECT_TRUE(IsWindow(g_saver.hwnd));
}

TEST_F(WindowTest, PreviewIgnoresInputAndEndsWhenDestroyedFromOutside)
{
    open(MODE_PREVIEW);
    const int cursor = platform_cursor_counter();
    for (UINT m : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_ACTIVATEAPP}) send(m);
    send(WM_MOUSEMOVE, 0, MAKELPARAM(150, 110));
    EXPECT_FALSE(close_posted());
    EXPECT_EQ(platform_cursor_counter(), cursor);
    platform_destroy_foreign_window(parent_);
    parent_ = nullptr;
    MSG msg;
    int got_quit = 0;
    for (int i = 0; i < 50 && !got_quit; i++)
        if (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg); else got_quit = 1;
    EXPECT_EQ(got_quit, 1);
    EXPECT_FALSE(IsWindow(g_saver.hwnd));
}

TEST_F(WindowTest, WithoutScenesTheBannerScrollsEveryTwentyMilliseconds)
{
    open();  // the scene directory is empty
    std::vector<DWORD> times;
    std::vector<LONG> positions;
    on_tick_ = [&] {
        if (g_saver.flags & SF_FAILED) {
            times.push_back(GetTickCount());
            positions.push_back(banner_x);
        }
    };
    run_ticks(12);
    ASSERT_GE(times.size(), 6u);
    // The first banner tick still comes at 100 ms; it starts the banner at the right edge.
    EXPECT_EQ(positions[0], kScreenW - 2);
    for (size_t i = 2; i < times.size(); i++) {
        EXPECT_EQ(times[i] - times[i - 1], 20u) << i;
        EXPECT_EQ(positions[i], positions[i - 1] - 2) << i;
    }
    // White text on black, 10 pixels below the top.
    bool white = false;
    for (uint32_t p : screen_rows(10, 24)) white = white || p == 0xFFFFFF;
    EXPECT_TRUE(white);
    for (uint32_t p : screen_rows(0, 10)) ASSERT_EQ(p, 0u);

    // Once wholly gone on the left it comes back at the right edge.
    SIZE extent{};
    HDC dc = GetDC(g_saver.hwnd);
    GetTextExtentPoint32A(dc, g_saver.banner, lstrlenA(g_saver.banner), &extent);
    ReleaseDC(g_saver.hwnd, dc);
    banner_x = -extent.cx;
    positions.clear();
    run_ticks(2);
    EXPECT_EQ(positions.front(), -extent.cx - 2);
    EXPECT_EQ(positions.back(), kScreenW - 2);

    // A repaint shows the banner again on black; the driver is never asked.
    InvalidateRect(g_saver.hwnd, nullptr, TRUE);
    UpdateWindow(g_saver.hwnd);
    EXPECT_EQ(driver_state, DRIVER_IDLE);
    EXPECT_TRUE(IsWindow(g_saver.hwnd));
}

TEST_F(WindowTest, NoMemoryDcShowsTheBanner)
{
    open();
    DeleteDC(g_saver.mem_dc);
    g_saver.mem_dc = nullptr;
    g_saver.flags |= SF_FAILED;  // as creation leaves it when CreateCompatibleDC fails
    run_ticks(3);
    EXPECT_NE(banner_x, BANNER_NOT_STARTED);
    send(WM_KEYDOWN, 'A');
    EXPECT_TRUE(close_posted());
}

TEST_F(WindowTest, LoadingNoticeIsWhiteOnBlackAtTheTopLeft)
{
    open();
    HDC dc = GetDC(g_saver.hwnd);
    draw_loading_notice(dc);
    ReleaseDC(g_saver.hwnd, dc);
    std::vector<uint32_t> rows = screen_rows(0, 16);
    int white = 0;
    for (uint32_t p : rows) {
        ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << std::hex << p;
        white += p == 0xFFFFFF;
    }
    EXPECT_GT(white, 20);
}

}  // namespace

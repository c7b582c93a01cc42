// Windows: the messages of creation, showing and destruction, stored values, and handle checks.
#include "user_test_support.h"

namespace {

class WindowMessages : public HeadlessTest {};

TEST_F(WindowMessages, CreationSendsMessagesInWindowsOrderInsideTheCall)
{
    HWND hwnd = popup(10, 20, 100, 50, false);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(logged(hwnd), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    const LoggedMessage& size = message_log()[3];
    EXPECT_EQ(size.lparam, MAKELPARAM(100, 50));
    const LoggedMessage& move = message_log()[4];
    EXPECT_EQ(move.lparam, MAKELPARAM(10, 20));
}

TEST_F(WindowMessages, ShowingActivatesAndFocusesATopLevelWindow)
{
    HWND hwnd = popup(0, 0, 100, 50, false);
    message_log().clear();
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNORMAL));
    EXPECT_EQ(logged(hwnd), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                               WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(WindowMessages, DestroyingDeactivatesThenDestroysParentBeforeChildren)
{
    HWND parent = popup(0, 0, 100, 100);
    HWND kid = child(parent, 10, 10, 20, 20);
    message_log().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<UINT> order = logged(nullptr, {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY,
                                               WM_NCDESTROY});
    EXPECT_EQ(order, (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY,
                                        WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY}));
    std::vector<HWND> destroy_targets;
    for (const LoggedMessage& m : message_log())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY)
            destroy_targets.push_back(m.hwnd);
    EXPECT_EQ(destroy_targets, (std::vector<HWND>{parent, kid, kid, parent}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(kid));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

LRESULT CALLBACK refuse_create(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    message_log().push_back(LoggedMessage{hwnd, msg, wparam, lparam});
    if (msg == WM_CREATE)
        return -1;
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

TEST_F(WindowMessages, CreationRefusedByWmCreateFailsAndDestroysTheWindow)
{
    const char* cls = test_class(0, refuse_create, "RefuseCreate");
    HWND hwnd = CreateWindowExA(0, cls, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(hwnd, nullptr);
    ASSERT_FALSE(message_log().empty());
    HWND made = message_log().front().hwnd;
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(logged(), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowMessages, BadHandlesAndClassesFail)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, test_class(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    HWND hwnd = popup(0, 0, 10, 10, false);
    DestroyWindow(hwnd);
    RECT r;
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(GetClientRect(hwnd, &r));
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(12345))));
    EXPECT_FALSE(IsWindow(nullptr));
    WNDCLASSA twice{};
    twice.lpfnWndProc = logging_proc;
    twice.lpszClassName = test_class();
    EXPECT_EQ(RegisterClassA(&twice), 0);
}

TEST_F(WindowMessages, WindowLongsKeepExtraBytesInstanceAndUserData)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = logging_proc;
    wc.cbWndExtra = 8;
    wc.lpszClassName = "ExtraBytes";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, "extrabytes", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, inst,
                                nullptr);
    windows_.push_back(hwnd);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetWindowLongA(hwnd, 0), 0);
    EXPECT_EQ(SetWindowLongA(hwnd, 4, 0x12345678), 0);
    EXPECT_EQ(GetWindowLongA(hwnd, 4), 0x12345678);
    EXPECT_EQ(SetWindowLongA(hwnd, 8, 1), 0);  // past the extra bytes
    EXPECT_EQ(GetWindowLongPtrA(hwnd, 0), static_cast<LONG_PTR>(0x1234567800000000LL));
    SetWindowLongA(hwnd, GWL_USERDATA, 77);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_USERDATA), 77);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_HINSTANCE), static_cast<LONG>(reinterpret_cast<uintptr_t>(inst)));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), static_cast<DWORD>(WS_POPUP));
}

TEST_F(WindowMessages, GeometryOfChildrenIsRelativeToTheirParent)
{
    HWND parent = popup(100, 50, 300, 200);
    HWND kid = child(parent, 10, 20, 30, 40);
    RECT r;
    ASSERT_TRUE(GetWindowRect(kid, &r));
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    EXPECT_EQ(r.right, 140);
    EXPECT_EQ(r.bottom, 110);
    ASSERT_TRUE(GetClientRect(kid, &r));
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    ASSERT_TRUE(MoveWindow(parent, 0, 0, 300, 200, TRUE));
    GetWindowRect(kid, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(GetParent(kid), parent);
    EXPECT_TRUE(IsChild(parent, kid));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

TEST_F(WindowMessages, ScreenSaverRunningFlagReportsThePreviousValue)
{
    BOOL old = TRUE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_SCREENSAVERRUNNING, TRUE, &old, 0));
    EXPECT_FALSE(old);
    EXPECT_TRUE(platform_screensaver_running());
    SystemParametersInfoA(SPI_SCREENSAVERRUNNING, FALSE, &old, 0);
    EXPECT_TRUE(old);
    EXPECT_FALSE(platform_screensaver_running());
}

TEST_F(WindowMessages, ShowCursorKeepsACounter)
{
    int start = platform_cursor_counter();
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(FALSE), start - 2);
    EXPECT_EQ(ShowCursor(TRUE), start - 1);
    EXPECT_EQ(ShowCursor(TRUE), start);
}

}  // namespace

// Input: keys, characters, mouse and focus changes arrive as the messages Windows sends, with its
// parameter packing.
#include "user_test_support.h"

namespace {

class Input : public HeadlessTest {
protected:
    // Retrieves and dispatches everything queued; returns the messages retrieved (not those sent).
    std::vector<MSG> pump()
    {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message != WM_PAINT)
                out.push_back(m);
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        return out;
    }
};

TEST_F(Input, KeysArePackedAsWindowsDoesAndTranslateToCharacters)
{
    HWND hwnd = popup(0, 0, 100, 100);
    pump();
    platform_inject_key('A', TRUE);
    platform_inject_key('A', TRUE);  // auto-repeat
    platform_inject_key('A', FALSE);
    std::vector<MSG> got = pump();
    ASSERT_EQ(got.size(), 5u);
    struct Expect {
        UINT message;
        WPARAM wparam;
        DWORD lparam;
    };
    const Expect expected[] = {
        {WM_KEYDOWN, 'A', 0x001E0001}, {WM_CHAR, 'a', 0x001E0001}, {WM_KEYDOWN, 'A', 0x401E0001},
        {WM_CHAR, 'a', 0x401E0001},    {WM_KEYUP, 'A', 0xC01E0001},
    };
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].hwnd, hwnd);
        EXPECT_EQ(got[i].message, expected[i].message);
        EXPECT_EQ(got[i].wParam, expected[i].wparam);
        EXPECT_EQ(static_cast<DWORD>(got[i].lParam), expected[i].lparam);
    }
}

TEST_F(Input, AltMakesSystemKeysAndShiftMakesCapitals)
{
    popup(0, 0, 100, 100);
    pump();
    platform_inject_key(VK_MENU, TRUE);
    platform_inject_key(VK_F4, TRUE);
    platform_inject_key(VK_F4, FALSE);
    platform_inject_key(VK_MENU, FALSE);
    std::vector<MSG> got = pump();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(VK_F4));
    EXPECT_NE(got[1].lParam & (1L << 29), 0);
    // Alt+F4 asked the window to close; the default procedure destroyed it.
    EXPECT_EQ(logged(nullptr, {WM_CLOSE}).size(), 1u);

    HWND second = popup(0, 0, 10, 10);
    pump();
    platform_inject_key(VK_SHIFT, TRUE);
    platform_inject_key('Q', TRUE);
    platform_inject_key('Q', FALSE);
    platform_inject_key(VK_SHIFT, FALSE);
    got = pump();
    std::vector<WPARAM> chars;
    for (const MSG& m : got)
        if (m.message == WM_CHAR)
            chars.push_back(m.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'Q'}));
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    (void)second;
}

TEST_F(Input, MouseMessagesCarryClientCoordinatesAndButtons)
{
    HWND hwnd = popup(10, 20, 200, 100);
    pump();
    message_log().clear();
    platform_inject_mouse_move(50, 70);
    platform_inject_mouse_button(0, TRUE);
    platform_inject_mouse_move(60, 75);
    platform_inject_mouse_button(0, FALSE);
    platform_inject_mouse_button(1, TRUE);
    std::vector<MSG> got = pump();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(got[0].lParam, MAKELPARAM(40, 50));
    EXPECT_EQ(got[0].wParam, 0u);
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(got[2].lParam, MAKELPARAM(50, 55));
    EXPECT_EQ(got[2].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(got[3].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(got[4].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(got[4].wParam, static_cast<WPARAM>(MK_RBUTTON));
    platform_inject_mouse_button(1, FALSE);
    pump();
    // Every mouse message was preceded by WM_SETCURSOR for the window under the mouse.
    std::vector<UINT> seq = logged(hwnd, {WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN});
    ASSERT_GE(seq.size(), 4u);
    EXPECT_EQ(seq[0], static_cast<UINT>(WM_SETCURSOR));
    EXPECT_EQ(seq[1], static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(seq[2], static_cast<UINT>(WM_SETCURSOR));
    EXPECT_EQ(seq[3], static_cast<UINT>(WM_LBUTTONDOWN));
    for (const LoggedMessage& m : message_log()) {
        if (m.message == WM_SETCURSOR) {
            EXPECT_EQ(LOWORD(m.lparam), HTCLIENT);
            EXPECT_EQ(reinterpret_cast<HWND>(m.wparam), hwnd);
        }
    }
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 75);
}

TEST_F(Input, MouseGoesToTheChildUnderItButNotToADisabledOne)
{
    HWND parent = popup(0, 0, 200, 200);
    HWND enabled = child(parent, 10, 10, 50, 50);
    HWND disabled = child(parent, 100, 100, 50, 50, WS_VISIBLE | WS_DISABLED);
    pump();
    platform_inject_mouse_move(20, 30);
    platform_inject_mouse_move(120, 120);
    platform_inject_mouse_move(180, 20);
    std::vector<MSG> got = pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, enabled);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(got[1].hwnd, parent);
    (void)disabled;
}

TEST_F(Input, LosingTheFocusToAnotherProgramDeactivatesAndRegainingItActivates)
{
    HWND hwnd = popup(0, 0, 100, 100);
    pump();
    message_log().clear();
    platform_inject_focus(FALSE);
    pump();
    EXPECT_EQ(logged(hwnd, {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
    for (const LoggedMessage& m : message_log()) {
        if (m.message == WM_ACTIVATEAPP || m.message == WM_NCACTIVATE) {
            EXPECT_EQ(m.wparam, static_cast<WPARAM>(FALSE));
        }
    }
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // Keys go nowhere while another program has the focus.
    platform_inject_key('K', TRUE);
    EXPECT_TRUE(pump().empty());
    platform_inject_key('K', FALSE);
    message_log().clear();
    platform_inject_focus(TRUE);
    pump();
    EXPECT_EQ(logged(hwnd, {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetFocus(), hwnd);
}

TEST_F(Input, SystemCloseCommandReachesTheWindowAsWmClose)
{
    HWND hwnd = popup(0, 0, 10, 10);
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace

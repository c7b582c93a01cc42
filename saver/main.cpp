// The glenmoor program: the saver window procedure until the full one joins.
//
// This procedure is just enough to run the modes: it hides the cursor full screen, paints black and
// ends on a key, a button or a mouse move beyond the threshold.
#include <cstdlib>

#include "saver_entry.h"

LRESULT CALLBACK saver_wnd_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    bool saver = g_saver.mode == MODE_SAVER;
    switch (message) {
    case WM_CREATE:
        if (saver)
            for (int i = 0; i < 4; ++i)
                ShowCursor(FALSE);
        g_saver.prev_focus = GetFocus();
        GetCursorPos(&g_saver.start_cursor);
        GetClientRect(hwnd, &g_saver.client);
        return 0;
    case WM_DESTROY:
        if (saver) {
            for (int i = 0; i < 4; ++i)
                ShowCursor(TRUE);
            SetFocus(g_saver.prev_focus);
        }
        PostQuitMessage(0);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PatBlt(dc, 0, 0, g_saver.client.right, g_saver.client.bottom, BLACKNESS);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        if (saver) {
            SetCursor(nullptr);
            return 0;
        }
        break;
    case WM_ACTIVATEAPP:
        if (saver && !(g_saver.flags & SF_CLOSING) && wparam == FALSE)
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (saver && !(g_saver.flags & SF_CLOSING))
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case WM_MOUSEMOVE:
        if (saver && !(g_saver.flags & SF_CLOSING)) {
            int x = static_cast<short>(LOWORD(lparam));
            int y = static_cast<short>(HIWORD(lparam));
            if (std::abs(g_saver.start_cursor.x - x) > g_saver.mouse_threshold ||
                std::abs(g_saver.start_cursor.y - y) > g_saver.mouse_threshold)
                PostMessageA(hwnd, WM_CLOSE, 0, 0);
        }
        break;
    case WM_SYSCOMMAND:
        if (saver && (wparam == SC_SCREENSAVE || wparam == SC_CLOSE))
            return 0;
        break;
    case WM_CLOSE:
        g_saver.flags |= SF_CLOSING;
        DestroyWindow(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The saver's entry point: one mode per process, then the message loop while a window exists.
#include <cstring>

#include "saver_entry.h"

int saver_register_class(HINSTANCE instance)
{
    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNCLIENT;
    wc.lpfnWndProc = saver_wnd_proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(8000));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = SAVER_CLASS_NAME;
    return RegisterClassA(&wc) == 0 ? 1 : 0;
}

void saver_create_window(int show_command)
{
    HWND hwnd = nullptr;
    if (g_saver.mode == MODE_PREVIEW) {
        if (g_saver.parent == nullptr)
            return;
        GetWindowRect(g_saver.parent, &g_saver.client);
        hwnd = CreateWindowExA(0, SAVER_CLASS_NAME, "", WS_CHILD | WS_DISABLED, 0, 0,
                               g_saver.client.right - g_saver.client.left, g_saver.client.bottom - g_saver.client.top,
                               g_saver.parent, nullptr, g_saver.instance, nullptr);
    } else {
        hwnd = CreateWindowExA(WS_EX_TOPMOST, SAVER_CLASS_NAME, "", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                               g_saver.instance, nullptr);
    }
    g_saver.hwnd = hwnd;
    if (hwnd != nullptr) {
        ShowWindow(hwnd, show_command);
        UpdateWindow(hwnd);
    }
}

static void run_message_loop()
{
    BOOL old = FALSE;
    SystemParametersInfoA(SPI_SCREENSAVERRUNNING, TRUE, &old, 0);
    MSG msg;
    // GetMessageA answers -1 on an invalid call; that must end the loop rather than spin.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    SystemParametersInfoA(SPI_SCREENSAVERRUNNING, FALSE, &old, 0);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev_instance, LPSTR command_line, int show_command)
{
    if (prev_instance != nullptr)
        return 0;
    g_saver.instance = instance;
    g_saver.mouse_threshold = 8;
    std::strncpy(g_saver.banner, SAVER_FAILURE_TEXT, sizeof g_saver.banner - 1);
    if (saver_register_class(instance) != 0)
        return 0;

    saver_parse_command_line(command_line);
    switch (g_saver.mode) {
    case MODE_SAVER:
    case MODE_PREVIEW:
        saver_create_window(show_command);
        break;
    case MODE_CONFIG:
        saver_run_config();
        break;
    case MODE_PASSWORD:
        saver_change_password(g_saver.parent);
        break;
    default:
        break;
    }

    if (g_saver.hwnd != nullptr)
        run_message_loop();
    else
        PostQuitMessage(0);
    return 0;
}

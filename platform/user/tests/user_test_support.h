// Shared pieces of the user part's tests: a headless display on the virtual clock, a window class whose
// procedure records every message, and clean-up of what a test left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <platform_ext.h>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

inline std::vector<LoggedMessage>& message_log()
{
    static std::vector<LoggedMessage> log;
    return log;
}

inline LRESULT CALLBACK logging_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    message_log().push_back(LoggedMessage{hwnd, msg, wparam, lparam});
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

// The messages of the log, in order, that are among `wanted` (all when empty).
inline std::vector<UINT> logged(HWND hwnd = nullptr, const std::vector<UINT>& wanted = {})
{
    std::vector<UINT> out;
    for (const LoggedMessage& m : message_log()) {
        if (hwnd != nullptr && m.hwnd != hwnd)
            continue;
        bool keep = wanted.empty();
        for (UINT w : wanted)
            keep = keep || w == m.message;
        if (keep)
            out.push_back(m.message);
    }
    return out;
}

inline const char* test_class(UINT style = 0, WNDPROC proc = logging_proc, const char* name = "UserTestClass")
{
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, name, &wc)) {
        wc.style = style;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = name;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
    }
    return name;
}

class HeadlessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("PLATFORM_DISPLAY", "headless", 1);
        platform_clock_set_virtual(TRUE);
    }

    void SetUp() override { message_log().clear(); }

    void TearDown() override
    {
        for (HWND h : windows_)
            if (IsWindow(h))
                DestroyWindow(h);
        drain();
        message_log().clear();
    }

    HWND popup(int x, int y, int w, int h, bool shown = true, const char* cls = nullptr)
    {
        HWND hwnd = CreateWindowExA(0, cls != nullptr ? cls : test_class(), "test", WS_POPUP, x, y, w, h, nullptr,
                                    nullptr, nullptr, nullptr);
        windows_.push_back(hwnd);
        if (shown && hwnd != nullptr)
            ShowWindow(hwnd, SW_SHOWNORMAL);
        return hwnd;
    }

    HWND child(HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE)
    {
        HWND hwnd = CreateWindowExA(0, test_class(), "", WS_CHILD | style, x, y, w, h, parent, nullptr, nullptr,
                                    nullptr);
        windows_.push_back(hwnd);
        return hwnd;
    }

    // Dispatches everything that is waiting, without waiting.
    static void drain()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    std::vector<HWND> windows_;
};

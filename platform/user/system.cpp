// System metrics, parameters and colours.
#include <atomic>
#include <cstdio>

#include "user_state.h"

using namespace plat;

namespace {

std::atomic<bool> g_screensaver_running{false};

// The classic Windows colour scheme.
const COLORREF kSysColors[] = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
};
constexpr int kSysColorCount = sizeof kSysColors / sizeof kSysColors[0];

}  // namespace

int WINAPI GetSystemMetrics(int index)
{
    display();
    const ScreenFormat& s = gdi_screen_format();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return s.width;
    case SM_CYSCREEN:
        return s.height;
    case SM_CYFULLSCREEN:
        return s.height - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT uparam, PVOID pvparam, UINT)
{
    switch (action) {
    case SPI_SCREENSAVERRUNNING: {
        bool old = g_screensaver_running.exchange(uparam != 0);
        if (pvparam != nullptr)
            *static_cast<BOOL*>(pvparam) = old ? TRUE : FALSE;
        return TRUE;
    }
    case SPI_GETSCREENSAVEACTIVE:
        if (pvparam == nullptr)
            return FALSE;
        *static_cast<BOOL*>(pvparam) = TRUE;
        return TRUE;
    case SPI_GETSCREENSAVETIMEOUT:
        if (pvparam == nullptr)
            return FALSE;
        *static_cast<int*>(pvparam) = 600;
        return TRUE;
    case SPI_GETWORKAREA: {
        if (pvparam == nullptr)
            return FALSE;
        *static_cast<RECT*>(pvparam) = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

BOOL platform_screensaver_running(void)
{
    return g_screensaver_running.load() ? TRUE : FALSE;
}

DWORD WINAPI GetSysColor(int index)
{
    return index >= 0 && index < kSysColorCount ? kSysColors[index] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int index)
{
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    static std::mutex m;
    static HBRUSH brushes[kSysColorCount];
    std::lock_guard lock(m);
    if (brushes[index] == nullptr)
        brushes[index] = CreateSolidBrush(kSysColors[index]);
    return brushes[index];
}

BOOL WINAPI MessageBeep(UINT)
{
    return TRUE;
}

// The saver window procedure: hides the cursor, ends the saver on input (after the password check),
// answers the palette messages and drives the presentation from timer 86.
#include "window_proc.h"

#include <cstdlib>
#include <ctime>

#include "catalogue.h"
#include "catalogue_load.h"
#include "driver.h"
#include "password.h"
#include "saver_state.h"
#include "scene_random.h"
#include "settings.h"

LONG banner_x = BANNER_NOT_STARTED;
LONG banner_step = 2;

namespace {

bool saver_mode()
{
    return g_saver.mode == MODE_SAVER;
}

bool accepting_input()
{
    return saver_mode() && !(g_saver.flags & (SF_VERIFYING | SF_CLOSING));
}

void show_cursor_times(BOOL show, int times)
{
    for (int i = 0; i < times; i++) ShowCursor(show);
}

// Selects the manager's palette into dc and mem_dc and realises it; returns both previous palettes.
struct PaletteSelection {
    HPALETTE dc_previous = nullptr;
    HPALETTE mem_previous = nullptr;
    HDC dc = nullptr;
};

PaletteSelection select_palettes(HDC dc)
{
    PaletteSelection s;
    s.dc = dc;
    s.dc_previous = img_select_palette(&g_saver.palette, dc);
    if (g_saver.mem_dc) s.mem_previous = img_select_palette(&g_saver.palette, g_saver.mem_dc);
    RealizePalette(dc);
    return s;
}

void unselect_palettes(const PaletteSelection& s)
{
    img_unselect_palette(&g_saver.palette, s.dc, s.dc_previous);
    if (g_saver.mem_dc) img_unselect_palette(&g_saver.palette, g_saver.mem_dc, s.mem_previous);
}

LRESULT on_palette_query(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    LRESULT r = static_cast<LRESULT>(img_assert_palette(&g_saver.palette, dc));
    if (r) InvalidateRgn(hwnd, nullptr, TRUE);
    ReleaseDC(hwnd, dc);
    return r;
}

}  // namespace

void draw_loading_notice(HDC dc)
{
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 0, 0, SAVER_LOADING_TEXT, lstrlenA(SAVER_LOADING_TEXT));
}

void banner_step_draw(HDC dc)
{
    if (banner_x == BANNER_NOT_STARTED) {
        KillTimer(g_saver.hwnd, SAVER_TIMER_ID);
        SetTimer(g_saver.hwnd, SAVER_TIMER_ID, BANNER_TIMER_MS, nullptr);
        PatBlt(dc, 0, 0, g_saver.client.right, g_saver.client.bottom, BLACKNESS);
    }
    const int length = lstrlenA(g_saver.banner);
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, g_saver.banner, length, &extent);
    if (banner_x + extent.cx < 0) banner_x = g_saver.client.right;
    banner_x -= banner_step;
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    RECT wipe{banner_x, 10, banner_x + extent.cx + banner_step, 10 + extent.cy};
    ExtTextOutA(dc, banner_x, 10, ETO_OPAQUE, &wipe, g_saver.banner, static_cast<UINT>(length), nullptr);
}

void saver_on_create(HWND hwnd)
{
    g_saver.hwnd = hwnd;
    g_saver.flags |= SF_MEMDC;
    scene_random_seed(static_cast<DWORD>(std::time(nullptr)));
    GetClientRect(hwnd, &g_saver.client);
    password_load_flag();
    settings_load();
    img_init_palette_manager(&g_saver.palette);
    g_saver.hdc = GetDC(hwnd);
    if (g_saver.flags & SF_MEMDC) {
        g_saver.mem_dc = CreateCompatibleDC(g_saver.hdc);
        if (!g_saver.mem_dc) g_saver.flags |= SF_FAILED;
    }
    driver_reset();
    ReleaseDC(hwnd, g_saver.hdc);
    SetTimer(hwnd, SAVER_TIMER_ID, SAVER_TIMER_MS, nullptr);
}

void saver_on_paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetBkMode(dc, TRANSPARENT);
    if (g_saver.flags & SF_FAILED) {
        BitBlt(dc, 0, 0, g_saver.client.right, g_saver.client.bottom, nullptr, 0, 0, BLACKNESS);
        banner_step_draw(dc);
    } else {
        PaletteSelection s = select_palettes(dc);
        g_saver.hdc = dc;
        driver_repaint();
        unselect_palettes(s);
    }
    EndPaint(hwnd, &ps);
}

void saver_on_timer(HWND hwnd)
{
    g_saver.hdc = GetDC(hwnd);
    SetBkMode(g_saver.hdc, TRANSPARENT);
    if (g_saver.flags & SF_FAILED) {
        banner_step_draw(g_saver.hdc);
    } else {
        PaletteSelection s = select_palettes(g_saver.hdc);
        driver_tick();
        unselect_palettes(s);
    }
    ReleaseDC(hwnd, g_saver.hdc);
}

void saver_on_close(HWND hwnd)
{
    if (saver_mode() && !saver_verify_password(hwnd)) {
        GetCursorPos(&g_saver.start_cursor);
        return;
    }
    g_saver.flags |= SF_CLOSING;
    KillTimer(hwnd, SAVER_TIMER_ID);
    g_saver.hdc = GetDC(hwnd);
    driver_stop();
    catalogue_free();
    ReleaseDC(hwnd, g_saver.hdc);
    DestroyWindow(hwnd);
}

LRESULT CALLBACK saver_wnd_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_LOADNEXTSCENE) {
        if (catalogue_load_next() != 0) g_saver.flags |= SF_FAILED;
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        if (saver_mode()) show_cursor_times(FALSE, 4);
        g_saver.prev_focus = GetFocus();
        GetCursorPos(&g_saver.start_cursor);
        saver_on_create(hwnd);
        return 0;
    case WM_DESTROY:
        if (saver_mode()) {
            show_cursor_times(TRUE, 4);
            SetFocus(g_saver.prev_focus);
        }
        img_kill_palette(&g_saver.palette);
        if (g_saver.mem_dc) {
            DeleteDC(g_saver.mem_dc);
            g_saver.mem_dc = nullptr;
        }
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        saver_on_paint(hwnd);
        break;
    case WM_CLOSE:
        saver_on_close(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSCOLORCHANGE: {
        HDC dc = GetDC(hwnd);
        img_assert_palette(&g_saver.palette, dc);
        ReleaseDC(hwnd, dc);
        return 0;
    }
    case WM_ACTIVATEAPP:
        if (saver_mode() && !(g_saver.flags & SF_VERIFYING) && wparam == FALSE && !(g_saver.flags & SF_CLOSING))
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case WM_SETCURSOR:
        if (saver_mode() && !(g_saver.flags & SF_VERIFYING)) {
            SetCursor(nullptr);
            return 0;
        }
        break;
    case WM_NCACTIVATE:
        if (saver_mode() && !(g_saver.flags & SF_VERIFYING) && wparam == FALSE) return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (accepting_input()) PostMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case WM_MOUSEMOVE:
        if (accepting_input()) {
            const int x = static_cast<SHORT>(LOWORD(lparam));
            const int y = static_cast<SHORT>(HIWORD(lparam));
            if (std::abs(g_saver.start_cursor.x - x) > g_saver.mouse_threshold ||
                std::abs(g_saver.start_cursor.y - y) > g_saver.mouse_threshold)
                PostMessageA(hwnd, WM_CLOSE, 0, 0);
        }
        break;
    case WM_SYSCOMMAND:
        if (saver_mode() && (wparam == SC_SCREENSAVE || wparam == SC_CLOSE)) return 0;
        break;
    case WM_TIMER:
        saver_on_timer(hwnd);
        break;
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wparam) == hwnd) break;
        return on_palette_query(hwnd);
    case WM_QUERYNEWPALETTE:
        return on_palette_query(hwnd);
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Extensions of the user part of the layer: display choice, screen capture, input injection, foreign windows.
// For tests, tools and backends only; product code never includes this.
//
// Environment, read when the display is first used:
//   PLATFORM_DISPLAY           "x11" or "headless" (default: x11 when DISPLAY is set)
//   PLATFORM_RUN_MS=n          headless only: after n ms of the program clock, capture (below), then end
//                              the run: every foreign window made by the layer goes, and Escape is pressed
//   PLATFORM_CAPTURE=file.png  headless only: where that capture goes
//   PLATFORM_HEADLESS_FOREIGN=WxH  headless only: one foreign window at (0, 0), handle 1048576, for /p
//   PLATFORM_HEADLESS_CAPTURE_DIR=dir  headless only: a frame of the screen every
//                              PLATFORM_HEADLESS_CAPTURE_MS (default 1000) ms of the program clock, as
//                              dir/frame-NNNNNN.png (NNNNNN: ms since the display opened), until the run ends
// With PLATFORM_CLOCK=virtual (kernel) such a run takes no real time.
#pragma once

#include "../windows.h"

WIN_BEGIN_DECLS

// The display in use: "x11" or "headless". Chosen on first use from PLATFORM_DISPLAY ("x11", "headless"),
// else X11 when DISPLAY is set, else headless. A failed X connection prints one message and exits non-zero.
const char* platform_display_name(void);

// Writes what the screen shows (every visible top-level window composed, through the system palette on
// 8-bit screens) to a 24-bit PNG file. Returns FALSE when the file cannot be written.
BOOL platform_capture_screen_png(const char* path);

// Copies the screen rectangle r as 32-bit BGRX pixels (0x00RRGGBB per pixel) into out, stride in pixels.
BOOL platform_capture_screen_bgrx(const RECT* r, uint32_t* out, int stride_pixels);

// Input as the display would deliver it, queued for the thread that owns the target window.
// Keys are virtual-key codes; a key-down of a character key also yields WM_CHAR through TranslateMessage.
void platform_inject_key(UINT vkey, BOOL down);
// Moves the mouse to screen position (x, y); the window under it gets WM_SETCURSOR and WM_MOUSEMOVE.
void platform_inject_mouse_move(int x, int y);
// button: 0 left, 1 right, 2 middle; at the current mouse position.
void platform_inject_mouse_button(int button, BOOL down);
// The program gains (TRUE) or loses (FALSE) the keyboard focus to another program.
void platform_inject_focus(BOOL focused);

// A window of another program (headless display only): a foreign window of the given screen rectangle
// whose handle can be passed on a command line; 0 on failure. Windows created as its children draw
// inside it. On X11, any existing X window id given as HWND is a foreign window.
HWND platform_create_foreign_window(int x, int y, int width, int height);
void platform_destroy_foreign_window(HWND hwnd);

// The X window id behind a window (X11 display only; 0 otherwise).
unsigned long platform_x11_window_id(HWND hwnd);

// Number of windows that exist (created and not yet destroyed) on this process.
int platform_window_count(void);

// Current ShowCursor counter (negative = hidden).
int platform_cursor_counter(void);

// Value last set with SystemParametersInfoA(SPI_SCREENSAVERRUNNING).
BOOL platform_screensaver_running(void);

WIN_END_DECLS

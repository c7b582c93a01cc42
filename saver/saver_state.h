// The one saver-state record shared by the whole saver shell, its run modes and status bits.
#pragma once

#include <windows.h>

#if __has_include("img_palette.h")
#include "img_palette.h"
#else
// Stand-in until the image library provides the palette manager.
struct PaletteManager {
    int unused;
};
#endif

enum RunMode : INT {
    MODE_SAVER = 1,
    MODE_CONFIG = 2,
    MODE_PREVIEW = 3,
    MODE_PASSWORD = 4,
};

// Bits of SaverState::flags; the others stay zero.
enum : DWORD {
    SF_MEMDC = 0x00001,
    SF_FAILED = 0x10000,
    SF_PASSWORD = 0x20000,
    SF_VERIFYING = 0x40000,
    SF_CLOSING = 0x80000,
};

struct SaverState {
    DWORD flags;
    INT mouse_threshold;
    HWND hwnd;
    PaletteManager palette;
    HINSTANCE instance;
    HDC hdc;
    HDC mem_dc;
    RECT client;
    INT mode;
    HWND parent;
    HWND prev_focus;
    POINT start_cursor;
    char banner[256];
};

// Statically allocated and zero-initialised; defined with the entry point.
extern SaverState g_saver;

#define SAVER_CLASS_NAME "MBSAVER32"
#define SAVER_FAILURE_TEXT \
    "Glenmoor Views Screensaver - Unable to load any scenes. Please check your installation and try again. "

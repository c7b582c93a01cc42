// Extensions of the gdi part of the layer: screen reset, the GDI call log and forced allocation failure.
// For tests, tools and backends only; product code never includes this.
#pragma once
#include "../windows.h"

WIN_BEGIN_DECLS

// Replaces the emulated screen by one of width x height at bits (8, 16, 24 or 32) per pixel and puts the
// system palette back to its static colours. Existing DCs and bitmaps keep their old format; tests call
// this before making any. Returns FALSE for an unsupported format.
BOOL platform_gdi_reset_screen(int width, int height, int bits);

// One recorded GDI call. args holds the call's integer arguments in their Win32 order (handles and
// pointers excluded); for calls taking a BITMAPINFO, header and colors are copies of what was passed
// (colors holds the raw colour table: RGBQUADs, or 16-bit indices for DIB_PAL_COLORS), bits the pixel
// pointer. text holds the start of a string argument.
typedef struct PLATFORM_GDI_CALL {
    char name[32];
    HDC dc;
    HGDIOBJ obj;
    int args[12];
    int arg_count;
    DWORD rop;
    UINT usage;
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
    const void* bits;
    char text[128];
    LONG_PTR result;
} PLATFORM_GDI_CALL;

// Starts recording (clearing what was recorded before) and stops it. Recording covers every thread.
void platform_gdi_log_begin(void);
void platform_gdi_log_end(void);
// Number of calls recorded, and a copy of call i (FALSE when out of range).
int platform_gdi_log_count(void);
BOOL platform_gdi_log_get(int index, PLATFORM_GDI_CALL* out);
// Number of recorded calls of the given function name.
int platform_gdi_log_count_of(const char* name);

// Makes the next count pixel allocations of bitmaps and DIB sections fail (0 turns this off).
void platform_gdi_fail_allocations(int count);
// Makes the next count creations of memory DCs (CreateCompatibleDC) fail (0 turns this off).
void platform_gdi_fail_dc_creation(int count);

// Number of live GDI objects (bitmaps, palettes, brushes, pens, fonts, regions and DCs) that were created
// by calls and not yet deleted; stock objects excluded. For leak checks.
int platform_gdi_object_count(void);

WIN_END_DECLS

// The scene records: the file header, the entry table, the frame buffers and the one Scene the shell
// reuses for every scene. Data only; the functions that work on them are declared with their module.
#pragma once

#include <windows.h>

#include <atomic>

#include "img_dib.h"
#include "img_palette.h"

#include "dib.h"

// Scene.flags bits
#define SCENE_SHOW_TITLE 0x1
#define SCENE_SHOW_DESCRIPTION 0x2
#define SCENE_TRUE_COLOR 0x4
#define SCENE_OWN_PALETTE 0x8

#define SCENE_MAX_ENTRIES 32
#define SCENE_PATH_SIZE 256
#define SCENE_TEXT_SIZE 1024 // title and description, terminator included
#define SCENE_NO_ENTRY (-1)

// The fixed 48-byte start of a scene file, little-endian as stored.
typedef struct SceneHeader {
    BYTE tag[4]; // not examined
    LONG entry_count;
    RECT rect; // in pixels of the pictures as stored
    DWORD has_palette;
    DWORD has_preview;
    DWORD has_masks;
    LONG description_length;
    LONG title_length;
    DWORD fall_count;
} SceneHeader;
static_assert(sizeof(SceneHeader) == 48, "the header is the file's first 48 bytes");

typedef struct SceneEntry {
    Dib dib;
    DWORD offset; // absolute file offset of the entry's data
} SceneEntry;

// Frame kinds
#define FRAME_KIND_DIB_SECTION 0

typedef struct FrameBuffer {
    DWORD kind;
    HBITMAP bitmap;
    BITMAPINFO* info; // owned: 40-byte header followed by palette_count RGBQUADs
    BYTE* bits;       // pixel rows of the DIB section, bottom-up
    DWORD size;       // bytes of pixel rows
    LONG stride;      // bytes per row
} FrameBuffer;

// Display size as a fraction of the screen: the shell passes Size/8 in both directions.
typedef struct SizeRatio {
    LONG num_x;
    LONG num_y;
    LONG den_x;
    LONG den_y;
} SizeRatio;

// Indexes into Scene.frames
#define FRAME_DISPLAY 0
#define FRAME_CURRENT 1
#define FRAME_NEXT 2

// The loader thread and the window thread share cancel, load_failed, loader_thread and loader_next;
// each is written by one side and read by the other, so they are atomics instead of locked values.
struct Scene {
    DWORD flags;
    char path[SCENE_PATH_SIZE];
    SceneEntry entries[SCENE_MAX_ENTRIES];
    LONG preview_index;
    LONG mask_a_index;
    LONG mask_b_index;
    LONG mask_c_index;
    LONG first_picture;
    LONG current;
    LONG fall_count;
    LONG entry_count;
    LONG width;
    LONG height;
    LONG scale_num;
    LONG scale_den;
    RECT rect;
    char title[SCENE_TEXT_SIZE];
    char description[SCENE_TEXT_SIZE];
    FrameBuffer frames[3];
    std::atomic<HANDLE> loader_thread;
    std::atomic<LONG> loader_next;
    LONG loader_end;
    PaletteManager* palette_manager; // the shell's; not owned
    DitherState dither;
    ColorCube color_cube;
    RGBQUAD palette[256];
    LONG palette_count; // 0 means the frames are 24-bit
    LONG screen_bits;
    std::atomic<DWORD> load_failed;
    std::atomic<LONG> cancel;
    HANDLE loader_handle; // the window thread's own copy of the loader's handle, closed once it has ended
};

static_assert(std::atomic<HANDLE>::is_always_lock_free && std::atomic<LONG>::is_always_lock_free &&
                  std::atomic<DWORD>::is_always_lock_free,
              "the shared scene fields are plain machine words");

// The saver's settings record, loaded from and saved to its registry key.
#pragma once

#include <windows.h>

#include "scene.h"  // SizeRatio

// Settings::show_flags bits
enum : DWORD {
    SET_CAPTION = 1,
    SET_DESCRIP = 2,
    SET_24BIT = 4,
};

struct Settings {
    INT speed;        // 1 "Very Slow" to 5 "Very Fast"
    SizeRatio size;   // (Size, Size, 8, 8)
    DWORD show_flags;
};

extern Settings g_settings;

#define SETTINGS_LAST_SCENE_SIZE 256

// Fills g_settings, builds the catalogue, starts its rotation after "LastScene" and reads every
// scene's enabled flag.
void settings_load();
// Writes g_settings and every catalogue entry's enabled flag.
void settings_save();
// Step of settings_load over an already built catalogue: the cursor after `last_scene` and each
// entry's enabled flag.
void settings_load_scene_flags(const char* last_scene);

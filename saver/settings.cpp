#include "settings.h"

#include <cstring>

#include "catalogue.h"
#include "rdir.h"
#include "saver_state.h"
#include "settings_access.h"

Settings g_settings = {};

namespace {

int setting_in_range(const char* name, int fallback, int low, int high) {
    const int value = setting_get_int(name, fallback);
    return value < low || value > high ? fallback : value;
}

bool equal_ignoring_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const char ca = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 'a' + 'A') : *a;
        const char cb = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (ca != cb) {
            return false;
        }
    }
    return *a == *b;
}

}  // namespace

void settings_load() {
    g_settings.speed = setting_in_range("Speed", 3, 1, 5);
    const int size = g_saver.mode == MODE_PREVIEW ? 8 : setting_in_range("Size", 7, 4, 8);
    g_settings.size = SizeRatio{size, size, 8, 8};

    g_settings.show_flags = 0;
    if (setting_get_int("ShowCaption", 0) != 0) {
        g_settings.show_flags |= SET_CAPTION;
    }
    if (setting_get_int("ShowDescrip", 0) != 0) {
        g_settings.show_flags |= SET_DESCRIP;
    }
    if (setting_get_int("24Bit", 1) != 0) {
        g_settings.show_flags |= SET_24BIT;
    }

    char last[SETTINGS_LAST_SCENE_SIZE];
    setting_get_string("LastScene", "", last, sizeof last);
    catalogue_find();
    settings_load_scene_flags(last);
}

void settings_load_scene_flags(const char* last_scene) {
    char name[CATALOGUE_PATH_SIZE];
    for (CatalogueEntry* entry = catalogue_head; entry != nullptr; entry = entry->next) {
        rdir_parse_pathname(entry->path, nullptr, name);
        if (equal_ignoring_case(name, last_scene)) {
            catalogue_cursor = entry->next;
        }
        entry->enabled = setting_get_int(name, 1);
    }
}

void settings_save() {
    setting_set_int("Speed", g_settings.speed);
    setting_set_int("Size", g_settings.size.num_x);
    setting_set_int("ShowCaption", (g_settings.show_flags & SET_CAPTION) != 0 ? 1 : 0);
    setting_set_int("ShowDescrip", (g_settings.show_flags & SET_DESCRIP) != 0 ? 1 : 0);
    setting_set_int("24Bit", (g_settings.show_flags & SET_24BIT) != 0 ? 1 : 0);

    char name[CATALOGUE_PATH_SIZE];
    for (const CatalogueEntry* entry = catalogue_head; entry != nullptr; entry = entry->next) {
        rdir_parse_pathname(entry->path, nullptr, name);
        setting_set_int(name, entry->enabled != 0 ? 1 : 0);
    }
}

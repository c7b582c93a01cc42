// The rotation: the next enabled scene that loads, cycling through the list; "LastScene" records it.
#include <windows.h>

#include "catalogue.h"
#include "catalogue_load.h"
#include "driver.h"
#include "rdir.h"
#include "saver_state.h"
#include "scene_engine.h"
#include "scene_file.h"
#include "settings.h"
#include "settings_access.h"
#include "window_proc.h"

int catalogue_load_next()
{
    if (!catalogue_cursor) catalogue_cursor = catalogue_head;
    if (g_saver.mode != MODE_PREVIEW) {
        HDC dc = GetDC(g_saver.hwnd);
        draw_loading_notice(dc);
        ReleaseDC(g_saver.hwnd, dc);
    }
    if (!catalogue_cursor) return 1;

    CatalogueEntry* start = catalogue_cursor;
    int result = 1;
    do {
        CatalogueEntry* entry = catalogue_cursor;
        if (entry->enabled) {
            // The one Scene is reused: whatever the last scene left (a scene whose loader failed is not
            // freed by the driver) goes before the next is read into it.
            scene_free(&g_scene);
            lstrcpynA(g_scene.path, entry->path, SCENE_PATH_SIZE);
            SceneHeader header;
            if (scene_read_header(&g_scene, &header, 0) != 0) {
                entry->enabled = 0;
            } else {
                result = scene_load(&g_scene, g_scene.path, &g_saver.palette, g_saver.client.right, g_saver.client.bottom,
                                    &g_settings.size, g_settings.show_flags);
            }
        }
        catalogue_current = entry;
        catalogue_cursor = entry->next ? entry->next : catalogue_head;
    } while (result != 0 && catalogue_cursor != start);

    if (result == 0) {
        char name[CATALOGUE_PATH_SIZE];
        rdir_parse_pathname(g_scene.path, nullptr, name);
        setting_set_string("LastScene", name);
        origin.x = (g_saver.client.right - g_scene.width) / 2;
        origin.y = (g_saver.client.bottom - g_scene.height) / 2;
        scene_start_loading(&g_scene);
        driver_state = DRIVER_PREPARING;
    }
    return result;
}

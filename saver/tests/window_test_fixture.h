// A real saver window on the headless display with the virtual clock, driven through its own window
// procedure; the scenes come from a per-test directory built with the scene test files.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue.h"
#include "catalogue_load.h"
#include "driver.h"
#include "platform_ext.h"
#include "saver_entry.h"
#include "saver_state.h"
#include "scene_engine.h"
#include "scene_test_files.h"
#include "settings.h"
#include "settings_access.h"
#include "window_proc.h"

constexpr int kScreenW = 160;
constexpr int kScreenH = 120;

// A scene of `pictures` pictures of 40 x 30 with three masks that change the left half; with
// `own_palette` it brings a palette of 200 colours.
inline SceneFileLayout saver_test_scene(int pictures, int fall_count = 1, int w = 40, int h = 30, bool own_palette = false)
{
    SceneFileLayout s;
    s.has_masks = 1;
    if (own_palette) {
        s.has_palette = 1;
        s.entries.push_back(make_palette_rgb1(200, 0x102030));
    }
    s.rect[2] = w;
    s.rect[3] = h;
    s.fall_count = static_cast<uint32_t>(fall_count);
    s.title = "Test title";
    s.description = "Test description";
    for (int m = 0; m < 3; m++) s.entries.push_back(make_bmp_1_split(w, h));
    for (int p = 0; p < pictures; p++) s.entries.push_back(make_jpeg(w, h, 3, 90 - p * 20));
    return s;
}

// The file-name part of a scene path.
inline std::string scene_name(const char* path)
{
    std::string p = path;
    const size_t cut = p.find_last_of("\\/");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

class SaverWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        setenv("PLATFORM_DISPLAY", "headless", 1);
        setenv("PLATFORM_SCREEN", "160x120x24", 1);
        setenv("PLATFORM_REGISTRY", dir_.file("registry.reg").c_str(), 1);
        platform_clock_set_virtual(TRUE);
        ASSERT_TRUE(platform_gdi_reset_screen(kScreenW, kScreenH, 24));
        scene_dir_ = dir_.file("scenes");
        CreateDirectoryA(scene_dir_.c_str(), nullptr);
        reset_globals();
    }

    void TearDown() override
    {
        if (g_saver.hwnd && IsWindow(g_saver.hwnd)) DestroyWindow(g_saver.hwnd);
        drain();
        driver_stop();
        catalogue_free();
        if (parent_) platform_destroy_foreign_window(parent_);
        reset_globals();
    }

    static void reset_globals()
    {
        g_saver = SaverState{};
        g_saver.mouse_threshold = 8;
        lstrcpynA(g_saver.banner, SAVER_FAILURE_TEXT, sizeof g_saver.banner);
        banner_x = BANNER_NOT_STARTED;
        banner_step = 2;
        driver_state = DRIVER_IDLE;
        origin = POINT{0, 0};
        hold_ticks = 0;
        g_settings = Settings{};
    }

    void add_scene(const std::string& name, const SceneFileLayout& layout) { add_file(name, make_scene(layout)); }
    void add_file(const std::string& name, const Bytes& bytes) { write_bytes(scene_dir_ + "/" + name, bytes); }

    // Creates the saver (or, with preview, the preview inside a foreign window) and gives it the scenes
    // of the test's directory in place of those beside the program, rotation after `last_scene`.
    void open(int mode = MODE_SAVER, const std::string& last_scene = "")
    {
        g_saver.mode = mode;
        g_saver.instance = GetModuleHandleA(nullptr);
        saver_register_class(g_saver.instance);
        if (mode == MODE_PREVIEW) {
            parent_ = platform_create_foreign_window(0, 0, kScreenW, kScreenH);
            g_saver.parent = parent_;
        }
        saver_create_window(SW_SHOW);
        ASSERT_NE(g_saver.hwnd, nullptr);
        catalogue_find_in(scene_dir_.c_str());
        settings_load_scene_flags(last_scene.c_str());
    }

    CatalogueEntry* entry_named(const std::string& name) const
    {
        for (CatalogueEntry* e = catalogue_head; e; e = e->next)
            if (scene_name(e->path) == name) return e;
        return nullptr;
    }

    // Dispatches messages until `ticks` timer ticks are handled, `stop` answers true after a tick, or
    // the window is gone; returns the ticks handled. on_tick_ sees every tick.
    int run_ticks(int ticks, const std::function<bool()>& stop = {})
    {
        MSG msg;
        int seen = 0;
        // Without the window no timer is left to wake GetMessageA.
        while (seen < ticks && IsWindow(g_saver.hwnd) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            DispatchMessageA(&msg);
            if (msg.message != WM_TIMER) continue;
            seen++;
            if (on_tick_) on_tick_();
            if (stop && stop()) break;
        }
        return seen;
    }

    // Removes every queued message (the quit message included) so the next test starts clean.
    static void drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // True when a WM_CLOSE waits in the queue (it is taken out).
    static bool close_posted()
    {
        MSG msg;
        return PeekMessageA(&msg, g_saver.hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
    }

    // What the screen shows at (x, y), 0x00RRGGBB.
    static uint32_t screen_pixel(int x, int y)
    {
        uint32_t pixel = 0;
        RECT r{x, y, x + 1, y + 1};
        platform_capture_screen_bgrx(&r, &pixel, 1);
        return pixel & 0xFFFFFF;
    }

    static std::vector<uint32_t> screen_rows(int top, int bottom)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(kScreenW) * (bottom - top));
        RECT r{0, top, kScreenW, bottom};
        platform_capture_screen_bgrx(&r, pixels.data(), kScreenW);
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }

    TempDir dir_;
    std::string scene_dir_;
    HWND parent_ = nullptr;
    std::function<void()> on_tick_;
};

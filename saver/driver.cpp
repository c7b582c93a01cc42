// The presentation driver: asks for a scene, waits for its first pictures, opens it with the iris, runs
// the leaf transitions, holds the last picture, closes it to black and starts again.
#include "driver.h"

#include <cstring>
#include <vector>

#include "catalogue.h"
#include "catalogue_load.h"
#include "saver_state.h"
#include "scene_engine.h"
#include "settings.h"
#include "window_proc.h"
#include "wipe.h"

LONG driver_state = DRIVER_IDLE;
POINT origin = {0, 0};
LONG hold_ticks = 0;

Scene g_scene;
LeafAnimator g_leaf;

namespace {

constexpr int kSpeedRates[5] = {2, 10, 30, 80, 200};
constexpr LONG kLeafReach = 16;  // sprite size and sideways wander of a leaf, with room to spare

bool scene_falling()
{
    return g_scene.current >= g_scene.entry_count - g_scene.fall_count - 1;
}

bool scene_active()
{
    return g_scene.path[0] != 0;
}

Dib* mask_dib(LONG index)
{
    return index >= 0 ? &g_scene.entries[index].dib : nullptr;
}

void fill_client_black(HDC dc)
{
    PatBlt(dc, 0, 0, g_saver.client.right, g_saver.client.bottom, BLACKNESS);
}

void copy_current_to_display()
{
    FrameBuffer& display = g_scene.frames[FRAME_DISPLAY];
    const FrameBuffer& current = g_scene.frames[FRAME_CURRENT];
    if (display.bits && current.bits) std::memcpy(display.bits, current.bits, display.size < current.size ? display.size : current.size);
}

// 16-pixel tiles of the picture, marked where something changed.
struct Tiles {
    static constexpr LONG kTile = 16;
    LONG cols = 0;
    LONG rows = 0;
    std::vector<unsigned char> marks;

    void reset(LONG width, LONG height)
    {
        cols = (width + kTile - 1) / kTile;
        rows = (height + kTile - 1) / kTile;
        marks.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    }
    void clear() { marks.assign(marks.size(), 0); }
    void mark(LONG left, LONG top, LONG right, LONG bottom)
    {
        left = left < 0 ? 0 : left;
        top = top < 0 ? 0 : top;
        if (left >= right || top >= bottom) return;
        const LONG c1 = (right - 1) / kTile < cols - 1 ? (right - 1) / kTile : cols - 1;
        const LONG r1 = (bottom - 1) / kTile < rows - 1 ? (bottom - 1) / kTile : rows - 1;
        for (LONG r = top / kTile; r <= r1; r++)
            for (LONG c = left / kTile; c <= c1; c++) marks[static_cast<size_t>(r * cols + c)] = 1;
    }
    // Calls f(RECT) for each run of marked tiles in a row of tiles, clipped to bounds.
    template <typename F>
    void for_each_run(const RECT& bounds, F&& f) const
    {
        for (LONG row = 0; row < rows; row++) {
            const LONG top = row * kTile > bounds.top ? row * kTile : bounds.top;
            const LONG bottom = (row + 1) * kTile < bounds.bottom ? (row + 1) * kTile : bounds.bottom;
            if (top >= bottom) continue;
            const unsigned char* line = &marks[static_cast<size_t>(row * cols)];
            for (LONG col = 0; col < cols;) {
                if (!line[col]) {
                    col++;
                    continue;
                }
                LONG end = col;
                while (end < cols && line[end]) end++;
                const LONG left = col * kTile > bounds.left ? col * kTile : bounds.left;
                const LONG right = end * kTile < bounds.right ? end * kTile : bounds.right;
                col = end;
                if (left < right) f(RECT{left, top, right, bottom});
            }
        }
    }
};

// Where frame display may differ from frame current (what the last transition step changed), and what of
// display has to reach the screen this tick.
Tiles stale_tiles;
Tiles shown_tiles;

void note_change(int frame, const RECT* box, void*)
{
    stale_tiles.mark(box->left, box->top, box->right, box->bottom);
    if (frame == FRAME_DISPLAY) shown_tiles.mark(box->left, box->top, box->right, box->bottom);
}

// The same for the rows and columns of r only, where the last step changed anything. Frame current
// changes only inside the masks' bounds, where the transition writes, and the transition reports every
// change, so elsewhere display already holds current since the full copy of the first show; copying the
// whole area every tick would cost the most of a tick at full screen.
void copy_current_to_display(const RECT& r)
{
    FrameBuffer& display = g_scene.frames[FRAME_DISPLAY];
    const FrameBuffer& current = g_scene.frames[FRAME_CURRENT];
    if (!display.bits || !current.bits || !display.info || display.stride != current.stride || display.size != current.size) {
        copy_current_to_display();
        shown_tiles.mark(r.left, r.top, r.right, r.bottom);
        return;
    }
    const LONG height = display.info->bmiHeader.biHeight < 0 ? -display.info->bmiHeader.biHeight : display.info->bmiHeader.biHeight;
    const LONG width = display.info->bmiHeader.biWidth;
    const LONG bytes = display.info->bmiHeader.biBitCount / 8;
    const RECT area{r.left < 0 ? 0 : r.left, r.top < 0 ? 0 : r.top, r.right > width ? width : r.right, r.bottom > height ? height : r.bottom};
    if (bytes <= 0 || area.left >= area.right || area.top >= area.bottom) return;
    const bool bottom_up = display.info->bmiHeader.biHeight > 0;
    stale_tiles.for_each_run(area, [&](const RECT& run) {
        for (LONG y = run.top; y < run.bottom; y++) {
            const size_t row = static_cast<size_t>(bottom_up ? height - 1 - y : y) * static_cast<size_t>(display.stride);
            const size_t offset = row + static_cast<size_t>(run.left * bytes);
            std::memcpy(display.bits + offset, current.bits + offset, static_cast<size_t>((run.right - run.left) * bytes));
        }
        shown_tiles.mark(run.left, run.top, run.right, run.bottom);
    });
}

// Joins rects into one region pairwise, so that no join works on more than its share of them.
HRGN region_of(std::vector<HRGN>& parts)
{
    while (parts.size() > 1) {
        size_t kept = 0;
        for (size_t i = 0; i < parts.size(); i += 2) {
            if (i + 1 < parts.size()) {
                CombineRgn(parts[i], parts[i], parts[i + 1], RGN_OR);
                DeleteObject(parts[i + 1]);
            }
            parts[kept++] = parts[i];
        }
        parts.resize(kept);
    }
    return parts.empty() ? nullptr : parts[0];
}

// The union of the areas of masks A and B: all that a transition changes.
RECT changed_area()
{
    const RECT& a = g_leaf.bounds_a;
    const RECT& b = g_leaf.bounds_b;
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
                a.bottom > b.bottom ? a.bottom : b.bottom};
}

// A copy of the iris record with the shell's timing.
WipeParams iris_params(LONG mode)
{
    WipeParams p;
    wipe_get_params(WIPE_IRIS_PARAMS, &p);
    p.duration_ms = 1000;
    p.step = 10;
    if (mode >= 0) p.mode = mode;
    return p;
}

// Blits (left, top, right, bottom) of frame display to the window at origin.
void blit_display(const RECT& r)
{
    HGDIOBJ previous = SelectObject(g_saver.mem_dc, g_scene.frames[FRAME_DISPLAY].bitmap);
    BitBlt(g_saver.hdc, origin.x + r.left, origin.y + r.top, r.right - r.left, r.bottom - r.top, g_saver.mem_dc, r.left, r.top,
           SRCCOPY);
    if (previous) SelectObject(g_saver.mem_dc, previous);
}

// Blits the shown tiles inside r of frame display to the window, through one clip region; all of r when
// the region cannot be made.
void blit_shown_tiles(const RECT& r)
{
    std::vector<HRGN> parts;
    bool failed = false;
    shown_tiles.for_each_run(r, [&](const RECT& run) {
        if (failed) return;
        HRGN part = CreateRectRgn(origin.x + run.left, origin.y + run.top, origin.x + run.right, origin.y + run.bottom);
        if (part) parts.push_back(part);
        else failed = true;
    });
    if (parts.empty() && !failed) return;
    HRGN clip = failed ? nullptr : region_of(parts);
    if (!clip) {
        for (HRGN part : parts) DeleteObject(part);
        blit_display(r);
        return;
    }
    SelectClipRgn(g_saver.hdc, clip);
    blit_display(r);
    SelectClipRgn(g_saver.hdc, nullptr);
    DeleteObject(clip);
}

void first_show()
{
    if (g_saver.mode != MODE_PREVIEW) driver_begin_leaves();
    copy_current_to_display();
    stale_tiles.reset(g_scene.width, g_scene.height);
    shown_tiles.reset(g_scene.width, g_scene.height);
    fill_client_black(g_saver.hdc);
    WipeParams p = iris_params(-1);
    HGDIOBJ previous = SelectObject(g_saver.mem_dc, g_scene.frames[FRAME_DISPLAY].bitmap);
    if (g_saver.mode != MODE_PREVIEW)
        wipe_iris(g_saver.hdc, origin.x, origin.y, g_scene.width, g_scene.height, g_saver.mem_dc, 0, 0, SRCCOPY, &p);
    else
        BitBlt(g_saver.hdc, origin.x, origin.y, g_scene.width, g_scene.height, g_saver.mem_dc, 0, 0, SRCCOPY);
    if (previous) SelectObject(g_saver.mem_dc, previous);
    driver_state = DRIVER_SHOWING;
}

void show_step()
{
    const RECT changed = changed_area();
    shown_tiles.clear();
    // Leaves wander a few pixels and their sprites reach past the point they start from: the copy reaches
    // wider than the blit so that none of their old pixels stays behind in display for a repaint.
    copy_current_to_display(RECT{changed.left - kLeafReach, changed.top - kLeafReach, changed.right + kLeafReach,
                                 changed.bottom + kLeafReach});
    bool advance = false;
    if (g_saver.mode != MODE_PREVIEW) {
        stale_tiles.clear();
        leaf_set_change_hook(note_change, nullptr);
        advance = leaf_step(&g_leaf, g_scene.frames) == 0 && scene_active();
        leaf_set_change_hook(nullptr, nullptr);
    }
    // Elsewhere the window already shows display.
    blit_shown_tiles(changed);
    if (!advance || driver_state == DRIVER_FINISHING) return;
    if (scene_advance(&g_scene) != 0) {
        driver_state = DRIVER_FINISHING;
        leaf_set_rate(&g_leaf, 10, 0);
    } else {
        leaf_restart(&g_leaf, scene_falling(), scene_active(), static_cast<int>(g_leaf.speed), static_cast<int>(g_leaf.pace_divisor),
                     g_scene.frames);
    }
}

}  // namespace

int driver_speed_rate(int speed)
{
    if (speed < 1) speed = 1;
    if (speed > 5) speed = 5;
    return kSpeedRates[speed - 1];
}

void driver_reset()
{
    wipe_reset_params();
    driver_state = DRIVER_IDLE;
    origin = POINT{0, 0};
    if (g_saver.mode == MODE_PREVIEW) g_settings.show_flags &= ~static_cast<DWORD>(SET_CAPTION | SET_DESCRIP);
}

void driver_begin_leaves()
{
    const int falling = scene_falling();
    const int active = scene_active();
    leaf_free(&g_leaf);
    const RECT region{0, 0, g_scene.width, g_scene.height};
    int r = leaf_init(&g_leaf, falling, active, g_scene.palette_count ? 8 : 24, DRIVER_MAX_LEAVES, g_scene.palette,
                      g_scene.palette_count, mask_dib(g_scene.mask_a_index), mask_dib(g_scene.mask_b_index),
                      mask_dib(g_scene.mask_c_index), &region, g_scene.frames);
    if (r != 0) {
        g_saver.flags |= SF_FAILED;
        return;
    }
    g_leaf.fade_mode = g_scene.palette_count == 0;
    g_leaf.speed = static_cast<DWORD>(g_settings.speed);
    g_leaf.pace_divisor = static_cast<DWORD>(g_leaf.spawn_remaining / 6);
    leaf_set_rate(&g_leaf, 10, driver_speed_rate(g_settings.speed));
    leaf_set_motion(&g_leaf, 0, 4, 3, 6);
}

void driver_tick()
{
    switch (driver_state) {
    case DRIVER_IDLE:
        PostMessageA(g_saver.hwnd, WM_LOADNEXTSCENE, 0, 0);
        return;
    case DRIVER_PREPARING:
        if (scene_show_first(&g_scene) == 0) return;
        if (g_scene.load_failed) {
            if (catalogue_current) catalogue_current->enabled = 0;
            PostMessageA(g_saver.hwnd, WM_LOADNEXTSCENE, 0, 0);
            return;
        }
        driver_state = DRIVER_FIRST_SHOW;
        first_show();
        return;
    case DRIVER_FINISHING:
        if (g_leaf.leaf_count == 0) {
            driver_state = DRIVER_HOLD;
            hold_ticks = 0;
            return;
        }
        show_step();
        return;
    case DRIVER_HOLD: {
        if (++hold_ticks <= DRIVER_HOLD_TICKS) return;
        WipeParams p = iris_params(1);
        wipe_iris(g_saver.hdc, origin.x, origin.y, g_scene.width, g_scene.height, g_saver.mem_dc, 0, 0, BLACKNESS, &p);
        scene_free(&g_scene);
        driver_state = DRIVER_IDLE;
        return;
    }
    case DRIVER_FIRST_SHOW:
        first_show();
        return;
    case DRIVER_SHOWING:
        show_step();
        return;
    default:
        return;
    }
}

void driver_repaint()
{
    if (driver_state == DRIVER_PREPARING) {
        fill_client_black(g_saver.hdc);
        if (g_saver.mode != MODE_PREVIEW) draw_loading_notice(g_saver.hdc);
    } else if (g_scene.frames[FRAME_DISPLAY].bitmap) {
        blit_display(RECT{0, 0, g_scene.width, g_scene.height});
    } else {
        fill_client_black(g_saver.hdc);
    }
}

void driver_stop()
{
    scene_free(&g_scene);
    leaf_free(&g_leaf);
}

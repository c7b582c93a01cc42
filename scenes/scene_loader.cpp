// The loader thread: decodes, scales and colour-reduces the pictures two ahead of the presentation.
#include <process.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "scene_engine.h"
#include "scene_file.h"

namespace {

constexpr BYTE kMaskThreshold = 0x80;

bool cancelled(const Scene* scene)
{
    return scene->cancel.load() != 0;
}

// The high bit of each non-zero byte of v.
inline uint64_t nonzero_bytes(uint64_t v)
{
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return (((v & low7) + low7) | v) & ~low7;
}

// An 8-bit row cleared where both masks' rows are non-zero, eight pixels at a time.
void clear_under_both(BYTE* row, const BYTE* r1, const BYTE* r2, LONG width)
{
    LONG x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t p, a, b;
        std::memcpy(&p, row + x, sizeof p);
        std::memcpy(&a, r1 + x, sizeof a);
        std::memcpy(&b, r2 + x, sizeof b);
        p &= ~(((nonzero_bytes(a) & nonzero_bytes(b)) >> 7) * 0xFF);
        std::memcpy(row + x, &p, sizeof p);
    }
    for (; x < width; x++) row[x] = (r1[x] != 0) & (r2[x] != 0) ? 0 : row[x];
}

// Where both masks are white the picture is blacked out: those pixels come from the frame beneath.
void blackout(Scene* scene, Dib& picture, int index)
{
    if (index <= scene->first_picture || scene->mask_a_index < 0 || scene->mask_b_index < 0) return;
    const Dib& m1 = scene->entries[scene->mask_a_index].dib;
    const Dib& m2 = index < scene->entry_count - scene->fall_count ? m1 : scene->entries[scene->mask_b_index].dib;
    BYTE* pixels = static_cast<BYTE*>(GlobalLock(picture.bits));
    const BYTE* a = static_cast<const BYTE*>(GlobalLock(m1.bits));
    const BYTE* b = static_cast<const BYTE*>(GlobalLock(m2.bits));
    if (pixels && a && b) {
        const int bpp = picture.header.biBitCount == 24 ? 3 : 1;
        const LONG h = picture.header.biHeight;
        const LONG h1 = m1.header.biHeight, h2 = m2.header.biHeight;
        LONG width = picture.header.biWidth;
        if (m1.header.biWidth < width) width = m1.header.biWidth;
        if (m2.header.biWidth < width) width = m2.header.biWidth;
        const LONG rows = (h1 > h2 ? h1 : h2) < h ? (h1 > h2 ? h1 : h2) : h;
        for (LONG y = 0; y < rows; y++) {
            BYTE* row = pixels + static_cast<size_t>(h - 1 - y) * picture.scan_length;
            const BYTE* r1 = y < h1 ? a + static_cast<size_t>(h1 - 1 - y) * m1.scan_length : nullptr;
            const BYTE* r2 = y < h2 ? b + static_cast<size_t>(h2 - 1 - y) * m2.scan_length : nullptr;
            // A row only one mask has is tested on that mask alone.
            const BYTE* only = r1 && r2 ? nullptr : r1 ? r1 : r2;
            if (!only && bpp == 1) {
                clear_under_both(row, r1, r2, width);
            } else {
                for (LONG x = 0; x < width; x++) {
                    const bool clear = only ? only[x] != 0 : (r1[x] != 0) & (r2[x] != 0);
                    if (clear) std::memset(row + x * bpp, 0, bpp);
                }
            }
        }
    }
    if (b) GlobalUnlock(m2.bits);
    if (a) GlobalUnlock(m1.bits);
    if (pixels) GlobalUnlock(picture.bits);
}

unsigned loader_body(void* arg)
{
    Scene* scene = static_cast<Scene*>(arg);
    if (scene->loader_next > scene->first_picture) SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    while (scene->loader_next < scene->loader_end) {
        const LONG index = scene->loader_next;
        int code = IMG_OK;
        if (index == scene->first_picture) {
            for (LONG mask : {scene->mask_a_index, scene->mask_b_index, scene->mask_c_index})
                if (code == IMG_OK && mask >= 0) code = scene_prepare_mask(scene, mask);
        } else {
            code = scene_decode_picture(scene, index);
        }
        if (code == IMG_OK && cancelled(scene)) break;
        if (code == IMG_OK) code = scene_resize_picture(scene, index);
        // Masks are walked together with the pictures: a picture of another size cannot be merged.
        if (code == IMG_OK && index != scene->first_picture && scene->mask_a_index >= 0 &&
            (scene->entries[index].dib.header.biWidth != scene->width || scene->entries[index].dib.header.biHeight != scene->height))
            code = IMG_ERR_FORMAT;
        if (code == IMG_OK && cancelled(scene)) break;
        if (code == IMG_OK) code = scene_finish_picture(scene, index);
        if (code != IMG_OK) {
            scene->load_failed = 1;
            break;
        }
        scene->loader_next = index + 1;
    }
    scene->loader_thread = nullptr;  // last action: the window thread may now touch the entries
    return 0;
}

}  // namespace

int scene_cancel_requested(void* scene)
{
    return static_cast<Scene*>(scene)->cancel.load();
}

void scene_start_loader(Scene* scene, int first, int count)
{
    scene->loader_next = first;
    scene->loader_end = first + count;
    scene->loader_handle = nullptr;
    uintptr_t handle = _beginthreadex(nullptr, 0, loader_body, scene, CREATE_SUSPENDED, nullptr);
    if (!handle) {
        scene->load_failed = 1;
        return;
    }
    scene->loader_handle = reinterpret_cast<HANDLE>(handle);
    scene->loader_thread = scene->loader_handle;
    ResumeThread(scene->loader_handle);
}

int scene_wait_loader(Scene* scene, LONG cancel_value, int wake_on_input)
{
    if (scene->loader_handle) {
        if (scene->loader_thread.load()) {
            scene->cancel = cancel_value;
            HANDLE handle = scene->loader_handle;
            DWORD r = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, wake_on_input ? QS_ALLINPUT : 0);
            if (r == WAIT_OBJECT_0 + 1 && scene->loader_thread.load()) return 0;
        }
        // The loader has marked itself ended; join it so its handle can be closed.
        WaitForSingleObject(scene->loader_handle, INFINITE);
        CloseHandle(scene->loader_handle);
        scene->loader_handle = nullptr;
        scene->loader_thread = nullptr;
    }
    return 1;
}

int scene_resize_picture(Scene* scene, int index)
{
    Dib& dib = scene->entries[index].dib;
    LONG w, h;
    if (index == 0) {
        w = scene->width;
        h = scene->height;
    } else {
        w = static_cast<LONG>(static_cast<long long>(dib.header.biWidth) * scene->scale_num / scene->scale_den);
        h = static_cast<LONG>(static_cast<long long>(dib.header.biHeight) * scene->scale_num / scene->scale_den);
    }
    return dib_resize_image(&dib, w, h, 0, scene_cancel_requested, scene);
}

int scene_prepare_mask(Scene* scene, int index)
{
    Dib& mask = scene->entries[index].dib;
    int code = dib_increase_depth(nullptr, &mask, scene_cancel_requested, scene);
    if (code != IMG_OK) return code;
    const LONG w = static_cast<LONG>(static_cast<long long>(mask.header.biWidth) * scene->scale_num / scene->scale_den);
    const LONG h = static_cast<LONG>(static_cast<long long>(mask.header.biHeight) * scene->scale_num / scene->scale_den);
    code = dib_resize_image(&mask, w, h, 0, scene_cancel_requested, scene);
    if (code != IMG_OK) return code;
    if ((scene->flags & SCENE_OWN_PALETTE) && scene->palette_count)
        code = dib_dither_image(&scene->dither, &mask, scene_cancel_requested, scene);
    else
        code = dib_dither_image_fast(&scene->palette_manager->fast_dither, &mask, scene_cancel_requested, scene);
    if (code != IMG_OK) return code;
    std::memcpy(mask.display_colors, mask.file_colors, mask.color_bytes);
    // The reduction wrote 8-bit rows into the block of the 24-bit picture: give the rest back, since the
    // masks stay for the whole scene.
    const size_t bytes = static_cast<size_t>(mask.scan_length) * static_cast<size_t>(mask.header.biHeight);
    if (GlobalSize(mask.bits) > bytes)
        if (HGLOBAL smaller = GlobalReAlloc(mask.bits, bytes, GMEM_MOVEABLE)) mask.bits = smaller;
    BYTE* p = static_cast<BYTE*>(GlobalLock(mask.bits));
    if (!p) return IMG_ERR_MEMORY;
    for (size_t i = 0; i < bytes; i++) p[i] = p[i] > kMaskThreshold ? 0xFF : 0x00;
    GlobalUnlock(mask.bits);
    return IMG_OK;
}

int scene_finish_picture(Scene* scene, int index)
{
    Dib& dib = scene->entries[index].dib;
    int code = IMG_OK;
    if (scene->palette_count) {
        if (scene_uses_own_palette(scene)) code = dib_dither_image(&scene->dither, &dib, scene_cancel_requested, scene);
        else code = dib_dither_image_fast(&scene->palette_manager->fast_dither, &dib, scene_cancel_requested, scene);
    } else if (scene->screen_bits == 16) {
        code = dib_dither_24to16(&scene->dither, &dib, scene_cancel_requested, scene);
    }
    if (code != IMG_OK) return code;
    if (cancelled(scene)) return IMG_ERR_CANCELLED;
    if (scene->palette_count) std::memcpy(dib.display_colors, dib.file_colors, dib.color_bytes);
    blackout(scene, dib, index);
    return IMG_OK;
}

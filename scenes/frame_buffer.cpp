// Off-screen frames: DIB sections of the display size, 8-bit with the scene palette or 24-bit.
#include <cstdlib>
#include <cstring>

#include "scene_engine.h"

int frame_buffer_create(PaletteManager* palette_manager, FrameBuffer* frame, DWORD kind, int width, int height,
                        const RGBQUAD* palette, int count)
{
    (void)palette_manager;
    std::memset(frame, 0, sizeof(*frame));
    if (width <= 0 || height <= 0 || count < 0 || count > 256) return IMG_ERR_MEMORY;
    const WORD bits = count ? 8 : 24;
    auto* info = static_cast<BITMAPINFO*>(std::calloc(1, sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * (count ? count : 1)));
    if (!info) return IMG_ERR_MEMORY;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = bits;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = static_cast<DWORD>(count);
    if (count) std::memcpy(info->bmiColors, palette, sizeof(RGBQUAD) * count);

    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !pixels) {
        if (bitmap) DeleteObject(bitmap);
        std::free(info);
        return IMG_ERR_MEMORY;
    }
    frame->kind = kind;
    frame->bitmap = bitmap;
    frame->info = info;
    frame->bits = static_cast<BYTE*>(pixels);
    frame->stride = ((width * bits + 31) / 32) * 4;
    frame->size = static_cast<DWORD>(frame->stride) * static_cast<DWORD>(height);
    return IMG_OK;
}

void frame_buffer_free(FrameBuffer* frame)
{
    if (frame->bitmap) DeleteObject(frame->bitmap);
    std::free(frame->info);
    std::memset(frame, 0, sizeof(*frame));
}

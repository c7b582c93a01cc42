// A memory DC with a 24-bit DIB section selected, for tests that draw with GDI and read the pixels.
#pragma once

#include <windows.h>

namespace test_canvas {

// A memory DC with a 24-bit DIB section of one colour.
struct Canvas {
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    BYTE* bits = nullptr;
    int width, height, stride;
    Canvas(int w, int h, DWORD rgb) : width(w), height(h), stride((w * 3 + 3) & ~3)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* pixels = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        bits = static_cast<BYTE*>(pixels);
        previous = SelectObject(dc, bitmap);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) set(x, y, rgb);
    }
    ~Canvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    BYTE* at(int x, int y) { return bits + static_cast<size_t>(height - 1 - y) * stride + x * 3; }
    void set(int x, int y, DWORD rgb)
    {
        BYTE* p = at(x, y);
        p[0] = rgb & 0xFF;
        p[1] = (rgb >> 8) & 0xFF;
        p[2] = (rgb >> 16) & 0xFF;
    }
    DWORD get(int x, int y)
    {
        const BYTE* p = at(x, y);
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    // Pixels inside (x, y, w, h) that are not `inside`, plus pixels outside that are not `outside`.
    int wrong(int rx, int ry, int rw, int rh, DWORD inside, DWORD outside)
    {
        int n = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                const bool in = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
                n += get(x, y) != (in ? inside : outside);
            }
        return n;
    }
};

}  // namespace test_canvas

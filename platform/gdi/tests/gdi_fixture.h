// Small helpers for GDI tests: DIB sections in memory DCs, pixels read back, one screen per test.
#pragma once

#include <gtest/gtest.h>
#include <platform_ext.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace gditest {

// A DIB section selected into its own memory DC; rows reachable through bits.
struct Dib {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint8_t* bits = nullptr;
    int width = 0, height = 0, bpp = 0, stride = 0;
    bool top_down = false;

    Dib(int w, int h, int depth, const std::vector<RGBQUAD>& colors = {}, bool topdown = false, DWORD compression = BI_RGB,
        const DWORD* masks = nullptr)
        : width(w), height(h), bpp(depth), top_down(topdown)
    {
        std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = w;
        bi->bmiHeader.biHeight = topdown ? -h : h;
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = WORD(depth);
        bi->bmiHeader.biCompression = compression;
        bi->bmiHeader.biClrUsed = DWORD(colors.size());
        if (masks) std::memcpy(bi->bmiColors, masks, 12);
        else if (!colors.empty()) std::memcpy(bi->bmiColors, colors.data(), colors.size() * sizeof(RGBQUAD));
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bmp = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        stride = ((w * depth + 31) / 32) * 4;
        old = SelectObject(dc, bmp);
    }
    ~Dib()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    // Row y counted from the top.
    uint8_t* row(int y) const { return bits + size_t(top_down ? y : height - 1 - y) * size_t(stride); }
    uint32_t get(int x, int y) const
    {
        const uint8_t* r = row(y);
        switch (bpp) {
        case 1: return (r[x / 8] >> (7 - x % 8)) & 1;
        case 4: return (r[x / 2] >> (x % 2 ? 0 : 4)) & 15;
        case 8: return r[x];
        case 16: return uint32_t(r[2 * x]) | uint32_t(r[2 * x + 1]) << 8;
        case 24: return uint32_t(r[3 * x]) | uint32_t(r[3 * x + 1]) << 8 | uint32_t(r[3 * x + 2]) << 16;
        default: return uint32_t(r[4 * x]) | uint32_t(r[4 * x + 1]) << 8 | uint32_t(r[4 * x + 2]) << 16;
        }
    }
    void set(int x, int y, uint32_t v)
    {
        uint8_t* r = row(y);
        switch (bpp) {
        case 1: r[x / 8] = uint8_t((r[x / 8] & ~(0x80 >> (x % 8))) | ((v & 1) << (7 - x % 8))); break;
        case 4: r[x / 2] = uint8_t(x % 2 ? (r[x / 2] & 0xF0) | (v & 15) : (r[x / 2] & 0x0F) | (v & 15) << 4); break;
        case 8: r[x] = uint8_t(v); break;
        case 16: r[2 * x] = uint8_t(v), r[2 * x + 1] = uint8_t(v >> 8); break;
        case 24: r[3 * x] = uint8_t(v), r[3 * x + 1] = uint8_t(v >> 8), r[3 * x + 2] = uint8_t(v >> 16); break;
        default: r[4 * x] = uint8_t(v), r[4 * x + 1] = uint8_t(v >> 8), r[4 * x + 2] = uint8_t(v >> 16), r[4 * x + 3] = 0; break;
        }
    }
    void fill(uint32_t v)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, v);
    }
};

inline std::vector<RGBQUAD> grey_table(int n)
{
    std::vector<RGBQUAD> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        BYTE v = BYTE(n > 1 ? i * 255 / (n - 1) : 0);
        t[size_t(i)] = RGBQUAD{v, v, v, 0};
    }
    return t;
}

// A test fixture that gives each test a fresh screen of the given format.
class Screen : public ::testing::Test {
protected:
    void use_screen(int w, int h, int bits) { ASSERT_TRUE(platform_gdi_reset_screen(w, h, bits)); }
    void SetUp() override { use_screen(640, 480, 24); }
};

// A BITMAPINFO with room for 256 colours.
struct Info {
    std::vector<uint8_t> buf = std::vector<uint8_t>(sizeof(BITMAPINFOHEADER) + 256 * 4);
    Info(int w, int h, int bpp)
    {
        auto& hd = header();
        hd.biSize = sizeof(BITMAPINFOHEADER);
        hd.biWidth = w;
        hd.biHeight = h;
        hd.biPlanes = 1;
        hd.biBitCount = WORD(bpp);
        hd.biCompression = BI_RGB;
    }
    BITMAPINFOHEADER& header() { return reinterpret_cast<BITMAPINFO*>(buf.data())->bmiHeader; }
    BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(buf.data()); }
    RGBQUAD* colors() { return reinterpret_cast<BITMAPINFO*>(buf.data())->bmiColors; }
    WORD* indices() { return reinterpret_cast<WORD*>(reinterpret_cast<BITMAPINFO*>(buf.data())->bmiColors); }
};

}  // namespace gditest

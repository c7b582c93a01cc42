// img_blt of full-HD pictures through the palette manager, each beside the layer's plain StretchDIBits of
// the same picture on the same screen: an 8-bit picture mapped to the palette of an 8-bit screen, and a
// 24-bit picture on a 24-bit screen.
#include <benchmark/benchmark.h>
#include <img.h>
#include <platform_ext.h>
#include <windows.h>

#include <cstring>

namespace {

constexpr int W = 1920, H = 1080;

// A screen of the given depth, its DC with the manager's palette realized, and one picture on it.
struct Scene {
    PaletteManager pm{};
    HDC dc = nullptr;
    HPALETTE previous = nullptr;
    Dib dib{};

    explicit Scene(int bits)
    {
        platform_gdi_reset_screen(W, H, bits);
        img_init_palette_manager(&pm);
        dc = GetDC(nullptr);
        const bool palette = bits == 8;
        dib.header.biSize = sizeof(BITMAPINFOHEADER);
        dib.header.biWidth = W;
        dib.header.biHeight = H;
        dib.header.biPlanes = 1;
        dib.header.biBitCount = WORD(palette ? 8 : 24);
        dib.num_colors = SHORT(palette ? 256 : 0);
        dib.color_bytes = WORD(dib.num_colors * 4);
        dib.scan_length = img_calc_scanlength(W, dib.header.biBitCount);
        for (int i = 0; i < dib.num_colors; ++i)
            dib.file_colors[i] = dib.display_colors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
        const size_t size = size_t(dib.scan_length) * H;
        dib.bits = GlobalAlloc(GMEM_MOVEABLE, size);
        auto* p = static_cast<BYTE*>(GlobalLock(dib.bits));
        for (size_t i = 0; i < size; ++i) p[i] = BYTE(i * 31 / 7);
        GlobalUnlock(dib.bits);
        img_map_to_palette(&pm, &dib);
        previous = img_select_palette(&pm, dc);
        RealizePalette(dc);
    }
    ~Scene()
    {
        img_unselect_palette(&pm, dc, previous);
        img_free_dib(&dib);
        img_kill_palette(&pm);
        ReleaseDC(nullptr, dc);
    }
    // The same picture handed to GDI directly, with the table img_blt would choose.
    void plain()
    {
        const UINT usage = (dib.flags & DIB_FLAG_MAPPED) && dib.num_colors ? DIB_PAL_COLORS : DIB_RGB_COLORS;
        std::memcpy(dib.colors, dib.display_colors, dib.color_bytes);
        const void* rows = GlobalLock(dib.bits);
        StretchDIBits(dc, 0, 0, W, H, 0, 0, W, H, rows, reinterpret_cast<BITMAPINFO*>(&dib.header), usage, SRCCOPY);
        GlobalUnlock(dib.bits);
    }
};

void BM_ImgBlt(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    for (auto _ : state) img_blt(&scene.pm, scene.dc, &scene.dib, 0, 0, SRCCOPY);
    state.SetItemsProcessed(int64_t(state.iterations()) * W * H);
}

void BM_PlainStretchDIBits(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    for (auto _ : state) scene.plain();
    state.SetItemsProcessed(int64_t(state.iterations()) * W * H);
}

// Argument: the screen's bits per pixel (8: mapped 8-bit picture; 24: 24-bit picture).
BENCHMARK(BM_ImgBlt)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStretchDIBits)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Speed of the software GDI on full-HD pictures, each measure beside the one it is judged against.
#include <benchmark/benchmark.h>
#include <gdi_surface.h>
#include <platform_ext.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int W = 1920, H = 1080;

struct DibInfo {
    std::vector<uint8_t> buf = std::vector<uint8_t>(sizeof(BITMAPINFOHEADER) + 256 * 4);
    DibInfo(int bpp)
    {
        auto* bi = get();
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = W;
        bi->bmiHeader.biHeight = H;
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = WORD(bpp);
        bi->bmiHeader.biCompression = BI_RGB;
    }
    BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(buf.data()); }
};

struct Section {
    HDC dc;
    HBITMAP bmp;
    void* bits = nullptr;
    explicit Section(int bpp)
    {
        DibInfo info(bpp);
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bmp);
        auto* p = static_cast<uint8_t*>(bits);
        for (size_t i = 0; i < size_t(W) * H * 3; ++i) p[i] = uint8_t(i * 7);
    }
    ~Section()
    {
        DeleteDC(dc);
        DeleteObject(bmp);
    }
};

void BM_Memcpy24(benchmark::State& state)
{
    const size_t bytes = size_t(W * 3) * H;
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_Memcpy24);

void BM_BitBltSrcCopy24(benchmark::State& state)
{
    platform_gdi_reset_screen(W, H, 24);
    Section src(24), dst(24);
    for (auto _ : state) {
        BitBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(W * 3) * H);
}
BENCHMARK(BM_BitBltSrcCopy24);

// Times whole-screen StretchDIBits of rows onto dc in megapixels per second, then releases dc and pal.
void time_stretch(benchmark::State& state, HDC dc, HPALETTE pal, const std::vector<uint8_t>& rows, const BITMAPINFO* info,
                  UINT usage)
{
    for (auto _ : state) {
        StretchDIBits(dc, 0, 0, W, H, 0, 0, W, H, rows.data(), info, usage, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * W * H);
    state.counters["Mpixel/s"] = benchmark::Counter(double(state.iterations()) * W * H / 1e6, benchmark::Counter::kIsRate);
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    plat::gdi_release_surface_dc(dc);
    DeleteObject(pal);
}

// An 8-bit DIB whose colour table holds palette indices, onto a 24-bit surface.
void BM_StretchDIBitsPal8To24(benchmark::State& state)
{
    platform_gdi_reset_screen(W, H, 24);
    auto surface = plat::gdi_surface_create(W, H);
    HDC dc = plat::gdi_create_surface_dc(surface, POINT{0, 0}, RECT{0, 0, W, H}, nullptr);
    std::vector<PALETTEENTRY> e(256);
    for (int i = 0; i < 256; ++i) e[size_t(i)] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i * 3), 0};
    std::vector<uint8_t> lpbuf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(lpbuf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    std::memcpy(lp->palPalEntry, e.data(), 256 * sizeof(PALETTEENTRY));
    HPALETTE pal = CreatePalette(lp);
    SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    DibInfo info(8);
    auto* idx = reinterpret_cast<WORD*>(info.get()->bmiColors);
    for (int i = 0; i < 256; ++i) idx[i] = WORD(i);
    std::vector<uint8_t> rows(size_t(W) * H);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 13);
    time_stretch(state, dc, pal, rows, info.get(), DIB_PAL_COLORS);
}
BENCHMARK(BM_StretchDIBitsPal8To24)->UseRealTime();

// A 24-bit DIB onto an 8-bit surface: every pixel goes to the nearest colour of the realised palette.
void BM_StretchDIBits24To8(benchmark::State& state)
{
    platform_gdi_reset_screen(W, H, 8);
    auto surface = plat::gdi_surface_create(W, H);
    HDC dc = plat::gdi_create_surface_dc(surface, POINT{0, 0}, RECT{0, 0, W, H}, nullptr);
    std::vector<uint8_t> lpbuf(sizeof(LOGPALETTE) + 216 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(lpbuf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 216;
    for (int i = 0; i < 216; ++i) lp->palPalEntry[i] = PALETTEENTRY{BYTE(i / 36 * 51), BYTE(i / 6 % 6 * 51), BYTE(i % 6 * 51), 0};
    HPALETTE pal = CreatePalette(lp);
    SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    DibInfo info(24);
    std::vector<uint8_t> rows(size_t(W) * 3 * H);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t((i * 2654435761u) >> 13);
    time_stretch(state, dc, pal, rows, info.get(), DIB_RGB_COLORS);
}
BENCHMARK(BM_StretchDIBits24To8)->UseRealTime();

// The same bounding box, unclipped and clipped to the ellipse inside it (the iris).
void BM_BlitBox(benchmark::State& state)
{
    platform_gdi_reset_screen(W, H, 24);
    Section src(24), dst(24);
    const bool clipped = state.range(0) != 0;
    HRGN rgn = CreateEllipticRgn(0, 0, W, H);
    if (clipped) SelectClipRgn(dst.dc, rgn);
    for (auto _ : state) {
        BitBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    SelectClipRgn(dst.dc, nullptr);
    DeleteObject(rgn);
    state.SetLabel(clipped ? "elliptic clip" : "unclipped");
}
BENCHMARK(BM_BlitBox)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();

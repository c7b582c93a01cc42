// Speed of the dithers, point-sampled resizing and quantising on a 1920x1080 photograph-like
// picture, each set against libjpeg decoding the same picture stored as a quality-85 JPEG. The
// ratios to the decode are printed after the runs.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "dib.h"
#include "img_file.h"

namespace {

const LONG kWidth = 1920;
const LONG kHeight = 1080;

// Soft gradients, a few blurred shapes and fine grain: the colour spread and local noise of a
// landscape photograph, generated so that the repository needs no picture file.
std::vector<BYTE> make_photo_rgb() {
    std::vector<BYTE> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    unsigned seed = 12345;
    for (LONG y = 0; y < kHeight; ++y) {
        for (LONG x = 0; x < kWidth; ++x) {
            double sky = y < kHeight / 2 ? 1.0 - static_cast<double>(y) / (kHeight / 2) : 0.0;
            double hill = 0.5 + 0.5 * std::sin(x / 170.0 + std::sin(y / 90.0));
            double sun = std::exp(-(std::pow(x - 1400.0, 2) + std::pow(y - 200.0, 2)) / 9000.0);
            seed = seed * 1103515245u + 12345u;
            int grain = static_cast<int>((seed >> 16) % 17) - 8;
            double r = 60 + 90 * sky + 50 * hill * (1 - sky) + 150 * sun;
            double g = 90 + 80 * sky + 90 * hill * (1 - sky) + 120 * sun + 20 * std::sin(x / 23.0) * (1 - sky);
            double b = 70 + 170 * sky + 20 * hill + 40 * sun;
            BYTE* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            for (int c = 0; c < 3; ++c) {
                double v = (c == 0 ? r : c == 1 ? g : b) + grain;
                p[c] = static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
    return rgb;
}

std::vector<BYTE> compress_jpeg(const std::vector<BYTE>& rgb) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<BYTE*>(&rgb[static_cast<size_t>(cinfo.next_scanline) * kWidth * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<BYTE> jpeg(out, out + size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return jpeg;
}

void decode_jpeg(const std::vector<BYTE>& jpeg, std::vector<BYTE>& rgb) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// The shared inputs: the picture as RGB rows, as its JPEG, and as the pixel rows of a 24-bit Dib.
struct Inputs {
    std::vector<BYTE> rgb = make_photo_rgb();
    std::vector<BYTE> jpeg = compress_jpeg(rgb);
    std::vector<BYTE> dib_rows;
    LONG scan = img_calc_scanlength(kWidth, 24);
    Inputs() {
        dib_rows.assign(static_cast<size_t>(scan) * kHeight, 0);
        for (LONG y = 0; y < kHeight; ++y) {
            const BYTE* in = &rgb[static_cast<size_t>(kHeight - 1 - y) * kWidth * 3];
            BYTE* out = &dib_rows[static_cast<size_t>(y) * scan];
            for (LONG x = 0; x < kWidth; ++x) {
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        }
    }
};

const Inputs& inputs() {
    static const Inputs shared;
    return shared;
}

// A fresh 24-bit Dib holding the picture, made outside the timed region.
void load_picture(Dib* dib) {
    if (dib->bits != nullptr) GlobalFree(dib->bits);
    std::memset(dib, 0, sizeof *dib);
    dib->header.biSize = sizeof(BITMAPINFOHEADER);
    dib->header.biWidth = kWidth;
    dib->header.biHeight = kHeight;
    dib->header.biPlanes = 1;
    dib->header.biBitCount = 24;
    dib->scan_length = inputs().scan;
    dib->bits = GlobalAlloc(GMEM_MOVEABLE, inputs().dib_rows.size());
    void* bits = GlobalLock(dib->bits);
    std::memcpy(bits, inputs().dib_rows.data(), inputs().dib_rows.size());
    GlobalUnlock(dib->bits);
}

void free_picture(Dib* dib) {
    if (dib->bits != nullptr) GlobalFree(dib->bits);
    dib->bits = nullptr;
}

void BM_JpegDecode(benchmark::State& state) {
    std::vector<BYTE> rgb(inputs().rgb.size());
    for (auto _ : state) {
        decode_jpeg(inputs().jpeg, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}

// A scene's own 236-colour palette: the picture's colours quantised.
std::vector<COLORREF> scene_palette() {
    Dib dib{};
    load_picture(&dib);
    ColorCube cube{};
    dib_colorcube_init(&cube, 0, 236);
    dib_quantize_image(&cube, &dib, nullptr, nullptr);
    int used = dib_assign_colors(&cube, 236, TRUE, nullptr, nullptr);
    std::vector<COLORREF> colors;
    for (int i = 0; i < 236; ++i) colors.push_back(RGB(cube.palette[i].rgbRed, cube.palette[i].rgbGreen, cube.palette[i].rgbBlue));
    (void)used;
    dib_colorcube_free(&cube);
    free_picture(&dib);
    return colors;
}

// The scene's 236 colours in a cube, and a strength-4 dither state onto it.
struct SceneDither {
    ColorCube cube{};
    DitherState dither{};
    SceneDither() {
        std::vector<COLORREF> colors = scene_palette();
        dib_colorcube_init(&cube, 0, 236);
        dib_map_palette(&cube, colors.data(), 236);
        dib_dither_init(&dither, &cube, 236, 4);
    }
    ~SceneDither() {
        dib_dither_free(&dither);
        dib_colorcube_free(&cube);
    }
    SceneDither(const SceneDither&) = delete;
    SceneDither& operator=(const SceneDither&) = delete;
};

void BM_DitherImage(benchmark::State& state) {
    SceneDither d;
    Dib dib{};
    for (auto _ : state) {
        state.PauseTiming();
        load_picture(&dib);
        dib_dither_reset_cache(&d.dither);
        state.ResumeTiming();
        if (dib_dither_image(&d.dither, &dib, nullptr, nullptr) != IMG_OK) state.SkipWithError("dither failed");
    }
    free_picture(&dib);
}

// The same with the cache kept from the picture before, as the loader has it from the second
// picture of a scene on: reported only.
void BM_DitherImageWarm(benchmark::State& state) {
    SceneDither d;
    Dib dib{};
    load_picture(&dib);
    dib_dither_image(&d.dither, &dib, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        load_picture(&dib);
        state.ResumeTiming();
        if (dib_dither_image(&d.dither, &dib, nullptr, nullptr) != IMG_OK) state.SkipWithError("dither failed");
    }
    free_picture(&dib);
}

void BM_DitherImageFast(benchmark::State& state) {
    FastDither fast{};
    dib_fastdither_init(&fast);
    Dib dib{};
    for (auto _ : state) {
        state.PauseTiming();
        load_picture(&dib);
        state.ResumeTiming();
        if (dib_dither_image_fast(&fast, &dib, nullptr, nullptr) != IMG_OK) state.SkipWithError("fast dither failed");
    }
    free_picture(&dib);
    dib_fastdither_free(&fast);
}

void BM_Dither24to16(benchmark::State& state) {
    DitherState dither{};
    dib_dither_init(&dither, nullptr, 0, 4);
    Dib dib{};
    for (auto _ : state) {
        state.PauseTiming();
        load_picture(&dib);
        state.ResumeTiming();
        if (dib_dither_24to16(&dither, &dib, nullptr, nullptr) != IMG_OK) state.SkipWithError("16-bit dither failed");
    }
    free_picture(&dib);
    dib_dither_free(&dither);
}

void BM_ResizePoint(benchmark::State& state) {
    Dib dib{};
    for (auto _ : state) {
        state.PauseTiming();
        load_picture(&dib);
        state.ResumeTiming();
        if (dib_resize_image(&dib, 1680, 945, DIB_FILTER_POINT, nullptr, nullptr) != IMG_OK) state.SkipWithError("resize failed");
    }
    free_picture(&dib);
}

void BM_QuantizeAssign(benchmark::State& state) {
    Dib dib{};
    load_picture(&dib);
    for (auto _ : state) {
        ColorCube cube{};
        dib_colorcube_init(&cube, 0, 236);
        dib_quantize_image(&cube, &dib, nullptr, nullptr);
        benchmark::DoNotOptimize(dib_assign_colors(&cube, 236, TRUE, nullptr, nullptr));
        dib_colorcube_free(&cube);
    }
    free_picture(&dib);
}

// Console output as usual, plus each benchmark's time kept for the ratios: the median of the
// repetitions when --benchmark_repetitions asks for several (the machine may be busy), else the
// one run's mean time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[name] = run.GetAdjustedRealTime();
                medians_[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians_[name]) {
                times_[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratios() const {
        auto decode = times_.find("BM_JpegDecode");
        if (decode == times_.end()) return;
        struct Goal {
            const char* name;
            double limit; // 0: reported only
        } goals[] = {{"BM_DitherImage", 1.0}, {"BM_DitherImageWarm", 0.0}, {"BM_DitherImageFast", 0.5}, {"BM_Dither24to16", 0.5},
                     {"BM_ResizePoint", 0.25}, {"BM_QuantizeAssign", 0.0}};
        std::printf("\nRatio to the JPEG decode (%.2f ms):\n", decode->second);
        for (const Goal& goal : goals) {
            auto it = times_.find(goal.name);
            if (it == times_.end()) continue;
            double ratio = it->second / decode->second;
            if (goal.limit > 0) {
                std::printf("  %-20s %6.3f  (goal <= %.2f: %s)\n", goal.name, ratio, goal.limit, ratio <= goal.limit ? "met" : "MISSED");
            } else {
                std::printf("  %-20s %6.3f\n", goal.name, ratio);
            }
        }
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

} // namespace

BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DitherImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DitherImageWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DitherImageFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dither24to16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizePoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantizeAssign)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}

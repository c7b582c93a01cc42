// The scene engine at 1920x1080 with Size 8: preparing a picture on the loader against libjpeg
// decoding the same picture (24-bit screen, and 8-bit screen with the scene's own palette), one tick
// of the leaf fall with 5000 and with no leaves in flight, and the peak memory of a scene while it plays.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine_scenes.h"
#include "platform_ext.h"
#include "scene_file.h"
#include "scene_random.h"

using namespace engine_test;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Gradients, hills and grain: the colour spread and local noise of a landscape photograph.
Rgb photo(int x, int y, int season)
{
    const double sky = y < kHeight / 2 ? 1.0 - static_cast<double>(y) / (kHeight / 2) : 0.0;
    const double hill = 0.5 + 0.5 * std::sin(x / 170.0 + std::sin(y / 90.0));
    const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
    const int grain = static_cast<int>((h >> 7) % 17) - 8;
    auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return Rgb{clamp(60 + 90 * sky + (50 + season * 40) * hill * (1 - sky) + grain),
               clamp(90 + 80 * sky + (90 - season * 20) * hill * (1 - sky) + grain),
               clamp(70 + 170 * sky + 20 * hill + grain)};
}

// A scene of 1920x1080 pictures with masks (foliage upper left, ground below, a post in front) and,
// when asked, a palette of its own: a 6x7x6 cube with black first and white last.
std::string write_bench_scene(const std::string& dir, int pictures, bool own_palette)
{
    SceneFileLayout s;
    s.has_masks = 1;
    s.rect[2] = kWidth;
    s.rect[3] = kHeight;
    s.fall_count = 2;
    if (own_palette) {
        s.has_palette = 1;
        Bytes pal{'R', 'G', 'B', '1'};
        put_le(pal, 256, 2);
        for (int i = 0; i < 256; i++) {
            const int c = i < 252 ? i : 251;
            const uint32_t r = (c % 6) * 51, g = ((c / 6) % 7) * 42, b = (c / 42) * 51;
            put_le(pal, i == 255 ? 0xFFFFFF : r | g << 8 | b << 16, 4);
        }
        s.entries.push_back(pal);
    }
    s.entries.push_back(mask_bmp(kWidth, kHeight, [](int x, int y) { return y < kHeight / 2 && x < kWidth * 2 / 3; }));
    s.entries.push_back(mask_bmp(kWidth, kHeight, [](int, int y) { return y >= kHeight * 3 / 4; }));
    s.entries.push_back(mask_bmp(kWidth, kHeight, [](int x, int y) { return x >= 900 && x < 960 && y >= 300; }));
    for (int p = 0; p < pictures; p++)
        s.entries.push_back(jpeg_of(kWidth, kHeight, [p](int x, int y) { return photo(x, y, p); }, 85));
    const std::string path = dir + (own_palette ? "/bench_own.gmv" : "/bench.gmv");
    write_bytes(path, make_scene(s));
    return path;
}

long status_kb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// A scene loaded and shown on an emulated screen, as the shell has it when the transitions begin.
struct LoadedScene {
    PaletteManager pm{};
    std::unique_ptr<Scene> scene{new Scene()};
    bool ok = false;
    long loaded_peak_kb = 0;  // peak resident size once scene_load returned
    // The emulated screen and the palette manager: there before any scene.
    explicit LoadedScene(int screen_bits)
    {
        platform_gdi_reset_screen(kWidth, kHeight, screen_bits);
        img_init_palette_manager(&pm);
    }
    LoadedScene(const std::string& path, int screen_bits) : LoadedScene(screen_bits) { load(path); }
    void load(const std::string& path)
    {
        SizeRatio ratio{8, 8, 8, 8};
        if (scene_load(scene.get(), path.c_str(), &pm, kWidth, kHeight, &ratio, 0) != 0) return;
        loaded_peak_kb = status_kb("VmHWM");
        scene_start_loading(scene.get());
        while (scene_show_first(scene.get()) == 0) {
        }
        ok = !scene->load_failed;
    }
    // The loader goes on with the next pictures after the first is shown; a benchmark that works
    // on those pictures itself waits for it first.
    void wait_for_loader() { scene_wait_loader(scene.get(), 0, 0); }
    ~LoadedScene()
    {
        scene_free(scene.get());
        img_kill_palette(&pm);
    }
};

TempDir& bench_dir()
{
    static TempDir dir;
    return dir;
}

const std::string& scene_path(bool own_palette)
{
    static const std::string plain = write_bench_scene(bench_dir().file(""), 4, false);
    static const std::string own = write_bench_scene(bench_dir().file(""), 4, true);
    return own_palette ? own : plain;
}

double ms_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Preparing picture 2 (a blacked-out one) as the loader does, timed against its own decoding.
void BM_PreparePicture(benchmark::State& state)
{
    const bool eight_bit = state.range(0) == 8;
    LoadedScene ls(scene_path(eight_bit), eight_bit ? 8 : 24);
    if (!ls.ok) {
        state.SkipWithError("scene did not load");
        return;
    }
    ls.wait_for_loader();
    Scene* s = ls.scene.get();
    const int index = s->first_picture + 2;
    double decode_ms = 0, total_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (scene_decode_picture(s, index) != 0) state.SkipWithError("decode failed");
        decode_ms += ms_since(start);
        if (scene_resize_picture(s, index) != 0 || scene_finish_picture(s, index) != 0) state.SkipWithError("prepare failed");
        total_ms += ms_since(start);
        state.PauseTiming();
        img_free_dib(&s->entries[index].dib);
        state.ResumeTiming();
    }
    state.counters["decode_ms"] = decode_ms / state.iterations();
    state.counters["x_decode"] = total_ms / decode_ms;
    state.counters["frame_bits"] = s->palette_count ? 8 : 24;
}
BENCHMARK(BM_PreparePicture)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

// One tick of the falling transition: the display refreshed from `current`, then leaf_step with
// `leaves` leaves in flight spread over the frame (placed so that none lands during the run).
void BM_LeafTick(benchmark::State& state)
{
    const int leaves = static_cast<int>(state.range(0));
    LoadedScene ls(scene_path(false), 24);
    if (!ls.ok) {
        state.SkipWithError("scene did not load");
        return;
    }
    ls.wait_for_loader();
    Scene* s = ls.scene.get();
    s->current = s->entry_count - 2;  // the last transition: leaves fall
    LeafAnimator la{};
    scene_random_seed(5);
    if (start_leaves(s, &la, 5) != 0) {
        state.SkipWithError("leaf_init failed");
        return;
    }
    leaf_set_rate(&la, 10, 0);
    std::free(la.ground_profile);
    la.ground_profile = nullptr;
    for (int i = 0; i < leaves; i++)
        la.leaves[i] = Leaf{i % 14, scene_random(kWidth - 8), scene_random(kHeight - 8), scene_random(5), 0, 0, kWidth - 1, kHeight};
    la.leaf_count = leaves;
    for (auto _ : state) {
        refresh_display(s);
        benchmark::DoNotOptimize(leaf_step(&la, s->frames));
    }
    state.counters["in_flight"] = la.leaf_count;
    leaf_free(&la);
}
BENCHMARK(BM_LeafTick)->Arg(5000)->Arg(0)->Unit(benchmark::kMicrosecond);

// Peak memory while a scene plays through, against the pixel blocks the design keeps alive: three
// frames, three pictures, the three masks, and the dither cache (none on a 24-bit screen).
void BM_ScenePeakMemory(benchmark::State& state)
{
    const std::string& path = scene_path(false);
    for (auto _ : state) {
        LoadedScene ls(24);  // the screen's own surface is not the scene's
        malloc_trim(0);      // freed blocks of earlier runs go back, so that what the scene takes shows
        std::ofstream("/proc/self/clear_refs") << "5";  // restart the peak from here
        const long base_kb = status_kb("VmRSS");
        ls.load(path);
        if (!ls.ok) {
            state.SkipWithError("scene did not load");
            return;
        }
        const long shown_kb = status_kb("VmHWM");
        LeafAnimator la{};
        scene_random_seed(9);
        start_leaves(ls.scene.get(), &la, 5);
        const WalkResult w = walk_scene(ls.scene.get(), &la, state.range(0) ? 200000 : 0);
        const long peak_kb = status_kb("VmHWM");
        leaf_free(&la);
        const double frame = static_cast<double>(kWidth) * kHeight * 3;
        const double design = 3 * frame + 3 * frame + 3.0 * kWidth * kHeight;
        state.counters["peak_MB"] = (peak_kb - base_kb) / 1024.0;
        state.counters["shown_peak_MB"] = (shown_kb - base_kb) / 1024.0;
        state.counters["loaded_peak_MB"] = (ls.loaded_peak_kb - base_kb) / 1024.0;
        state.counters["design_MB"] = design / (1024.0 * 1024.0);
        state.counters["x_design"] = (peak_kb - base_kb) * 1024.0 / design;
        state.counters["transitions"] = w.transitions;
    }
}
// Arg 0 stops once the first two pictures are shown; arg 1 plays the scene to its end.
BENCHMARK(BM_ScenePeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    platform_clock_set_virtual(TRUE);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Memory blocks and registry reads: what the saver does per picture and per setting.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <string>

namespace {

void BM_MovableBlockRoundTrip(benchmark::State& state)
{
    const auto bytes = static_cast<SIZE_T>(state.range(0));
    for (auto _ : state) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
        void* p = GlobalLock(h);
        benchmark::DoNotOptimize(p);
        GlobalUnlock(h);
        GlobalFree(h);
    }
}
BENCHMARK(BM_MovableBlockRoundTrip)->Arg(64)->Arg(640 * 480);

// One setting read the way the saver reads it: open the key, query one value, close the key. The file
// is unchanged between reads, so it is parsed once.
void BM_RegistryReadOneSetting(benchmark::State& state)
{
    char templ[] = "/tmp/kernel_bench_XXXXXX";
    if (!mkdtemp(templ)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::string file = std::string(templ) + "/registry.reg";
    setenv("PLATFORM_REGISTRY", file.c_str(), 1);
    HKEY k;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    for (int i = 0; i < state.range(0); ++i) {
        DWORD v = static_cast<DWORD>(i);
        std::string name = "Scene" + std::to_string(i) + ".gmv";
        RegSetValueExA(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    }
    RegCloseKey(k);
    for (auto _ : state) {
        HKEY key;
        DWORD v = 0, size = 4, type = 0;
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Bench", 0, KEY_READ, &key);
        RegQueryValueExA(key, "Scene1.gmv", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
        RegCloseKey(key);
        benchmark::DoNotOptimize(v);
    }
    unlink(file.c_str());
    unlink((file + ".lock").c_str());
    rmdir(templ);
    unsetenv("PLATFORM_REGISTRY");
}
BENCHMARK(BM_RegistryReadOneSetting)->Arg(10)->Arg(200);

}  // namespace

BENCHMARK_MAIN();

// Fuzz target: any bytes as a scene file, read with masks the way scene_load reads it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "img.h"
#include "scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/scene_header_fuzz_" + std::to_string(getpid()) + ".gmv";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    auto scene = std::make_unique<Scene>();
    std::strcpy(scene->path, path.c_str());
    SceneHeader header;
    if (scene_read_header(scene.get(), &header, 1) == IMG_OK && scene->preview_index >= 0) {
        Dib preview{};
        scene_load_preview(scene.get(), &preview);
        img_free_dib(&preview);
    }
    for (SceneEntry& e : scene->entries) img_free_dib(&e.dib);
    return 0;
}

// gmvtool unpack: the entries of a scene file back out as files.
#include <cstdio>
#include <filesystem>

#include "gmv_file.h"
#include "scene_probe.h"
#include "tool_command.h"

namespace {

std::string entry_file_name(const Scene& s, LONG i) {
    static const char* const names[] = {"palette.rgb", "preview.bmp", "mask_a.bmp", "mask_b.bmp", "mask_c.bmp"};
    EntryRole role = scene_entry_role(s, i);
    if (role != EntryRole::Picture) return names[static_cast<int>(role)];
    char name[32];
    std::snprintf(name, sizeof(name), "picture_%02d.jpg", i - s.first_picture + 1);
    return name;
}

int run_unpack(const std::vector<std::string>& args) {
    if (args.size() != 2) return tool_fail("unpack", "give a scene file and a directory (see gmvtool unpack --help)");
    const std::string& path = args[0];
    std::filesystem::path dir = args[1];
    GmvRaw raw;
    std::string error;
    if (!gmv_read_raw(path, raw, error)) return tool_fail("unpack", path + ": " + error);
    SceneHeader header;
    ScenePtr scene = scene_probe(path, header, error);
    if (!scene) return tool_fail("unpack", path + ": " + error);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return tool_fail("unpack", "cannot make " + dir.string() + ": " + ec.message());

    Bytes texts(scene->title, scene->title + header.title_length);
    texts.push_back('\n');
    texts.insert(texts.end(), scene->description, scene->description + header.description_length);
    texts.push_back('\n');
    if (!write_whole_file((dir / "texts.txt").string(), texts)) return tool_fail("unpack", "cannot write texts.txt");
    for (LONG i = 0; i < scene->entry_count; ++i) {
        std::filesystem::path out = dir / entry_file_name(*scene, i);
        if (!write_whole_file(out.string(), gmv_entry_bytes(raw, static_cast<size_t>(i))))
            return tool_fail("unpack", "cannot write " + out.string());
        tool_progress("unpacking", i + 1, scene->entry_count);
    }
    std::printf("fall count %d; repack with: gmvtool pack --fall %d ...\n", scene->fall_count, scene->fall_count);
    return 0;
}

const ToolCommandRegistration registration({
    "unpack",
    "FILE.gmv DIR",
    "write a scene file's entries back out as files",
    "Writes texts.txt (title, then description), palette.rgb, preview.bmp, mask_a.bmp, mask_b.bmp,\n"
    "mask_c.bmp and picture_01.jpg ... into DIR, each as far as the scene has it.",
    run_unpack,
});

} // namespace

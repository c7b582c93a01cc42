// gmvtool info: what a scene file holds, read the way the saver reads it.
#include <cstdio>

#include "gmv_file.h"
#include "jpeg_glue.h"
#include "scene_probe.h"
#include "tool_command.h"
#include "tool_dib.h"

namespace {

const char* entry_kind(const Scene& s, LONG i) {
    static const char* const names[] = {"palette", "preview", "mask A", "mask B", "mask C", "picture"};
    return names[static_cast<int>(scene_entry_role(s, i))];
}

std::string dib_text(const Dib& d) {
    return std::to_string(d.header.biWidth) + " x " + std::to_string(d.header.biHeight) + ", " +
           std::to_string(d.header.biBitCount) + " bit";
}

int run_info(const std::vector<std::string>& args) {
    if (args.size() != 1) return tool_fail("info", "give one scene file (see gmvtool info --help)");
    const std::string& path = args[0];
    GmvRaw raw;
    std::string error;
    if (!gmv_read_raw(path, raw, error)) return tool_fail("info", path + ": " + error);
    SceneHeader header;
    ScenePtr scene = scene_probe(path, header, error);
    if (!scene) return tool_fail("info", path + ": " + error);
    const Scene& s = *scene;

    std::printf("file         %s (%zu bytes)\n", path.c_str(), raw.file.size());
    std::printf("title        \"%s\"\n", s.title);
    std::printf("description  \"%s\"\n", s.description);
    std::printf("rect         %d %d %d %d\n", s.rect.left, s.rect.top, s.rect.right, s.rect.bottom);
    std::printf("entries      %d (%d pictures from index %d)\n", s.entry_count, s.entry_count - s.first_picture,
                s.first_picture);
    std::printf("fall count   %d\n", s.fall_count);
    if (s.flags & SCENE_OWN_PALETTE)
        std::printf("palette      %d colours\n", s.palette_count);
    else
        std::printf("palette      none (true colour)\n");

    std::printf("\nindex  kind     offset      bytes  contents\n");
    int failures = 0;
    for (LONG i = 0; i < s.entry_count; ++i) {
        Bytes bytes = gmv_entry_bytes(raw, static_cast<size_t>(i));
        std::string what;
        const char* kind = entry_kind(s, i);
        if (i >= s.first_picture) {
            OwnedDib picture;
            int code = jpeg_load_file(path.c_str(), &picture.dib, s.entries[i].offset);
            what = code == IMG_OK ? dib_text(picture.dib) : "cannot be decoded (code " + std::to_string(code) + ")";
            failures += code != IMG_OK;
        } else if (i == s.preview_index) {
            OwnedDib preview;
            int code = scene_load_preview(scene.get(), &preview.dib);
            what = code == IMG_OK ? dib_text(preview.dib) : "cannot be read (code " + std::to_string(code) + ")";
            failures += code != IMG_OK;
        } else if (i != 0 || !(s.flags & SCENE_OWN_PALETTE)) {
            what = dib_text(s.entries[i].dib);
        }
        std::printf("%5d  %-7s  %9u  %9zu  %s\n", i, kind, s.entries[i].offset, bytes.size(), what.c_str());
    }
    if (failures) return tool_fail("info", path + ": " + std::to_string(failures) + " entries are damaged");
    return 0;
}

const ToolCommandRegistration registration({
    "info",
    "FILE.gmv",
    "print a scene file's header, texts, entries, palette and masks",
    "Reads the file with the saver's own reader and decodes every picture; a file the saver could not\n"
    "show is reported with the reason and a non-zero exit status.",
    run_info,
});

} // namespace

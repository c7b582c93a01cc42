// gmvtool demo: paints the demo scenes and packs them into DIR, where the saver looks for scenes.
#include <cstdio>
#include <filesystem>

#include "demo_export.h"
#include "tool_command.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPreviewWidth = 144;

int run_pack(const std::vector<std::string>& args) {
    for (const ToolCommand& c : tool_commands())
        if (std::string(c.name) == "pack") return c.run(args);
    return tool_fail("demo", "the pack command is missing");
}

// Writes the scene's source files into `work` and packs them into `out`.
int pack_scene(const DemoScene& scene, const DemoPictures& pictures, const std::filesystem::path& work,
               const std::filesystem::path& out) {
    std::filesystem::create_directories(work);
    auto masks = demo_masks(pictures);
    std::vector<std::string> args = {"-o", out.string(), "--title", scene.title, "--description", scene.description,
                                     "--fall", std::to_string(scene.fall_count), "--palette",
                                     scene.own_palette ? "auto" : "none", "--preview", (work / "preview.bmp").string(),
                                     "--masks"};
    const char* mask_names[3] = {"mask_a.bmp", "mask_b.bmp", "mask_c.bmp"};
    for (int m = 0; m < 3; ++m) {
        std::string path = (work / mask_names[m]).string();
        if (!demo_write_mask(path, masks[m], pictures.width, pictures.height))
            return tool_fail("demo", "cannot write " + path);
        args.push_back(path);
    }
    const auto& shown = pictures.rgb[static_cast<size_t>(scene.preview_picture)];
    if (!demo_write_preview((work / "preview.bmp").string(), shown, pictures.width, pictures.height, kPreviewWidth))
        return tool_fail("demo", "cannot write the preview");
    for (size_t i = 0; i < pictures.rgb.size(); ++i) {
        std::string path = (work / ("picture_" + std::to_string(i + 1) + ".jpg")).string();
        if (!demo_write_jpeg(path, pictures.rgb[i], pictures.width, pictures.height))
            return tool_fail("demo", "cannot write " + path);
        args.push_back(path);
    }
    return run_pack(args);
}

int run_demo(const std::vector<std::string>& args) {
    if (args.size() != 1) return tool_fail("demo", "give the directory to write the scenes into");
    std::filesystem::path dir = args[0];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return tool_fail("demo", "cannot make " + dir.string() + ": " + ec.message());

    const auto& scenes = demo_scenes();
    std::fprintf(stderr, "painting %zu demo scenes\n", scenes.size());
    std::vector<DemoPictures> painted = demo_paint_all(scenes, kWidth, kHeight);

    for (size_t i = 0; i < scenes.size(); ++i) {
        std::filesystem::path work = dir / (std::string(".demo-") + scenes[i].file_name);
        int status = pack_scene(scenes[i], painted[i], work, dir / scenes[i].file_name);
        std::filesystem::remove_all(work, ec);
        if (status != 0) return status;
        std::fprintf(stderr, "wrote %s\n", (dir / scenes[i].file_name).string().c_str());
    }
    return 0;
}

const ToolCommandRegistration registration({
    "demo",
    "DIR",
    "paint the demo scenes and write them into DIR",
    "Paints each demo view from late summer to bare branches, with masks, a preview and, for one of\n"
    "them, its own palette, and packs each into DIR/<name>.gmv.",
    run_demo,
});

} // namespace

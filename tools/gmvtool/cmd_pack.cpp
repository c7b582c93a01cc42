// gmvtool pack: pictures, masks, palette, preview and texts into one scene file.
#include <cstdio>
#include <cstdlib>

#include "pack_inputs.h"
#include "tool_command.h"

namespace {

struct PackOptions {
    std::string out, title, description, palette = "none", preview = "auto";
    std::vector<std::string> masks, pictures;
    int fall = 1;
};

// Returns an empty string on success, else what is wrong with the command line.
std::string parse(const std::vector<std::string>& args, PackOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "-o" || a == "--output") {
            if (!value(o.out)) return a + " needs a file name";
        } else if (a == "--title") {
            if (!value(o.title)) return "--title needs a text";
        } else if (a == "--description") {
            if (!value(o.description)) return "--description needs a text";
        } else if (a == "--palette") {
            if (!value(o.palette)) return "--palette needs FILE, auto or none";
        } else if (a == "--preview") {
            if (!value(o.preview)) return "--preview needs FILE.bmp, auto or none";
        } else if (a == "--fall") {
            std::string n;
            if (!value(n)) return "--fall needs a number";
            char* end = nullptr;
            long v = std::strtol(n.c_str(), &end, 10);
            if (*end != 0 || v < 0) return "--fall needs a number of pictures, not '" + n + "'";
            o.fall = static_cast<int>(v);
        } else if (a == "--masks") {
            if (i + 3 >= args.size()) return "--masks needs three bitmaps: A B C";
            o.masks.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.begin() + static_cast<std::ptrdiff_t>(i) + 4);
            i += 3;
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option " + a;
        } else {
            o.pictures.push_back(a);
        }
    }
    if (o.out.empty()) return "-o OUT.gmv is required";
    if (o.pictures.size() < 2) return "a scene needs at least two pictures, " + std::to_string(o.pictures.size()) + " given";
    if (o.fall > static_cast<int>(o.pictures.size()) - 1)
        return "--fall " + std::to_string(o.fall) + " is more than the " + std::to_string(o.pictures.size() - 1) +
               " pictures that follow the first";
    return "";
}

int run_pack(const std::vector<std::string>& args) {
    PackOptions o;
    std::string error = parse(args, o);
    if (!error.empty()) return tool_fail("pack", error + " (see gmvtool pack --help)");

    std::vector<std::unique_ptr<Picture>> pictures;
    if (!pack_read_pictures(o.pictures, pictures, error)) return tool_fail("pack", error);
    const BITMAPINFOHEADER& size = pictures.front()->decoded.dib.header;

    GmvContent c;
    c.title = o.title;
    c.description = o.description;
    c.fall_count = static_cast<uint32_t>(o.fall);
    c.rect = {0, 0, size.biWidth, size.biHeight};
    if (!o.masks.empty()) {
        std::array<Bytes, 3> masks;
        for (int m = 0; m < 3; ++m)
            if (!pack_read_mask(o.masks[m], static_cast<char>('A' + m), size.biWidth, size.biHeight, masks[m], error))
                return tool_fail("pack", error);
        c.masks = std::move(masks);
    } else if (o.fall > 0) {
        std::fprintf(stderr, "gmvtool pack: note: without --masks no leaves fall and each picture replaces the last at once\n");
    }
    if (o.palette == "auto") {
        c.palette.emplace();
        if (!pack_auto_palette(pictures, *c.palette, error)) return tool_fail("pack", error);
    } else if (o.palette != "none") {
        c.palette.emplace();
        if (!pack_read_palette(o.palette, *c.palette, error)) return tool_fail("pack", error);
    }
    if (o.preview == "auto") {
        c.preview.emplace();
        if (!pack_auto_preview(pictures.front()->decoded.dib, *c.preview, error)) return tool_fail("pack", error);
    } else if (o.preview != "none") {
        c.preview.emplace();
        if (!pack_read_preview(o.preview, *c.preview, error)) return tool_fail("pack", error);
    }
    for (const auto& p : pictures) c.pictures.push_back(std::move(p->stream));
    if (!gmv_write(o.out, c, error)) return tool_fail("pack", error);
    return 0;
}

const ToolCommandRegistration registration({
    "pack",
    "-o OUT.gmv --title T --description D [--fall N] [--palette FILE|auto|none]\n"
    "       [--preview FILE.bmp|auto|none] [--masks A.bmp B.bmp C.bmp] PICTURE.jpg ...",
    "write a scene file from JPEG pictures, masks, a palette and a preview",
    "Writes the pictures (JPEG, all the same size, at least two) in the given order, late summer first.\n"
    "  --fall N       the last N pictures are reached by falling leaves (default 1)\n"
    "  --palette      a palette file (raw RGB1, RIFF PAL, JASC-PAL or a bitmap's colours), 'auto' to\n"
    "                 make one from the pictures, or 'none' (default) for true-colour scenes\n"
    "  --preview      a bitmap for the configuration dialog, 'auto' (default) to make a small one\n"
    "                 from the first picture, or 'none'\n"
    "  --masks A B C  bitmaps the size of the pictures, black marking: A the foliage that changes,\n"
    "                 B the ground where leaves come to rest, C what stands in front of falling leaves\n"
    "                 (all white for nothing); they are stored as two-colour bitmaps",
    run_pack,
});

} // namespace

#include "pack_inputs.h"

#include "jpeg_glue.h"
#include "tool_command.h"

namespace {

// The configuration dialog's preview area holds about this many pixels across.
constexpr LONG kPreviewWidth = 144;

std::string size_text(LONG w, LONG h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

} // namespace

bool pack_read_pictures(const std::vector<std::string>& paths, std::vector<std::unique_ptr<Picture>>& out,
                        std::string& error) {
    for (size_t i = 0; i < paths.size(); ++i) {
        tool_progress("reading pictures", static_cast<int>(i), static_cast<int>(paths.size()));
        auto p = std::make_unique<Picture>();
        p->path = paths[i];
        if (!read_whole_file(p->path, p->stream)) {
            error = "cannot read picture " + p->path;
            return false;
        }
        int code = jpeg_load_file(p->path.c_str(), &p->decoded.dib, 0);
        if (code != IMG_OK) {
            error = "picture " + p->path + " is not a JPEG picture the saver can decode (code " +
                    std::to_string(code) + ")";
            return false;
        }
        const BITMAPINFOHEADER& h = p->decoded.dib.header;
        const BITMAPINFOHEADER& first = out.empty() ? h : out.front()->decoded.dib.header;
        if (h.biWidth != first.biWidth || h.biHeight != first.biHeight) {
            error = "picture " + p->path + " is " + size_text(h.biWidth, h.biHeight) + ", the first picture is " +
                    size_text(first.biWidth, first.biHeight) + ": all pictures of a scene must be the same size";
            return false;
        }
        out.push_back(std::move(p));
    }
    tool_progress("reading pictures", static_cast<int>(paths.size()), static_cast<int>(paths.size()));
    return true;
}

bool pack_read_mask(const std::string& path, char name, LONG width, LONG height, Bytes& out, std::string& error) {
    OwnedDib mask;
    int code = img_load_file(path.c_str(), &mask.dib);
    std::string label = std::string("mask ") + name + " (" + path + ")";
    if (code != IMG_OK) {
        error = label + " is not a bitmap the saver can read (code " + std::to_string(code) + ")";
        return false;
    }
    if (mask.dib.header.biWidth != width || mask.dib.header.biHeight != height) {
        error = label + " is " + size_text(mask.dib.header.biWidth, mask.dib.header.biHeight) +
                ", the pictures are " + size_text(width, height) + ": masks must match the pictures";
        return false;
    }
    OwnedDib two_colour;
    if (!dib_to_black_white(mask.dib, two_colour.dib)) {
        error = "out of memory converting " + label;
        return false;
    }
    return dib_bitmap_bytes(two_colour.dib, out, error);
}

bool pack_read_preview(const std::string& path, Bytes& out, std::string& error) {
    OwnedDib preview;
    int code = img_load_file(path.c_str(), &preview.dib);
    if (code != IMG_OK) {
        error = "preview " + path + " is not a bitmap the saver can read (code " + std::to_string(code) + ")";
        return false;
    }
    return dib_bitmap_bytes(preview.dib, out, error);
}

bool pack_auto_preview(const Dib& picture, Bytes& out, std::string& error) {
    OwnedDib preview;
    if (img_copy_dib(&preview.dib, &picture) != IMG_OK) {
        error = "out of memory making the preview";
        return false;
    }
    LONG w = picture.header.biWidth;
    LONG h = picture.header.biHeight;
    LONG pw = w > kPreviewWidth ? kPreviewWidth : w;
    LONG ph = static_cast<LONG>(static_cast<long long>(h) * pw / w);
    if (ph < 1) ph = 1;
    int code = dib_resize_image(&preview.dib, pw, ph, DIB_FILTER_SMOOTH, nullptr, nullptr);
    if (code != IMG_OK) {
        error = "cannot scale the preview (code " + std::to_string(code) + ")";
        return false;
    }
    return dib_bitmap_bytes(preview.dib, out, error);
}

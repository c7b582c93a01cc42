// Placing a picture on a canvas of a new size, at the bottom-left corner or centred, the rest of
// the canvas filled with one colour (for palette pictures, the nearest file colour).
#include <cstring>

#include "dib_depth.h"
#include "dib_reshape.h"
#include "dib_resize.h"

namespace {

struct Placement {
    LONG row_offset;
    LONG column_offset;
    int depth;
    BYTE fill[3]; // blue, green, red for 24-bit pictures; fill[0] is the index otherwise
};

void fill_row(BYTE* row, LONG width, const Placement& at) {
    if (at.depth == 24) {
        for (LONG x = 0; x < width; ++x, row += 3) std::memcpy(row, at.fill, 3);
        return;
    }
    BYTE pattern = at.depth == 8 ? at.fill[0] : at.depth == 4 ? static_cast<BYTE>(at.fill[0] * 0x11) : at.fill[0] ? 0xFF : 0x00;
    std::memset(row, pattern, static_cast<size_t>((static_cast<int64_t>(width) * at.depth + 7) / 8));
}

void copy_pixels(const BYTE* in, BYTE* out, LONG count, const Placement& at) {
    if (at.depth == 24 || at.depth == 8) {
        int bytes = at.depth / 8;
        std::memcpy(out + at.column_offset * bytes, in, static_cast<size_t>(count) * static_cast<size_t>(bytes));
        return;
    }
    for (LONG x = 0; x < count; ++x) dib_row_set_index(out, at.depth, at.column_offset + x, dib_row_index(in, at.depth, x));
}

int place(const DibReshape& job, const Placement& at) {
    // Without centring a smaller canvas keeps the bottom-left part of the picture.
    LONG columns = job.src_width < job.dst_width - at.column_offset ? job.src_width : job.dst_width - at.column_offset;
    for (LONG i = 0; i < job.dst_height; ++i) {
        if (job.cancelled()) return IMG_ERR_CANCELLED;
        BYTE* out = job.dst_row(i);
        fill_row(out, job.dst_width, at);
        LONG r = i - at.row_offset;
        if (r >= 0 && r < job.src_height) copy_pixels(job.src_row(r), out, columns, at);
    }
    return IMG_OK;
}

} // namespace

extern "C" int dib_enlarge_image(Dib* dib, LONG new_width, LONG new_height, COLORREF fill_color, BOOL centre,
                                 ImgCancelFn cancel, void* cancel_data) {
    const LONG width = dib->header.biWidth;
    const LONG height = dib->header.biHeight;
    if (new_width == width && new_height == height) return IMG_OK;
    Placement at{0, 0, dib->header.biBitCount, {0, 0, 0}};
    if (!dib_is_supported_depth(at.depth)) return IMG_ERR_FORMAT;
    if (centre) {
        // Centring is only defined on a canvas at least as large as the picture.
        if (new_width < width || new_height < height) return IMG_ERR_FORMAT;
        at.row_offset = (new_height - height) / 2;
        at.column_offset = (new_width - width) / 2;
    }
    if (at.depth == 24) {
        at.fill[0] = GetBValue(fill_color);
        at.fill[1] = GetGValue(fill_color);
        at.fill[2] = GetRValue(fill_color);
    } else {
        at.fill[0] = static_cast<BYTE>(img_get_nearest_rgbquad(fill_color, dib->file_colors, dib->num_colors));
    }
    return dib_reshape(dib, new_width, new_height, cancel, cancel_data,
                       [&at](const DibReshape& job) { return place(job, at); });
}

// The demo pictures as JPEG streams with colour at full resolution: each 8 x 8 block then decodes from
// its own coefficients alone, so where two pictures agree block for block the saver sees no change at all
// and its transitions only spend time where the season really changed something.
#include <cstdio>
#include <csetjmp>

#include <jpeglib.h>

#include "demo_export.h"

namespace {

constexpr int kQuality = 90;

struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void error_exit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->back, 1);
}

void no_message(j_common_ptr) {}

} // namespace

bool demo_write_jpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info{};
    ErrorExit error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = error_exit;
    error.manager.output_message = no_message;
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&info);
        std::fclose(out);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

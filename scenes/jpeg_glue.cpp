// JPEG streams to and from Dib records. libjpeg reports fatal errors through error_exit, which here
// jumps back to the calling function; no object with a destructor may live across those jumps, so both
// functions keep to plain C data.
#include "jpeg_glue.h"

#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <jpeglib.h>

#include "img.h"

namespace {

// A 24-bit row of more than 21844 pixels overflows the 16-bit row length of the image library.
constexpr JDIMENSION kMaxWidth = 21844;

struct GlueError {
    jpeg_error_mgr mgr; // first, so the library's pointer converts back
    jmp_buf recovery;
};

[[noreturn]] void glue_error_exit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<GlueError*>(cinfo->err)->recovery, 1);
}

void glue_output_message(j_common_ptr) {}

void glue_install_errors(GlueError* err) {
    jpeg_std_error(&err->mgr);
    err->mgr.error_exit = glue_error_exit;
    err->mgr.output_message = glue_output_message;
}

LONG glue_scan_length_24(JDIMENSION width) {
    return static_cast<WORD>(3 * width + 3) & 0xFFFC;
}

void glue_fill_header(Dib* dib, JDIMENSION width, JDIMENSION height, LONG scan_length) {
    dib->header.biSize = sizeof(BITMAPINFOHEADER);
    dib->header.biWidth = static_cast<LONG>(width);
    dib->header.biHeight = static_cast<LONG>(height);
    dib->header.biPlanes = 1;
    dib->header.biBitCount = 24;
    dib->header.biCompression = BI_RGB;
    dib->scan_length = scan_length;
}

// One decoded row (grey or RGB samples) into a bottom-up row of blue, green, red bytes.
void glue_store_row(BYTE* out, const JSAMPLE* in, JDIMENSION width, int components) {
    for (JDIMENSION x = 0; x < width; ++x) {
        if (components == 1) {
            out[0] = out[1] = out[2] = in[x];
        } else {
            out[0] = in[3 * x + 2];
            out[1] = in[3 * x + 1];
            out[2] = in[3 * x];
        }
        out += 3;
    }
}

// One Dib row (any accepted depth) into red, green, blue samples for the compressor.
void glue_convert_row(JSAMPLE* out, const BYTE* row, Dib* dib) {
    LONG width = dib->header.biWidth;
    switch (dib->header.biBitCount) {
    case 1: img_copy_scan_1_to_24(out, row, dib); break;
    case 4: img_copy_scan_4_to_24(out, row, dib); break;
    case 8: img_copy_scan_8_to_24(out, row, dib); break;
    default: memcpy(out, row, static_cast<size_t>(width) * 3); break;
    }
    for (LONG x = 0; x < width; ++x) {
        JSAMPLE blue = out[3 * x];
        out[3 * x] = out[3 * x + 2];
        out[3 * x + 2] = blue;
    }
}

// The writer reads biHeight rows of the stride its depth implies; refuse records that cannot supply them.
bool glue_writable(const Dib* dib) {
    const BITMAPINFOHEADER& h = dib->header;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return false;
    if (h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight <= 0 || dib->bits == 0) return false;
    // The library's row length is 16-bit arithmetic: a row it cannot express would be read short.
    size_t stride = (static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    if (static_cast<size_t>(img_calc_scanlength(h.biWidth, h.biBitCount)) != stride) return false;
    return GlobalSize(dib->bits) >= stride * static_cast<size_t>(h.biHeight);
}

} // namespace

extern "C" int jpeg_load_file(const char* path, Dib* dib, DWORD offset) {
    memset(dib, 0, sizeof(*dib));
    FILE* file = fopen(path, "rb");
    if (file == NULL) return IMG_ERR_OPEN;
    if (fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        fclose(file);
        return IMG_ERR_FORMAT;
    }

    jpeg_decompress_struct cinfo;
    memset(&cinfo, 0, sizeof(cinfo));
    GlueError err;
    glue_install_errors(&err);
    cinfo.err = &err.mgr;
    // Written after setjmp and read after the jump: volatile keeps them out of registers.
    HGLOBAL volatile block = 0;
    int volatile result = IMG_ERR_FORMAT;
    if (setjmp(err.recovery) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        // Four-component (CMYK, YCCK) streams have no 24-bit rendering here.
        if (cinfo.num_components != 1 && cinfo.num_components != 3) longjmp(err.recovery, 1);
        jpeg_start_decompress(&cinfo);
        JDIMENSION width = cinfo.output_width;
        JDIMENSION height = cinfo.output_height;
        int components = cinfo.output_components;
        if ((components != 1 && components != 3) || width > kMaxWidth) longjmp(err.recovery, 1);

        LONG scan_length = glue_scan_length_24(width);
        block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(scan_length) * height);
        if (block == 0) {
            result = IMG_ERR_MEMORY;
            longjmp(err.recovery, 1);
        }
        BYTE* pixels = static_cast<BYTE*>(GlobalLock(block));
        dib->bits = block;
        glue_fill_header(dib, width, height, scan_length);

        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                     width * static_cast<JDIMENSION>(components), 1);
        while (cinfo.output_scanline < height) {
            JDIMENSION y = cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, row, 1);
            glue_store_row(pixels + static_cast<size_t>(height - 1 - y) * scan_length, row[0], width, components);
        }
        jpeg_finish_decompress(&cinfo);
        result = IMG_OK;
    }
    jpeg_destroy_decompress(&cinfo);
    fclose(file);
    if (block != 0) GlobalUnlock(block);
    if (result != IMG_OK && block != 0) {
        GlobalFree(block);
        memset(dib, 0, sizeof(*dib));
    }
    return result;
}

extern "C" int jpeg_write_file(const char* path, Dib* dib, const JpegWriteOptions* options) {
    if (!glue_writable(dib)) return IMG_ERR_FORMAT;

    jpeg_compress_struct cinfo;
    memset(&cinfo, 0, sizeof(cinfo));
    GlueError err;
    glue_install_errors(&err);
    cinfo.err = &err.mgr;
    FILE* volatile file = NULL;
    bool volatile locked = false;
    int volatile result = IMG_ERR_FORMAT;
    if (setjmp(err.recovery) == 0) {
        jpeg_create_compress(&cinfo);
        file = fopen(path, "wb");
        if (file == NULL) {
            result = IMG_ERR_CREATE;
            longjmp(err.recovery, 1);
        }
        jpeg_stdio_dest(&cinfo, file);
        const BITMAPINFOHEADER& h = dib->header;
        cinfo.image_width = static_cast<JDIMENSION>(h.biWidth);
        cinfo.image_height = static_cast<JDIMENSION>(h.biHeight);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, options->quality, TRUE);
        if (options->grayscale) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
        if (options->optimize) cinfo.optimize_coding = TRUE;
        jpeg_start_compress(&cinfo, TRUE);

        const BYTE* pixels = static_cast<const BYTE*>(GlobalLock(dib->bits));
        locked = true;
        LONG stride = img_calc_scanlength(h.biWidth, h.biBitCount);
        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                     cinfo.image_width * 3, 1);
        for (LONG n = 0; n < h.biHeight; ++n) {
            glue_convert_row(row[0], pixels + static_cast<size_t>(h.biHeight - 1 - n) * stride, dib);
            jpeg_write_scanlines(&cinfo, row, 1);
        }
        GlobalUnlock(dib->bits);
        locked = false;
        jpeg_finish_compress(&cinfo);
        result = IMG_OK;
    }
    if (locked) GlobalUnlock(dib->bits);
    if (file != NULL) fclose(file);
    jpeg_destroy_compress(&cinfo);
    return result;
}

// What the screen shows, composed from the program's windows, for captures.
#include <png.h>

#include <cstdio>
#include <vector>

#include "user_state.h"

using namespace plat;

namespace {

// Roots in the order they are stacked, bottom first: ordinary windows by creation, then topmost ones.
std::vector<std::shared_ptr<Window>> stacked_roots()
{
    std::vector<std::shared_ptr<Window>> out;
    auto all = window_all();
    for (int pass = 0; pass < 2; ++pass)
        for (auto& w : all) {
            bool root = w->parent == nullptr || w->foreign_parent;
            bool topmost = (w->ex_style & WS_EX_TOPMOST) != 0;
            if (root && (w->style & WS_VISIBLE) && w->surface != nullptr && topmost == (pass == 1))
                out.push_back(w);
        }
    return out;
}

}  // namespace

BOOL platform_capture_screen_bgrx(const RECT* r, uint32_t* out, int stride_pixels)
{
    if (r == nullptr || out == nullptr || r->right <= r->left || r->bottom <= r->top)
        return FALSE;
    for (LONG y = r->top; y < r->bottom; ++y)
        for (LONG x = r->left; x < r->right; ++x)
            out[(y - r->top) * stride_pixels + (x - r->left)] = 0;
    for (auto& w : stacked_roots()) {
        RECT screen = window_screen_rect(w);
        RECT part;
        if (!IntersectRect(&part, &screen, r))
            continue;
        RECT in_surface = part;
        OffsetRect(&in_surface, -screen.left, -screen.top);
        uint32_t* dst = out + (part.top - r->top) * stride_pixels + (part.left - r->left);
        gdi_surface_to_bgrx(*w->surface, in_surface, dst, stride_pixels);
    }
    return TRUE;
}

BOOL platform_capture_screen_png(const char* path)
{
    if (path == nullptr)
        return FALSE;
    display();
    const ScreenFormat& s = gdi_screen_format();
    std::vector<uint32_t> pixels(static_cast<size_t>(s.width) * s.height);
    RECT all{0, 0, s.width, s.height};
    platform_capture_screen_bgrx(&all, pixels.data(), s.width);

    FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return FALSE;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(s.width) * 3);
    volatile bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, s.width, s.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < s.height; ++y) {
            const uint32_t* p = pixels.data() + static_cast<size_t>(y) * s.width;
            for (int x = 0; x < s.width; ++x) {
                row[x * 3 + 0] = static_cast<png_byte>(p[x] >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(p[x] >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(p[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    bool closed = std::fclose(f) == 0;
    return ok && closed ? TRUE : FALSE;
}

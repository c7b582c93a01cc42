// Shared pieces of the image library's fuzz targets.
#pragma once

#include "img_internal.h"
#include "pal.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace fuzz {

// The input file of this process, removed when the process ends.
struct InputFile {
    std::string path = "/tmp/imagelib-fuzz-" + std::to_string(getpid());
    ~InputFile() { unlink(path.c_str()); }
};

// Writes the input to the file of this process and returns its path.
inline const char* as_file(const uint8_t* data, size_t size) {
    static InputFile input;
    const std::string& path = input.path;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        abort();
    if (size)
        fwrite(data, 1, size, f);
    fclose(f);
    return path.c_str();
}

inline uint32_t get32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

// True when a BITMAPINFOHEADER at p (size bytes available) asks for more than the fuzzer's memory
// limit: such inputs only measure the machine.
inline bool too_large(const uint8_t* p, size_t size) {
    if (size < 40)
        return false;
    const unsigned long long limit = 64ull << 20;
    long long width = (int32_t)get32(p + 4), height = (int32_t)get32(p + 8);
    unsigned bits = p[14] | p[15] << 8;
    unsigned long long rows = (width > 0 && height > 0) ? ((unsigned long long)width * bits / 8 + 4) * height : 0;
    return rows > limit || get32(p + 20) > limit;
}

inline void free_bits(Dib* dib) {
    if (dib->bits)
        GlobalFree(dib->bits);
    dib->bits = 0;
}

} // namespace fuzz

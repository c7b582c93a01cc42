// 8-bit run-length streams.
#include "fuzz_rle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_expand(data, size, 8, img_expand_RLE8);
}

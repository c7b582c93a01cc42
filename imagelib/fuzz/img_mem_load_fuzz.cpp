// Pictures in memory, back to back, through the bounded memory loader.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const BYTE* cursor = data;
    const BYTE* end = data + size;
    for (int n = 0; n < 4 && cursor < end; ++n) {
        if (fuzz::too_large(cursor, (size_t)(end - cursor)))
            return 0;
        Dib dib{};
        if (img_mem_load_dib_bounded(&cursor, (DWORD)(end - cursor), &dib) != IMG_OK)
            return 0;
        fuzz::free_bits(&dib);
    }
    return 0;
}

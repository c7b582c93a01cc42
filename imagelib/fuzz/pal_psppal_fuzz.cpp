// Palette files through pal_read_palette_psppal.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PaletteTable table;
    pal_read_palette_psppal(fuzz::as_file(data, size), &table);
    return 0;
}

// Palette files through pal_read_palette_mspal.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PaletteTable table;
    pal_read_palette_mspal(fuzz::as_file(data, size), &table);
    return 0;
}

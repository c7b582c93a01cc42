// Bitmap files through img_load_file and the block reader.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 14 && fuzz::too_large(data + 14, size - 14))
        return 0;
    const char* path = fuzz::as_file(data, size);
    Dib dib{};
    if (img_load_file(path, &dib) == IMG_OK) {
        img_get_pixel(&dib, dib.header.biWidth - 1, 0, 0);
        fuzz::free_bits(&dib);
    }
    HFILE file = _lopen(path, OF_READ);
    Dib blocks{};
    int error = 0;
    DWORD total = img_block_read_init(file, &blocks, &error);
    for (DWORD offset = 0; error == IMG_OK && offset < total;)
        offset = img_block_read_next(file, &blocks, total, 4096, offset, &error);
    fuzz::free_bits(&blocks);
    _lclose(file);
    return 0;
}

/* Loading pictures from bitmap resources. */
#include "img_internal.h"

extern "C" {

int img_load_resource(HINSTANCE instance, LPCSTR name, Dib* dib) {
    dib->bits = 0;
    HRSRC info = FindResourceA(instance, name, RT_BITMAP);
    if (!info)
        return IMG_ERR_RESOURCE;
    HGLOBAL resource = LoadResource(instance, info);
    if (!resource)
        return IMG_ERR_RESOURCE;
    const BYTE* data = (const BYTE*)LockResource(resource);
    int result = IMG_ERR_RESOURCE;
    if (data)
        result = img_mem_load_dib_bounded(&data, SizeofResource(instance, info), dib);
    FreeResource(resource);
    return result;
}

} // extern "C"

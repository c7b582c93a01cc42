// LoadStringA: string tables keep 16 strings per block (block id = string id / 16 + 1), each a length
// followed by that many UTF-16 units.
#include <windows.h>

#include <cstring>

#include "res_index.h"

using namespace plat::res;

extern "C" int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    lpBuffer[0] = '\0';
    if (uID > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    ResId block{true, static_cast<WORD>((uID >> 4) + 1), {}};
    const Entry* e = find(module_for(hInstance), ResId{true, 6, {}}, block);
    if (!e) return 0;
    const BYTE* p = e->data;
    const BYTE* end = e->data + e->size;
    for (UINT i = 0; i < (uID & 15); ++i) {
        if (end - p < 2) return 0;
        size_t units = p[0] | (p[1] << 8);
        if (static_cast<size_t>(end - p - 2) < units * 2) return 0;
        p += 2 + units * 2;
    }
    if (end - p < 2) return 0;
    size_t units = p[0] | (p[1] << 8);
    if (static_cast<size_t>(end - p - 2) < units * 2) return 0;
    if (units == 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    std::string text = ansi_from_utf16(p + 2, units);
    size_t n = std::min(text.size(), static_cast<size_t>(cchBufferMax - 1));
    std::memcpy(lpBuffer, text.data(), n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}

// LoadIconA: an icon group of the module's resources, the image nearest the standard 32 x 32 size with
// the most colours; or one of the system icons when no module is given. Each icon is made once and
// shared, as Win32 does for LoadIcon.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "handles.h"
#include "res_index.h"
#include "resource_icons.h"

namespace plat {
namespace {

struct IconObject : HandleObject {
    IconImage image;
};

struct IconCache {
    std::mutex lock;
    std::map<std::pair<const void*, uintptr_t>, uint32_t> by_source;
};

IconCache& cache()
{
    static IconCache* c = new IconCache;
    return *c;
}

HICON shared_icon(const void* source, uintptr_t key, const IconImage& image)
{
    IconCache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    uint32_t& h = c.by_source[{source, key}];
    if (!h) {
        auto icon = std::make_shared<IconObject>();
        icon->image = image;
        h = handle_create(HandleKind::Icon, icon);
    }
    return handle_as<HICON>(h);
}

constexpr size_t kGroupHeader = 6;
constexpr size_t kGroupEntry = 14;

// The index of the best image in an icon group, or -1.
int best_image(const BYTE* group, DWORD size)
{
    if (size < kGroupHeader) return -1;
    int count = group[4] | (group[5] << 8);
    if (size < kGroupHeader + kGroupEntry * static_cast<size_t>(count)) return -1;
    int best = -1;
    long best_score = 0;
    for (int i = 0; i < count; ++i) {
        const BYTE* e = group + kGroupHeader + kGroupEntry * i;
        int w = e[0] ? e[0] : 256;
        int bits = e[6] | (e[7] << 8);
        long score = 100000 - std::labs(w - 32) * 100 + bits;
        if (best < 0 || score > best_score) {
            best = i;
            best_score = score;
        }
    }
    return best;
}

}  // namespace

bool icon_image(HICON icon, IconImage& out)
{
    auto obj = handle_get<IconObject>(icon, HandleKind::Icon);
    if (!obj || !obj->image.data) return false;
    out = obj->image;
    return true;
}

}  // namespace plat

using namespace plat;
using namespace plat::res;

extern "C" HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (!lpIconName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!hInstance) {
        // The system's icons: IDI_APPLICATION (32512) to IDI_WINLOGO (32517).
        uintptr_t id = IS_INTRESOURCE(lpIconName) ? reinterpret_cast<uintptr_t>(lpIconName) : 0;
        if (id < 32512 || id > 32518) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        IconImage none;
        none.width = none.height = 32;
        return shared_icon(nullptr, id, none);
    }
    const Module* m = module_for(hInstance);
    const Entry* group = find(m, ResId{true, 14, {}}, ResId::from(lpIconName));
    if (!group) return nullptr;
    int index = best_image(group->data, group->size);
    if (index < 0) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const BYTE* e = group->data + kGroupHeader + kGroupEntry * static_cast<size_t>(index);
    WORD image_id = static_cast<WORD>(e[12] | (e[13] << 8));
    const Entry* image = find(m, ResId{true, 3, {}}, ResId{true, image_id, {}});
    if (!image) return nullptr;
    IconImage img;
    img.width = e[0] ? e[0] : 256;
    img.height = e[1] ? e[1] : 256;
    img.bits = e[6] | (e[7] << 8);
    img.data = image->data;
    img.size = image->size;
    return shared_icon(group, 0, img);
}

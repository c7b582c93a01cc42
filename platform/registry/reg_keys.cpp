#include "reg_keys.h"

#include <memory>

#include "handles.h"

namespace plat::reg {
namespace {

struct KeyObject : HandleObject {
    explicit KeyObject(std::string p) : path(std::move(p)) {}
    std::string path;
};

// A root given with the sign extension 64-bit Windows uses (0xFFFFFFFF80000001) is the same root.
uint32_t root_value(HKEY h)
{
    auto v = reinterpret_cast<uintptr_t>(h);
    if ((v >> 32) == 0xffffffffu) v &= 0xffffffffu;
    return v <= 0xffffffffu ? static_cast<uint32_t>(v) : 0;
}

}  // namespace

std::optional<std::string> key_path(HKEY h)
{
    switch (root_value(h)) {
    case 0x80000000u: return std::string("HKEY_CLASSES_ROOT");
    case 0x80000001u: return std::string("HKEY_CURRENT_USER");
    case 0x80000002u: return std::string("HKEY_LOCAL_MACHINE");
    case 0x80000003u: return std::string("HKEY_USERS");
    default: break;
    }
    auto k = handle_get<KeyObject>(h, HandleKind::Key);
    if (!k) return std::nullopt;
    return k->path;
}

HKEY key_open_handle(const std::string& path)
{
    return handle_as<HKEY>(handle_create(HandleKind::Key, std::make_shared<KeyObject>(path)));
}

bool key_close_handle(HKEY h)
{
    if (root_value(h) >= 0x80000000u && root_value(h) <= 0x80000003u) return true;
    return handle_release(handle_value(h), HandleKind::Key) != nullptr;
}

}  // namespace plat::reg

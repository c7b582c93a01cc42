#include "reg_data.h"

#include <strings.h>

#include <algorithm>

namespace plat::reg {

bool iequals(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

namespace {

// Whether child lies below parent ("A\B" below "a").
bool is_below(const std::string& child, const std::string& parent)
{
    return child.size() > parent.size() + 1 && child[parent.size()] == '\\' &&
           strncasecmp(child.c_str(), parent.c_str(), parent.size()) == 0;
}

}  // namespace

Value* Key::find(const std::string& name)
{
    for (Value& v : values) {
        if (iequals(v.name, name)) return &v;
    }
    return nullptr;
}

void Key::set(Value v)
{
    if (Value* old = find(v.name)) {
        old->type = v.type;
        old->data = std::move(v.data);
        return;
    }
    values.push_back(std::move(v));
}

bool Key::erase(const std::string& name)
{
    auto it = std::find_if(values.begin(), values.end(), [&](const Value& v) { return iequals(v.name, name); });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

Key* Data::find(const std::string& path)
{
    for (Key& k : keys) {
        if (iequals(k.path, path)) return &k;
    }
    return nullptr;
}

bool Data::exists(const std::string& path) const
{
    if (is_root_name(path)) return true;
    for (const Key& k : keys) {
        if (iequals(k.path, path) || is_below(k.path, path)) return true;
    }
    return false;
}

bool Data::has_subkeys(const std::string& path) const
{
    return std::any_of(keys.begin(), keys.end(), [&](const Key& k) { return is_below(k.path, path); });
}

Key& Data::ensure(const std::string& path, bool* created)
{
    bool existed = exists(path);
    if (created) *created = !existed;
    if (Key* k = find(path)) return *k;
    keys.push_back(Key{path, {}});
    return keys.back();
}

bool Data::erase(const std::string& path)
{
    auto it = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return iequals(k.path, path); });
    if (it == keys.end()) return false;
    keys.erase(it);
    return true;
}

bool is_root_name(const std::string& name)
{
    for (const char* root : {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"}) {
        if (iequals(name, root)) return true;
    }
    return false;
}

std::string join(const std::string& base, const char* sub)
{
    std::string out = base;
    if (!sub) return out;
    std::string part;
    for (const char* p = sub;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!part.empty()) out += "\\" + part;
            part.clear();
            if (!*p) break;
        } else {
            part += *p;
        }
    }
    return out;
}

std::vector<BYTE> string_data(const BYTE* data, DWORD size)
{
    std::vector<BYTE> out;
    for (DWORD i = 0; data && i < size && data[i]; ++i) out.push_back(data[i]);
    out.push_back(0);
    return out;
}

}  // namespace plat::reg

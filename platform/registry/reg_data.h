// The registry in memory: keys by full path ("HKEY_CURRENT_USER\Software\..."), each with its values.
// Key and value names compare without regard to case and keep the case they were created with.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace plat::reg {

struct Value {
    std::string name;  // "" is the key's default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::string path;
    std::vector<Value> values;

    Value* find(const std::string& name);
    const Value* find(const std::string& name) const { return const_cast<Key*>(this)->find(name); }
    void set(Value v);
    bool erase(const std::string& name);
};

struct Data {
    std::vector<Key> keys;

    Key* find(const std::string& path);
    const Key* find(const std::string& path) const { return const_cast<Data*>(this)->find(path); }
    // Whether the key exists: listed, an ancestor of a listed key, or a root.
    bool exists(const std::string& path) const;
    bool has_subkeys(const std::string& path) const;
    // The key, added when missing; created tells which.
    Key& ensure(const std::string& path, bool* created = nullptr);
    bool erase(const std::string& path);
};

bool iequals(const std::string& a, const std::string& b);

// Whether path names a key below root or is the root itself; root is one of kRoots.
bool is_root_name(const std::string& name);

// Joins a base key path and a subkey ("a\\b"), dropping empty components.
std::string join(const std::string& base, const char* sub);

// REG_SZ data the way it is kept: the text up to its first zero (within size) plus one zero.
std::vector<BYTE> string_data(const BYTE* data, DWORD size);

}  // namespace plat::reg

// The index of every module's resources: each module's compiled .res data registers itself when the
// module loads (platform_resources_register); lookups go by type, name and language.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace plat::res {

// A resource type or name: a 16-bit number or an upper-cased string, as resource compilers store them.
struct ResId {
    bool is_number = true;
    WORD number = 0;
    std::string text;

    static ResId from(LPCSTR s);  // MAKEINTRESOURCE value, "#123" or a name
    bool operator==(const ResId& o) const;
};

struct Entry {
    ResId type;
    ResId name;
    WORD language = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
};

struct Module {
    bool is_executable = false;
    std::string file;  // the module's file, resolved
    std::vector<Entry> entries;
};

// The module registered for hModule (NULL: the program), or null.
const Module* module_for(HMODULE hModule);

// The module registered for a file name, or null.
const Module* module_for_file(const char* file);

// The entry of the given type and name, preferring the language asked (0xFFFF: any), then neutral, then
// any. Null with ERROR_RESOURCE_{DATA,TYPE,NAME}_NOT_FOUND set.
const Entry* find(const Module* m, const ResId& type, const ResId& name, WORD language = 0xFFFF);

// Parses .res data into entries; false when it is malformed.
bool parse_res(const BYTE* data, size_t size, std::vector<Entry>& out);

// UTF-16 text (as resources keep it) in the program's code page, Windows-1252.
std::string ansi_from_utf16(const BYTE* utf16, size_t units);

}  // namespace plat::res

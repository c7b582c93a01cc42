#include "res_index.h"

#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

#include "../kernel/host_paths.h"
#include "../kernel/modules.h"

namespace plat::res {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::unique_ptr<Module>> modules;  // entries never move once registered
};

Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

WORD word_at(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD dword_at(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

// Reads a type or name field at p (within end); advances p.
bool read_id(const BYTE*& p, const BYTE* end, ResId& out)
{
    if (end - p < 2) return false;
    if (word_at(p) == 0xFFFF) {
        if (end - p < 4) return false;
        out = ResId{true, word_at(p + 2), {}};
        p += 4;
        return true;
    }
    const BYTE* start = p;
    size_t units = 0;
    while (end - p >= 2 && word_at(p) != 0) {
        p += 2;
        ++units;
    }
    if (end - p < 2) return false;
    p += 2;
    out = ResId{false, 0, ansi_from_utf16(start, units)};
    for (char& c : out.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return true;
}

// Whether addr lies in the program itself rather than in a shared library.
struct Probe {
    const void* addr;
    bool in_program = false;
    bool first = true;
};

int probe_object(dl_phdr_info* info, size_t, void* arg)
{
    auto* probe = static_cast<Probe*>(arg);
    if (!probe->first) return 1;
    probe->first = false;  // the first object listed is the program
    auto a = reinterpret_cast<ElfW(Addr)>(probe->addr);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
        if (ph.p_type == PT_LOAD && a >= start && a < start + ph.p_memsz) probe->in_program = true;
    }
    return 1;
}

std::string resolved(const std::string& p)
{
    char* full = realpath(p.c_str(), nullptr);
    if (!full) return p;
    std::string r(full);
    free(full);
    return r;
}

std::string executable_file()
{
    char buf[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    return resolved(std::string(buf, n < sizeof buf ? n : 0));
}

}  // namespace

ResId ResId::from(LPCSTR s)
{
    if (IS_INTRESOURCE(s)) return ResId{true, static_cast<WORD>(reinterpret_cast<uintptr_t>(s)), {}};
    if (s[0] == '#') return ResId{true, static_cast<WORD>(std::strtoul(s + 1, nullptr, 10)), {}};
    ResId r{false, 0, s};
    for (char& c : r.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool ResId::operator==(const ResId& o) const
{
    return is_number == o.is_number && (is_number ? number == o.number : text == o.text);
}

bool parse_res(const BYTE* data, size_t size, std::vector<Entry>& out)
{
    const BYTE* end = data + size;
    const BYTE* p = data;
    while (end - p >= 8) {
        const BYTE* entry = p;
        DWORD data_size = dword_at(p);
        DWORD header_size = dword_at(p + 4);
        if (header_size < 16 || header_size > static_cast<size_t>(end - entry) ||
            data_size > static_cast<size_t>(end - entry) - header_size)
            return false;
        const BYTE* header_end = entry + header_size;
        p += 8;
        Entry e;
        if (!read_id(p, header_end, e.type) || !read_id(p, header_end, e.name)) return false;
        p = data + ((p - data + 3) & ~size_t{3});
        if (header_end - p < 16) return false;
        e.language = word_at(p + 6);
        e.data = header_end;
        e.size = data_size;
        // The leading empty entry only marks the format.
        if (!(data_size == 0 && e.type.is_number && e.type.number == 0)) out.push_back(e);
        size_t next = static_cast<size_t>(header_end - data) + data_size;
        next = (next + 3) & ~size_t{3};
        if (next >= size) break;
        p = data + next;
    }
    return true;
}

std::string ansi_from_utf16(const BYTE* utf16, size_t units)
{
    // Windows-1252 where it differs from Latin-1.
    static const struct {
        WORD unicode;
        char ansi;
    } specials[] = {{0x20AC, '\x80'}, {0x201A, '\x82'}, {0x0192, '\x83'}, {0x201E, '\x84'}, {0x2026, '\x85'},
                    {0x2020, '\x86'}, {0x2021, '\x87'}, {0x02C6, '\x88'}, {0x2030, '\x89'}, {0x0160, '\x8A'},
                    {0x2039, '\x8B'}, {0x0152, '\x8C'}, {0x017D, '\x8E'}, {0x2018, '\x91'}, {0x2019, '\x92'},
                    {0x201C, '\x93'}, {0x201D, '\x94'}, {0x2022, '\x95'}, {0x2013, '\x96'}, {0x2014, '\x97'},
                    {0x02DC, '\x98'}, {0x2122, '\x99'}, {0x0161, '\x9A'}, {0x203A, '\x9B'}, {0x0153, '\x9C'},
                    {0x017E, '\x9E'}, {0x0178, '\x9F'}};
    std::string out;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        WORD u = word_at(utf16 + 2 * i);
        char c = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            c = static_cast<char>(u);
        } else {
            for (const auto& s : specials) {
                if (s.unicode == u) c = s.ansi;
            }
        }
        out += c;
    }
    return out;
}

const Module* module_for(HMODULE hModule)
{
    Registry& r = registry();
    if (module_is_executable(hModule)) {
        std::lock_guard<std::mutex> g(r.lock);
        for (auto& m : r.modules) {
            if (m->is_executable) return m.get();
        }
        return nullptr;
    }
    char buf[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(hModule, buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) return nullptr;
    return module_for_file(buf);
}

const Module* module_for_file(const char* file)
{
    std::string wanted = resolved(host_path(file));
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    for (auto& m : r.modules) {
        if (m->file == wanted) return m.get();
    }
    return nullptr;
}

const Entry* find(const Module* m, const ResId& type, const ResId& name, WORD language)
{
    if (!m || m->entries.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const Entry* neutral = nullptr;
    const Entry* any = nullptr;
    bool type_seen = false;
    for (const Entry& e : m->entries) {
        if (!(e.type == type)) continue;
        type_seen = true;
        if (!(e.name == name)) continue;
        if (language != 0xFFFF && e.language == language) return &e;
        if (!neutral && PRIMARYLANGID(e.language) == LANG_NEUTRAL) neutral = &e;
        if (!any) any = &e;
    }
    const Entry* best = neutral ? neutral : any;
    if (!best) SetLastError(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return best;
}

}  // namespace plat::res

using namespace plat::res;

extern "C" void platform_resources_register(const void* data, unsigned long size)
{
    auto m = std::make_unique<Module>();
    if (!parse_res(static_cast<const BYTE*>(data), size, m->entries)) {
        fprintf(stderr, "resources: compiled resource data of %lu bytes is malformed; it is not used\n", size);
        return;
    }
    Probe probe{data};
    dl_iterate_phdr(probe_object, &probe);
    m->is_executable = probe.in_program;
    if (m->is_executable) {
        m->file = executable_file();
    } else {
        Dl_info info;
        if (dladdr(data, &info) && info.dli_fname) m->file = resolved(info.dli_fname);
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.modules.push_back(std::move(m));
}

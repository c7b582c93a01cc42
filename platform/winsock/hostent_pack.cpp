#include "hostent_pack.h"

#include <cstring>

namespace plat::ws {

namespace {

constexpr size_t kAlign = alignof(char*);

size_t round_up(size_t n)
{
    return (n + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

int hostent_pack(const bsd::HostAnswer& answer, char* buf, int buflen)
{
    size_t alias_count = answer.aliases.size();
    size_t addr_count = answer.addresses.size();
    size_t need = round_up(sizeof(hostent));
    size_t aliases_at = need;
    need += (alias_count + 1) * sizeof(char*);
    size_t addr_list_at = need;
    need += (addr_count + 1) * sizeof(char*);
    size_t addrs_at = need;
    need += addr_count * 4;
    size_t strings_at = need;
    need += answer.name.size() + 1;
    for (const std::string& a : answer.aliases) {
        need += a.size() + 1;
    }
    if (!buf || buflen < 0 || need > static_cast<size_t>(buflen)) {
        return static_cast<int>(need);
    }
    // The caller's buffer need not be aligned: every pointer and record goes in by memcpy.
    std::memset(buf, 0, need);
    char* text = buf + strings_at;
    auto put_text = [&text](const std::string& s) {
        char* at = text;
        std::memcpy(at, s.c_str(), s.size() + 1);
        text += s.size() + 1;
        return at;
    };
    auto put_pointer = [buf](size_t at, size_t index, char* value) {
        std::memcpy(buf + at + index * sizeof(char*), &value, sizeof value);
    };
    hostent h{};
    h.h_name = put_text(answer.name);
    for (size_t i = 0; i < alias_count; ++i) {
        put_pointer(aliases_at, i, put_text(answer.aliases[i]));
    }
    for (size_t i = 0; i < addr_count; ++i) {
        char* address = buf + addrs_at + 4 * i;
        std::memcpy(address, &answer.addresses[i], 4);
        put_pointer(addr_list_at, i, address);
    }
    h.h_aliases = reinterpret_cast<char**>(buf + aliases_at);
    h.h_addr_list = reinterpret_cast<char**>(buf + addr_list_at);
    h.h_addrtype = AF_INET;
    h.h_length = 4;
    std::memcpy(buf, &h, sizeof h);
    return static_cast<int>(need);
}

}  // namespace plat::ws

// Byte order and the dotted address forms of Winsock 1.1.
#include <winsock.h>

#include <cstdio>
#include <cstring>

namespace {

uint32_t swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

bool little_endian()
{
    const uint16_t one = 1;
    return *reinterpret_cast<const uint8_t*>(&one) == 1;
}

// One part of a dotted address: decimal, octal with a leading 0, hexadecimal with 0x.
bool parse_part(const char*& p, uint32_t* value)
{
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    const char* start = p;
    uint64_t v = 0;
    for (;; ++p) {
        unsigned d;
        char c = *p;
        if (c >= '0' && c <= '9') {
            d = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            d = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            d = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        if (d >= base) {
            return false;
        }
        v = v * base + d;
        if (v > 0xffffffffu) {
            return false;
        }
    }
    if (p == start && base != 8) {
        return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

extern "C" {

u_short WINAPI htons(u_short hostshort)
{
    return little_endian() ? static_cast<u_short>((hostshort >> 8) | (hostshort << 8)) : hostshort;
}

u_short WINAPI ntohs(u_short netshort)
{
    return htons(netshort);
}

u_long WINAPI htonl(u_long hostlong)
{
    uint32_t v = static_cast<uint32_t>(hostlong);
    return little_endian() ? swap32(v) : v;
}

u_long WINAPI ntohl(u_long netlong)
{
    return htonl(netlong);
}

// "a.b.c.d", "a.b.c" (c: 16 bits), "a.b" (b: 24 bits) or "a" (32 bits); anything else is INADDR_NONE.
unsigned long WINAPI inet_addr(const char* cp)
{
    if (!cp || !*cp) {
        return INADDR_NONE;
    }
    uint32_t parts[4];
    int n = 0;
    const char* p = cp;
    for (;;) {
        if (n == 4 || !parse_part(p, &parts[n])) {
            return INADDR_NONE;
        }
        ++n;
        if (*p == '.') {
            ++p;
            continue;
        }
        if (*p != '\0') {
            return INADDR_NONE;
        }
        break;
    }
    static const uint32_t limits[4] = {0xffffffffu, 0xffffffu, 0xffffu, 0xffu};
    for (int i = 0; i < n - 1; ++i) {
        if (parts[i] > 0xff) {
            return INADDR_NONE;
        }
    }
    if (parts[n - 1] > limits[n - 1]) {
        return INADDR_NONE;
    }
    uint32_t host = parts[n - 1];
    for (int i = 0; i < n - 1; ++i) {
        host |= parts[i] << (24 - 8 * i);
    }
    return static_cast<unsigned long>(static_cast<uint32_t>(htonl(host)));
}

char* WINAPI inet_ntoa(struct in_addr in)
{
    thread_local char text[16];
    u_char b[4];
    std::memcpy(b, &in.S_un.S_addr, 4);
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

}

// wsprintfA / wvsprintfA: the Win32 formatter. Integers are 32-bit whatever the size prefix says
// ("l" is the default size on Win32), there is no floating point, and the output stops at 1024
// characters.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxOutput = 1024;

struct Directive {
    bool left = false;
    bool zero = false;
    bool alt = false;
    int width = 0;
    int precision = -1;
    bool wide64 = false;  // I64
};

// Pads body to the directive's width.
void emit(std::string& out, const Directive& s, const std::string& prefix, std::string body, bool numeric)
{
    size_t len = prefix.size() + body.size();
    size_t pad = s.width > 0 && static_cast<size_t>(s.width) > len ? s.width - len : 0;
    if (s.left) {
        out += prefix + body + std::string(pad, ' ');
    } else if (s.zero && numeric) {
        out += prefix + std::string(pad, '0') + body;
    } else {
        out += std::string(pad, ' ') + prefix + body;
    }
}

std::string digits(uint64_t v, unsigned base, bool upper, int precision)
{
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string d;
    if (v == 0 && precision != 0) d = "0";
    while (v) {
        d.insert(d.begin(), set[v % base]);
        v /= base;
    }
    if (precision > 0 && d.size() < static_cast<size_t>(precision)) d.insert(0, precision - d.size(), '0');
    return d;
}

const char* parse_directive(const char* f, Directive& s)
{
    for (;; ++f) {
        if (*f == '-') s.left = true;
        else if (*f == '0') s.zero = true;
        else if (*f == '#') s.alt = true;
        else break;
    }
    while (*f >= '0' && *f <= '9') s.width = s.width * 10 + (*f++ - '0');
    if (*f == '.') {
        ++f;
        s.precision = 0;
        while (*f >= '0' && *f <= '9') s.precision = s.precision * 10 + (*f++ - '0');
    }
    if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
        s.wide64 = true;
        f += 3;
    } else if (*f == 'l' || *f == 'h' || *f == 'w') {
        ++f;
    }
    return f;
}

}  // namespace

extern "C" int wvsprintfA(LPSTR out, LPCSTR format, va_list args)
{
    if (!out || !format) return 0;
    std::string r;
    for (const char* f = format; *f && r.size() < kMaxOutput; ++f) {
        if (*f != '%') {
            r += *f;
            continue;
        }
        Directive s;
        const char* conv = parse_directive(f + 1, s);
        if (!*conv) break;
        f = conv;
        switch (*conv) {
        case 'c':
        case 'C':
            emit(r, s, "", std::string(1, static_cast<char>(va_arg(args, int))), false);
            break;
        case 's':
        case 'S': {
            const char* str = va_arg(args, const char*);
            if (!str) str = "(null)";
            size_t n = std::strlen(str);
            if (s.precision >= 0 && static_cast<size_t>(s.precision) < n) n = s.precision;
            emit(r, s, "", std::string(str, n), false);
            break;
        }
        case 'd':
        case 'i': {
            int64_t v = s.wide64 ? va_arg(args, int64_t) : va_arg(args, int32_t);
            uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            emit(r, s, v < 0 ? "-" : "", digits(mag, 10, false, s.precision), s.precision < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint64_t v = s.wide64 ? va_arg(args, uint64_t) : va_arg(args, uint32_t);
            unsigned base = *conv == 'u' ? 10 : 16;
            std::string prefix = (s.alt && base == 16 && v) ? (*conv == 'X' ? "0X" : "0x") : "";
            emit(r, s, prefix, digits(v, base, *conv == 'X', s.precision), s.precision < 0);
            break;
        }
        case 'p': {
            auto v = reinterpret_cast<uintptr_t>(va_arg(args, void*));
            emit(r, s, "", digits(v, 16, true, static_cast<int>(2 * sizeof(void*))), false);
            break;
        }
        default:  // "%%" and unknown conversions print the character itself
            r += *conv;
            break;
        }
    }
    if (r.size() > kMaxOutput) r.resize(kMaxOutput);
    std::memcpy(out, r.c_str(), r.size() + 1);
    return static_cast<int>(r.size());
}

extern "C" int wsprintfA(LPSTR out, LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    int n = wvsprintfA(out, format, args);
    va_end(args);
    return n;
}

#include "NetUrl.h"

#include <cstdio>

#include "toolkit/exception.h"

namespace {

bool keeps_as_is(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string TNetURL::URLEncode(const std::string& text)
{
    try {
        std::string out;
        out.reserve(text.size() * 3);
        for (char ch : text) {
            unsigned char c = static_cast<unsigned char>(ch);
            if (keeps_as_is(c)) {
                out += ch;
            } else if (c == ' ') {
                out += '+';
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%.2x", c);
                out += hex;
            }
        }
        return out;
    } catch (const std::exception& e) {
        OnError(this, "Error during encode", e.what());
        return text;
    }
}

std::string TNetURL::URLDecode(const std::string& text)
{
    try {
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '+') {
                out += ' ';
            } else if (c == '%') {
                bool two_follow = i + 2 < text.size();
                int hi = two_follow ? hex_value(text[i + 1]) : -1;
                int lo = two_follow ? hex_value(text[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    throw EConvertError("'$" + text.substr(i + 1, 2) + "' is not a valid integer value");
                }
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
            } else {
                out += c;
            }
        }
        return out;
    } catch (const std::exception& e) {
        OnError(this, "Error during decode", e.what());
        return text;
    }
}

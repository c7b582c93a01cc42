#include "reg_text.h"

#include <cctype>
#include <cstdio>

namespace plat::reg {
namespace {

const char kHeader[] = "REGEDIT4";

std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Reads a quoted string at s[pos] (the opening quote); pos ends after the closing quote.
bool parse_quoted(const std::string& s, size_t& pos, std::string& out)
{
    if (pos >= s.size() || s[pos] != '"') return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\' && pos + 1 < s.size() && (s[pos + 1] == '\\' || s[pos + 1] == '"')) c = s[++pos];
        out += c;  // any other backslash is kept as it stands, as a person would mean it
    }
    return false;
}

bool parse_hex_list(const std::string& s, std::vector<BYTE>& out)
{
    out.clear();
    std::string t = trim(s);
    if (t.empty()) return true;
    size_t pos = 0;
    while (pos <= t.size()) {
        size_t comma = t.find(',', pos);
        std::string byte = trim(t.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        if (byte.empty() || byte.size() > 2 || !std::isxdigit(static_cast<unsigned char>(byte[0])) ||
            (byte.size() == 2 && !std::isxdigit(static_cast<unsigned char>(byte[1]))))
            return false;
        out.push_back(static_cast<BYTE>(std::stoul(byte, nullptr, 16)));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

bool parse_data(const std::string& s, Value& v, std::string& why)
{
    if (!s.empty() && s[0] == '"') {
        size_t pos = 0;
        std::string text;
        if (!parse_quoted(s, pos, text) || !trim(s.substr(pos)).empty()) {
            why = "badly quoted string";
            return false;
        }
        v.type = REG_SZ;
        v.data.assign(text.begin(), text.end());
        v.data.push_back(0);
        return true;
    }
    if (s.rfind("dword:", 0) == 0) {
        std::string digits = trim(s.substr(6));
        if (digits.empty() || digits.size() > 8) {
            why = "a dword needs 1 to 8 hexadecimal digits";
            return false;
        }
        for (char c : digits) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                why = "a dword needs 1 to 8 hexadecimal digits";
                return false;
            }
        }
        DWORD d = static_cast<DWORD>(std::stoul(digits, nullptr, 16));
        v.type = REG_DWORD;
        v.data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
        return true;
    }
    if (s.rfind("hex", 0) == 0) {
        size_t colon = s.find(':');
        std::string kind = s.substr(3, colon == std::string::npos ? std::string::npos : colon - 3);
        v.type = REG_BINARY;
        if (!kind.empty()) {
            if (kind.size() < 3 || kind.front() != '(' || kind.back() != ')') {
                why = "unknown value type";
                return false;
            }
            std::string n = kind.substr(1, kind.size() - 2);
            if (n.empty() || n.size() > 8 || n.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                why = "unknown value type";
                return false;
            }
            v.type = static_cast<DWORD>(std::stoul(n, nullptr, 16));
        }
        if (colon == std::string::npos || !parse_hex_list(s.substr(colon + 1), v.data)) {
            why = "bad list of hexadecimal bytes";
            return false;
        }
        return true;
    }
    why = s == "-" ? "deletion entries are not supported here" : "unknown value data";
    return false;
}

// Joins continued lines (a hex list ending in '\') into logical lines, each with its first line number.
std::vector<std::pair<int, std::string>> logical_lines(const std::string& text)
{
    std::vector<std::pair<int, std::string>> lines;
    int number = 0;
    bool continuing = false;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (continuing) {
            lines.back().second += t;
        } else {
            lines.emplace_back(number, t);
        }
        std::string& last = lines.back().second;
        size_t eq = last.find('=');
        continuing = !last.empty() && last.back() == '\\' && eq != std::string::npos &&
                     trim(last.substr(eq + 1)).rfind("hex", 0) == 0;
        if (continuing) last.pop_back();
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

bool parse_value_line(const std::string& line, Value& v, std::string& why)
{
    size_t pos = 0;
    if (line[0] == '@') {
        v.name.clear();
        pos = 1;
    } else if (!parse_quoted(line, pos, v.name)) {
        why = "badly quoted value name";
        return false;
    }
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size() || line[pos] != '=') {
        why = "'=' expected after the value name";
        return false;
    }
    return parse_data(trim(line.substr(pos + 1)), v, why);
}

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string hex_list(const std::string& prefix, const std::vector<BYTE>& data)
{
    std::string out = prefix;
    size_t column = prefix.size();
    for (size_t i = 0; i < data.size(); ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02x", data[i]);
        out += b;
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++column;
            if (column > 76) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
    return out;
}

// Whether REG_SZ data can be written as a quoted string: one zero at the end, no line breaks inside.
bool plain_string(const Value& v)
{
    if (v.data.empty() || v.data.back() != 0) return false;
    for (size_t i = 0; i + 1 < v.data.size(); ++i) {
        if (v.data[i] == 0 || v.data[i] == '\n' || v.data[i] == '\r') return false;
    }
    return true;
}

std::string format_value(const Value& v)
{
    std::string out = v.name.empty() ? "@=" : quoted(v.name) + "=";
    if (v.type == REG_SZ && plain_string(v)) {
        return out + quoted(std::string(v.data.begin(), v.data.end() - 1));
    }
    if (v.type == REG_DWORD && v.data.size() == 4) {
        char b[16];
        DWORD d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<DWORD>(v.data[3]) << 24);
        std::snprintf(b, sizeof b, "dword:%08x", d);
        return out + b;
    }
    if (v.type == REG_BINARY) return hex_list(out + "hex:", v.data);
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", v.type);
    return hex_list(out + prefix, v.data);
}

}  // namespace

bool parse(const std::string& input, Data& out, std::string& error)
{
    out = Data{};
    std::string text = input.rfind("\xEF\xBB\xBF", 0) == 0 ? input.substr(3) : input;
    bool header_seen = false;
    Key* key = nullptr;
    for (auto& [number, line] : logical_lines(text)) {
        if (line.empty() || line[0] == ';') continue;
        std::string why;
        if (!header_seen) {
            header_seen = line == kHeader;
            if (!header_seen) why = "not a REGEDIT4 file";
        } else if (line[0] == '[') {
            std::string path = line.size() >= 2 && line.back() == ']' ? line.substr(1, line.size() - 2) : "";
            std::string root = path.substr(0, path.find('\\'));
            if (path.empty() || !is_root_name(root)) {
                why = "bad key name";
            } else {
                key = &out.ensure(join(root, path.size() > root.size() ? path.c_str() + root.size() + 1 : nullptr));
            }
        } else if (line[0] == '"' || line[0] == '@') {
            Value v;
            if (!key) {
                why = "value outside any key";
            } else if (parse_value_line(line, v, why)) {
                key->set(std::move(v));
            }
        } else {
            why = "unrecognised line";
        }
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (!header_seen && !trim(text).empty()) {
        error = "not a REGEDIT4 file";
        return false;
    }
    return true;
}

std::string format(const Data& data)
{
    std::string out = std::string(kHeader) + "\n\n";
    for (const Key& k : data.keys) {
        out += "[" + k.path + "]\n";
        for (const Value& v : k.values) out += format_value(v) + "\n";
        out += "\n";
    }
    return out;
}

}  // namespace plat::reg

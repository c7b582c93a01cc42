// Reading the switch the system starts the saver with.
#include <cstdint>
#include <cstdlib>

#include "saver_entry.h"

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atol's conversion, but saturating instead of overflowing on absurdly long digit strings.
long long read_signed_decimal(const char* p)
{
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < 0x7fffffffffffLL)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return negative ? -value : value;
}

}  // namespace

HWND saver_parse_hwnd(const char* text)
{
    if (text == nullptr)
        return nullptr;
    if (*text == ':')
        ++text;
    while (is_space(*text))
        ++text;
    // Window handles are 32-bit values; anything outside that range names no window.
    long long value = read_signed_decimal(text);
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
    if (value < INT32_MIN || value > UINT32_MAX || !IsWindow(hwnd))
        return nullptr;
    return hwnd;
}

void saver_parse_command_line(const char* command_line)
{
    const char* p = command_line != nullptr ? command_line : "";
    while (*p == ' ')
        ++p;
    if (*p == '-' || *p == '/')
        ++p;
    char letter = *p;
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    const char* rest = letter != '\0' ? p + 1 : p;

    g_saver.parent = nullptr;
    switch (letter) {
    case 'S':
        g_saver.mode = MODE_SAVER;
        break;
    case 'C':
        g_saver.mode = MODE_CONFIG;
        g_saver.parent = GetForegroundWindow();
        break;
    case 'P':
    case 'L':
        g_saver.mode = MODE_PREVIEW;
        g_saver.parent = saver_parse_hwnd(rest);
        break;
    case 'A':
        g_saver.mode = MODE_PASSWORD;
        g_saver.parent = saver_parse_hwnd(rest);
        break;
    default:
        g_saver.mode = MODE_CONFIG;
        break;
    }
}

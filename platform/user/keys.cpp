#include "keys.h"

namespace plat {

UINT key_scan_code(UINT vk, bool* extended)
{
    *extended = false;
    static const char row_q[] = "QWERTYUIOP";
    static const char row_a[] = "ASDFGHJKL";
    static const char row_z[] = "ZXCVBNM";
    for (UINT i = 0; row_q[i]; ++i)
        if (vk == static_cast<UINT>(row_q[i]))
            return 0x10 + i;
    for (UINT i = 0; row_a[i]; ++i)
        if (vk == static_cast<UINT>(row_a[i]))
            return 0x1E + i;
    for (UINT i = 0; row_z[i]; ++i)
        if (vk == static_cast<UINT>(row_z[i]))
            return 0x2C + i;
    if (vk >= '1' && vk <= '9')
        return 0x02 + (vk - '1');
    if (vk >= VK_F1 && vk <= VK_F10)
        return 0x3B + (vk - VK_F1);
    struct Pair {
        UINT vk;
        UINT scan;
        bool extended;
    };
    static const Pair table[] = {
        {'0', 0x0B, false},       {VK_ESCAPE, 0x01, false}, {VK_BACK, 0x0E, false},   {VK_TAB, 0x0F, false},
        {VK_RETURN, 0x1C, false}, {VK_CONTROL, 0x1D, false}, {VK_SHIFT, 0x2A, false}, {VK_MENU, 0x38, false},
        {VK_SPACE, 0x39, false},  {VK_CAPITAL, 0x3A, false}, {VK_F11, 0x57, false},   {VK_F12, 0x58, false},
        {VK_HOME, 0x47, true},    {VK_UP, 0x48, true},      {VK_PRIOR, 0x49, true},   {VK_LEFT, 0x4B, true},
        {VK_RIGHT, 0x4D, true},   {VK_END, 0x4F, true},     {VK_DOWN, 0x50, true},    {VK_NEXT, 0x51, true},
        {VK_INSERT, 0x52, true},  {VK_DELETE, 0x53, true},
    };
    for (const Pair& p : table)
        if (p.vk == vk) {
            *extended = p.extended;
            return p.scan;
        }
    return 0;
}

char key_default_char(UINT vk, bool shift)
{
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9' && !shift)
        return static_cast<char>(vk);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return 0x08;
    case VK_TAB:
        return '\t';
    default:
        return 0;
    }
}

}  // namespace plat

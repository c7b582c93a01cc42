#include "x11_keys.h"

#include <X11/keysym.h>

namespace plat {

UINT x11_keysym_to_vkey(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<UINT>('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z)
        return static_cast<UINT>('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9)
        return static_cast<UINT>('0' + (sym - XK_0));
    if (sym >= XK_F1 && sym <= XK_F12)
        return static_cast<UINT>(VK_F1 + (sym - XK_F1));
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<UINT>(VK_NUMPAD0 + (sym - XK_KP_0));
    struct Pair {
        KeySym sym;
        UINT vkey;
    };
    static const Pair table[] = {
        {XK_BackSpace, VK_BACK},   {XK_Tab, VK_TAB},         {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},
        {XK_Escape, VK_ESCAPE},    {XK_space, VK_SPACE},     {XK_Shift_L, VK_SHIFT},     {XK_Shift_R, VK_SHIFT},
        {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},     {XK_Alt_R, VK_MENU},
        {XK_Pause, VK_PAUSE},      {XK_Caps_Lock, VK_CAPITAL}, {XK_Prior, VK_PRIOR},     {XK_Next, VK_NEXT},
        {XK_End, VK_END},          {XK_Home, VK_HOME},       {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
        {XK_Right, VK_RIGHT},      {XK_Down, VK_DOWN},       {XK_Print, VK_SNAPSHOT},    {XK_Insert, VK_INSERT},
        {XK_Delete, VK_DELETE},    {XK_Super_L, VK_LWIN},    {XK_Super_R, VK_RWIN},      {XK_Menu, VK_APPS},
        {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},  {XK_KP_Subtract, VK_SUBTRACT},
        {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE}, {XK_Num_Lock, VK_NUMLOCK},
        {XK_Scroll_Lock, VK_SCROLL},
    };
    for (const Pair& p : table)
        if (p.sym == sym)
            return p.vkey;
    return 0xFF;
}

}  // namespace plat

// Sends a key press to an X window as the server would deliver it to the window with the focus.
#pragma once

#include <X11/Xlib.h>

inline void x11_send_key(Display* x, Window w, KeySym sym)
{
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.display = x;
    key.xkey.window = w;
    key.xkey.root = DefaultRootWindow(x);
    key.xkey.keycode = XKeysymToKeycode(x, sym);
    key.xkey.same_screen = True;
    XSendEvent(x, w, False, KeyPressMask, &key);
}

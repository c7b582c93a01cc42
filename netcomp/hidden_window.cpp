#include "hidden_window.h"

HWND CreateHiddenWindow(const char* class_name, WNDPROC proc, void* owner)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    if (!GetClassInfoA(instance, class_name, &wc)) {
        wc.lpfnWndProc = proc;
        wc.cbWndExtra = sizeof(LONG_PTR);  // the owning object: a pointer, 8 bytes here
        wc.hInstance = instance;
        wc.lpszClassName = class_name;
        RegisterClassA(&wc);
    }
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, class_name, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);
    if (window) {
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(owner));
    }
    return window;
}

void* HiddenWindowOwner(HWND window)
{
    return reinterpret_cast<void*>(GetWindowLongPtrA(window, 0));
}

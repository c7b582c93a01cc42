// Hidden notification windows of the components: a class registered once per process, one window
// per instance, the owning object in the window's extra bytes.
#pragma once

#include <windows.h>

// Registers the class when it does not exist yet, creates a tool window of it (pop-up, empty
// title, position and size 0, no parent) and stores owner in it. Null when the window system refuses.
HWND CreateHiddenWindow(const char* class_name, WNDPROC proc, void* owner);
// The object stored in a hidden window (null before it is stored).
void* HiddenWindowOwner(HWND window);

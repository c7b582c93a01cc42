// Window classes: registered per process, found by name without regard to case.
#include <strings.h>

#include <map>

#include "user_state.h"

namespace plat {
namespace {

std::vector<std::shared_ptr<WindowClass>>& classes()
{
    static std::vector<std::shared_ptr<WindowClass>> list;
    return list;
}

ATOM g_next_atom = 0xC000;

std::string class_key(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    return name;
}

std::shared_ptr<WindowClass> find_locked(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& c : classes())
            if (c->atom == atom)
                return c;
        return nullptr;
    }
    for (auto& c : classes())
        if (strcasecmp(c->name.c_str(), name) == 0)
            return c;
    return nullptr;
}

}  // namespace

std::shared_ptr<WindowClass> class_find(LPCSTR name)
{
    std::lock_guard lock(user_lock());
    return find_locked(name);
}

static ATOM register_class(const WNDCLASSA& wc)
{
    if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr || wc.cbWndExtra < 0 || wc.cbClsExtra < 0 ||
        wc.cbWndExtra > 40 * 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(user_lock());
    if (find_locked(wc.lpszClassName) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = class_key(wc.lpszClassName);
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->cls_extra = wc.cbClsExtra;
    c->wnd_extra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    c->atom = g_next_atom++;
    classes().push_back(c);
    return c->atom;
}

}  // namespace plat

using namespace plat;

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc)
{
    if (wc == nullptr)
        return 0;
    return register_class(*wc);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc)
{
    if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXA))
        return 0;
    WNDCLASSA a{wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance, wc->hIcon,
                wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName};
    return register_class(a);
}

BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE)
{
    std::lock_guard lock(user_lock());
    auto c = find_locked(class_name);
    if (c == nullptr)
        return FALSE;
    for (auto& w : window_all())
        if (w->cls == c) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    auto& list = classes();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == c) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR class_name, LPWNDCLASSA wc)
{
    auto c = class_find(class_name);
    if (c == nullptr || wc == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->cls_extra;
    wc->cbWndExtra = c->wnd_extra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = class_name;
    return TRUE;
}

// The mouse cursor: position, the shape set by SetCursor and the ShowCursor counter.
#include <map>

#include "plat_backend.h"
#include "user_state.h"

namespace plat {
namespace {

struct CursorObject : HandleObject {
    uintptr_t id = 0;
};

std::mutex g_cursor_mutex;
POINT g_position{0, 0};
int g_counter = 0;
HCURSOR g_current = nullptr;
bool g_cursor_set = false;  // until SetCursor, the display's own arrow shows
bool g_shown_on_display = true;

// The display shows the cursor only while the counter is not negative and a shape is set.
void update_display()
{
    bool visible;
    {
        std::lock_guard lock(g_cursor_mutex);
        visible = g_counter >= 0 && (!g_cursor_set || g_current != nullptr);
        if (visible == g_shown_on_display)
            return;
        g_shown_on_display = visible;
    }
    display().set_cursor_visible(visible);
}

HCURSOR system_cursor(uintptr_t id)
{
    static std::map<uintptr_t, HCURSOR> cursors;
    std::lock_guard lock(g_cursor_mutex);
    auto it = cursors.find(id);
    if (it != cursors.end())
        return it->second;
    auto c = std::make_shared<CursorObject>();
    c->id = id;
    HCURSOR h = handle_as<HCURSOR>(handle_create(HandleKind::Cursor, c));
    cursors[id] = h;
    return h;
}

}  // namespace

void cursor_set_position(POINT screen)
{
    std::lock_guard lock(g_cursor_mutex);
    g_position = screen;
}

POINT cursor_position()
{
    std::lock_guard lock(g_cursor_mutex);
    return g_position;
}

}  // namespace plat

using namespace plat;

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    uintptr_t id = IS_INTRESOURCE(name) ? reinterpret_cast<uintptr_t>(name) : 0;
    // Cursors of the program's own resources are not drawn here; every cursor shows as the display's.
    if (instance == nullptr && (id < 32512 || id > 32650))
        return nullptr;
    return system_cursor(id);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    HCURSOR old;
    {
        std::lock_guard lock(g_cursor_mutex);
        old = g_current;
        g_current = cursor;
        g_cursor_set = true;
    }
    update_display();
    return old;
}

int WINAPI ShowCursor(BOOL show)
{
    int value;
    {
        std::lock_guard lock(g_cursor_mutex);
        g_counter += show ? 1 : -1;
        value = g_counter;
    }
    update_display();
    return value;
}

BOOL WINAPI GetCursorPos(LPPOINT pt)
{
    if (pt == nullptr)
        return FALSE;
    display();
    POINT p;
    if (display().pointer_position(&p))
        cursor_set_position(p);
    *pt = cursor_position();
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y)
{
    cursor_set_position(POINT{x, y});
    return TRUE;
}

int platform_cursor_counter(void)
{
    std::lock_guard lock(g_cursor_mutex);
    return g_counter;
}

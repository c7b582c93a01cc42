// What a display backend offers the user part: top-level surfaces on a screen, presenting, the cursor,
// and input and expose events. Backends know nothing of windows or messages; the user part maps their
// surface ids to windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gdi_surface.h"

namespace plat {

struct BackendEvent {
    // Close: the user asked to close the surface; Destroyed: it went away with its foreign parent.
    enum class Type { Key, MouseMove, MouseButton, Focus, Exposed, Close, Destroyed };
    Type type = Type::Key;
    uint32_t surface = 0;  // surface the event happened in (0: none of ours)
    UINT vkey = 0;         // Key: virtual key code
    char ch = 0;           // Key: the character the key produces (0: none)
    bool down = false;     // Key, MouseButton
    bool alt = false;      // Key: with Alt held (WM_SYSKEYDOWN)
    int button = 0;        // MouseButton: 0 left, 1 right, 2 middle
    POINT screen{};        // MouseMove, MouseButton: pointer in screen coordinates
    bool focused = false;  // Focus: the program gained (true) or lost (false) the keyboard focus
    RECT rect{};           // Exposed: surface coordinates
};

// Receives events as the backend reads them; called on whichever thread pumps the backend.
class BackendSink {
public:
    virtual ~BackendSink() = default;
    virtual void on_backend_event(const BackendEvent& e) = 0;
};

struct SurfaceRequest {
    RECT rect{};                   // in screen coordinates, or in the foreign parent's client coordinates
    bool topmost = false;          // covers every other window (full-screen saver)
    bool visible = false;
    unsigned long foreign_parent = 0;  // a window of another program to draw inside (0: none)
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    virtual ScreenFormat screen() const = 0;
    // Descriptor to poll for events (-1: none); pump reads everything pending and reports it to sink.
    virtual int connection_fd() const = 0;
    virtual void pump(BackendSink& sink) = 0;

    // Top-level surfaces: ids are non-zero.
    virtual uint32_t open_surface(const SurfaceRequest& request) = 0;
    virtual void move_surface(uint32_t id, const RECT& rect) = 0;
    virtual void show_surface(uint32_t id, bool visible) = 0;
    virtual void close_surface(uint32_t id) = 0;
    // Shows the rectangle r (surface coordinates) of the pixels of s on surface id, at once.
    virtual void present(uint32_t id, const Surface& s, const RECT& r) = 0;
    // The same for the rectangles of one drawing call, shown together.
    virtual void present_rects(uint32_t id, const Surface& s, const RECT* rects, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            present(id, s, rects[i]);
    }

    virtual void set_cursor_visible(bool visible) = 0;
    virtual bool pointer_position(POINT* screen) = 0;

    // A window of another program: its rectangle in screen coordinates, if it exists.
    virtual bool foreign_window_rect(unsigned long id, RECT* screen_rect) = 0;
    // Headless only: makes a foreign window (0 when the backend cannot).
    virtual unsigned long create_foreign_window(const RECT& screen_rect) = 0;
    virtual void destroy_foreign_window(unsigned long id) = 0;
    // The native window behind a surface (X11 window id; 0 otherwise).
    virtual unsigned long native_id(uint32_t id) = 0;
};

std::unique_ptr<Backend> backend_open_headless();
// nullptr with a one-line reason in *error when the display cannot be opened.
std::unique_ptr<Backend> backend_open_x11(const char* display_name, std::string* error);

}  // namespace plat

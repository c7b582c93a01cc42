// The X11 display: each top-level surface is an X window showing the surface's pixels, through MIT-SHM
// images when the server offers them. Every Xlib call runs under one lock, so any thread may present or
// pump.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "plat_backend.h"
#include "x11_keys.h"

namespace plat {
namespace {

// Below this many pixels a call's rectangles go through the socket: copying them costs less than the
// round trip that shared memory needs before the image may be drawn again (an iris step's ring).
constexpr int kShmMinimumPixels = 256 * 384;
// Many small rectangles (a ring, scattered pixels) go out as the runs of 16-pixel tiles they touch:
// a few more pixels each, far fewer requests for the server.
constexpr size_t kTileMinimumRects = 16;
constexpr int kTile = 16;

std::atomic<int> g_trapped_error{0};
std::atomic<bool> g_trapping{false};

int on_x_error(Display*, XErrorEvent* e)
{
    if (g_trapping.load())
        g_trapped_error.store(e->error_code);
    return 0;
}

int on_x_io_error(Display*)
{
    std::fprintf(stderr, "%s: the connection to the X display was lost\n", program_invocation_short_name);
    std::_Exit(1);
}

// One X image the size of a surface, shared with the server when MIT-SHM works.
struct XSurface {
    Window window = 0;
    int width = 0;
    int height = 0;
    bool mapped = false;
    bool topmost = false;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool uses_shm = false;
};

class X11Backend final : public Backend {
public:
    X11Backend(Display* d) : display_(d)
    {
        screen_ = DefaultScreen(d);
        visual_ = DefaultVisual(d, screen_);
        depth_ = DefaultDepth(d, screen_);
        root_ = RootWindow(d, screen_);
        int major = 0, minor = 0;
        Bool pixmaps = False;
        has_shm_ = XShmQueryExtension(d) && XShmQueryVersion(d, &major, &minor, &pixmaps);
        if (std::getenv("PLATFORM_X11_NO_SHM") != nullptr)
            has_shm_ = false;
        char empty[8] = {};
        Pixmap blank = XCreateBitmapFromData(d, root_, empty, 8, 8);
        XColor black{};
        blank_cursor_ = XCreatePixmapCursor(d, blank, blank, &black, &black, 0, 0);
        XFreePixmap(d, blank);
        wm_delete_ = XInternAtom(d, "WM_DELETE_WINDOW", False);
    }

    ~X11Backend() override
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, s] : surfaces_)
            destroy(s);
        XFreeCursor(display_, blank_cursor_);
        XCloseDisplay(display_);
    }

    bool usable(std::string* error) const
    {
        if (visual_->c_class != TrueColor || depth_ < 24 || visual_->red_mask != 0xff0000 ||
            visual_->green_mask != 0xff00 || visual_->blue_mask != 0xff) {
            *error = "the X display needs a 24-bit TrueColor visual";
            return false;
        }
        return true;
    }

    const char* name() const override { return "x11"; }

    ScreenFormat screen() const override
    {
        ScreenFormat f;
        f.width = DisplayWidth(display_, screen_);
        f.height = DisplayHeight(display_, screen_);
        f.bits = 32;
        return f;
    }

    int connection_fd() const override { return ConnectionNumber(display_); }

    void pump(BackendSink& sink) override
    {
        std::vector<BackendEvent> events;
        {
            std::lock_guard lock(mutex_);
            while (XPending(display_) > 0) {
                XEvent ev;
                XNextEvent(display_, &ev);
                translate(ev, events);
            }
        }
        for (const BackendEvent& e : events)
            sink.on_backend_event(e);
    }

    uint32_t open_surface(const SurfaceRequest& request) override
    {
        std::lock_guard lock(mutex_);
        XSetWindowAttributes a{};
        a.background_pixmap = None;
        a.override_redirect = request.topmost ? True : False;
        a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                       FocusChangeMask | ExposureMask | StructureNotifyMask;
        Window parent = request.foreign_parent != 0 ? static_cast<Window>(request.foreign_parent) : root_;
        XSurface s;
        s.width = clamp_size(request.rect.right - request.rect.left);
        s.height = clamp_size(request.rect.bottom - request.rect.top);
        s.topmost = request.topmost;
        trap_begin();
        s.window = XCreateWindow(display_, parent, request.rect.left, request.rect.top, s.width, s.height, 0, depth_,
                                 InputOutput, visual_, CWBackPixmap | CWOverrideRedirect | CWEventMask, &a);
        if (trap_end() != 0 || s.window == 0)
            return 0;
        XSetWMProtocols(display_, s.window, &wm_delete_, 1);
        if (cursor_hidden_)
            XDefineCursor(display_, s.window, blank_cursor_);
        uint32_t id = next_id_++;
        surfaces_[id] = s;
        if (request.visible)
            map(surfaces_[id]);
        XFlush(display_);
        return id;
    }

    void move_surface(uint32_t id, const RECT& r) override
    {
        std::lock_guard lock(mutex_);
        auto it = surfaces_.find(id);
        if (it == surfaces_.end())
            return;
        XSurface& s = it->second;
        int w = clamp_size(r.right - r.left), h = clamp_size(r.bottom - r.top);
        if (w != s.width || h != s.height)
            free_image(s);
        s.width = w;
        s.height = h;
        XMoveResizeWindow(display_, s.window, r.left, r.top, w, h);
        XFlush(display_);
    }

    void show_surface(uint32_t id, bool visible) override
    {
        std::lock_guard lock(mutex_);
        auto it = surfaces_.find(id);
        if (it == surfaces_.end())
            return;
        if (visible)
            map(it->second);
        else if (it->second.mapped) {
            if (it->second.topmost)
                XUngrabKeyboard(display_, CurrentTime);
            XUnmapWindow(display_, it->second.window);
            it->second.mapped = false;
        }
        XFlush(display_);
    }

    void close_surface(uint32_t id) override
    {
        std::lock_guard lock(mutex_);
        auto it = surfaces_.find(id);
        if (it == surfaces_.end())
            return;
        destroy(it->second);
        surfaces_.erase(it);
        XFlush(display_);
    }

    void present(uint32_t id, const Surface& src, const RECT& r) override { present_rects(id, src, &r, 1); }

    // Converts each rectangle into the surface's image, then shows them all with one flush: through
    // shared memory when they add up to enough pixels to be worth the wait for the server, else in the
    // requests themselves.
    void present_rects(uint32_t id, const Surface& src, const RECT* rects, size_t count) override
    {
        std::lock_guard lock(mutex_);
        auto it = surfaces_.find(id);
        if (it == surfaces_.end())
            return;
        XSurface& s = it->second;
        if (s.image == nullptr) {
            if (!make_image(s))
                return;
            // Requests may reach past the rectangles they were asked for; the image holds the whole
            // surface from the start so that what they show is never stale.
            convert(s, src, RECT{0, 0, s.width, s.height});
        }
        shown_.clear();
        if (count > kTileMinimumRects)
            cover_with_tiles(s, rects, count);
        else
            shown_.assign(rects, rects + count);
        long pixels = 0;
        size_t kept = 0;
        for (const RECT& r : shown_) {
            RECT c = convert(s, src, r);
            if (c.left >= c.right || c.top >= c.bottom)
                continue;
            shown_[kept++] = c;
            pixels += static_cast<long>(c.right - c.left) * (c.bottom - c.top);
        }
        shown_.resize(kept);
        if (shown_.empty())
            return;
        GC gc = DefaultGC(display_, screen_);
        const bool shm = s.uses_shm && pixels >= kShmMinimumPixels;
        for (const RECT& c : shown_) {
            const int w = c.right - c.left, h = c.bottom - c.top;
            if (shm)
                XShmPutImage(display_, s.window, gc, s.image, c.left, c.top, c.left, c.top, w, h, False);
            else
                XPutImage(display_, s.window, gc, s.image, c.left, c.top, c.left, c.top, w, h);
        }
        // The server reads the shared pixels later; wait so that the next draw does not race it.
        if (shm)
            XSync(display_, False);
        else
            XFlush(display_);
    }

    void set_cursor_visible(bool visible) override
    {
        std::lock_guard lock(mutex_);
        cursor_hidden_ = !visible;
        for (auto& [id, s] : surfaces_) {
            if (visible)
                XUndefineCursor(display_, s.window);
            else
                XDefineCursor(display_, s.window, blank_cursor_);
        }
        XFlush(display_);
    }

    bool pointer_position(POINT* pt) override
    {
        std::lock_guard lock(mutex_);
        Window r, child;
        int rx, ry, wx, wy;
        unsigned int mask;
        if (!XQueryPointer(display_, root_, &r, &child, &rx, &ry, &wx, &wy, &mask))
            return false;
        pt->x = rx;
        pt->y = ry;
        return true;
    }

    bool foreign_window_rect(unsigned long id, RECT* out) override
    {
        if (id == 0 || id > 0x1fffffff)
            return false;
        std::lock_guard lock(mutex_);
        trap_begin();
        XWindowAttributes a{};
        Status ok = XGetWindowAttributes(display_, static_cast<Window>(id), &a);
        int x = 0, y = 0;
        Window child;
        if (ok)
            XTranslateCoordinates(display_, static_cast<Window>(id), root_, 0, 0, &x, &y, &child);
        if (trap_end() != 0 || !ok)
            return false;
        *out = RECT{x, y, x + a.width, y + a.height};
        return true;
    }

    unsigned long create_foreign_window(const RECT&) override { return 0; }
    void destroy_foreign_window(unsigned long) override {}

    unsigned long native_id(uint32_t id) override
    {
        std::lock_guard lock(mutex_);
        auto it = surfaces_.find(id);
        return it == surfaces_.end() ? 0 : it->second.window;
    }

private:
    // Converts r (clipped to the surface and the image) into the image; returns the clipped rectangle.
    static RECT convert(XSurface& s, const Surface& src, const RECT& r)
    {
        RECT c{std::max<LONG>(0, r.left), std::max<LONG>(0, r.top), std::min<LONG>({r.right, src.width, s.width}),
               std::min<LONG>({r.bottom, src.height, s.height})};
        if (c.left >= c.right || c.top >= c.bottom)
            return RECT{0, 0, 0, 0};
        const int stride = s.image->bytes_per_line / 4;
        uint32_t* out = reinterpret_cast<uint32_t*>(s.image->data) + c.top * stride + c.left;
        gdi_surface_to_bgrx(src, c, out, stride);
        return c;
    }

    // shown_ = the runs of tiles that rects touch, row of tiles by row of tiles.
    void cover_with_tiles(const XSurface& s, const RECT* rects, size_t count)
    {
        RECT all{s.width, s.height, 0, 0};
        for (size_t i = 0; i < count; ++i) {
            const RECT& r = rects[i];
            if (r.left >= r.right || r.top >= r.bottom)
                continue;
            all = RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                       std::max(all.bottom, r.bottom)};
        }
        all = RECT{std::max<LONG>(0, all.left), std::max<LONG>(0, all.top), std::min<LONG>(s.width, all.right),
                   std::min<LONG>(s.height, all.bottom)};
        if (all.left >= all.right || all.top >= all.bottom)
            return;
        const int tx0 = all.left / kTile, ty0 = all.top / kTile;
        const int cols = (all.right - 1) / kTile - tx0 + 1, rows = (all.bottom - 1) / kTile - ty0 + 1;
        tiles_.assign(static_cast<size_t>(cols) * rows, 0);
        for (size_t i = 0; i < count; ++i) {
            const RECT& r = rects[i];
            const LONG l = std::max(r.left, all.left), t = std::max(r.top, all.top);
            const LONG rt = std::min(r.right, all.right), b = std::min(r.bottom, all.bottom);
            if (l >= rt || t >= b)
                continue;
            for (int ty = t / kTile; ty <= (b - 1) / kTile; ++ty)
                std::fill_n(&tiles_[static_cast<size_t>(ty - ty0) * cols + (l / kTile - tx0)], (rt - 1) / kTile - l / kTile + 1, 1);
        }
        for (int row = 0; row < rows; ++row) {
            const uint8_t* line = &tiles_[static_cast<size_t>(row) * cols];
            for (int col = 0; col < cols;) {
                if (!line[col]) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < cols && line[end])
                    ++end;
                const LONG y = (ty0 + row) * kTile;
                shown_.push_back(RECT{(tx0 + col) * kTile, y, (tx0 + end) * kTile, y + kTile});
                col = end;
            }
        }
    }

    static int clamp_size(LONG v) { return v < 1 ? 1 : (v > 32767 ? 32767 : static_cast<int>(v)); }

    void trap_begin()
    {
        XSync(display_, False);
        g_trapped_error.store(0);
        g_trapping.store(true);
    }
    int trap_end()
    {
        XSync(display_, False);
        g_trapping.store(false);
        return g_trapped_error.load();
    }

    void map(XSurface& s)
    {
        if (s.mapped)
            return;
        XMapRaised(display_, s.window);
        s.mapped = true;
        if (s.topmost) {
            // No window manager gives an override-redirect window the focus: take it, as a saver does.
            XSync(display_, False);
            trap_begin();
            XSetInputFocus(display_, s.window, RevertToParent, CurrentTime);
            // Every key goes to the screen-covering window, as a screen saver needs; if another client
            // holds a grab, the focus alone has to do.
            XGrabKeyboard(display_, s.window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            trap_end();
        }
    }

    bool make_image(XSurface& s)
    {
        if (has_shm_) {
            s.image = XShmCreateImage(display_, visual_, depth_, ZPixmap, nullptr, &s.shm, s.width, s.height);
            if (s.image != nullptr) {
                s.shm.shmid = shmget(IPC_PRIVATE, s.image->bytes_per_line * s.image->height, IPC_CREAT | 0600);
                if (s.shm.shmid >= 0) {
                    s.shm.shmaddr = s.image->data = static_cast<char*>(shmat(s.shm.shmid, nullptr, 0));
                    s.shm.readOnly = False;
                    trap_begin();
                    Bool attached = XShmAttach(display_, &s.shm);
                    int err = trap_end();
                    shmctl(s.shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
                    if (attached && err == 0 && s.shm.shmaddr != reinterpret_cast<char*>(-1)) {
                        s.uses_shm = true;
                        return true;
                    }
                    if (s.shm.shmaddr != reinterpret_cast<char*>(-1))
                        shmdt(s.shm.shmaddr);
                }
                s.image->data = nullptr;
                XDestroyImage(s.image);
                s.image = nullptr;
            }
            has_shm_ = false;  // a remote server: plain images from now on
        }
        char* data = static_cast<char*>(std::calloc(static_cast<size_t>(s.width) * s.height, 4));
        if (data == nullptr)
            return false;
        s.image = XCreateImage(display_, visual_, depth_, ZPixmap, 0, data, s.width, s.height, 32, s.width * 4);
        if (s.image == nullptr) {
            std::free(data);
            return false;
        }
        s.uses_shm = false;
        return true;
    }

    void free_image(XSurface& s)
    {
        if (s.image == nullptr)
            return;
        if (s.uses_shm) {
            XShmDetach(display_, &s.shm);
            XSync(display_, False);
            shmdt(s.shm.shmaddr);
            s.image->data = nullptr;
        }
        XDestroyImage(s.image);
        s.image = nullptr;
        s.uses_shm = false;
    }

    void destroy(XSurface& s)
    {
        free_image(s);
        if (s.window == 0)
            return;
        if (s.topmost && s.mapped)
            XUngrabKeyboard(display_, CurrentTime);
        trap_begin();
        XDestroyWindow(display_, s.window);
        trap_end();
    }

    uint32_t surface_of(Window w) const
    {
        for (const auto& [id, s] : surfaces_)
            if (s.window == w)
                return id;
        return 0;
    }

    void translate(XEvent& ev, std::vector<BackendEvent>& out)
    {
        BackendEvent e;
        e.surface = surface_of(ev.xany.window);
        switch (ev.type) {
        case KeyPress:
        case KeyRelease: {
            if (ev.type == KeyRelease && XEventsQueued(display_, QueuedAfterReading) > 0) {
                // X repeats a held key as release and press at the same time; Windows repeats key-downs.
                XEvent next;
                XPeekEvent(display_, &next);
                if (next.type == KeyPress && next.xkey.keycode == ev.xkey.keycode && next.xkey.time == ev.xkey.time)
                    break;
            }
            char buf[8] = {};
            KeySym sym = 0;
            int n = XLookupString(&ev.xkey, buf, sizeof buf, &sym, nullptr);
            e.type = BackendEvent::Type::Key;
            e.vkey = x11_keysym_to_vkey(sym);
            e.down = ev.type == KeyPress;
            e.alt = (ev.xkey.state & Mod1Mask) != 0;
            e.ch = n == 1 ? buf[0] : 0;
            e.screen = POINT{ev.xkey.x_root, ev.xkey.y_root};
            out.push_back(e);
            break;
        }
        case ButtonPress:
        case ButtonRelease:
            if (ev.xbutton.button < 1 || ev.xbutton.button > 3)
                break;
            e.type = BackendEvent::Type::MouseButton;
            e.button = ev.xbutton.button == 1 ? 0 : (ev.xbutton.button == 3 ? 1 : 2);
            e.down = ev.type == ButtonPress;
            e.screen = POINT{ev.xbutton.x_root, ev.xbutton.y_root};
            out.push_back(e);
            break;
        case MotionNotify:
            e.type = BackendEvent::Type::MouseMove;
            e.screen = POINT{ev.xmotion.x_root, ev.xmotion.y_root};
            out.push_back(e);
            break;
        case FocusIn:
        case FocusOut:
            if (ev.xfocus.mode != NotifyNormal && ev.xfocus.mode != NotifyWhileGrabbed)
                break;
            if (ev.xfocus.detail == NotifyInferior || ev.xfocus.detail == NotifyPointer)
                break;
            e.type = BackendEvent::Type::Focus;
            e.focused = ev.type == FocusIn;
            out.push_back(e);
            break;
        case Expose:
            e.type = BackendEvent::Type::Exposed;
            e.rect = RECT{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width,
                          ev.xexpose.y + ev.xexpose.height};
            out.push_back(e);
            break;
        case ClientMessage:
            if (e.surface != 0 && static_cast<Atom>(ev.xclient.data.l[0]) == wm_delete_) {
                e.type = BackendEvent::Type::Close;
                out.push_back(e);
            }
            break;
        case DestroyNotify:
            e.surface = surface_of(ev.xdestroywindow.window);
            if (e.surface != 0) {
                // Gone with a foreign parent: forget it without touching the server again.
                XSurface& s = surfaces_[e.surface];
                s.window = 0;
                e.type = BackendEvent::Type::Destroyed;
                out.push_back(e);
            }
            break;
        default:
            break;
        }
    }

    Display* display_;
    int screen_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    Window root_ = 0;
    bool has_shm_ = false;
    bool cursor_hidden_ = false;
    Cursor blank_cursor_ = 0;
    Atom wm_delete_ = 0;
    std::mutex mutex_;
    uint32_t next_id_ = 1;
    std::map<uint32_t, XSurface> surfaces_;
    std::vector<RECT> shown_;      // present_rects: the rectangles of the current call
    std::vector<uint8_t> tiles_;   // present_rects: tiles touched, over the rectangles' bounds
};

}  // namespace

std::unique_ptr<Backend> backend_open_x11(const char* display_name, std::string* error)
{
    XInitThreads();
    Display* d = XOpenDisplay(display_name);
    if (d == nullptr) {
        const char* shown = display_name != nullptr ? display_name : std::getenv("DISPLAY");
        *error = std::string("cannot open the X display \"") + (shown != nullptr ? shown : "") + "\"";
        return nullptr;
    }
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_x_io_error);
    auto backend = std::make_unique<X11Backend>(d);
    if (!backend->usable(error))
        return nullptr;
    return backend;
}

}  // namespace plat

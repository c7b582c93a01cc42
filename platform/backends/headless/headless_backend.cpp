// The headless display: surfaces live only in memory (the user part composes them for captures), input
// comes from injection, and foreign windows are plain rectangles on the emulated screen.
#include <map>
#include <mutex>

#include "plat_backend.h"

namespace plat {
namespace {

// Foreign window ids stay below the handle table's window kind and above small numbers a test may
// pass as "not a window".
constexpr unsigned long kFirstForeignId = 0x00100000;

class HeadlessBackend final : public Backend {
public:
    const char* name() const override { return "headless"; }
    ScreenFormat screen() const override { return ScreenFormat{}; }
    int connection_fd() const override { return -1; }
    void pump(BackendSink&) override {}

    uint32_t open_surface(const SurfaceRequest&) override
    {
        std::lock_guard lock(mutex_);
        return next_surface_++;
    }
    void move_surface(uint32_t, const RECT&) override {}
    void show_surface(uint32_t, bool) override {}
    void close_surface(uint32_t) override {}
    void present(uint32_t, const Surface&, const RECT&) override {}
    void set_cursor_visible(bool) override {}
    bool pointer_position(POINT*) override { return false; }

    bool foreign_window_rect(unsigned long id, RECT* screen_rect) override
    {
        std::lock_guard lock(mutex_);
        auto it = foreign_.find(id);
        if (it == foreign_.end())
            return false;
        *screen_rect = it->second;
        return true;
    }
    unsigned long create_foreign_window(const RECT& screen_rect) override
    {
        std::lock_guard lock(mutex_);
        unsigned long id = next_foreign_++;
        foreign_[id] = screen_rect;
        return id;
    }
    void destroy_foreign_window(unsigned long id) override
    {
        std::lock_guard lock(mutex_);
        foreign_.erase(id);
    }
    unsigned long native_id(uint32_t) override { return 0; }

private:
    std::mutex mutex_;
    uint32_t next_surface_ = 1;
    unsigned long next_foreign_ = kFirstForeignId;
    std::map<unsigned long, RECT> foreign_;
};

}  // namespace

std::unique_ptr<Backend> backend_open_headless()
{
    return std::make_unique<HeadlessBackend>();
}

}  // namespace plat

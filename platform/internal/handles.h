// The one handle table of the layer.
//
// Every Win32 handle is a 32-bit value: bit 31 clear, bits 26-30 the object kind, bits 20-25 a reuse
// counter, bits 0-19 the table slot. A stale handle, a handle of another kind or a made-up number is
// recognised and yields no object, so a call can fail as Windows does instead of touching freed memory.
// The table is safe to use from several threads; objects are shared_ptr-owned, so an object fetched by
// one thread stays alive while another thread closes its handle.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

enum class HandleKind : uint8_t {
    None = 0,
    Global,
    Local,
    File,
    FindFile,
    Thread,
    Event,
    Module,
    Key,
    Resource,
    Window,
    DC,
    Bitmap,
    Palette,
    Brush,
    Pen,
    Font,
    Region,
    Icon,
    Cursor,
    Menu,
    Socket,
    Other,
    Count
};

// Base of everything a handle can name.
struct HandleObject {
    virtual ~HandleObject() = default;
};

// Registers obj under a new handle of the given kind; returns 0 when the table is full.
uint32_t handle_create(HandleKind kind, std::shared_ptr<HandleObject> obj);

// The object behind h if h is live and of the given kind, else null.
std::shared_ptr<HandleObject> handle_lookup(uint32_t h, HandleKind kind);

// The kind of a live handle, or None.
HandleKind handle_kind_of(uint32_t h);

// Removes h; returns the object it named (null if h was not live and of that kind).
std::shared_ptr<HandleObject> handle_release(uint32_t h, HandleKind kind);

// Typed helpers over the raw table.
template <typename T>
std::shared_ptr<T> handle_get(const void* h, HandleKind kind)
{
    return std::static_pointer_cast<T>(handle_lookup(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)), kind));
}

template <typename H>
H handle_as(uint32_t value)
{
    return reinterpret_cast<H>(static_cast<uintptr_t>(value));
}

inline uint32_t handle_value(const void* h)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    return v > 0xffffffffu ? 0u : static_cast<uint32_t>(v);
}

}  // namespace plat

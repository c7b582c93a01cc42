// Global and local memory. Movable blocks live behind handles of the handle table; a fixed block's
// handle is its address (as in Win32) and is known by a registry of live fixed blocks, so a stale or
// made-up value is refused instead of being freed.
#include <windows.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "ext/kernel_ext.h"
#include "handles.h"

namespace plat {
namespace {

struct MovableBlock : HandleObject {
    unsigned char* data = nullptr;  // null while discarded (size 0)
    size_t size = 0;
    UINT flags = 0;
    unsigned lock_count = 0;
    ~MovableBlock() override { std::free(data); }
};

struct FixedBlock {
    size_t size;
    UINT flags;
};

struct MemoryState {
    std::mutex lock;
    std::unordered_map<const void*, FixedBlock> fixed;
    std::unordered_map<const void*, uint32_t> movable_by_data;
    std::atomic<long> live_blocks{0};
};

MemoryState& state()
{
    static MemoryState* s = new MemoryState;  // outlives static destructors that free memory
    return *s;
}

// Every thread's blocks come from one heap, as Win32's global blocks come from the process heap.
// With a heap per thread, pictures that the loader thread makes and the window thread frees leave
// free room in one heap while the other grows, and the process's peak rises with each scene.
const bool one_heap = [] { return mallopt(M_ARENA_MAX, 1) == 1; }();

std::atomic<long> allocations_left{-1};  // -1: no forced failure

// One allocation is about to happen: false when a test forces it to fail.
bool allocation_allowed()
{
    long left = allocations_left.load();
    while (left > 0 && !allocations_left.compare_exchange_weak(left, left - 1)) {
    }
    return left != 0;
}

unsigned char* raw_alloc(size_t bytes, bool zero)
{
    if (!allocation_allowed()) return nullptr;
    size_t n = bytes ? bytes : 1;
    return static_cast<unsigned char*>(zero ? std::calloc(1, n) : std::malloc(n));
}

// Grows or shrinks data to bytes; new bytes are zeroed when asked. Null on failure (data untouched).
unsigned char* raw_realloc(unsigned char* data, size_t old_size, size_t bytes, bool zero)
{
    if (bytes > old_size && !allocation_allowed()) return nullptr;
    auto* p = static_cast<unsigned char*>(std::realloc(data, bytes ? bytes : 1));
    if (p && zero && bytes > old_size) std::memset(p + old_size, 0, bytes - old_size);
    return p;
}

std::shared_ptr<MovableBlock> movable(HGLOBAL h)
{
    return handle_get<MovableBlock>(h, HandleKind::Global);
}

HGLOBAL fail(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

HGLOBAL alloc_fixed(UINT flags, SIZE_T bytes)
{
    unsigned char* p = raw_alloc(bytes, flags & GMEM_ZEROINIT);
    if (!p) return fail(ERROR_NOT_ENOUGH_MEMORY);
    MemoryState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.fixed[p] = FixedBlock{bytes, flags};
    s.live_blocks++;
    return p;
}

HGLOBAL alloc_movable(UINT flags, SIZE_T bytes)
{
    auto block = std::make_shared<MovableBlock>();
    block->flags = flags;
    if (bytes > 0) {
        // A zero-byte movable block starts discarded, as in Win32.
        block->data = raw_alloc(bytes, flags & GMEM_ZEROINIT);
        if (!block->data) return fail(ERROR_NOT_ENOUGH_MEMORY);
        block->size = bytes;
    }
    MemoryState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    uint32_t h = handle_create(HandleKind::Global, block);
    if (!h) return fail(ERROR_NOT_ENOUGH_MEMORY);
    if (block->data) s.movable_by_data[block->data] = h;
    s.live_blocks++;
    return handle_as<HGLOBAL>(h);
}

HGLOBAL realloc_fixed(HGLOBAL h, SIZE_T bytes, UINT flags)
{
    MemoryState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.fixed.find(h);
    if (it == s.fixed.end()) return fail(ERROR_INVALID_HANDLE);
    if (flags & GMEM_MODIFY) return h;
    FixedBlock info = it->second;
    // Without GMEM_MOVEABLE a fixed block may not move, so it can only shrink in place.
    if (!(flags & GMEM_MOVEABLE)) {
        if (bytes > info.size) return fail(ERROR_NOT_ENOUGH_MEMORY);
        it->second.size = bytes;
        return h;
    }
    auto* p = raw_realloc(static_cast<unsigned char*>(h), info.size, bytes, flags & GMEM_ZEROINIT);
    if (!p) return fail(ERROR_NOT_ENOUGH_MEMORY);
    s.fixed.erase(it);
    s.fixed[p] = FixedBlock{bytes, info.flags};
    return p;
}

HGLOBAL realloc_movable(HGLOBAL h, const std::shared_ptr<MovableBlock>& b, SIZE_T bytes, UINT flags)
{
    MemoryState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (flags & GMEM_MODIFY) {
        b->flags = (b->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
        return h;
    }
    if (bytes == 0) {
        if (b->lock_count > 0) return fail(ERROR_INVALID_PARAMETER);
        if (b->data) s.movable_by_data.erase(b->data);
        std::free(b->data);
        b->data = nullptr;
        b->size = 0;
        return h;
    }
    // A locked block keeps its address unless the caller allows it to move.
    if (b->lock_count > 0 && !(flags & GMEM_MOVEABLE)) {
        if (bytes > b->size) return fail(ERROR_NOT_ENOUGH_MEMORY);
        b->size = bytes;
        return h;
    }
    unsigned char* p = b->data ? raw_realloc(b->data, b->size, bytes, flags & GMEM_ZEROINIT)
                               : raw_alloc(bytes, flags & GMEM_ZEROINIT);
    if (!p) return fail(ERROR_NOT_ENOUGH_MEMORY);
    if (b->data) s.movable_by_data.erase(b->data);
    b->data = p;
    b->size = bytes;
    s.movable_by_data[p] = handle_value(h);
    return h;
}

bool is_fixed(HGLOBAL h, FixedBlock* info = nullptr)
{
    MemoryState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.fixed.find(h);
    if (it == s.fixed.end()) return false;
    if (info) *info = it->second;
    return true;
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    return (uFlags & GMEM_MOVEABLE) ? alloc_movable(uFlags, dwBytes) : alloc_fixed(uFlags, dwBytes);
}

extern "C" HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    if (auto b = movable(hMem)) return realloc_movable(hMem, b, dwBytes, uFlags);
    return realloc_fixed(hMem, dwBytes, uFlags);
}

extern "C" HGLOBAL GlobalFree(HGLOBAL hMem)
{
    if (!hMem) return nullptr;
    MemoryState& s = state();
    std::shared_ptr<HandleObject> released;
    {
        std::lock_guard<std::mutex> g(s.lock);
        auto it = s.fixed.find(hMem);
        if (it != s.fixed.end()) {
            s.fixed.erase(it);
            s.live_blocks--;
            std::free(hMem);
            return nullptr;
        }
        released = handle_release(handle_value(hMem), HandleKind::Global);
        if (!released) {
            SetLastError(ERROR_INVALID_HANDLE);
            return hMem;
        }
        auto* b = static_cast<MovableBlock*>(released.get());
        if (b->data) s.movable_by_data.erase(b->data);
        s.live_blocks--;
    }
    return nullptr;  // the block's memory goes with the last reference, outside the lock
}

extern "C" LPVOID GlobalLock(HGLOBAL hMem)
{
    if (auto b = movable(hMem)) {
        std::lock_guard<std::mutex> g(state().lock);
        if (!b->data) return nullptr;  // discarded
        if (b->lock_count < GMEM_LOCKCOUNT) b->lock_count++;
        return b->data;
    }
    if (is_fixed(hMem)) return hMem;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

extern "C" BOOL GlobalUnlock(HGLOBAL hMem)
{
    if (auto b = movable(hMem)) {
        std::lock_guard<std::mutex> g(state().lock);
        if (b->lock_count == 0) {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
        if (--b->lock_count > 0) return TRUE;
        SetLastError(NO_ERROR);
        return FALSE;
    }
    SetLastError(is_fixed(hMem) ? NO_ERROR : ERROR_INVALID_HANDLE);
    return FALSE;
}

extern "C" SIZE_T GlobalSize(HGLOBAL hMem)
{
    if (auto b = movable(hMem)) {
        std::lock_guard<std::mutex> g(state().lock);
        return b->size;
    }
    FixedBlock info{};
    if (is_fixed(hMem, &info)) return info.size;
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

extern "C" UINT GlobalFlags(HGLOBAL hMem)
{
    if (auto b = movable(hMem)) {
        std::lock_guard<std::mutex> g(state().lock);
        return (b->lock_count & GMEM_LOCKCOUNT) | (b->data ? 0 : GMEM_DISCARDED) | (b->flags & GMEM_DISCARDABLE);
    }
    if (is_fixed(hMem)) return 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return GMEM_INVALID_HANDLE;
}

extern "C" HGLOBAL GlobalHandle(LPCVOID pMem)
{
    MemoryState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.movable_by_data.find(pMem);
    if (it != s.movable_by_data.end()) return handle_as<HGLOBAL>(it->second);
    if (s.fixed.count(pMem)) return const_cast<LPVOID>(pMem);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// Local memory is the same heap; the flag values agree.
extern "C" HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    return GlobalAlloc(uFlags & (LMEM_MOVEABLE | LMEM_ZEROINIT), uBytes);
}

extern "C" HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags)
{
    return GlobalReAlloc(hMem, uBytes, uFlags & (LMEM_MOVEABLE | LMEM_ZEROINIT | LMEM_MODIFY));
}

extern "C" HLOCAL LocalFree(HLOCAL hMem)
{
    return GlobalFree(hMem);
}

extern "C" LPVOID LocalLock(HLOCAL hMem)
{
    return GlobalLock(hMem);
}

extern "C" BOOL LocalUnlock(HLOCAL hMem)
{
    return GlobalUnlock(hMem);
}

extern "C" SIZE_T LocalSize(HLOCAL hMem)
{
    return GlobalSize(hMem);
}

extern "C" UINT LocalFlags(HLOCAL hMem)
{
    return GlobalFlags(hMem);
}

extern "C" HLOCAL LocalHandle(LPCVOID pMem)
{
    return GlobalHandle(pMem);
}

extern "C" void platform_fail_allocations_after(long n)
{
    allocations_left.store(n < 0 ? -1 : n);
}

extern "C" void platform_fail_allocations_reset(void)
{
    allocations_left.store(-1);
}

extern "C" BOOL platform_allocation_allowed(void)
{
    return allocation_allowed() ? TRUE : FALSE;
}

extern "C" long platform_global_blocks_live(void)
{
    return state().live_blocks.load();
}

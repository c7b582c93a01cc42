#include "../internal/handles.h"

#include <mutex>
#include <deque>
#include <vector>

namespace plat {
namespace {

constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kCounterBits = 6;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kCounterMask = (1u << kCounterBits) - 1;
constexpr uint32_t kKindShift = kIndexBits + kCounterBits;

struct Slot {
    std::shared_ptr<HandleObject> obj;
    HandleKind kind = HandleKind::None;
    uint32_t counter = 0;
};

struct Table {
    std::mutex lock;
    std::vector<Slot> slots{1};  // slot 0 is never used, so no handle's index is 0
    std::deque<uint32_t> free_slots;  // FIFO, so a freed slot is reused as late as possible
};

Table& table()
{
    static Table* t = new Table;  // never destroyed: handles may be closed from static destructors
    return *t;
}

bool decode(uint32_t h, uint32_t& index, uint32_t& counter, HandleKind& kind)
{
    if (h & 0x80000000u) return false;
    index = h & kIndexMask;
    counter = (h >> kIndexBits) & kCounterMask;
    kind = static_cast<HandleKind>(h >> kKindShift);
    return index != 0 && kind != HandleKind::None && kind < HandleKind::Count;
}

}  // namespace

uint32_t handle_create(HandleKind kind, std::shared_ptr<HandleObject> obj)
{
    if (kind == HandleKind::None || kind >= HandleKind::Count || !obj) return 0;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    uint32_t index;
    if (!t.free_slots.empty()) {
        index = t.free_slots.front();
        t.free_slots.pop_front();
    } else {
        if (t.slots.size() > kIndexMask) return 0;
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.obj = std::move(obj);
    s.kind = kind;
    return (static_cast<uint32_t>(kind) << kKindShift) | (s.counter << kIndexBits) | index;
}

std::shared_ptr<HandleObject> handle_lookup(uint32_t h, HandleKind kind)
{
    uint32_t index, counter;
    HandleKind k;
    if (!decode(h, index, counter, k) || k != kind) return nullptr;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    if (s.kind != kind || s.counter != counter) return nullptr;
    return s.obj;
}

HandleKind handle_kind_of(uint32_t h)
{
    uint32_t index, counter;
    HandleKind k;
    if (!decode(h, index, counter, k)) return HandleKind::None;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    if (index >= t.slots.size()) return HandleKind::None;
    const Slot& s = t.slots[index];
    return (s.kind == k && s.counter == counter) ? k : HandleKind::None;
}

std::shared_ptr<HandleObject> handle_release(uint32_t h, HandleKind kind)
{
    uint32_t index, counter;
    HandleKind k;
    if (!decode(h, index, counter, k) || k != kind) return nullptr;
    Table& t = table();
    std::shared_ptr<HandleObject> obj;
    {
        std::lock_guard<std::mutex> g(t.lock);
        if (index >= t.slots.size()) return nullptr;
        Slot& s = t.slots[index];
        if (s.kind != kind || s.counter != counter) return nullptr;
        obj = std::move(s.obj);
        s.kind = HandleKind::None;
        s.counter = (s.counter + 1) & kCounterMask;
        t.free_slots.push_back(index);
    }
    return obj;  // destroyed outside the lock, so destructors may use the table
}

}  // namespace plat

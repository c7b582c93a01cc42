#include "call_log.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform_ext.h"

namespace plat::gdi {
namespace {

struct Log {
    std::mutex lock;
    std::atomic<bool> on{false};
    std::vector<PLATFORM_GDI_CALL> calls;
};

Log& log()
{
    static auto* l = new Log;
    return *l;
}

template <typename F>
void edit(int index, F&& f)
{
    Log& l = log();
    std::lock_guard<std::mutex> g(l.lock);
    if (index >= 0 && size_t(index) < l.calls.size()) f(l.calls[size_t(index)]);
}

}  // namespace

CallLog::CallLog(const char* name, HDC dc, HGDIOBJ obj)
{
    Log& l = log();
    if (!l.on.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> g(l.lock);
    if (!l.on) return;
    PLATFORM_GDI_CALL c{};
    std::strncpy(c.name, name, sizeof(c.name) - 1);
    c.dc = dc;
    c.obj = obj;
    l.calls.push_back(c);
    index_ = int(l.calls.size() - 1);
}

CallLog& CallLog::args(std::initializer_list<int> values)
{
    edit(index_, [&](PLATFORM_GDI_CALL& c) {
        c.arg_count = 0;
        for (int v : values) {
            if (c.arg_count < 12) c.args[c.arg_count++] = v;
        }
    });
    return *this;
}

CallLog& CallLog::rop(DWORD rop)
{
    edit(index_, [&](PLATFORM_GDI_CALL& c) { c.rop = rop; });
    return *this;
}

CallLog& CallLog::dib(const BITMAPINFO* info, UINT usage, const void* bits)
{
    edit(index_, [&](PLATFORM_GDI_CALL& c) {
        c.usage = usage;
        c.bits = bits;
        if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return;
        c.header = info->bmiHeader;
        int bits_pp = info->bmiHeader.biBitCount;
        if (bits_pp > 8) return;
        size_t n = info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed : (size_t(1) << bits_pp);
        if (n > 256) n = 256;
        size_t bytes = usage == DIB_PAL_COLORS ? n * 2 : n * 4;
        std::memcpy(c.colors, reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize, bytes);
    });
    return *this;
}

CallLog& CallLog::text(const char* s, int length)
{
    edit(index_, [&](PLATFORM_GDI_CALL& c) {
        if (!s) return;
        size_t n = length < 0 ? strnlen(s, sizeof(c.text) - 1) : size_t(length);
        if (n > sizeof(c.text) - 1) n = sizeof(c.text) - 1;
        std::memcpy(c.text, s, n);
        c.text[n] = 0;
    });
    return *this;
}

void CallLog::set_result(LONG_PTR r)
{
    edit(index_, [&](PLATFORM_GDI_CALL& c) { c.result = r; });
}

}  // namespace plat::gdi

using plat::gdi::log;

extern "C" {

void platform_gdi_log_begin(void)
{
    auto& l = log();
    std::lock_guard<std::mutex> g(l.lock);
    l.calls.clear();
    l.on = true;
}

void platform_gdi_log_end(void) { log().on = false; }

int platform_gdi_log_count(void)
{
    auto& l = log();
    std::lock_guard<std::mutex> g(l.lock);
    return int(l.calls.size());
}

BOOL platform_gdi_log_get(int index, PLATFORM_GDI_CALL* out)
{
    auto& l = log();
    std::lock_guard<std::mutex> g(l.lock);
    if (!out || index < 0 || size_t(index) >= l.calls.size()) return FALSE;
    *out = l.calls[size_t(index)];
    return TRUE;
}

int platform_gdi_log_count_of(const char* name)
{
    auto& l = log();
    std::lock_guard<std::mutex> g(l.lock);
    int n = 0;
    for (const auto& c : l.calls) n += (name && std::strcmp(c.name, name) == 0) ? 1 : 0;
    return n;
}

}  // extern "C"

// The GDI call log of the layer extension: each logged API call reserves its entry on entry (so nested
// work keeps the caller's order) and fills in its result on return.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "windows.h"

namespace plat::gdi {

class CallLog {
public:
    CallLog(const char* name, HDC dc, HGDIOBJ obj = nullptr);
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    CallLog& args(std::initializer_list<int> values);
    CallLog& rop(DWORD rop);
    CallLog& dib(const BITMAPINFO* info, UINT usage, const void* bits);
    CallLog& text(const char* s, int length);

    template <typename T>
    T ret(T value)
    {
        if (index_ >= 0) set_result(static_cast<LONG_PTR>(to_long(value)));
        return value;
    }

private:
    template <typename T>
    static LONG_PTR to_long(T v)
    {
        if constexpr (std::is_pointer_v<T>) return reinterpret_cast<LONG_PTR>(v);
        else return static_cast<LONG_PTR>(v);
    }
    void set_result(LONG_PTR r);
    int index_ = -1;
};

}  // namespace plat::gdi

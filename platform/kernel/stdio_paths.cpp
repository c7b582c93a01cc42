// The C runtime's fopen family, as programs written for Windows call it: a backslash works as a path
// separator here too. These definitions come before the C library's in symbol lookup, translate the
// path and hand over to the C library's own functions.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "host_paths.h"

namespace {

using FopenFn = FILE* (*)(const char*, const char*);
using FreopenFn = FILE* (*)(const char*, const char*, FILE*);

template <typename Fn>
Fn next_symbol(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

FILE* fopen(const char* path, const char* mode)
{
    static const FopenFn real = next_symbol<FopenFn>("fopen");
    if (!real) return nullptr;
    if (!path) return real(path, mode);
    return real(plat::host_path(path).c_str(), mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static const FopenFn real = next_symbol<FopenFn>("fopen64");
    if (!real) return nullptr;
    if (!path) return real(path, mode);
    return real(plat::host_path(path).c_str(), mode);
}

FILE* freopen(const char* path, const char* mode, FILE* stream)
{
    static const FreopenFn real = next_symbol<FreopenFn>("freopen");
    if (!real) return nullptr;
    if (!path) return real(path, mode, stream);
    return real(plat::host_path(path).c_str(), mode, stream);
}

}  // extern "C"

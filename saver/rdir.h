// Splitting and joining of file paths; backslash, slash and a drive colon all count as separators.
// Exported by name from the saver program.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Splits `path` into its directory part and its file-name part. Either output may be NULL; each must
// have room for the whole of `path`.
void rdir_parse_pathname(const char* path, char* directory, char* name);

// Writes `directory`, a backslash when needed, and `name` into `out` and returns `out`. `out` must have
// room for the result (see rdir_pathname_length).
char* rdir_make_pathname(char* out, const char* directory, const char* name);

#ifdef __cplusplus
}

#include <cstddef>

// Length (without the terminating zero) of what rdir_make_pathname would write for these parts, so that
// callers with fixed buffers can refuse a path instead of cutting it.
std::size_t rdir_pathname_length(const char* directory, const char* name);
#endif

// Win32 paths on the Linux file system: '\' separates like '/', a drive prefix ("C:") is dropped, and
// an existing file whose name differs from the path only in case is found, as on Windows.
#pragma once

#include <string>

namespace plat {

// The host path for a Win32 path (separators turned, existing components matched without regard to case).
std::string host_path(const char* win_path);

// Case-insensitive comparison of file names, as Windows does it (ASCII letters fold).
bool names_equal(const char* a, const char* b);

}  // namespace plat

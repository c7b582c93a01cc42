// Key handles: the predefined roots, and opened keys behind handles of the handle table.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace plat::reg {

// The full path a key handle names ("HKEY_CURRENT_USER\..."), or nothing for a handle that is not a key.
std::optional<std::string> key_path(HKEY h);

HKEY key_open_handle(const std::string& path);
bool key_close_handle(HKEY h);

}  // namespace plat::reg

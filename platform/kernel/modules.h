// Modules as the layer knows them: the running executable and shared objects loaded by LoadLibraryA.
#pragma once

#include <windows.h>

namespace plat {

// The executable's module handle (what GetModuleHandleA(NULL) returns).
HMODULE module_executable();

// Whether h names the executable (NULL counts, as it does for FindResourceA and LoadStringA).
bool module_is_executable(HMODULE h);

}  // namespace plat

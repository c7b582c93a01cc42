// The registry file: read under a shared lock, changed under an exclusive one (a lock file beside it),
// replaced atomically (temporary file, flush, rename). A file that cannot be parsed is never overwritten:
// reads see no values and changes fail, with the reason on standard error.
#pragma once

#include <functional>
#include <string>

#include "reg_data.h"

namespace plat::reg {

// PLATFORM_REGISTRY, else $XDG_CONFIG_HOME/glenmoor/registry.reg, else ~/.config/glenmoor/registry.reg.
std::string file_path();

// Runs look on the current contents; its result is returned.
LONG read(const std::function<LONG(const Data&)>& look);

// Runs change on the current contents and writes them back when it returns ERROR_SUCCESS with changed set.
// ERROR_REGISTRY_CORRUPT when the file cannot be parsed, ERROR_CANTWRITE when it cannot be replaced.
LONG update(const std::function<LONG(Data&, bool& changed)>& change);

}  // namespace plat::reg

// The registry file's text: the registry export format ("REGEDIT4"), which a person can read and edit.
#pragma once

#include <string>

#include "reg_data.h"

namespace plat::reg {

// Parses text into out; false with a reason ("line 7: ...") when it is not a registry file we can read.
bool parse(const std::string& text, Data& out, std::string& error);

std::string format(const Data& data);

}  // namespace plat::reg

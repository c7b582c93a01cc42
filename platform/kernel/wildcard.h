// Win32 file-name patterns: '*' matches any run of characters, '?' any one, letters without regard to case.
#pragma once

namespace plat {

bool wildcard_match(const char* pattern, const char* name);

}  // namespace plat

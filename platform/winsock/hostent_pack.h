// Lays a host answer out as a hostent with everything it points to inside one caller's buffer.
#pragma once

#include <winsock.h>

#include "bsd.h"

namespace plat::ws {

// Returns the bytes needed; the buffer is filled only when that fits in buflen.
int hostent_pack(const bsd::HostAnswer& answer, char* buf, int buflen);

}  // namespace plat::ws

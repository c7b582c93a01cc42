// Host name resolution through getaddrinfo (thread-safe, unlike the system's gethostbyname).
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

#include "bsd.h"

namespace plat::bsd {

namespace {

int winsock_error_from_gai(int err)
{
    switch (err) {
    case EAI_AGAIN:
        return 11002;
    case EAI_FAIL:
        return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return 11004;
#endif
    case EAI_MEMORY:
        return 10055;
    default:
        return 11001;
    }
}

}  // namespace

int resolve_host(const char* name, HostAnswer* out)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    int err = ::getaddrinfo(name, nullptr, &hints, &list);
    if (err != 0) {
        return winsock_error_from_gai(err);
    }
    out->name = list->ai_canonname ? list->ai_canonname : name;
    out->aliases.clear();
    out->addresses.clear();
    for (addrinfo* ai = list; ai; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET) {
            continue;
        }
        uint32_t a = reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr.s_addr;
        if (std::find(out->addresses.begin(), out->addresses.end(), a) == out->addresses.end()) {
            out->addresses.push_back(a);
        }
    }
    ::freeaddrinfo(list);
    return out->addresses.empty() ? 11004 : 0;
}

}  // namespace plat::bsd

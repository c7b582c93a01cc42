// WSAStartup and WSACleanup: Winsock 1.1 and nothing else.
#include <winsock.h>

#include <atomic>
#include <cstring>

#include "ws_socket.h"

namespace plat::ws {

namespace {
std::atomic<int> g_startups{0};
constexpr WORD kVersion = MAKEWORD(1, 1);
}  // namespace

bool started()
{
    return g_startups.load() > 0;
}

}  // namespace plat::ws

extern "C" {

int WINAPI WSAStartup(WORD wVersionRequired, LPWSADATA lpWSAData)
{
    // Anything below 1.1 is not offered; anything above gets 1.1.
    bool too_old = LOBYTE(wVersionRequired) < 1 || (LOBYTE(wVersionRequired) == 1 && HIBYTE(wVersionRequired) < 1);
    if (lpWSAData) {
        std::memset(lpWSAData, 0, sizeof *lpWSAData);
        lpWSAData->wVersion = too_old ? wVersionRequired : plat::ws::kVersion;
        lpWSAData->wHighVersion = plat::ws::kVersion;
        lpWSAData->iMaxSockets = 32767;
        lpWSAData->iMaxUdpDg = 65467;
        std::strcpy(lpWSAData->szDescription, "WinSock 1.1 over BSD sockets");
        std::strcpy(lpWSAData->szSystemStatus, "Running");
    }
    if (too_old) {
        return WSAVERNOTSUPPORTED;
    }
    if (!lpWSAData) {
        return WSAEFAULT;
    }
    plat::ws::g_startups.fetch_add(1);
    return 0;
}

int WINAPI WSACleanup(void)
{
    int n = plat::ws::g_startups.load();
    while (n > 0 && !plat::ws::g_startups.compare_exchange_weak(n, n - 1)) {
    }
    if (n <= 0) {
        WSASetLastError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    return 0;
}

}

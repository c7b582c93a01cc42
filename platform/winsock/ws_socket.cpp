// SOCKET handles in the layer's handle table, and the per-thread error number.
#include "ws_socket.h"

#include "bsd.h"

namespace plat::ws {

namespace {
thread_local int t_error = 0;
}

Socket::~Socket()
{
    bsd::close_socket(fd);
}

void set_error(int err)
{
    t_error = err;
}

SOCKET socket_register(int fd)
{
    uint32_t h = handle_create(HandleKind::Socket, std::make_shared<Socket>(fd));
    if (h == 0) {
        set_error(WSAEMFILE);
        return INVALID_SOCKET;
    }
    return static_cast<SOCKET>(h);
}

std::shared_ptr<Socket> socket_lookup(SOCKET s)
{
    std::shared_ptr<HandleObject> obj;
    if (s <= 0xffffffffu) {
        obj = handle_lookup(static_cast<uint32_t>(s), HandleKind::Socket);
    }
    if (!obj) {
        set_error(WSAENOTSOCK);
        return nullptr;
    }
    return std::static_pointer_cast<Socket>(obj);
}

std::shared_ptr<Socket> socket_release(SOCKET s)
{
    std::shared_ptr<HandleObject> obj;
    if (s <= 0xffffffffu) {
        obj = handle_release(static_cast<uint32_t>(s), HandleKind::Socket);
    }
    if (!obj) {
        set_error(WSAENOTSOCK);
        return nullptr;
    }
    return std::static_pointer_cast<Socket>(obj);
}

}  // namespace plat::ws

extern "C" {

int WINAPI WSAGetLastError(void)
{
    return plat::ws::t_error;
}

void WINAPI WSASetLastError(int iError)
{
    plat::ws::t_error = iError;
}

}

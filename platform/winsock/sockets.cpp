// The synchronous socket calls of Winsock 1.1. A socket selected with WSAAsyncSelect is non-blocking;
// its calls re-arm the notifications Windows re-enables (recv: FD_READ, accept: FD_ACCEPT, a send
// that would block: FD_WRITE).
#include <winsock.h>

#include <cstring>

#include "bsd.h"
#include "wait.h"
#include "ws_socket.h"

namespace {

using plat::ws::Phase;
using plat::ws::Socket;

int failed()
{
    plat::ws::set_error(plat::bsd::last_error());
    return SOCKET_ERROR;
}

int fail_with(int err)
{
    plat::ws::set_error(err);
    return SOCKET_ERROR;
}

// A call that may block the thread: the virtual clock must know.
template <typename F>
long maybe_blocking(const Socket& sock, F call)
{
    if (!sock.blocking) {
        return call();
    }
    plat::plat_block_begin();
    long result = call();
    plat::plat_block_end();
    return result;
}

bool read_sockaddr(const sockaddr* name, int namelen, uint32_t* addr, uint16_t* port)
{
    if (!name || namelen < static_cast<int>(sizeof(sockaddr_in))) {
        plat::ws::set_error(WSAEFAULT);
        return false;
    }
    sockaddr_in sin;
    std::memcpy(&sin, name, sizeof sin);
    if (sin.sin_family != AF_INET) {
        plat::ws::set_error(WSAEAFNOSUPPORT);
        return false;
    }
    *addr = sin.sin_addr.s_addr;
    *port = sin.sin_port;
    return true;
}

int write_sockaddr(uint32_t addr, uint16_t port, sockaddr* name, int* namelen)
{
    if (!name || !namelen) {
        return 0;
    }
    if (*namelen < static_cast<int>(sizeof(sockaddr_in))) {
        return fail_with(WSAEFAULT);
    }
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = port;
    sin.sin_addr.s_addr = addr;
    std::memcpy(name, &sin, sizeof sin);
    *namelen = sizeof sin;
    return 0;
}

// getsockname and getpeername: one of the socket's two addresses.
int socket_address(SOCKET s, sockaddr* name, int* namelen, int (*query)(int, uint32_t*, uint16_t*))
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    if (!name || !namelen) {
        return fail_with(WSAEFAULT);
    }
    uint32_t addr;
    uint16_t port;
    if (query(sock->fd, &addr, &port) < 0) {
        return failed();
    }
    return write_sockaddr(addr, port, name, namelen);
}

bool option_of(int level, int optname, plat::bsd::Option* opt)
{
    using plat::bsd::Option;
    struct Entry {
        int level, name;
        Option opt;
    };
    static const Entry entries[] = {
        {SOL_SOCKET, SO_REUSEADDR, Option::ReuseAddr}, {SOL_SOCKET, SO_KEEPALIVE, Option::KeepAlive},
        {SOL_SOCKET, SO_SNDBUF, Option::SendBuffer},   {SOL_SOCKET, SO_RCVBUF, Option::RecvBuffer},
        {SOL_SOCKET, SO_BROADCAST, Option::Broadcast}, {SOL_SOCKET, SO_OOBINLINE, Option::OobInline},
        {IPPROTO_TCP, TCP_NODELAY, Option::NoDelay},   {SOL_SOCKET, SO_ERROR, Option::Error},
        {SOL_SOCKET, SO_TYPE, Option::Type},           {SOL_SOCKET, SO_ACCEPTCONN, Option::AcceptConn},
        {SOL_SOCKET, SO_DONTROUTE, Option::DontRoute}, {SOL_SOCKET, SO_DEBUG, Option::Debug},
    };
    for (const Entry& e : entries) {
        if (e.level == level && e.name == optname) {
            *opt = e.opt;
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" {

SOCKET WINAPI socket(int af, int type, int protocol)
{
    if (!plat::ws::started()) {
        plat::ws::set_error(WSANOTINITIALISED);
        return INVALID_SOCKET;
    }
    if (af != AF_INET) {
        plat::ws::set_error(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    int fd = plat::bsd::open_socket(type, protocol);
    if (fd < 0) {
        failed();
        return INVALID_SOCKET;
    }
    SOCKET s = plat::ws::socket_register(fd);
    if (s == INVALID_SOCKET) {
        plat::bsd::close_socket(fd);
    }
    return s;
}

int WINAPI closesocket(SOCKET s)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_release(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    {
        std::lock_guard<std::mutex> guard(sock->lock);
        plat::ws::async_stop(*sock);
    }
    // A thread blocked in a call on this socket holds a reference: wake it, as Windows does.
    if (sock->blocking && sock.use_count() > 1) {
        plat::bsd::shutdown_socket(sock->fd, 2);
    }
    return 0;  // the descriptor closes with the last reference
}

int WINAPI setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    if (!optval) {
        return fail_with(WSAEFAULT);
    }
    if (level == SOL_SOCKET && (optname == SO_LINGER || optname == static_cast<int>(SO_DONTLINGER))) {
        if (optname == static_cast<int>(SO_DONTLINGER)) {
            return plat::bsd::set_linger(sock->fd, false, 0) < 0 ? failed() : 0;
        }
        if (optlen < static_cast<int>(sizeof(linger))) {
            return fail_with(WSAEFAULT);
        }
        linger l;
        std::memcpy(&l, optval, sizeof l);
        return plat::bsd::set_linger(sock->fd, l.l_onoff != 0, l.l_linger) < 0 ? failed() : 0;
    }
    plat::bsd::Option opt;
    if (!option_of(level, optname, &opt)) {
        return fail_with(WSAENOPROTOOPT);
    }
    int value = 0;
    if (optlen >= static_cast<int>(sizeof(int))) {
        std::memcpy(&value, optval, sizeof value);
    } else if (optlen >= 1) {
        value = static_cast<unsigned char>(optval[0]);
    } else {
        return fail_with(WSAEFAULT);
    }
    return plat::bsd::set_option(sock->fd, opt, value) < 0 ? failed() : 0;
}

int WINAPI getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    if (!optval || !optlen) {
        return fail_with(WSAEFAULT);
    }
    if (level == SOL_SOCKET && optname == SO_LINGER) {
        if (*optlen < static_cast<int>(sizeof(linger))) {
            return fail_with(WSAEFAULT);
        }
        bool on = false;
        int seconds = 0;
        if (plat::bsd::get_linger(sock->fd, &on, &seconds) < 0) {
            return failed();
        }
        linger l{static_cast<u_short>(on ? 1 : 0), static_cast<u_short>(seconds)};
        std::memcpy(optval, &l, sizeof l);
        *optlen = sizeof l;
        return 0;
    }
    plat::bsd::Option opt;
    if (!option_of(level, optname, &opt)) {
        return fail_with(WSAENOPROTOOPT);
    }
    if (*optlen < static_cast<int>(sizeof(int))) {
        return fail_with(WSAEFAULT);
    }
    int value = 0;
    if (plat::bsd::get_option(sock->fd, opt, &value) < 0) {
        return failed();
    }
    std::memcpy(optval, &value, sizeof value);
    *optlen = sizeof value;
    return 0;
}

int WINAPI ioctlsocket(SOCKET s, long cmd, u_long* argp)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    if (!argp) {
        return fail_with(WSAEFAULT);
    }
    if (static_cast<unsigned long>(cmd) == static_cast<unsigned long>(FIONBIO)) {
        std::lock_guard<std::mutex> guard(sock->lock);
        if (*argp == 0 && sock->events != 0) {
            return fail_with(WSAEINVAL);  // a notifying socket stays non-blocking
        }
        if (plat::bsd::set_nonblocking(sock->fd, *argp != 0) < 0) {
            return failed();
        }
        sock->blocking = *argp == 0;
        return 0;
    }
    if (static_cast<unsigned long>(cmd) == static_cast<unsigned long>(FIONREAD)) {
        int n = plat::bsd::bytes_readable(sock->fd);
        if (n < 0) {
            return failed();
        }
        *argp = static_cast<u_long>(n);
        return 0;
    }
    return fail_with(WSAEINVAL);
}

int WINAPI connect(SOCKET s, const sockaddr* name, int namelen)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    uint32_t addr;
    uint16_t port;
    if (!sock || !read_sockaddr(name, namelen, &addr, &port)) {
        return SOCKET_ERROR;
    }
    if (sock->blocking) {
        long r = maybe_blocking(*sock, [&] { return plat::bsd::connect_to(sock->fd, addr, port); });
        if (r < 0) {
            return failed();
        }
        std::lock_guard<std::mutex> guard(sock->lock);
        sock->phase = Phase::Connected;
        return 0;
    }
    std::lock_guard<std::mutex> guard(sock->lock);
    if (sock->phase == Phase::Connected) {
        return fail_with(WSAEISCONN);
    }
    if (sock->phase == Phase::Connecting) {
        return fail_with(WSAEALREADY);
    }
    int err = plat::bsd::connect_to(sock->fd, addr, port) < 0 ? plat::bsd::last_error() : 0;
    if (sock->events == 0) {
        // Non-blocking without notifications: the plain answer.
        if (err == 0) {
            sock->phase = Phase::Connected;
            return 0;
        }
        if (err == WSAEWOULDBLOCK) {
            sock->phase = Phase::Connecting;
        }
        return fail_with(err);
    }
    // A notifying socket always answers "would block" and reports the outcome with FD_CONNECT.
    sock->phase = Phase::Connecting;
    sock->connect_error = err == WSAEWOULDBLOCK ? 0 : err;
    plat::ws::async_rearm(*sock);
    return fail_with(WSAEWOULDBLOCK);
}

int WINAPI bind(SOCKET s, const sockaddr* addr, int namelen)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    uint32_t a;
    uint16_t port;
    if (!sock || !read_sockaddr(addr, namelen, &a, &port)) {
        return SOCKET_ERROR;
    }
    return plat::bsd::bind_to(sock->fd, a, port) < 0 ? failed() : 0;
}

int WINAPI listen(SOCKET s, int backlog)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    if (plat::bsd::listen_on(sock->fd, backlog < 1 ? 1 : backlog) < 0) {
        return failed();
    }
    std::lock_guard<std::mutex> guard(sock->lock);
    sock->phase = Phase::Listening;
    sock->accept_armed = true;
    plat::ws::async_rearm(*sock);
    return 0;
}

SOCKET WINAPI accept(SOCKET s, sockaddr* addr, int* addrlen)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return INVALID_SOCKET;
    }
    if (addr && (!addrlen || *addrlen < static_cast<int>(sizeof(sockaddr_in)))) {
        plat::ws::set_error(WSAEFAULT);
        return INVALID_SOCKET;
    }
    uint32_t peer = 0;
    uint16_t port = 0;
    long fd = maybe_blocking(*sock, [&] { return plat::bsd::accept_from(sock->fd, &peer, &port); });
    {
        std::lock_guard<std::mutex> guard(sock->lock);
        sock->accept_armed = true;
        plat::ws::async_rearm(*sock);
    }
    if (fd < 0) {
        failed();
        return INVALID_SOCKET;
    }
    SOCKET accepted = plat::ws::socket_register(static_cast<int>(fd));
    if (accepted == INVALID_SOCKET) {
        plat::bsd::close_socket(static_cast<int>(fd));
        return INVALID_SOCKET;
    }
    if (std::shared_ptr<Socket> a = plat::ws::socket_lookup(accepted)) {
        std::lock_guard<std::mutex> guard(a->lock);
        a->phase = Phase::Connected;
    }
    plat::ws::async_inherit(*sock, accepted);
    write_sockaddr(peer, port, addr, addrlen);
    return accepted;
}

int WINAPI send(SOCKET s, const char* buf, int len, int flags)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    if (len < 0 || (!buf && len > 0)) {
        return fail_with(WSAEFAULT);
    }
    long n = maybe_blocking(*sock, [&] {
        return plat::bsd::send_bytes(sock->fd, buf, static_cast<size_t>(len), (flags & MSG_OOB) != 0);
    });
    if (n < 0) {
        int err = plat::bsd::last_error();
        if (err == WSAEWOULDBLOCK) {
            std::lock_guard<std::mutex> guard(sock->lock);
            sock->write_armed = true;
            plat::ws::async_rearm(*sock);
        }
        return fail_with(err);
    }
    return static_cast<int>(n);
}

int WINAPI recv(SOCKET s, char* buf, int len, int flags)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    if (len < 0 || (!buf && len > 0)) {
        return fail_with(WSAEFAULT);
    }
    long n = maybe_blocking(*sock, [&] {
        return plat::bsd::recv_bytes(sock->fd, buf, static_cast<size_t>(len), (flags & MSG_PEEK) != 0,
                                     (flags & MSG_OOB) != 0, false);
    });
    int err = n < 0 ? plat::bsd::last_error() : 0;
    {
        std::lock_guard<std::mutex> guard(sock->lock);
        sock->read_armed = true;
        sock->oob_armed = true;
        plat::ws::async_rearm(*sock);
    }
    return n < 0 ? fail_with(err) : static_cast<int>(n);
}

int WINAPI shutdown(SOCKET s, int how)
{
    std::shared_ptr<Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    return plat::bsd::shutdown_socket(sock->fd, how) < 0 ? failed() : 0;
}

int WINAPI getsockname(SOCKET s, sockaddr* name, int* namelen)
{
    return socket_address(s, name, namelen, plat::bsd::local_address);
}

int WINAPI getpeername(SOCKET s, sockaddr* name, int* namelen)
{
    return socket_address(s, name, namelen, plat::bsd::peer_address);
}

}

// The BSD socket calls behind Winsock.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "bsd.h"

namespace plat::bsd {

namespace {

thread_local int t_last_error = 0;

int fail()
{
    t_last_error = winsock_error_from_errno(errno);
    return -1;
}

int check(int result)
{
    return result < 0 ? fail() : result;
}

sockaddr_in make_address(uint32_t addr, uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = port;
    sa.sin_addr.s_addr = addr;
    return sa;
}

int read_address(int result, const sockaddr_in& sa, uint32_t* addr, uint16_t* port)
{
    if (result < 0) {
        return fail();
    }
    if (addr) {
        *addr = sa.sin_addr.s_addr;
    }
    if (port) {
        *port = sa.sin_port;
    }
    return result;
}

struct OptionName {
    Option option;
    int level;
    int name;
};

constexpr OptionName kOptionNames[] = {
    {Option::ReuseAddr, SOL_SOCKET, SO_REUSEADDR}, {Option::KeepAlive, SOL_SOCKET, SO_KEEPALIVE},
    {Option::SendBuffer, SOL_SOCKET, SO_SNDBUF},   {Option::RecvBuffer, SOL_SOCKET, SO_RCVBUF},
    {Option::Broadcast, SOL_SOCKET, SO_BROADCAST}, {Option::OobInline, SOL_SOCKET, SO_OOBINLINE},
    {Option::NoDelay, IPPROTO_TCP, TCP_NODELAY},   {Option::Error, SOL_SOCKET, SO_ERROR},
    {Option::Type, SOL_SOCKET, SO_TYPE},           {Option::AcceptConn, SOL_SOCKET, SO_ACCEPTCONN},
    {Option::DontRoute, SOL_SOCKET, SO_DONTROUTE}, {Option::Debug, SOL_SOCKET, SO_DEBUG},
};

const OptionName& option_name(Option opt)
{
    for (const OptionName& o : kOptionNames) {
        if (o.option == opt) {
            return o;
        }
    }
    return kOptionNames[0];
}

}  // namespace

const short poll_in = POLLIN;
const short poll_out = POLLOUT;
const short poll_pri = POLLPRI;
const short poll_err = POLLERR;
const short poll_hup = POLLHUP;

int last_error()
{
    return t_last_error;
}

int open_socket(int type, int protocol)
{
    int sys_type = type == 2 ? SOCK_DGRAM : SOCK_STREAM;
    if (type != 1 && type != 2) {
        t_last_error = 10044;
        return -1;
    }
    return check(::socket(AF_INET, sys_type | SOCK_CLOEXEC, protocol));
}

int close_socket(int fd)
{
    return check(::close(fd));
}

int set_nonblocking(int fd, bool on)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return fail();
    }
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return check(::fcntl(fd, F_SETFL, flags));
}

int connect_to(int fd, uint32_t addr, uint16_t port)
{
    sockaddr_in sa = make_address(addr, port);
    return check(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa));
}

int bind_to(int fd, uint32_t addr, uint16_t port)
{
    sockaddr_in sa = make_address(addr, port);
    return check(::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa));
}

int listen_on(int fd, int backlog)
{
    return check(::listen(fd, backlog));
}

int accept_from(int fd, uint32_t* addr, uint16_t* port)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    int result = ::accept4(fd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
    return read_address(result, sa, addr, port);
}

long send_bytes(int fd, const void* buf, size_t len, bool oob)
{
    // MSG_NOSIGNAL: a peer that went away is an error number, never a SIGPIPE.
    ssize_t n = ::send(fd, buf, len, MSG_NOSIGNAL | (oob ? MSG_OOB : 0));
    return n < 0 ? fail() : static_cast<long>(n);
}

long recv_bytes(int fd, void* buf, size_t len, bool peek, bool oob, bool dont_wait)
{
    int flags = (peek ? MSG_PEEK : 0) | (oob ? MSG_OOB : 0) | (dont_wait ? MSG_DONTWAIT : 0);
    ssize_t n = ::recv(fd, buf, len, flags);
    return n < 0 ? fail() : static_cast<long>(n);
}

int shutdown_socket(int fd, int how)
{
    return check(::shutdown(fd, how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR));
}

int local_address(int fd, uint32_t* addr, uint16_t* port)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    return read_address(::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len), sa, addr, port);
}

int peer_address(int fd, uint32_t* addr, uint16_t* port)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    return read_address(::getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &len), sa, addr, port);
}

int set_linger(int fd, bool on, int seconds)
{
    struct linger l {
        on ? 1 : 0, seconds
    };
    return check(::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l));
}

int get_linger(int fd, bool* on, int* seconds)
{
    struct linger l {};
    socklen_t len = sizeof l;
    if (::getsockopt(fd, SOL_SOCKET, SO_LINGER, &l, &len) < 0) {
        return fail();
    }
    *on = l.l_onoff != 0;
    *seconds = l.l_linger;
    return 0;
}

int set_option(int fd, Option opt, int value)
{
    const OptionName& o = option_name(opt);
    return check(::setsockopt(fd, o.level, o.name, &value, sizeof value));
}

int get_option(int fd, Option opt, int* value)
{
    const OptionName& o = option_name(opt);
    socklen_t len = sizeof *value;
    int result = check(::getsockopt(fd, o.level, o.name, value, &len));
    if (result == 0 && opt == Option::Error) {
        *value = winsock_error_from_errno(*value);
    } else if (result == 0 && opt == Option::Type) {
        *value = *value == SOCK_DGRAM ? 2 : 1;
    }
    return result;
}

int bytes_readable(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) < 0 ? fail() : n;
}

int take_pending_error(int fd)
{
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) {
        return winsock_error_from_errno(errno);
    }
    return winsock_error_from_errno(err);
}

int local_host_name(char* buf, size_t len)
{
    return check(::gethostname(buf, len));
}

}  // namespace plat::bsd

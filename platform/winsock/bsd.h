// The system's BSD sockets, behind an interface that needs neither the system's socket headers nor
// winsock.h (the two define the same names differently). Addresses and ports are in network order.
// A failing call returns -1 and leaves the matching Winsock error number in bsd::last_error().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::bsd {

int last_error();

// Winsock number for a system errno value (0 for 0).
int winsock_error_from_errno(int err);

enum class Option { ReuseAddr, KeepAlive, SendBuffer, RecvBuffer, Broadcast, OobInline, NoDelay, Error, Type,
                    AcceptConn, DontRoute, Debug };

int open_socket(int type, int protocol);
int close_socket(int fd);
int set_nonblocking(int fd, bool on);
int connect_to(int fd, uint32_t addr, uint16_t port);
int bind_to(int fd, uint32_t addr, uint16_t port);
int listen_on(int fd, int backlog);
int accept_from(int fd, uint32_t* addr, uint16_t* port);
long send_bytes(int fd, const void* buf, size_t len, bool oob);
long recv_bytes(int fd, void* buf, size_t len, bool peek, bool oob, bool dont_wait);
int shutdown_socket(int fd, int how);
int local_address(int fd, uint32_t* addr, uint16_t* port);
int peer_address(int fd, uint32_t* addr, uint16_t* port);
int set_linger(int fd, bool on, int seconds);
int get_linger(int fd, bool* on, int* seconds);
int set_option(int fd, Option opt, int value);
int get_option(int fd, Option opt, int* value);
int bytes_readable(int fd);

// The pending error of a socket (a finished non-blocking connect), as a Winsock number.
int take_pending_error(int fd);

// Poll flags of the system, for watches.
extern const short poll_in, poll_out, poll_pri, poll_err, poll_hup;

int local_host_name(char* buf, size_t len);

struct HostAnswer {
    std::string name;
    std::vector<std::string> aliases;
    std::vector<uint32_t> addresses;
};
// Resolves an IPv4 host name; returns 0 or a Winsock error number (11001 to 11004).
int resolve_host(const char* name, HostAnswer* out);

}  // namespace plat::bsd

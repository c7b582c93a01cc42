// A Winsock socket: the system descriptor behind a SOCKET handle, and its notification state.
#pragma once

#include <winsock.h>

#include <memory>
#include <mutex>

#include "handles.h"

namespace plat::ws {

enum class Phase { Idle, Connecting, Connected, Listening };

struct Socket : HandleObject {
    explicit Socket(int fd_) : fd(fd_) {}
    ~Socket() override;

    const int fd;
    mutable std::mutex lock;
    Phase phase = Phase::Idle;
    bool blocking = true;
    // WSAAsyncSelect: where notifications go, which ones, and which are armed at the moment
    // (Windows re-enables a notification only when the matching call has been made).
    HWND window = nullptr;
    u_int message = 0;
    long events = 0;
    int watch = -1;
    bool read_armed = true;
    bool write_armed = false;
    bool accept_armed = true;
    bool oob_armed = true;
    bool close_posted = false;
    int connect_error = 0;  // a connect that failed at once, reported with FD_CONNECT
};

// Records a Winsock error for the calling thread.
void set_error(int err);

SOCKET socket_register(int fd);
std::shared_ptr<Socket> socket_lookup(SOCKET s);  // null (and WSAENOTSOCK) for a stale or made-up handle
std::shared_ptr<Socket> socket_release(SOCKET s);

bool started();  // WSAStartup has been called (and not undone)

// Re-computes what the socket's watch polls for; caller holds sock.lock.
void async_rearm(Socket& sock);
// Accepted sockets inherit the listener's notifications, as Windows does.
void async_inherit(const Socket& listener, SOCKET accepted);
void async_stop(Socket& sock);

}  // namespace plat::ws

// WSAAsyncSelect: each notifying socket is a watch of the layer's one wait. When the watch fires, the
// matching FD_* message is posted to the window and that notification stays off until the call that
// Windows pairs with it (recv, accept, a send that would block) switches it on again.
#include <winsock.h>

#include <vector>

#include "bsd.h"
#include "wait.h"
#include "ws_socket.h"

namespace plat::ws {

namespace {

struct Notice {
    HWND window;
    u_int message;
    WPARAM socket;
    LPARAM reply;
};

void* context_of(SOCKET s)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(s));
}

short wanted_events(const Socket& sock)
{
    if (sock.events == 0 || sock.window == nullptr) {
        return 0;
    }
    short ev = 0;
    switch (sock.phase) {
    case Phase::Listening:
        if (sock.accept_armed && (sock.events & FD_ACCEPT)) {
            ev |= bsd::poll_in;
        }
        break;
    case Phase::Connecting:
        ev |= bsd::poll_out;
        break;
    case Phase::Connected:
        if (sock.close_posted) {
            break;
        }
        if (sock.read_armed && (sock.events & (FD_READ | FD_CLOSE))) {
            ev |= bsd::poll_in;
        }
        // Urgent data waits with the rest for recv: a hang-up the callback could not report would
        // otherwise wake every wait while FD_READ is still unanswered.
        if (sock.oob_armed && sock.read_armed && (sock.events & FD_OOB)) {
            ev |= bsd::poll_pri;
        }
        if (sock.write_armed && (sock.events & FD_WRITE)) {
            ev |= bsd::poll_out;
        }
        break;
    case Phase::Idle:
        break;
    }
    return ev;
}

void notice(std::vector<Notice>& out, const Socket& sock, SOCKET s, long event, int error)
{
    if (sock.events & event) {
        out.push_back({sock.window, sock.message, static_cast<WPARAM>(s), WSAMAKESELECTREPLY(event, error)});
    }
}

void on_connected_ready(Socket& sock, SOCKET s, short revents, std::vector<Notice>& out)
{
    if ((revents & bsd::poll_pri) && sock.oob_armed) {
        sock.oob_armed = false;
        notice(out, sock, s, FD_OOB, 0);
    }
    if ((revents & (bsd::poll_in | bsd::poll_err | bsd::poll_hup)) && sock.read_armed && !sock.close_posted) {
        char probe;
        long n = bsd::recv_bytes(sock.fd, &probe, 1, true, false, true);
        int err = n < 0 ? bsd::last_error() : 0;
        if (n > 0) {
            sock.read_armed = false;
            notice(out, sock, s, FD_READ, 0);
        } else if (err != WSAEWOULDBLOCK) {
            sock.close_posted = true;
            notice(out, sock, s, FD_CLOSE, err);
        }
    }
    if ((revents & bsd::poll_out) && sock.write_armed && !sock.close_posted) {
        sock.write_armed = false;
        notice(out, sock, s, FD_WRITE, 0);
    }
}

void on_ready(Socket& sock, SOCKET s, short revents, std::vector<Notice>& out)
{
    switch (sock.phase) {
    case Phase::Listening:
        if ((revents & bsd::poll_in) && sock.accept_armed) {
            sock.accept_armed = false;
            notice(out, sock, s, FD_ACCEPT, 0);
        }
        break;
    case Phase::Connecting:
        if (revents & (bsd::poll_out | bsd::poll_err | bsd::poll_hup)) {
            int err = sock.connect_error ? sock.connect_error : bsd::take_pending_error(sock.fd);
            sock.connect_error = 0;
            sock.phase = err ? Phase::Idle : Phase::Connected;
            notice(out, sock, s, FD_CONNECT, err);
            if (!err) {
                // Windows reports a connected socket writable at once.
                sock.write_armed = false;
                notice(out, sock, s, FD_WRITE, 0);
            }
        }
        break;
    case Phase::Connected:
        on_connected_ready(sock, s, revents, out);
        break;
    case Phase::Idle:
        break;
    }
}

void watch_fired(void* ctx, int /*fd*/, short revents)
{
    SOCKET s = static_cast<SOCKET>(reinterpret_cast<uintptr_t>(ctx));
    std::shared_ptr<Socket> sock = socket_lookup(s);
    if (!sock) {
        return;
    }
    std::vector<Notice> out;
    {
        std::lock_guard<std::mutex> guard(sock->lock);
        on_ready(*sock, s, revents, out);
        async_rearm(*sock);
    }
    for (const Notice& n : out) {
        PostMessageA(n.window, n.message, n.socket, n.reply);
    }
}

void arm_all(Socket& sock)
{
    sock.read_armed = true;
    sock.oob_armed = true;
    sock.accept_armed = true;
    sock.write_armed = sock.phase == Phase::Connected;
    sock.close_posted = false;
}

void select_on(Socket& sock, SOCKET s, HWND window, u_int message, long events)
{
    sock.window = window;
    sock.message = message;
    sock.events = events;
    arm_all(sock);
    if (sock.watch < 0 && events != 0) {
        sock.watch = plat_watch_add(sock.fd, wanted_events(sock), watch_fired, context_of(s));
    } else {
        async_rearm(sock);
    }
}

}  // namespace

void async_rearm(Socket& sock)
{
    if (sock.watch >= 0) {
        plat_watch_set_events(sock.watch, wanted_events(sock));
    }
}

void async_stop(Socket& sock)
{
    if (sock.watch >= 0) {
        plat_watch_remove(sock.watch);
        sock.watch = -1;
    }
    sock.events = 0;
    sock.window = nullptr;
}

void async_inherit(const Socket& listener, SOCKET accepted)
{
    HWND window;
    u_int message;
    long events;
    {
        std::lock_guard<std::mutex> guard(listener.lock);
        window = listener.window;
        message = listener.message;
        events = listener.events;
    }
    if (events != 0) {
        WSAAsyncSelect(accepted, window, message, events);
    }
}

}  // namespace plat::ws

extern "C" int WINAPI WSAAsyncSelect(SOCKET s, HWND hWnd, u_int wMsg, long lEvent)
{
    std::shared_ptr<plat::ws::Socket> sock = plat::ws::socket_lookup(s);
    if (!sock) {
        return SOCKET_ERROR;
    }
    if (lEvent != 0 && hWnd == nullptr) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    std::lock_guard<std::mutex> guard(sock->lock);
    if (plat::bsd::set_nonblocking(sock->fd, true) < 0) {
        WSASetLastError(plat::bsd::last_error());
        return SOCKET_ERROR;
    }
    sock->blocking = false;
    plat::ws::select_on(*sock, s, hWnd, wMsg, lEvent);
    return 0;
}

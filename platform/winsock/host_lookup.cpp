// Host names: gethostname, gethostbyname and the asynchronous WSAAsyncGetHostByName, which resolves on
// a worker thread and posts its answer with the hostent laid out in the caller's buffer.
#include <winsock.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "bsd.h"
#include "handles.h"
#include "hostent_pack.h"
#include "ws_socket.h"

namespace {

// One asynchronous look-up; cancelling it under its lock keeps the worker off the caller's buffer.
struct LookupTask : plat::HandleObject {
    std::mutex lock;
    bool canceled = false;
};

constexpr int kMaxName = 255;

}  // namespace

extern "C" {

int WINAPI plat_ws_gethostname(char* name, int namelen)
{
    if (!name || namelen <= 0) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    char local[256] = {};
    if (plat::bsd::local_host_name(local, sizeof local - 1) < 0) {
        WSASetLastError(plat::bsd::last_error());
        return SOCKET_ERROR;
    }
    if (std::strlen(local) + 1 > static_cast<size_t>(namelen)) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    std::strcpy(name, local);
    return 0;
}

struct hostent* WINAPI gethostbyname(const char* name)
{
    // One answer area per thread, as Windows keeps it.
    alignas(hostent) thread_local char area[MAXGETHOSTSTRUCT * 4];
    if (!plat::ws::started()) {
        WSASetLastError(WSANOTINITIALISED);
        return nullptr;
    }
    if (!name || std::strlen(name) > kMaxName) {
        WSASetLastError(WSAEFAULT);
        return nullptr;
    }
    plat::bsd::HostAnswer answer;
    int err = plat::bsd::resolve_host(name, &answer);
    if (err != 0) {
        WSASetLastError(err);
        return nullptr;
    }
    if (plat::ws::hostent_pack(answer, area, sizeof area) > static_cast<int>(sizeof area)) {
        WSASetLastError(WSAENOBUFS);
        return nullptr;
    }
    return reinterpret_cast<hostent*>(area);
}

HANDLE WINAPI WSAAsyncGetHostByName(HWND hWnd, u_int wMsg, const char* name, char* buf, int buflen)
{
    if (!plat::ws::started()) {
        WSASetLastError(WSANOTINITIALISED);
        return nullptr;
    }
    if (!name || !buf || buflen <= 0 || std::strlen(name) > kMaxName) {
        WSASetLastError(WSAEFAULT);
        return nullptr;
    }
    auto task = std::make_shared<LookupTask>();
    uint32_t h = plat::handle_create(plat::HandleKind::Other, task);
    if (h == 0) {
        WSASetLastError(WSAENOBUFS);
        return nullptr;
    }
    HANDLE handle = plat::handle_as<HANDLE>(h);
    std::string wanted = name;
    std::thread([task, handle, h, hWnd, wMsg, wanted, buf, buflen] {
        plat::bsd::HostAnswer answer;
        int err = plat::bsd::resolve_host(wanted.c_str(), &answer);
        std::lock_guard<std::mutex> guard(task->lock);
        plat::handle_release(h, plat::HandleKind::Other);
        if (task->canceled) {
            return;
        }
        int size = 0;
        if (err == 0) {
            size = plat::ws::hostent_pack(answer, buf, buflen);
            if (size > buflen) {
                err = WSAENOBUFS;
            }
        }
        PostMessageA(hWnd, wMsg, reinterpret_cast<WPARAM>(handle),
                     WSAMAKEASYNCREPLY(err == 0 || err == WSAENOBUFS ? size : 0, err));
    }).detach();
    return handle;
}

int WINAPI WSACancelAsyncRequest(HANDLE hAsyncTaskHandle)
{
    uint32_t h = plat::handle_value(hAsyncTaskHandle);
    std::shared_ptr<LookupTask> task =
        std::dynamic_pointer_cast<LookupTask>(plat::handle_lookup(h, plat::HandleKind::Other));
    if (!task) {
        WSASetLastError(WSAEINVAL);  // already answered, or never issued
        return SOCKET_ERROR;
    }
    std::lock_guard<std::mutex> guard(task->lock);
    if (task->canceled) {
        WSASetLastError(WSAEALREADY);
        return SOCKET_ERROR;
    }
    task->canceled = true;
    return 0;
}

}

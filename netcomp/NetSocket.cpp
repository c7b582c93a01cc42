// TNetSocket: construction, start-up of the socket layer, the hidden window and notification
// dispatch, closing, and the address texts.
#include <cstdio>
#include <cstring>

#include "NetSock.h"
#include "hidden_window.h"
#include "toolkit/application.h"

namespace {

constexpr const char* kClassName = "NetSockWindowClass";
constexpr long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

// Instances that started the socket layer (the first calls WSAStartup, the last WSACleanup).
std::atomic<int> g_startups{0};

LRESULT CALLBACK socket_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    auto* owner = static_cast<TNetSocket*>(HiddenWindowOwner(hwnd));
    if (owner && msg >= SocketMessage && msg <= FreeInstanceMessage) {
        owner->Wndproc(msg, wparam, lparam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

void release_startup()
{
    if (--g_startups == 0) {
        WSACleanup();
    }
}

std::string version_text(WORD v)
{
    return std::to_string(HIBYTE(v)) + "." + std::to_string(LOBYTE(v));
}

}  // namespace

TNetSocket::TNetSocket(TComponent* owner) : TComponent(owner)
{
    StatusMessage(8, "Create");
    window_ = CreateHiddenWindow(kClassName, socket_window_proc, this);
    timer_ = new TThreadTimer(nullptr);
    timer_->SetEnabled(false);
    timer_->SetOnTimer(TNotifyEvent(this, &TNetSocket::TimerFired));
    ReportLevel = 1;
    try {
        InitWinsock();
    } catch (...) {
        delete timer_;
        if (window_) {
            DestroyWindow(window_);
        }
        throw;
    }
}

TNetSocket::~TNetSocket()
{
    SetDestroying();  // from here on no OnStatus and no OnDisconnect
    StatusMessage(8, "Destroy");
    TNetSocket::Abort();
    Cancel();
    EndWaitingLookup();
    delete timer_;
    timer_ = nullptr;
    if (window_) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    Destroying = true;
    if (!HasState(csDesigning)) {
        SOCKET s = socket_.exchange(INVALID_SOCKET);
        if (s != INVALID_SOCKET) {
            closesocket(s);
            release_startup();
        }
    }
}

void TNetSocket::InitWinsock()
{
    if (HasState(csDesigning)) {
        return;
    }
    StatusMessage(8, "Initializing Winsock");
    bool ok = true;
    if (++g_startups == 1) {
        ok = WSAStartup(MAKEWORD(1, 1), &WSAData) == 0;
        if (ok) {
            WSAInfo.Add("Version= " + version_text(WSAData.wVersion));
            WSAInfo.Add("High Version= " + version_text(WSAData.wHighVersion));
            WSAInfo.Add(std::string("Description= ") + WSAData.szDescription);
            WSAInfo.Add(std::string("System= ") + WSAData.szSystemStatus);
            WSAInfo.Add("Max Sockets= " + std::to_string(WSAData.iMaxSockets));
            WSAInfo.Add("Max Udp pack size= " + std::to_string(WSAData.iMaxUdpDg));
        } else {
            --g_startups;  // never started: nothing to clean up
        }
    }
    SOCKET s = INVALID_SOCKET;
    if (ok) {
        s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        linger no_wait{1, 0};  // closing resets the connection at once
        ok = s != INVALID_SOCKET &&
             setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&no_wait), sizeof no_wait) == 0 &&
             window_ && WSAAsyncSelect(s, window_, SocketMessage, kAllEvents) == 0;
        if (!ok) {
            if (s != INVALID_SOCKET) {
                closesocket(s);
            }
            release_startup();
        }
    }
    if (!ok) {
        throw ESockError("Initializaton of windows sockets failed");
    }
    socket_ = s;
}

void TNetSocket::CreateFreshSocket()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s != INVALID_SOCKET && WSAAsyncSelect(s, window_, SocketMessage, kAllEvents) != 0) {
        closesocket(s);
        s = INVALID_SOCKET;
    }
    socket_ = s;
}

void TNetSocket::AdoptSocket(SOCKET s)
{
    SOCKET old = socket_.exchange(s);
    if (old != INVALID_SOCKET) {
        closesocket(old);
    }
}

void TNetSocket::Wndproc(UINT message, WPARAM wparam, LPARAM lparam)
{
    try {
        Succeeded = WSAGETSELECTERROR(lparam) == 0;
        switch (message) {
        case SocketMessage:
            // A notification of a socket closed meanwhile must not touch the fresh one.
            if (static_cast<SOCKET>(wparam) != socket_) {
                break;
            }
            switch (WSAGETSELECTEVENT(lparam)) {
            case FD_READ:
                ReadToStream();
                break;
            case FD_WRITE:
                WriteFromStream();
                break;
            case FD_ACCEPT:
                Connected = true;
                OnAccept(this);
                break;
            case FD_CONNECT:
                connect_succeeded_ = Succeeded.load();
                connect_answered_ = true;
                if (Succeeded) {
                    Connected = true;
                    OnConnect(this);
                }
                break;
            case FD_CLOSE:
                OnCloseNotification();
                break;
            default:
                break;
            }
            break;
        case LookupMessage:
            if (WSAGETSELECTEVENT(lparam) == FD_ACCEPT && static_cast<SOCKET>(wparam) == socket_) {
                LookupDone = true;
                Connected = true;
                if (!Destroying && !HasState(csDestroying)) {
                    OnDisconnect(this);
                }
            } else if (lookup_task_ && reinterpret_cast<HANDLE>(wparam) == lookup_task_) {
                lookup_task_ = nullptr;
                LookupDone = true;
            }
            break;
        case WriteMessage:
            WriteFromStream();
            break;
        case ReadMessage:
            ReadToStream();
            break;
        case FreeInstanceMessage:
            delete reinterpret_cast<TComponent*>(lparam);
            break;
        default:
            break;
        }
    } catch (...) {
        // Exceptions of notification handlers and events end here.
    }
}

void TNetSocket::OnCloseNotification()
{
    char chunk[16383];
    while (!Canceled) {
        int n = recv(socket_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            break;
        }
        AppendReceived(chunk, n);
    }
    Connected = false;
    RequestCloseSocket();
}

void TNetSocket::RequestCloseSocket()
{
    StatusMessage(4, "Request Close Socket");
    Connected = false;
    SOCKET s = socket_;
    if (s == INVALID_SOCKET) {
        return;
    }
    if (Close(s) == SOCKET_ERROR) {
        ErrorManager(WSAEWOULDBLOCK);
        return;
    }
    socket_ = INVALID_SOCKET;
    if (!Destroying && !HasState(csDestroying)) {
        OnDisconnect(this);
    }
    if (!Destroying) {
        CreateFreshSocket();
    }
}

int TNetSocket::Close(SOCKET s)
{
    return closesocket(s);
}

void TNetSocket::Disconnect()
{
    StatusMessage(8, "Disconnecting");
    RequestCloseSocket();
}

void TNetSocket::CertifyConnect()
{
    bool asked = false;
    while (!Connected) {
        bool handled = false;
        if (asked || !OnConnectionRequired.Assigned()) {
            throw Exception("Not Connected");
        }
        OnConnectionRequired(handled);
        asked = true;
        if (!handled) {
            throw Exception("Not Connected");
        }
    }
}

void TNetSocket::Cancel()
{
    StatusMessage(8, "Canceling");
    Canceled = true;
}

void TNetSocket::Abort()
{
    Cancel();
}

void TNetSocket::PauseAndPump()
{
    // A notification posted meanwhile ends the pause at once: a transfer does not idle 2 ms for
    // every buffer-full, and a waiting caller still costs next to no processor time.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    Application->ProcessMessages();
}

void TNetSocket::WaitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        PauseAndPump();
    }
}

void TNetSocket::SetRemoteAddress(const sockaddr_in& address)
{
    RemoteAddress = address;
}

std::string TNetSocket::GetRemoteIP()
{
    return inet_ntoa(RemoteAddress.sin_addr);
}

std::string TNetSocket::GetLocalIP()
{
    char name[201] = {};
    if (gethostname(name, 200) != 0) {
        return std::string();
    }
    hostent* h = gethostbyname(name);
    if (!h || !h->h_addr_list || !h->h_addr_list[0]) {
        return std::string();  // the local name does not resolve: no address to give
    }
    const auto* b = reinterpret_cast<const unsigned char*>(h->h_addr_list[0]);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}

std::string TNetSocket::GetLocalAddress()
{
    sockaddr_in local{};
    int len = sizeof local;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &len);
    std::string text = inet_ntoa(local.sin_addr);
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

std::string TNetSocket::GetPortString()
{
    sockaddr_in local{};
    int len = sizeof local;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &len);
    u_short port = ntohs(local.sin_port);
    char text[16];
    std::snprintf(text, sizeof text, ",%d,%d", port >> 8, port & 0xff);
    return text;
}

// TNetSocket: host resolution, connecting and the time-out timer.
#include <cstring>

#include "NetSock.h"

namespace {
constexpr size_t kMaxHostName = 127;  // the look-up buffer holds 128 bytes with the terminating zero
}

void TNetSocket::ResolveRemoteHost()
{
    StatusMessage(8, "Resolve Host");
    std::string name = Proxy.empty() ? Host : Proxy;
    if (name.size() > kMaxHostName) {
        throw ESockError("Host Lookup Failed");  // does not fit: no look-up at all
    }
    unsigned long address = inet_addr(name.c_str());
    if (address != INADDR_NONE) {
        RemoteAddress.sin_addr.s_addr = static_cast<ULONG>(address);
        return;
    }
    RemoteAddress.sin_addr.s_addr = 0;
    std::memset(host_entry_, 0, sizeof host_entry_);  // no earlier answer can pass for this one
    TimerOn();
    LookupDone = false;
    lookup_task_ = WSAAsyncGetHostByName(window_, LookupMessage, name.c_str(), host_entry_, sizeof host_entry_);
    if (!lookup_task_) {
        Succeeded = false;
        LookupDone = true;
    }
    WaitUntil([this] { return LookupDone || TimedOut || Canceled; });
    TimerOff();
    EndWaitingLookup();
    if (TimedOut) {
        throw ESockError("Host Lookup Timed Out");
    }
    if (Canceled) {
        throw ESockError("Host Lookup Canceled");
    }
    const auto* entry = reinterpret_cast<const hostent*>(host_entry_);
    if (!Succeeded || !entry->h_addr_list || !entry->h_addr_list[0]) {
        throw ESockError("Host Lookup Failed");
    }
    std::memcpy(&RemoteAddress.sin_addr.s_addr, entry->h_addr_list[0], 4);
    OnHostResolved(this);
}

void TNetSocket::EndWaitingLookup()
{
    // A look-up still running must not write into the answer area later.
    if (lookup_task_) {
        WSACancelAsyncRequest(lookup_task_);
        lookup_task_ = nullptr;
    }
}

void TNetSocket::Connect()
{
    StatusMessage(8, "Connecting");
    Canceled = false;
    if (Connected) {
        throw ESockError("Already connected");
    }
    bool asked = false;
    for (;;) {
        try {
            ResolveRemoteHost();
        } catch (const ESockError& e) {
            if (e.Message == "Host Lookup Timed Out" || e.Message == "Host Lookup Canceled") {
                throw;
            }
            RemoteAddress.sin_addr.s_addr = 0;
        }
        if (RemoteAddress.sin_addr.s_addr != 0) {
            break;
        }
        if (!asked && OnInvalidHost.Assigned()) {
            bool handled = false;
            OnInvalidHost(handled);
            asked = true;
            if (handled) {
                continue;
            }
        }
        throw ESockError("Null Remote Address");
    }
    RemoteAddress.sin_family = AF_INET;
    RemoteAddress.sin_port = htons(static_cast<u_short>(Proxy.empty() ? Port : ProxyPort));
    LookupDone = false;
    Succeeded = true;
    connect_answered_ = false;
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&RemoteAddress), sizeof RemoteAddress) == SOCKET_ERROR) {
        ErrorManager(WSAEWOULDBLOCK);
    }
    TimerOn();
    // The connect notification ends the wait too: a peer that closes at once has cleared Connected
    // again within the same pass of the message pump.
    WaitUntil([this] { return Connected || connect_answered_ || TimedOut || Canceled || !Succeeded; });
    TimerOff();
    bool failed = connect_answered_ ? !connect_succeeded_ : !Succeeded;
    if (!TimedOut && !Canceled && !failed) {
        return;
    }
    // A socket left half-way through a connect cannot connect again: start over with a fresh one.
    SOCKET old = socket_.exchange(INVALID_SOCKET);
    Connected = false;
    if (old != INVALID_SOCKET) {
        closesocket(old);
    }
    CreateFreshSocket();
    OnConnectionFailed(this);
    if (TimedOut) {
        throw ESockError("Connection Timed out");
    }
    if (Canceled) {
        throw ESockError("Connection Canceled");
    }
    throw ESockError("Connection Failed");
}

void TNetSocket::TimerOn()
{
    StatusMessage(8, "Timer On");
    TimedOut = false;
    timer_->SetInterval(static_cast<unsigned>(TimeOut));
    timer_->SetEnabled(true);
}

void TNetSocket::TimerOff()
{
    StatusMessage(8, "Timer Off");
    timer_->SetEnabled(false);
}

void TNetSocket::TimerFired(TObject* /*sender*/)
{
    StatusMessage(8, "Timer Triggered");
    timer_->SetEnabled(false);
    TimedOut = true;
    Abort();
}

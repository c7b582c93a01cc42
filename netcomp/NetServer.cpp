// Listening and accepting, the general server and its serving threads.
#include <mutex>

#include "NetSock.h"
#include "toolkit/application.h"
#include "toolkit/thread_list.h"

namespace {
// Serialises accept handling and the end of serving threads, process-wide.
std::mutex g_server_lock;
constexpr long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;
}  // namespace

void TNetSocket::Listen(bool accept_notify)
{
    StatusMessage(8, "Listening");
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(Port));
    local.sin_addr.s_addr = static_cast<ULONG>(inet_addr("0.0.0.0"));
    LookupDone = false;
    if (::bind(socket_.load(), reinterpret_cast<const sockaddr*>(&local), sizeof local) == SOCKET_ERROR) {
        ErrorManager(WSAEWOULDBLOCK);
    }
    WSAAsyncSelect(socket_, window_, accept_notify ? LookupMessage : SocketMessage, FD_ACCEPT);
    if (listen(socket_, 1) == SOCKET_ERROR) {
        ErrorManager(WSAEWOULDBLOCK);
    }
}

SOCKET TNetSocket::Accept()
{
    WaitUntil([this] { return LookupDone || Canceled; });
    if (Canceled) {
        throw ESockError("Accepting Canceled");
    }
    if (!Succeeded) {
        throw ESockError("Error creating Data Connection");
    }
    StatusMessage(4, "Accepting");
    sockaddr_in peer{};
    int len = sizeof peer;
    SOCKET s = accept(socket_, reinterpret_cast<sockaddr*>(&peer), &len);
    if (s == INVALID_SOCKET) {
        throw ESockError("Error creating Data Connection");
    }
    RemoteAddress = peer;
    if (Canceled) {
        Canceled = false;
        closesocket(s);
        throw EAbortError("Socket send aborted");
    }
    return s;
}

struct TNetGeneralServer::ClientList : TThreadList<TNetGeneralServer*> {};

TNetGeneralServer::TNetGeneralServer(TComponent* owner) : TNetSocket(owner)
{
    if (!dynamic_cast<TNetGeneralServer*>(owner)) {
        clients_ = new ClientList;
    }
}

TNetGeneralServer::~TNetGeneralServer()
{
    Abort();
    if (clients_) {
        // Cancelled instances end their Serve; their threads hand them back here to be freed.
        WaitUntil([this] { return live_instances_ == 0; });
        delete clients_;
        clients_ = nullptr;
    }
    if (server_) {
        --server_->live_instances_;
    }
}

void TNetGeneralServer::Loaded()
{
    TNetSocket::Loaded();
    if (HasState(csDesigning)) {
        return;
    }
    OnAccept = TNotifyEvent(this, &TNetGeneralServer::AcceptHandler);
    Listen(false);
}

void TNetGeneralServer::Connect() {}

void TNetGeneralServer::Abort()
{
    if (clients_) {
        clients_->ForEach([](TNetGeneralServer* client) { client->Cancel(); });
    }
}

void TNetGeneralServer::Serve() {}

int TNetGeneralServer::ClientCount() const
{
    return clients_ ? clients_->Count() : 0;
}

void TNetGeneralServer::AcceptHandler(TObject* /*sender*/)
{
    {
        std::lock_guard<std::mutex> guard(g_server_lock);
        LookupDone = true;
        SOCKET s;
        try {
            s = Accept();
        } catch (...) {
            return;
        }
        try {
            new InstantiateServethread(this, s);
        } catch (...) {
            closesocket(s);
        }
    }
    OnClientContact(this);
}

InstantiateServethread::InstantiateServethread(TNetGeneralServer* server, SOCKET accepted)
    : TThread(true), server_(server)
{
    instance_ = server->CreateClientInstance(server);
    ++server->live_instances_;
    instance_->Connected = true;
    instance_->SetRemoteAddress(server->RemoteAddress);
    instance_->serving_thread_ = this;
    instance_->AdoptSocket(accepted);
    server->clients_->Add(instance_);
    WSAAsyncSelect(accepted, instance_->Window(), SocketMessage, kAllEvents);
    server->HandOverBuffered(*instance_);
    instance_->server_ = server;
    Resume();
}

InstantiateServethread::~InstantiateServethread()
{
    std::lock_guard<std::mutex> guard(g_server_lock);
    server_->clients_->Remove(instance_);
    // The instance's window belongs to the server's thread: free it there.
    PostMessageA(server_->Window(), FreeInstanceMessage, 0, reinterpret_cast<LPARAM>(instance_));
}

void InstantiateServethread::Execute()
{
    SetFreeOnTerminate(true);
    try {
        instance_->Serve();
    } catch (...) {
        // The client's protocol ended with a failure: the thread ends as after success.
    }
}

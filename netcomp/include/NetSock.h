// Unit NetSock: the TCP client component TNetSocket with its time-out timer, errors and status texts,
// listening and the general server, and the text functions.
#pragma once

#include <windows.h>
#include <winsock.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "NetSockErrors.h"
#include "NetSockText.h"
#include "ThreadTimer.h"
#include "toolkit/component.h"
#include "toolkit/events.h"
#include "toolkit/exception.h"
#include "toolkit/streams.h"
#include "toolkit/string_list.h"

// Window messages of the socket component.
constexpr UINT SocketMessage = WM_USER + 101;  // low word the FD_* event, high word the error
constexpr UINT LookupMessage = WM_USER + 102;  // host look-up answered; accept in accept-notify listening
constexpr UINT WriteMessage = WM_USER + 103;   // go on sending from the send stream
constexpr UINT ReadMessage = WM_USER + 104;    // go on reading into the receive stream
// Posted by a finished serving thread: the window thread frees the instance named by the long parameter.
constexpr UINT FreeInstanceMessage = WM_USER + 105;

// Event types.
using THandlerEvent = TEvent<bool&>;
using TOnHostResolved = TEvent<TObject*>;
using TOnStatus = TEvent<TObject*, const std::string&>;
using TOnErrorEvent = TEvent<TObject*, uint16_t, const std::string&>;

// Design-time information only.
struct TNetAbout {};

class ESockError : public Exception {
public:
    using Exception::Exception;
};
// An operation ended by cancellation.
class EAbortError : public ESockError {
public:
    using ESockError::ESockError;
};

class TNetSocket : public TComponent {
public:
    explicit TNetSocket(TComponent* owner);
    ~TNetSocket() override;

    // Virtual operations, in slot order.
    virtual SOCKET Accept();
    virtual void Connect();
    virtual void Disconnect();
    virtual std::string Transaction(const std::string& command);
    virtual void Abort();

    void CertifyConnect();
    void Cancel();

    // Sending: the bytes go to the send stream and out through the write notifications.
    void SendBuffer(const char* text, uint16_t length);
    void Write(const std::string& text);
    void Writeln(const std::string& text);
    void SendFile(const std::string& file_name);
    void SendStream(TStream& stream);

    // Reading from the receive stream, which the read notifications fill.
    std::string Read(uint16_t count);
    std::string ReadLn();
    void CaptureFile(const std::string& file_name);
    void CaptureStream(TStream& stream, int64_t size);
    void CaptureString(std::string& target, int64_t size);
    void FilterHeader(TStream& stream);

    void Listen(bool accept_notify);

    // Errors and status.
    std::string SocketErrorStr(uint16_t error);
    std::string ErrorManager(uint16_t tolerated);
    void SetWSAError(uint16_t error, const std::string& text);
    int GetLastErrorNo();
    void SetLastErrorNo(int error);
    void StatusMessage(uint8_t level, const std::string& text);
    std::string Status() const;

    void ResolveRemoteHost();
    void TimerOn();
    void TimerOff();
    void TimerFired(TObject* sender);
    void InitWinsock();
    // Dispatch of the four messages; exceptions inside are discarded.
    void Wndproc(UINT message, WPARAM wparam, LPARAM lparam);
    void ReadToStream();
    void WriteFromStream();
    void RequestCloseSocket();
    int Close(SOCKET s);

    std::string GetRemoteIP();
    std::string GetLocalIP();
    std::string GetLocalAddress();
    std::string GetPortString();

    SOCKET Socket() const { return socket_; }
    HWND Window() const { return window_; }
    // Bytes received and not yet consumed.
    int64_t BufferedBytes() const;

    // Published.
    std::string Host;
    int Port = 0;
    int TimeOut = 0;
    int ReportLevel = 1;
    TNotifyEvent OnConnect;
    TNotifyEvent OnDisconnect;
    THandlerEvent OnInvalidHost;
    TOnHostResolved OnHostResolved;
    TOnStatus OnStatus;
    TNotifyEvent OnConnectionFailed;
    TNetAbout About;

    // Further state (the serving thread of a per-client instance reads what the window thread writes).
    TNotifyEvent OnDataReceived;
    TNotifyEvent OnAccept;
    TOnErrorEvent OnError;
    THandlerEvent OnConnectionRequired;
    std::atomic<bool> Transferring{false};
    std::atomic<bool> Busy{false};
    TStringList WSAInfo;
    std::atomic<uint32_t> BytesSent{0};
    std::atomic<bool> Canceled{false};
    std::atomic<bool> Destroying{false};
    std::atomic<int32_t> LastErrorNo{0};
    std::string Proxy;
    int ProxyPort = 0;
    std::atomic<bool> Succeeded{false};
    std::atomic<bool> TimedOut{false};
    std::atomic<int32_t> BytesTotal{0};
    std::atomic<int32_t> BytesRecvd{0};
    TNotifyEvent OnPacketRecvd;
    TNotifyEvent OnPacketSent;
    std::atomic<bool> LookupDone{false};
    WSADATA WSAData{};
    sockaddr_in RemoteAddress{};
    std::string TransactionReply;
    int16_t ReplyNumber = 0;
    std::atomic<bool> SendDone{false};
    std::atomic<bool> FileTransfer{false};
    TNotifyEvent OnReadCanceled;
    std::atomic<bool> Connected{false};

protected:
    // Waits 2 ms (less when a message comes in) and lets the application process its messages.
    static void PauseAndPump();
    // PauseAndPump until done() holds.
    void WaitUntil(const std::function<bool()>& done);
    // Takes the socket over (the per-client instance of a server gets the accepted one).
    void AdoptSocket(SOCKET s);
    // Moves every buffered byte of this instance to the end of other's receive stream.
    void HandOverBuffered(TNetSocket& other);
    void SetRemoteAddress(const sockaddr_in& address);

private:
    void CreateFreshSocket();
    void OnCloseNotification();
    void AppendReceived(const char* bytes, int64_t count);
    // Takes up to count bytes (all when count < 0) from the front of the receive stream.
    std::string TakeReceived(int64_t count);
    bool TakeLine(std::string& line);
    template <typename Append, typename Held>
    void CaptureInto(int64_t size, Append append, Held held);
    int WriteChunk();
    void EndWaitingLookup();
    void AbortSend();

    TThreadTimer* timer_ = nullptr;
    HWND window_ = nullptr;
    std::atomic<SOCKET> socket_{INVALID_SOCKET};
    HANDLE lookup_task_ = nullptr;
    std::atomic<bool> send_failed_{false};
    std::atomic<bool> connect_answered_{false};
    std::atomic<bool> connect_succeeded_{false};
    alignas(hostent) char host_entry_[MAXGETHOSTSTRUCT]{};
    char staging_[16385]{};

    mutable std::mutex status_lock_;
    std::string status_;

    // The streams: receive and send, each with its spare for compaction. A file stream takes the
    // place of the memory stream during SendFile and CaptureFile.
    mutable std::mutex recv_lock_;
    TMemoryStream recv_memory_;
    TMemoryStream recv_spare_;
    int64_t recv_head_ = 0;  // bytes at the front of recv_memory_ already taken
    TStream* recv_stream_ = &recv_memory_;
    mutable std::mutex send_lock_;
    TMemoryStream send_memory_;
    TMemoryStream send_spare_;
    int64_t send_head_ = 0;  // bytes at the front of send_memory_ already sent
    TStream* send_stream_ = &send_memory_;
};

class InstantiateServethread;

// A listening server: each accepted client is served by a new instance of the server's own class,
// running Serve on a thread of its own.
class TNetGeneralServer : public TNetSocket {
public:
    explicit TNetGeneralServer(TComponent* owner);
    ~TNetGeneralServer() override;

    void Loaded() override;
    void Connect() override;
    void Abort() override;
    // The per-client protocol; runs on the serving thread.
    virtual void Serve();
    // A new instance of the server's own class, owned by owner (the server).
    virtual TNetGeneralServer* CreateClientInstance(TComponent* owner) = 0;

    TNotifyEvent OnClientContact;

    TNetGeneralServer* OwningServer() const { return server_; }
    bool HasClientList() const { return clients_ != nullptr; }
    int ClientCount() const;

protected:
    friend class InstantiateServethread;
    void AcceptHandler(TObject* sender);

private:
    struct ClientList;
    ClientList* clients_ = nullptr;
    TNetGeneralServer* server_ = nullptr;
    InstantiateServethread* serving_thread_ = nullptr;
    std::atomic<int> live_instances_{0};  // per-client instances not yet freed
};

// Convenience base for a server class: CreateClientInstance makes another Derived.
template <typename Derived>
class TNetServerOf : public TNetGeneralServer {
public:
    using TNetGeneralServer::TNetGeneralServer;
    TNetGeneralServer* CreateClientInstance(TComponent* owner) override { return new Derived(owner); }
};

#include "ServeThread.h"

// TNetSocket: sending through the send stream and the write notifications.
#include <cstring>

#include "NetSock.h"
#include "toolkit/application.h"

namespace {
constexpr int64_t kChunk = 16383;
constexpr int64_t kCompactAfter = 1 << 20;
}  // namespace

void TNetSocket::SendBuffer(const char* text, uint16_t length)
{
    StatusMessage(4, "Sending Buffer");
    if (Canceled) {
        return;
    }
    size_t n = length != 0 ? length : std::strlen(text);
    {
        // Under the lock, so that a write notification of another thread sees bytes and flag together.
        std::lock_guard<std::mutex> guard(send_lock_);
        send_memory_.Seek(0, soFromEnd);
        send_memory_.WriteBuffer(text, static_cast<int64_t>(n));
        SendDone = false;
        send_failed_ = false;
    }
    PostMessageA(window_, WriteMessage, 0, 0);
    WaitUntil([this] { return SendDone || Canceled || send_failed_ || !Connected; });
    if (Canceled) {
        Canceled = false;
        throw EAbortError("Socket send aborted");
    }
    if (!SendDone) {
        AbortSend();
        throw EAbortError("Socket send aborted");  // the connection failed with bytes unsent
    }
}

void TNetSocket::AbortSend()
{
    // What could not go out must not go to the next connection either.
    std::lock_guard<std::mutex> guard(send_lock_);
    send_memory_.Clear();
    send_head_ = 0;
}

void TNetSocket::Write(const std::string& text)
{
    StatusMessage(8, "Write");
    size_t n = std::min<size_t>(text.size(), sizeof staging_ - 1);
    std::memcpy(staging_, text.data(), n);
    staging_[n] = '\0';
    SendBuffer(staging_, 0);
}

void TNetSocket::Writeln(const std::string& text)
{
    StatusMessage(8, "Writeln");
    Write(text + "\r\n");
}

void TNetSocket::WriteFromStream()
{
    if (Busy) {
        return;
    }
    Busy = true;
    struct BusyGuard {
        std::atomic<bool>& busy;
        ~BusyGuard() { busy = false; }
    } guard{Busy};
    StatusMessage(8, "WriteFromStream");
    if (Canceled) {
        return;
    }
    int sent = 0;
    {
        std::lock_guard<std::mutex> lock(send_lock_);
        sent = WriteChunk();
    }
    if (sent > 0) {
        BytesSent += static_cast<uint32_t>(sent);
        if (Transferring) {
            OnPacketSent(this);
        }
    }
}

// One chunk from the send stream to the socket; caller holds send_lock_. Returns the bytes sent.
int TNetSocket::WriteChunk()
{
    bool file = FileTransfer;
    int64_t size = send_stream_->Size();
    int64_t from = file ? static_cast<int64_t>(BytesSent) : send_head_;
    if (from >= size) {
        // Nothing (more) to send: an empty text or file is sent as soon as it is asked for.
        if (!file) {
            send_memory_.Clear();
            send_head_ = 0;
        }
        SendDone = true;
        return 0;
    }
    char chunk[kChunk];
    send_stream_->Seek(from, soFromBeginning);
    int64_t n = send_stream_->Read(chunk, kChunk);
    int sent = send(socket_, chunk, static_cast<int>(n), 0);
    if (sent == SOCKET_ERROR) {
        int err = WSAGetLastError();
        LastErrorNo = err;
        if (err != WSAEWOULDBLOCK) {
            send_failed_ = true;
        }
        return 0;  // the next write notification resumes
    }
    if (from + sent >= size) {
        if (!file) {
            send_memory_.Clear();
            send_head_ = 0;
        }
        SendDone = true;
        return sent;
    }
    if (!file) {
        send_head_ = from + sent;
        if (send_head_ > kCompactAfter && send_head_ * 2 > size) {
            // Move the unsent rest to the front through the spare stream.
            send_spare_.Clear();
            send_spare_.WriteBuffer(send_memory_.Memory() + send_head_, size - send_head_);
            send_memory_.Exchange(send_spare_);
            send_spare_.Clear();
            send_head_ = 0;
        }
    }
    PostMessageA(window_, WriteMessage, 0, 0);
    return sent;
}

void TNetSocket::SendFile(const std::string& file_name)
{
    StatusMessage(8, "SendFile");
    Transferring = true;
    FileTransfer = true;
    TFileStream* file = nullptr;
    try {
        file = new TFileStream(file_name, fmOpenRead | fmShareDenyWrite);
    } catch (...) {
        Transferring = false;
        FileTransfer = false;
        throw;
    }
    {
        std::lock_guard<std::mutex> lock(send_lock_);
        send_stream_ = file;
        SendDone = false;
        send_failed_ = false;
        BytesSent = 0;
    }
    BytesTotal = static_cast<int32_t>(file->Size());
    PostMessageA(window_, WriteMessage, 0, 0);
    WaitUntil([this] { return SendDone || Canceled || BytesTotal <= 0 || send_failed_ || !Connected; });
    {
        std::lock_guard<std::mutex> lock(send_lock_);
        send_stream_ = &send_memory_;
    }
    delete file;
    FileTransfer = false;
    Transferring = false;
    if (Canceled) {
        Canceled = false;
        throw EAbortError("Socket send aborted");
    }
    if (!SendDone && BytesTotal > 0) {
        throw EAbortError("Socket send aborted");
    }
}

void TNetSocket::SendStream(TStream& stream)
{
    Transferring = true;
    StatusMessage(8, "SendStream");
    bool failed = false;
    if (!Canceled) {
        stream.Seek(0, soFromBeginning);
        StatusMessage(8, "SendFile");
        BytesSent = 0;
        BytesTotal = static_cast<int32_t>(stream.Size());
        {
            std::lock_guard<std::mutex> lock(send_lock_);
            send_memory_.Seek(0, soFromEnd);
            send_memory_.CopyFrom(stream, 0);
            SendDone = false;
            send_failed_ = false;
        }
        PostMessageA(window_, WriteMessage, 0, 0);
        WaitUntil([this] { return SendDone || Canceled || send_failed_ || !Connected; });
        failed = !SendDone;
    }
    Transferring = false;
    if (Canceled) {
        Canceled = false;
        throw EAbortError("Socket send aborted");
    }
    if (failed) {
        AbortSend();
        throw EAbortError("Socket send aborted");
    }
}

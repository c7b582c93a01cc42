// TNetSocket: reading into the receive stream, and line, counted and whole reads from it.
#include <algorithm>
#include <cstring>

#include "NetSock.h"
#include "toolkit/application.h"

namespace {
constexpr int kChunk = 16383;
constexpr int64_t kCompactAfter = 1 << 20;
}  // namespace

void TNetSocket::ReadToStream()
{
    if (Canceled) {
        WSAAsyncSelect(socket_, window_, 0, 0);
        OnReadCanceled(this);
    }
    if (Busy) {
        return;
    }
    Busy = true;
    bool appended = false;
    {
        struct BusyGuard {
            std::atomic<bool>& busy;
            ~BusyGuard() { busy = false; }
        } guard{Busy};
        StatusMessage(8, "ReadToStream");
        char chunk[kChunk];
        int n = recv(socket_, chunk, kChunk, 0);
        if (n == SOCKET_ERROR) {
            int err = WSAGetLastError();
            if (err != WSAEWOULDBLOCK) {  // nothing to read is no failure
                LastErrorNo = err;
                OnError(this, static_cast<uint16_t>(err), SocketErrorStr(static_cast<uint16_t>(err)));
            }
        } else if (n > 0) {
            AppendReceived(chunk, n);
            appended = true;
            if (n == kChunk) {
                PostMessageA(window_, ReadMessage, 0, 0);
            }
        }
    }
    if (appended) {
        OnDataReceived(this);
    }
}

void TNetSocket::AppendReceived(const char* bytes, int64_t count)
{
    {
        std::lock_guard<std::mutex> lock(recv_lock_);
        recv_stream_->Seek(0, soFromEnd);
        recv_stream_->WriteBuffer(bytes, count);
    }
    if (Transferring) {
        BytesRecvd += static_cast<int32_t>(count);
        OnPacketRecvd(this);
    }
}

int64_t TNetSocket::BufferedBytes() const
{
    std::lock_guard<std::mutex> lock(recv_lock_);
    return recv_memory_.Length() - recv_head_;
}

std::string TNetSocket::TakeReceived(int64_t count)
{
    std::lock_guard<std::mutex> lock(recv_lock_);
    int64_t buffered = recv_memory_.Length() - recv_head_;
    int64_t n = count < 0 ? buffered : std::min(count, buffered);
    std::string out(recv_memory_.Memory() + recv_head_, static_cast<size_t>(n));
    recv_head_ += n;
    int64_t size = recv_memory_.Length();
    if (recv_head_ >= size) {
        recv_memory_.Clear();
        recv_head_ = 0;
    } else if (recv_head_ > kCompactAfter && recv_head_ * 2 > size) {
        // Move the rest to the front through the spare stream.
        recv_spare_.Clear();
        recv_spare_.WriteBuffer(recv_memory_.Memory() + recv_head_, size - recv_head_);
        recv_memory_.Exchange(recv_spare_);
        recv_spare_.Clear();
        recv_head_ = 0;
    }
    return out;
}

bool TNetSocket::TakeLine(std::string& line)
{
    int64_t length;
    {
        std::lock_guard<std::mutex> lock(recv_lock_);
        const char* begin = recv_memory_.Memory() + recv_head_;
        const char* end = recv_memory_.Memory() + recv_memory_.Length();
        if (begin == end) {
            return false;
        }
        const char* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
        if (!lf) {
            return false;
        }
        length = lf - begin + 1;
    }
    line = TakeReceived(length);
    return true;
}

void TNetSocket::HandOverBuffered(TNetSocket& other)
{
    std::string bytes = TakeReceived(-1);
    if (!bytes.empty()) {
        std::lock_guard<std::mutex> lock(other.recv_lock_);
        other.recv_memory_.Seek(0, soFromEnd);
        other.recv_memory_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
}

std::string TNetSocket::ReadLn()
{
    StatusMessage(8, "ReadLn");
    std::string line;
    while (!Canceled) {
        bool was_connected = Connected;  // read first: a close drains before it clears the flag
        if (TakeLine(line)) {
            return line;
        }
        if (!was_connected) {
            break;  // closed, and what is buffered holds no complete line
        }
        PauseAndPump();
    }
    throw EAbortError("Socket readln aborted");
}

std::string TNetSocket::Read(uint16_t count)
{
    StatusMessage(8, "Read( " + std::to_string(count) + " )");
    if (count > 0) {
        WaitUntil([this, count] {
            bool was_connected = Connected;
            return BufferedBytes() >= count || Canceled || !was_connected;
        });
    }
    if (Canceled) {
        Canceled = false;
        throw EAbortError("Socket send aborted");
    }
    if (count > 0 && BufferedBytes() < count) {
        throw EAbortError("Socket send aborted");  // closed before count bytes came
    }
    return TakeReceived(count > 0 ? count : -1);
}

std::string TNetSocket::Transaction(const std::string& command)
{
    StatusMessage(8, "Transaction");
    ReplyNumber = 0;
    Writeln(command);
    TransactionReply = ReadLn();
    if (!TransactionReply.empty()) {
        StatusMessage(1, TransactionReply);
        size_t digits = 0;
        while (digits < TransactionReply.size() && digits < 10 && TransactionReply[digits] >= '0' &&
               TransactionReply[digits] <= '9') {
            ++digits;
        }
        if (digits > 0) {
            ReplyNumber = static_cast<int16_t>(std::stoll(TransactionReply.substr(0, digits)));
        }
    }
    return TransactionReply;
}

void TNetSocket::FilterHeader(TStream& stream)
{
    StatusMessage(8, "FilterHeader");
    for (;;) {
        std::string line = ReadLn();
        stream.WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
        if (line.empty() || line == "\n" || line == "\r\n") {
            return;
        }
    }
}

void TNetSocket::CaptureFile(const std::string& file_name)
{
    Transferring = true;
    StatusMessage(8, "CaptureFile");
    TFileStream* file = nullptr;
    try {
        file = new TFileStream(file_name, fmCreate);
        std::string buffered = TakeReceived(-1);
        file->WriteBuffer(buffered.data(), static_cast<int64_t>(buffered.size()));
        BytesRecvd = static_cast<int32_t>(buffered.size());
    } catch (...) {
        delete file;
        Transferring = false;
        throw;
    }
    {
        std::lock_guard<std::mutex> lock(recv_lock_);
        recv_stream_ = file;
    }
    WaitUntil([this] { return !Connected || Canceled; });
    {
        std::lock_guard<std::mutex> lock(recv_lock_);
        recv_stream_ = &recv_memory_;
    }
    delete file;
    Transferring = false;
    if (Canceled) {
        Canceled = false;
        throw EAbortError("Socket send aborted");
    }
}

// The loop of CaptureStream and CaptureString: append(bytes, count) takes the whole buffer (with the
// buffer locked), held() gives the bytes the target holds.
template <typename Append, typename Held>
void TNetSocket::CaptureInto(int64_t size, Append append, Held held)
{
    while (!Canceled) {
        bool was_connected = Connected;
        int64_t buffered = BufferedBytes();
        bool more = was_connected || buffered > 0;
        bool go = size == -1 ? more : (size >= 0 && held() < size && more);
        if (!go) {
            break;
        }
        if (buffered > 0) {
            std::lock_guard<std::mutex> lock(recv_lock_);
            append(recv_memory_.Memory() + recv_head_, recv_memory_.Length() - recv_head_);
            recv_memory_.Clear();
            recv_head_ = 0;
        } else {
            PauseAndPump();
        }
    }
    Transferring = false;
    if (Canceled) {
        Canceled = false;
        throw EAbortError("Socket capture aborted");
    }
}

void TNetSocket::CaptureStream(TStream& stream, int64_t size)
{
    Transferring = true;
    StatusMessage(8, "Capture Stream");
    BytesRecvd = static_cast<int32_t>(BufferedBytes());
    CaptureInto(
        size,
        [&stream](const char* bytes, int64_t count) {
            stream.Seek(0, soFromEnd);
            stream.WriteBuffer(bytes, count);
        },
        [&stream] { return stream.Size(); });
}

void TNetSocket::CaptureString(std::string& target, int64_t size)
{
    Transferring = true;
    StatusMessage(8, "Capture String");
    BytesRecvd = 0;
    target.clear();
    CaptureInto(
        size, [&target](const char* bytes, int64_t count) { target.append(bytes, static_cast<size_t>(count)); },
        [&target] { return static_cast<int64_t>(target.size()); });
}

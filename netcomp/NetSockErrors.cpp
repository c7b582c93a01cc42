// Error texts and status reporting of TNetSocket.
#include "NetSock.h"

const ErrorTableRow ErrorTable[51] = {
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Wrong protocol type for socket"},
    {10042, "Bad protocol option"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol family"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection or reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references, can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to Host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network subsystem is unavailable"},
    {10092, "Incompatible version of WINSOCK.DLL"},
    {10093, "Successful WSAStartup not yet performed"},
    {11001, "Host not found"},
    {11002, "Non-Authoritative Host not found"},
    {11003, "Non-Recoverable error: FORMERR, REFUSED, NOTIMP"},
    {11004, "Valid name, no data record of requested type"},
    {0, "Unrecognized error code"},
};

std::string SocketErrorText(uint16_t error)
{
    if (error == 0) {
        return std::string();
    }
    for (size_t i = 0; i + 1 < sizeof ErrorTable / sizeof ErrorTable[0]; ++i) {
        if (ErrorTable[i].number == error) {
            return std::to_string(error) + ":" + ErrorTable[i].text;
        }
    }
    return "Unknown Error No. " + std::to_string(error);
}

std::string TNetSocket::SocketErrorStr(uint16_t error)
{
    StatusMessage(8, "Looking Up Error Message");
    return SocketErrorText(error);
}

std::string TNetSocket::ErrorManager(uint16_t tolerated)
{
    StatusMessage(16, "Checking Error In Error Manager");
    int error = WSAGetLastError();
    LastErrorNo = error;
    if (error == tolerated) {
        return std::string();
    }
    std::string text = SocketErrorStr(static_cast<uint16_t>(error));
    OnError(this, static_cast<uint16_t>(error), text);
    throw ESockError(text);
}

void TNetSocket::SetWSAError(uint16_t error, const std::string& text)
{
    StatusMessage(8, "Setting Winsock Error");
    LastErrorNo = error;
    std::string shown = text.empty() ? SocketErrorStr(error) : text;
    WSASetLastError(error);
    OnError(this, error, shown);
}

int TNetSocket::GetLastErrorNo()
{
    StatusMessage(8, "Getting LastError Number");
    return LastErrorNo;
}

void TNetSocket::SetLastErrorNo(int error)
{
    StatusMessage(8, "Setting LastError Number");
    LastErrorNo = error;
}

void TNetSocket::StatusMessage(uint8_t level, const std::string& text)
{
    if (ReportLevel < level) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(status_lock_);
        status_ = text;
    }
    if (!Destroying && !HasState(csDestroying)) {
        OnStatus(this, text);
    }
}

std::string TNetSocket::Status() const
{
    std::lock_guard<std::mutex> guard(status_lock_);
    return status_;
}

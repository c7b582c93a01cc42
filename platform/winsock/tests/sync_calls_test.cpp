// The synchronous Winsock calls over real loopback sockets.
#include <cstring>
#include <string>

#include "winsock_test_support.h"

namespace {

TEST(WinsockStartup, GrantsVersionOnePointOneAndDescribesItself)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    EXPECT_EQ(data.wHighVersion, MAKEWORD(1, 1));
    EXPECT_GT(std::strlen(data.szDescription), 0u);
    EXPECT_STREQ(data.szSystemStatus, "Running");
    EXPECT_GT(data.iMaxSockets, 0);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 1), &data), WSAVERNOTSUPPORTED);
}

TEST(WinsockStartup, SocketsNeedAStartup)
{
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(WinsockAddresses, DottedFormsAndByteOrder)
{
    struct Case {
        const char* text;
        unsigned long host;  // in host order, INADDR_NONE for a refusal
    } cases[] = {
        {"127.0.0.1", 0x7f000001},  {"10.0.0.255", 0x0a0000ff}, {"0.0.0.0", 0},
        {"1.2.3", 0x01020003},      {"1.2", 0x01000002},        {"0x7f.1", 0x7f000001},
        {"010.0.0.1", 0x08000001},  {"", INADDR_NONE},          {"localhost", INADDR_NONE},
        {"1.2.3.4.5", INADDR_NONE}, {"256.1.1.1", INADDR_NONE}, {"1.2.3.4 ", INADDR_NONE},
        {"1..2", INADDR_NONE},
    };
    for (const Case& c : cases) {
        unsigned long a = inet_addr(c.text);
        EXPECT_EQ(a == INADDR_NONE ? INADDR_NONE : ntohl(a), c.host) << c.text;
    }
    in_addr a;
    a.s_addr = inet_addr("192.168.1.20");
    EXPECT_STREQ(inet_ntoa(a), "192.168.1.20");
    EXPECT_EQ(a.S_un.S_un_b.s_b1, 192);
    EXPECT_EQ(htons(0x1234), 0x3412);
    EXPECT_EQ(ntohl(htonl(0x01020304ul)), 0x01020304ul);
}

class WinsockCalls : public WinsockTest {};

TEST_F(WinsockCalls, LoopbackRoundTripWithAddresses)
{
    u_short port;
    SOCKET l = listener(&port);
    SOCKET c = connected_to(port);
    sockaddr_in peer{};
    int len = sizeof peer;
    SOCKET a = accept(l, reinterpret_cast<sockaddr*>(&peer), &len);
    ASSERT_NE(a, INVALID_SOCKET);
    EXPECT_EQ(len, static_cast<int>(sizeof peer));
    EXPECT_STREQ(inet_ntoa(peer.sin_addr), "127.0.0.1");

    EXPECT_EQ(send(c, "hello", 5, 0), 5);
    char buf[16] = {};
    EXPECT_EQ(recv(a, buf, sizeof buf, 0), 5);
    EXPECT_STREQ(buf, "hello");

    sockaddr_in name{};
    len = sizeof name;
    ASSERT_EQ(getpeername(a, reinterpret_cast<sockaddr*>(&name), &len), 0);
    EXPECT_EQ(name.sin_port, peer.sin_port);
    len = 4;
    EXPECT_EQ(getsockname(a, reinterpret_cast<sockaddr*>(&name), &len), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

    closesocket(c);
    EXPECT_EQ(recv(a, buf, sizeof buf, 0), 0);  // orderly close
    closesocket(a);
    closesocket(l);
}

TEST_F(WinsockCalls, ErrorsCarryWinsockNumbers)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = loopback(closed_port());
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    closesocket(s);

    char buf[4];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);  // a closed handle is stale
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(send(12345, buf, 1, 0), SOCKET_ERROR);  // a made-up one is no socket either
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);

    EXPECT_EQ(socket(AF_INET + 1, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);

    u_short port;
    SOCKET l = listener(&port);
    SOCKET twin = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in same = loopback(port);
    EXPECT_EQ(bind(twin, reinterpret_cast<sockaddr*>(&same), sizeof same), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    closesocket(twin);
    closesocket(l);

    WSASetLastError(10061);
    EXPECT_EQ(WSAGetLastError(), 10061);
}

TEST_F(WinsockCalls, NonBlockingRecvWouldBlock)
{
    u_short port;
    SOCKET l = listener(&port);
    SOCKET c = connected_to(port);
    SOCKET a = accept(l, nullptr, nullptr);
    u_long on = 1;
    ASSERT_EQ(ioctlsocket(a, FIONBIO, &on), 0);
    char buf[4];
    EXPECT_EQ(recv(a, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    send(c, "xyz", 3, 0);
    u_long pending = 0;
    for (int i = 0; i < 1000 && pending == 0; ++i) {
        ioctlsocket(a, FIONREAD, &pending);
    }
    EXPECT_EQ(pending, 3u);
    closesocket(a);
    closesocket(c);
    closesocket(l);
}

TEST_F(WinsockCalls, LingerZeroResetsAndSendingToAGonePeerIsAnError)
{
    u_short port;
    SOCKET l = listener(&port);
    SOCKET c = connected_to(port);
    SOCKET a = accept(l, nullptr, nullptr);
    linger no_wait{1, 0};
    ASSERT_EQ(setsockopt(c, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&no_wait), sizeof no_wait), 0);
    linger got{};
    int len = sizeof got;
    ASSERT_EQ(getsockopt(c, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&got), &len), 0);
    EXPECT_EQ(got.l_onoff, 1);
    EXPECT_EQ(got.l_linger, 0);
    closesocket(c);
    char buf[4];
    EXPECT_EQ(recv(a, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    // No signal ends the process: the failure comes back as a number.
    int result = 0;
    for (int i = 0; i < 3 && result != SOCKET_ERROR; ++i) {
        result = send(a, "x", 1, 0);
    }
    EXPECT_EQ(result, SOCKET_ERROR);
    closesocket(a);
    closesocket(l);
}

TEST_F(WinsockCalls, OptionsByWinsockNumbers)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    BOOL on = TRUE;
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on), 0);
    int value = 0;
    int len = sizeof value;
    EXPECT_EQ(getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&value), &len), 0);
    EXPECT_EQ(value, SOCK_STREAM);
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x7777, reinterpret_cast<const char*>(&on), sizeof on), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
    closesocket(s);
}

TEST_F(WinsockCalls, HostNames)
{
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name), 0);
    EXPECT_GT(std::strlen(name), 0u);
    char tiny[1];
    EXPECT_EQ(gethostname(tiny, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

    hostent* h = gethostbyname("localhost");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->h_addrtype, AF_INET);
    EXPECT_EQ(h->h_length, 4);
    in_addr first;
    std::memcpy(&first, h->h_addr_list[0], 4);
    EXPECT_STREQ(inet_ntoa(first), "127.0.0.1");

    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

}  // namespace

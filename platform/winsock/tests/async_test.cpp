// WSAAsyncSelect and WSAAsyncGetHostByName: notifications posted to a window, as Windows does.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "winsock_test_support.h"

namespace {

constexpr UINT kSocketMsg = WM_USER + 1;
constexpr UINT kHostMsg = WM_USER + 2;

struct Notice {
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
};
std::vector<Notice>* g_notices = nullptr;

LRESULT CALLBACK record_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if ((msg == kSocketMsg || msg == kHostMsg) && g_notices) {
        g_notices->push_back({msg, wparam, lparam});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

class AsyncWinsock : public WinsockTest {
protected:
    void SetUp() override
    {
        WinsockTest::SetUp();
        g_notices = &notices_;
        WNDCLASSA wc{};
        wc.lpfnWndProc = record_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WinsockAsyncTest";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, "WinsockAsyncTest", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        g_notices = nullptr;
        WinsockTest::TearDown();
    }
    // Waits for a message (ms at most) and dispatches what came.
    static void Pump(DWORD ms)
    {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&m);
        }
    }
    // Pumps messages until a notice for s with the event arrives; returns its error.
    int WaitFor(SOCKET s, long event)
    {
        for (;;) {
            for (size_t i = seen_; i < notices_.size(); ++i) {
                const Notice& n = notices_[i];
                if (n.msg == kSocketMsg && n.wparam == s && WSAGETSELECTEVENT(n.lparam) == event) {
                    seen_ = i + 1;
                    return WSAGETSELECTERROR(n.lparam);
                }
            }
            Pump(100);
        }
    }
    // Pumps for a few rounds and counts the notices of an event that came meanwhile.
    int CountDuring(SOCKET s, long event, int rounds)
    {
        size_t from = notices_.size();
        for (int r = 0; r < rounds; ++r) {
            Pump(10);
        }
        int count = 0;
        for (size_t i = from; i < notices_.size(); ++i) {
            count += notices_[i].wparam == s && WSAGETSELECTEVENT(notices_[i].lparam) == event ? 1 : 0;
        }
        return count;
    }
    HWND window_ = nullptr;
    std::vector<Notice> notices_;
    size_t seen_ = 0;
};

TEST_F(AsyncWinsock, ConnectReadCloseAndTheReadRearm)
{
    u_short port;
    SOCKET l = listener(&port);
    SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAAsyncSelect(c, window_, kSocketMsg, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE), 0);
    sockaddr_in a = loopback(port);
    EXPECT_EQ(connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    EXPECT_EQ(WaitFor(c, FD_CONNECT), 0);
    EXPECT_EQ(WaitFor(c, FD_WRITE), 0);

    SOCKET peer = accept(l, nullptr, nullptr);
    send(peer, "hello", 5, 0);
    EXPECT_EQ(WaitFor(c, FD_READ), 0);
    EXPECT_EQ(CountDuring(c, FD_READ, 5), 0);  // no more until recv has been called
    char buf[8] = {};
    EXPECT_EQ(recv(c, buf, 2, 0), 2);
    EXPECT_EQ(WaitFor(c, FD_READ), 0);  // data stays unread: FD_READ again
    EXPECT_EQ(recv(c, buf, sizeof buf, 0), 3);
    EXPECT_EQ(recv(c, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    closesocket(peer);
    EXPECT_EQ(WaitFor(c, FD_CLOSE), 0);
    closesocket(c);
    closesocket(l);
}

TEST_F(AsyncWinsock, RefusedConnectIsReportedWithFdConnect)
{
    SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAAsyncSelect(c, window_, kSocketMsg, FD_CONNECT | FD_CLOSE), 0);
    sockaddr_in a = loopback(closed_port());
    EXPECT_EQ(connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    EXPECT_EQ(WaitFor(c, FD_CONNECT), WSAECONNREFUSED);
    closesocket(c);
}

TEST_F(AsyncWinsock, AcceptIsNotifiedAndAcceptedSocketsInheritTheSelection)
{
    u_short port;
    SOCKET l = listener(&port);
    ASSERT_EQ(WSAAsyncSelect(l, window_, kSocketMsg, FD_ACCEPT | FD_READ | FD_CLOSE), 0);
    SOCKET c1 = connected_to(port);
    EXPECT_EQ(WaitFor(l, FD_ACCEPT), 0);
    SOCKET a1 = accept(l, nullptr, nullptr);
    ASSERT_NE(a1, INVALID_SOCKET);
    send(c1, "x", 1, 0);
    EXPECT_EQ(WaitFor(a1, FD_READ), 0);  // the accepted socket notifies like its listener
    SOCKET c2 = connected_to(port);
    EXPECT_EQ(WaitFor(l, FD_ACCEPT), 0);  // accept switched the notification on again
    SOCKET a2 = accept(l, nullptr, nullptr);
    closesocket(a2);
    closesocket(c2);
    closesocket(a1);
    closesocket(c1);
    closesocket(l);
}

TEST_F(AsyncWinsock, WriteIsNotifiedWhenSendingCanGoOn)
{
    u_short port;
    SOCKET l = listener(&port);
    SOCKET c = connected_to(port);
    SOCKET peer = accept(l, nullptr, nullptr);
    ASSERT_EQ(WSAAsyncSelect(c, window_, kSocketMsg, FD_WRITE), 0);
    EXPECT_EQ(WaitFor(c, FD_WRITE), 0);  // a connected socket is writable at once
    std::string block(65536, 'z');
    while (send(c, block.data(), static_cast<int>(block.size()), 0) != SOCKET_ERROR) {
    }
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    char sink[65536];
    u_long on = 1;
    ioctlsocket(peer, FIONBIO, &on);
    while (recv(peer, sink, sizeof sink, 0) > 0) {
    }
    EXPECT_EQ(WaitFor(c, FD_WRITE), 0);
    closesocket(peer);
    closesocket(c);
    closesocket(l);
}

TEST_F(AsyncWinsock, OutOfBandDataIsNotifiedWithFdOob)
{
    u_short port;
    SOCKET l = listener(&port);
    SOCKET c = connected_to(port);
    SOCKET a = accept(l, nullptr, nullptr);
    ASSERT_EQ(WSAAsyncSelect(a, window_, kSocketMsg, FD_OOB), 0);
    EXPECT_EQ(send(c, "!", 1, MSG_OOB), 1);
    EXPECT_EQ(WaitFor(a, FD_OOB), 0);
    char urgent = 0;
    EXPECT_EQ(recv(a, &urgent, 1, MSG_OOB), 1);
    EXPECT_EQ(urgent, '!');
    closesocket(a);
    closesocket(c);
    closesocket(l);
}

TEST_F(AsyncWinsock, HostLookupAnswersInTheCallersBuffer)
{
    struct Case {
        const char* name;
        int error;
    } cases[] = {{"localhost", 0}, {"no-such-host.invalid", WSAHOST_NOT_FOUND}};
    for (const Case& c : cases) {
        char buf[MAXGETHOSTSTRUCT + 1];
        HANDLE task = WSAAsyncGetHostByName(window_, kHostMsg, c.name, buf + 1, MAXGETHOSTSTRUCT);
        ASSERT_NE(task, nullptr);
        const Notice* answer = nullptr;
        while (!answer) {
            Pump(100);
            for (const Notice& n : notices_) {
                if (n.msg == kHostMsg && reinterpret_cast<HANDLE>(n.wparam) == task) {
                    answer = &n;
                }
            }
        }
        EXPECT_EQ(WSAGETASYNCERROR(answer->lparam), c.error) << c.name;
        if (c.error == 0) {
            EXPECT_GT(WSAGETASYNCBUFLEN(answer->lparam), sizeof(hostent));
            hostent h;
            std::memcpy(&h, buf + 1, sizeof h);  // the buffer here is deliberately unaligned
            char* first;
            std::memcpy(&first, h.h_addr_list, sizeof first);
            in_addr addr;
            std::memcpy(&addr, first, 4);
            EXPECT_STREQ(inet_ntoa(addr), "127.0.0.1");
            EXPECT_EQ(h.h_length, 4);
        }
        EXPECT_EQ(WSACancelAsyncRequest(task), SOCKET_ERROR);  // already answered
    }
    EXPECT_EQ(WSAAsyncGetHostByName(window_, kHostMsg, "localhost", nullptr, 10), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

}  // namespace

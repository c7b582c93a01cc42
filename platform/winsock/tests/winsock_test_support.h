// Loopback helpers for the Winsock tests.
#pragma once

#include <winsock.h>

#include <gtest/gtest.h>

// Starts Winsock for the life of a test.
class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    }
    void TearDown() override { WSACleanup(); }

    static sockaddr_in loopback(u_short port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = inet_addr("127.0.0.1");
        return a;
    }

    // A listening socket on a free loopback port; port receives its number.
    static SOCKET listener(u_short* port, int backlog = 5)
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = loopback(0);
        EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(listen(s, backlog), 0);
        int len = sizeof a;
        EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
        *port = ntohs(a.sin_port);
        return s;
    }

    static SOCKET connected_to(u_short port)
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = loopback(port);
        EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << WSAGetLastError();
        return s;
    }

    // A port on which nothing listens (bound once, then closed).
    static u_short closed_port()
    {
        u_short port;
        SOCKET s = listener(&port);
        closesocket(s);
        return port;
    }
};

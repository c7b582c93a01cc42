// A peer on loopback for the socket component's tests: a listening socket whose connections are
// served by a script on a thread of its own, with blocking Winsock calls.
#pragma once

#include <winsock.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "NetSock.h"
#include "toolkit/application.h"

class Peer {
public:
    using Script = std::function<void(SOCKET)>;

    // Serves `connections` connections, one after the other, with the script.
    explicit Peer(Script script, int connections = 1, int backlog = 5) : script_(std::move(script))
    {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = Loopback(0);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, backlog);
        int len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, connections] {
            for (int i = 0; i < connections; ++i) {
                SOCKET s = accept(listener_, nullptr, nullptr);
                if (s == INVALID_SOCKET) {
                    return;
                }
                script_(s);
                closesocket(s);
            }
        });
    }
    ~Peer()
    {
        closesocket(listener_);  // wakes an accept still waiting
        thread_.join();
        WSACleanup();
    }
    int Port() const { return port_; }

    static sockaddr_in Loopback(u_short port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = inet_addr("127.0.0.1");
        return a;
    }

    // Reads until the other side closes.
    static std::string ReadAll(SOCKET s)
    {
        std::string all;
        char buf[65536];
        int n;
        while ((n = recv(s, buf, sizeof buf, 0)) > 0) {
            all.append(buf, static_cast<size_t>(n));
        }
        return all;
    }
    // Reads up to and including the first line feed.
    static std::string ReadLine(SOCKET s)
    {
        std::string line;
        char c;
        while (recv(s, &c, 1, 0) == 1) {
            line += c;
            if (c == '\n') {
                break;
            }
        }
        return line;
    }
    static void SendAll(SOCKET s, const std::string& bytes)
    {
        size_t at = 0;
        while (at < bytes.size()) {
            int n = send(s, bytes.data() + at, static_cast<int>(bytes.size() - at), 0);
            if (n <= 0) {
                return;
            }
            at += static_cast<size_t>(n);
        }
    }

private:
    Script script_;
    SOCKET listener_;
    int port_ = 0;
    std::thread thread_;
};

// A port on which nothing listens.
inline int ClosedPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Peer::Loopback(0);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    closesocket(s);
    WSACleanup();
    return ntohs(a.sin_port);
}

// Pumps the thread's messages (2 ms apart) until done() holds.
inline void PumpUntil(const std::function<bool()>& done)
{
    while (!done()) {
        Sleep(2);
        Application->ProcessMessages();
    }
}

// Records the events of a socket component in order.
struct EventLog {
    void Attach(TNetSocket& s)
    {
        s.OnConnect = [this](TObject*) { events.push_back("connect"); };
        s.OnDisconnect = [this](TObject*) { events.push_back("disconnect"); };
        s.OnConnectionFailed = [this](TObject*) { events.push_back("failed"); };
        s.OnHostResolved = [this](TObject*) { events.push_back("resolved"); };
        s.OnError = [this](TObject*, uint16_t n, const std::string& text) {
            events.push_back("error " + std::to_string(n) + " " + text);
        };
        s.OnStatus = [this](TObject*, const std::string& text) { statuses.push_back(text); };
    }
    bool Has(const std::string& e) const
    {
        for (const std::string& x : events) {
            if (x == e) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> events, statuses;
};

// The message of an exception of the given type raised by f ("" when none was).
template <typename E, typename F>
std::string RaisedMessage(F f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message;
    }
    return std::string();
}

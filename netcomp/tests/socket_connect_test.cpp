// TNetSocket connecting: by address and by name, refusals, failed look-ups, time-outs.
#include <string>

#include "net_test_support.h"

namespace {

TEST(NetSocketConnect, ByAddressWithoutLookupAndByName)
{
    Peer peer([](SOCKET s) { Peer::SendAll(s, "hello\r\n"); }, 2);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        TNetSocket sock(nullptr);
        EventLog log;
        log.Attach(sock);
        sock.Host = host;
        sock.Port = peer.Port();
        sock.Connect();
        EXPECT_TRUE(sock.Connected);
        EXPECT_TRUE(log.Has("connect"));
        EXPECT_EQ(log.Has("resolved"), std::string(host) == "localhost") << host;
        EXPECT_EQ(sock.GetRemoteIP(), "127.0.0.1");
        EXPECT_EQ(sock.ReadLn(), "hello\r\n");
        EXPECT_EQ(RaisedMessage<ESockError>([&] { sock.Connect(); }), "Already connected");
        sock.Disconnect();
        EXPECT_FALSE(sock.Connected);
        EXPECT_TRUE(log.Has("disconnect"));
    }
}

TEST(NetSocketConnect, RefusedPortFailsAfterOnConnectionFailedAndStaysUsable)
{
    TNetSocket sock(nullptr);
    EventLog log;
    log.Attach(sock);
    sock.Host = "127.0.0.1";
    sock.Port = ClosedPort();
    std::string raised = RaisedMessage<ESockError>([&] {
        try {
            sock.Connect();
        } catch (const ESockError&) {
            log.events.push_back("raised");
            throw;
        }
    });
    EXPECT_EQ(raised, "Connection Failed");
    ASSERT_GE(log.events.size(), 2u);
    EXPECT_EQ(log.events[log.events.size() - 2], "failed");
    EXPECT_FALSE(sock.Connected);

    Peer peer([](SOCKET s) { Peer::SendAll(s, "again\r\n"); });
    sock.Port = peer.Port();
    sock.Connect();
    EXPECT_EQ(sock.ReadLn(), "again\r\n");
}

TEST(NetSocketConnect, UnresolvedHostGivesNullRemoteAddress)
{
    TNetSocket sock(nullptr);
    sock.Host = "no-such-host.invalid";
    sock.Port = 80;
    EXPECT_EQ(RaisedMessage<ESockError>([&] { sock.Connect(); }), "Null Remote Address");
    sock.Host = std::string(128, 'a');  // longer than the look-up buffer: no look-up at all
    EventLog log;
    log.Attach(sock);
    sock.ReportLevel = 8;
    EXPECT_EQ(RaisedMessage<ESockError>([&] { sock.Connect(); }), "Null Remote Address");
    for (const std::string& s : log.statuses) {
        EXPECT_NE(s, "Timer On");  // the look-up would have started the timer
    }
}

TEST(NetSocketConnect, OnInvalidHostRetriesOnce)
{
    Peer peer([](SOCKET s) { Peer::SendAll(s, "fixed\r\n"); });
    struct Case {
        const char* corrected;
        bool handled;
        bool connects;
    } cases[] = {
        {"127.0.0.1", true, true},
        {"still-no-such-host.invalid", true, false},
        {"127.0.0.1", false, false},
    };
    for (const Case& c : cases) {
        TNetSocket sock(nullptr);
        int calls = 0;
        sock.OnInvalidHost = [&](bool& handled) {
            ++calls;
            sock.Host = c.corrected;
            handled = c.handled;
        };
        sock.Host = "no-such-host.invalid";
        sock.Port = peer.Port();
        std::string raised = RaisedMessage<ESockError>([&] { sock.Connect(); });
        EXPECT_EQ(calls, 1) << c.corrected;
        EXPECT_EQ(raised, c.connects ? "" : "Null Remote Address") << c.corrected;
        if (c.connects) {
            EXPECT_EQ(sock.ReadLn(), "fixed\r\n");
        }
    }
}

TEST(NetSocketConnect, NoAnswerWithinTimeOutTimesOut)
{
    // A listener whose queue is full drops further connection requests: nothing answers.
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    SOCKET l = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Peer::Loopback(0);
    bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(l, 1);
    int len = sizeof a;
    getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 4; ++i) {
        SOCKET f = socket(AF_INET, SOCK_STREAM, 0);
        u_long on = 1;
        ioctlsocket(f, FIONBIO, &on);
        connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(f);
    }
    Sleep(200);

    TNetSocket sock(nullptr);
    EventLog log;
    log.Attach(sock);
    sock.Host = "127.0.0.1";
    sock.Port = ntohs(a.sin_port);
    sock.TimeOut = 300;
    EXPECT_EQ(RaisedMessage<ESockError>([&] { sock.Connect(); }), "Connection Timed out");
    EXPECT_TRUE(log.Has("failed"));
    EXPECT_TRUE(sock.TimedOut);

    for (SOCKET f : fillers) {
        closesocket(f);
    }
    closesocket(l);
    WSACleanup();
}

TEST(NetSocketConnect, CancelEndsTheLookupAndTheConnectionWait)
{
    Peer peer([](SOCKET s) { Peer::ReadAll(s); });
    struct Case {
        const char* host;
        int cancel_at;  // which "Timer On" cancels: the look-up's or the connection's
        const char* raised;
    } cases[] = {
        {"localhost", 1, "Host Lookup Canceled"},
        {"127.0.0.1", 1, "Connection Canceled"},
    };
    for (const Case& c : cases) {
        TNetSocket sock(nullptr);
        EventLog log;
        log.Attach(sock);
        int timers = 0;
        sock.OnStatus = [&](TObject*, const std::string& text) {
            if (text == "Timer On" && ++timers == c.cancel_at) {
                sock.Cancel();
            }
        };
        sock.ReportLevel = 8;
        sock.Host = c.host;
        sock.Port = peer.Port();
        EXPECT_EQ(RaisedMessage<ESockError>([&] { sock.Connect(); }), c.raised) << c.host;
        EXPECT_FALSE(sock.Connected);
    }
}

TEST(NetSocketConnect, CertifyConnectAsksItsHandlerOnce)
{
    Peer peer([](SOCKET s) { Peer::ReadAll(s); });
    TNetSocket sock(nullptr);
    EXPECT_EQ(RaisedMessage<Exception>([&] { sock.CertifyConnect(); }), "Not Connected");
    int asked = 0;
    sock.OnConnectionRequired = [&](bool& handled) {
        ++asked;
        handled = true;
    };
    EXPECT_EQ(RaisedMessage<Exception>([&] { sock.CertifyConnect(); }), "Not Connected");
    EXPECT_EQ(asked, 1);

    sock.Host = "127.0.0.1";
    sock.Port = peer.Port();
    sock.OnConnectionRequired = [&](bool& handled) {
        sock.Connect();
        handled = true;
    };
    sock.CertifyConnect();
    EXPECT_TRUE(sock.Connected);
}

TEST(NetSocketConnect, WinsockInfoAndAddressTexts)
{
    Peer peer([](SOCKET s) { Peer::ReadAll(s); });
    TNetSocket sock(nullptr);
    ASSERT_EQ(sock.WSAInfo.Count(), 6);
    EXPECT_EQ(sock.WSAInfo[0], "Version= 1.1");
    EXPECT_EQ(sock.WSAInfo[1], "High Version= 1.1");
    EXPECT_EQ(sock.WSAInfo[4].rfind("Max Sockets= ", 0), 0u);
    sock.Host = "127.0.0.1";
    sock.Port = peer.Port();
    sock.Connect();
    EXPECT_EQ(sock.GetLocalAddress(), "127,0,0,1");
    sockaddr_in local{};
    int len = sizeof local;
    getsockname(sock.Socket(), reinterpret_cast<sockaddr*>(&local), &len);
    int port = ntohs(local.sin_port);
    EXPECT_EQ(sock.GetPortString(), "," + std::to_string(port >> 8) + "," + std::to_string(port & 255));
}

}  // namespace

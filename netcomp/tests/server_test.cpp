// Listening, accepting and TNetGeneralServer serving each client on a thread of its own.
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "net_test_support.h"

namespace {

struct ServeRecord {
    std::mutex lock;
    std::set<std::thread::id> threads;
    int without_list = 0;
    int owned_by_server = 0;
};
ServeRecord g_record;

// Echoes lines until "quit".
class EchoServer : public TNetServerOf<EchoServer> {
public:
    using TNetServerOf::TNetServerOf;
    void Serve() override
    {
        {
            std::lock_guard<std::mutex> guard(g_record.lock);
            g_record.threads.insert(std::this_thread::get_id());
            g_record.without_list += HasClientList() ? 0 : 1;
            g_record.owned_by_server += OwningServer() == Owner() ? 1 : 0;
        }
        for (;;) {
            std::string line = ReadLn();
            if (line == "quit\r\n") {
                return;
            }
            Write(line);
        }
    }
};

int local_port(SOCKET s)
{
    sockaddr_in a{};
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

class Server : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> guard(g_record.lock);
        g_record.threads.clear();
        g_record.without_list = 0;
        g_record.owned_by_server = 0;
        server_ = std::make_unique<EchoServer>(nullptr);
        server_->OnClientContact = [this](TObject*) { ++contacts_; };
        server_->Loaded();
        port_ = local_port(server_->Socket());
    }
    std::unique_ptr<TNetSocket> Client()
    {
        auto c = std::make_unique<TNetSocket>(nullptr);
        c->Host = "127.0.0.1";
        c->Port = port_;
        c->Connect();
        return c;
    }
    std::unique_ptr<EchoServer> server_;
    int port_ = 0;
    int contacts_ = 0;
};

TEST_F(Server, ServesSeveralClientsEachOnItsOwnThread)
{
    EXPECT_TRUE(server_->HasClientList());
    std::vector<std::unique_ptr<TNetSocket>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(Client());
    }
    PumpUntil([this] { return server_->ClientCount() == 3; });
    for (int i = 0; i < 3; ++i) {
        clients[static_cast<size_t>(i)]->Writeln("hello " + std::to_string(i));
    }
    for (int i = 2; i >= 0; --i) {
        EXPECT_EQ(clients[static_cast<size_t>(i)]->ReadLn(), "hello " + std::to_string(i) + "\r\n");
    }
    EXPECT_EQ(contacts_, 3);
    {
        std::lock_guard<std::mutex> guard(g_record.lock);
        EXPECT_EQ(g_record.threads.size(), 3u);
        EXPECT_EQ(g_record.threads.count(std::this_thread::get_id()), 0u);
        EXPECT_EQ(g_record.without_list, 3);  // an instance made by a server has no list of its own
        EXPECT_EQ(g_record.owned_by_server, 3);
    }
    for (auto& c : clients) {
        c->Writeln("quit");
    }
    PumpUntil([this] { return server_->ClientCount() == 0 && server_->ComponentCount() == 0; });
}

TEST_F(Server, BytesSentBeforeTheAcceptReachTheClientInstance)
{
    std::atomic<bool> done{false};
    std::string echoed;
    std::thread raw([&] {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Peer::Loopback(static_cast<u_short>(port_));
        connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        Peer::SendAll(s, "early\r\nquit\r\n");  // before the server has even looked
        echoed = Peer::ReadAll(s);
        closesocket(s);
        WSACleanup();
        done = true;
    });
    PumpUntil([&] { return done.load(); });
    raw.join();
    EXPECT_EQ(echoed, "early\r\n");
    PumpUntil([this] { return server_->ComponentCount() == 0; });
}

TEST_F(Server, DestroyingTheServerCancelsItsClients)
{
    auto a = Client();
    auto b = Client();
    PumpUntil([this] { return server_->ClientCount() == 2; });
    server_.reset();  // the clients' Serve end with their cancelled reads, and their sockets close
    PumpUntil([&] { return !a->Connected && !b->Connected; });
    EXPECT_EQ(RaisedMessage<EAbortError>([&] { a->Writeln("still there?"); }), "Socket send aborted");
}

TEST(Listen, AcceptCanceledAndAcceptWithAnError)
{
    TNetSocket sock(nullptr);
    sock.Listen(false);
    sock.Cancel();
    EXPECT_EQ(RaisedMessage<ESockError>([&] { sock.Accept(); }), "Accepting Canceled");

    TNetSocket notify(nullptr);
    notify.Listen(true);
    PostMessageA(notify.Window(), LookupMessage, notify.Socket(), WSAMAKESELECTREPLY(FD_ACCEPT, WSAECONNABORTED));
    EXPECT_EQ(RaisedMessage<ESockError>([&] { notify.Accept(); }), "Error creating Data Connection");
}

TEST(Listen, AcceptNotifyReportsThroughTheLookupMessage)
{
    TNetSocket sock(nullptr);
    int disconnects = 0;
    sock.OnDisconnect = [&](TObject*) { ++disconnects; };
    sock.Listen(true);
    int port = local_port(sock.Socket());
    std::thread raw([port] {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Peer::Loopback(static_cast<u_short>(port));
        connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        Peer::SendAll(s, "x");
        Peer::ReadAll(s);
        closesocket(s);
        WSACleanup();
    });
    SOCKET accepted = sock.Accept();
    ASSERT_NE(accepted, INVALID_SOCKET);
    EXPECT_TRUE(sock.Connected);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(sock.GetRemoteIP(), "127.0.0.1");
    // The accepted socket inherits the listener's notifications, and so is non-blocking: undo both.
    WSAAsyncSelect(accepted, nullptr, 0, 0);
    u_long blocking = 0;
    ASSERT_EQ(ioctlsocket(accepted, FIONBIO, &blocking), 0);
    char c = 0;
    EXPECT_EQ(recv(accepted, &c, 1, 0), 1);
    EXPECT_EQ(c, 'x');
    closesocket(accepted);
    raw.join();
}

}  // namespace

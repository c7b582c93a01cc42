// Error texts, the error manager and status levels of TNetSocket.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "net_test_support.h"

namespace {

TEST(SocketErrors, TextsFromTheTable)
{
    struct Case {
        uint16_t number;
        const char* text;
    } cases[] = {
        {10061, "10061:Connection refused"},
        {10035, "10035:Operation would block"},
        {11004, "11004:Valid name, no data record of requested type"},
        {10004, "10004:Interrupted system call"},
        {12345, "Unknown Error No. 12345"},
        {0, ""},
    };
    TNetSocket sock(nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(sock.SocketErrorStr(c.number), c.text);
    }
    EXPECT_EQ(ErrorTable[50].number, 0);
    EXPECT_STREQ(ErrorTable[50].text, "Unrecognized error code");
}

TEST(SocketErrors, ErrorManagerToleratesOneNumberAndRaisesTheRest)
{
    TNetSocket sock(nullptr);
    EventLog log;
    log.Attach(sock);
    WSASetLastError(WSAEWOULDBLOCK);
    EXPECT_EQ(sock.ErrorManager(WSAEWOULDBLOCK), "");
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(sock.LastErrorNo, WSAEWOULDBLOCK);

    WSASetLastError(10061);
    EXPECT_EQ(RaisedMessage<ESockError>([&] { sock.ErrorManager(WSAEWOULDBLOCK); }), "10061:Connection refused");
    EXPECT_TRUE(log.Has("error 10061 10061:Connection refused"));
    EXPECT_EQ(sock.GetLastErrorNo(), 10061);

    sock.SetWSAError(10054, "");
    EXPECT_EQ(WSAGetLastError(), 10054);
    EXPECT_TRUE(log.Has("error 10054 10054:Connection reset by peer"));
    sock.SetWSAError(1, "own text");
    EXPECT_TRUE(log.Has("error 1 own text"));
    sock.SetLastErrorNo(7);
    EXPECT_EQ(sock.LastErrorNo, 7);
}

TEST(SocketStatus, ReportLevelFiltersMessages)
{
    struct Case {
        int level;
        std::vector<std::string> wanted;
    } cases[] = {
        {0, {}},
        {2, {"reply", "done"}},
        {4, {"Sending Buffer", "reply", "done"}},
        {16, {"Sending Buffer", "Looking Up Error Message", "Checking Error In Error Manager", "reply", "done"}},
    };
    for (const Case& c : cases) {
        TNetSocket sock(nullptr);
        EventLog log;
        log.Attach(sock);
        sock.ReportLevel = c.level;
        sock.StatusMessage(4, "Sending Buffer");
        sock.StatusMessage(8, "Looking Up Error Message");
        sock.StatusMessage(16, "Checking Error In Error Manager");
        sock.StatusMessage(1, "reply");
        sock.StatusMessage(2, "done");
        EXPECT_EQ(log.statuses, c.wanted) << c.level;
    }
}

TEST(SocketStatus, ConnectReportsItsStepsAtLevelEight)
{
    Peer peer([](SOCKET s) { Peer::ReadAll(s); });
    TNetSocket sock(nullptr);
    EventLog log;
    log.Attach(sock);
    sock.ReportLevel = 8;
    sock.Host = "127.0.0.1";
    sock.Port = peer.Port();
    sock.Connect();
    std::vector<std::string> wanted = {"Connecting", "Resolve Host", "Timer On"};
    ASSERT_GE(log.statuses.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.statuses.begin(), log.statuses.begin() + 3), wanted);
    EXPECT_EQ(log.statuses.back(), "Timer Off");
    EXPECT_EQ(sock.Status(), "Timer Off");
}

TEST(SocketStartup, NoSocketToBeHadRaisesTheStartUpFailure)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the undefined-behaviour checks need free descriptors of their own";
#endif
    TNetSocket first(nullptr);  // the window system and the socket layer are up
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    }
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(highest + 1);
    setrlimit(RLIMIT_NOFILE, &tight);
    std::vector<int> fillers;  // take the free numbers below the limit too
    for (int fd = dup(0); fd >= 0; fd = dup(0)) {
        fillers.push_back(fd);
    }
    std::string raised = RaisedMessage<ESockError>([] { TNetSocket second(nullptr); });
    for (int fd : fillers) {
        close(fd);
    }
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(raised, "Initializaton of windows sockets failed");
    TNetSocket third(nullptr);  // and the layer is still usable afterwards
    EXPECT_NE(third.Socket(), INVALID_SOCKET);
}

}  // namespace

// TNetSocket reading and writing against a peer on loopback.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "net_test_support.h"

namespace {

// A connected client; the peer's script runs on the peer's thread.
class Transfer : public ::testing::Test {
protected:
    void Open(Peer::Script script)
    {
        peer_ = std::make_unique<Peer>(std::move(script));
        sock_ = std::make_unique<TNetSocket>(nullptr);
        log_.Attach(*sock_);
        sock_->Host = "127.0.0.1";
        sock_->Port = peer_->Port();
        sock_->Connect();
    }
    void TearDown() override
    {
        sock_.reset();  // closes the connection, so that the peer's script ends
        peer_.reset();
    }
    // What the peer received, handed over from its thread.
    void Received(const std::string& bytes)
    {
        std::lock_guard<std::mutex> guard(lock_);
        received_ = bytes;
    }
    std::string received()
    {
        peer_.reset();
        std::lock_guard<std::mutex> guard(lock_);
        return received_;
    }

    std::unique_ptr<Peer> peer_;
    std::unique_ptr<TNetSocket> sock_;
    EventLog log_;
    std::mutex lock_;
    std::string received_;
};

TEST_F(Transfer, ReadLnJoinsALineSentInPiecesAndKeepsWhatFollows)
{
    Open([](SOCKET s) {
        Peer::SendAll(s, "HTTP/1.0 2");
        Sleep(30);
        Peer::SendAll(s, "00 OK\r");
        Sleep(30);
        Peer::SendAll(s, "\nnext line\nrest");
        Peer::ReadAll(s);
    });
    EXPECT_EQ(sock_->ReadLn(), "HTTP/1.0 200 OK\r\n");
    EXPECT_EQ(sock_->ReadLn(), "next line\n");
    EXPECT_EQ(sock_->Read(4), "rest");
    EXPECT_EQ(sock_->Read(0), "");
}

TEST_F(Transfer, ZeroBytesAreOrdinaryDataForReadLn)
{
    Open([](SOCKET s) {
        Peer::SendAll(s, std::string("a\0b\n", 4));
        Peer::ReadAll(s);
    });
    EXPECT_EQ(sock_->ReadLn(), std::string("a\0b\n", 4));
}

TEST_F(Transfer, WriteIsCutAt16384CharactersAndAtAZeroByte)
{
    const std::string wanted = std::string(16384, 'a') + "bc" + "end\r\n";
    // Closing resets the connection (linger 0): the peer answers once it has what it waits for.
    Open([this, &wanted](SOCKET s) {
        std::string got;
        while (got.size() < wanted.size() && got.find("\n") == std::string::npos) {
            char buf[65536];
            int n = recv(s, buf, sizeof buf, 0);
            if (n <= 0) {
                break;
            }
            got.append(buf, static_cast<size_t>(n));
        }
        Received(got);
        Peer::SendAll(s, "ok\n");
        Peer::ReadAll(s);
    });
    sock_->Write(std::string(20000, 'a'));
    sock_->Write(std::string("bc\0de", 5));
    sock_->Writeln("end");
    EXPECT_EQ(sock_->ReadLn(), "ok\n");
    sock_->Disconnect();
    std::string got = received();
    EXPECT_EQ(got.size(), wanted.size());
    EXPECT_TRUE(got == wanted);
}

TEST_F(Transfer, TransactionReadsTheReplyNumber)
{
    Open([](SOCKET s) {
        EXPECT_EQ(Peer::ReadLine(s), "HELO x\r\n");
        Peer::SendAll(s, "250 fine\r\n");
        EXPECT_EQ(Peer::ReadLine(s), "NOOP\r\n");
        Peer::SendAll(s, "no number\r\n");
        Peer::ReadAll(s);
    });
    sock_->ReportLevel = 1;
    EXPECT_EQ(sock_->Transaction("HELO x"), "250 fine\r\n");
    EXPECT_EQ(sock_->ReplyNumber, 250);
    EXPECT_EQ(sock_->TransactionReply, "250 fine\r\n");
    EXPECT_EQ(sock_->Transaction("NOOP"), "no number\r\n");
    EXPECT_EQ(sock_->ReplyNumber, 0);
    EXPECT_EQ(sock_->Status(), "no number\r\n");
}

TEST_F(Transfer, CaptureStringTakesEverythingUntilTheClose)
{
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7);
    }
    Open([&big](SOCKET s) { Peer::SendAll(s, big); });
    std::string got = "old";
    sock_->CaptureString(got, -1);
    EXPECT_EQ(got.size(), big.size());
    EXPECT_TRUE(got == big);
    EXPECT_FALSE(sock_->Connected);
    EXPECT_FALSE(sock_->Transferring);
}

TEST_F(Transfer, CaptureWithASizeStopsOnceItHasThatMuch)
{
    Open([](SOCKET s) {
        Peer::SendAll(s, "0123456789");
        Peer::ReadAll(s);
    });
    PumpUntil([this] { return sock_->BufferedBytes() == 10; });
    TMemoryStream m;
    sock_->CaptureStream(m, 4);
    EXPECT_EQ(m.Size(), 10);  // the whole buffer moves at once
    EXPECT_EQ(sock_->BytesRecvd, 10);
    EXPECT_TRUE(sock_->Connected);
}

TEST_F(Transfer, APeerThatClosesLeavesItsDataBuffered)
{
    Open([](SOCKET s) { Peer::SendAll(s, "bye\r\npartial"); });
    PumpUntil([this] { return !sock_->Connected; });
    EXPECT_TRUE(log_.Has("disconnect"));
    EXPECT_EQ(sock_->BufferedBytes(), 12);
    EXPECT_EQ(sock_->ReadLn(), "bye\r\n");
    // What is left holds no line and no more can come.
    EXPECT_EQ(RaisedMessage<EAbortError>([&] { sock_->ReadLn(); }), "Socket readln aborted");
    EXPECT_EQ(RaisedMessage<EAbortError>([&] { sock_->Read(20); }), "Socket send aborted");
    EXPECT_EQ(sock_->Read(7), "partial");
}

TEST_F(Transfer, SendingToAConnectionThatFailsEndsWithSendAborted)
{
    Open([](SOCKET s) {
        char first[1000];
        recv(s, first, sizeof first, 0);  // the sending has begun: now the connection fails
        linger reset{1, 0};
        setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
    });
    TMemoryStream lots;
    std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 32; ++i) {
        lots.WriteBuffer(chunk.data(), static_cast<int64_t>(chunk.size()));
    }
    EXPECT_EQ(RaisedMessage<EAbortError>([&] { sock_->SendStream(lots); }), "Socket send aborted");
    PumpUntil([this] { return !sock_->Connected; });
    EXPECT_EQ(RaisedMessage<EAbortError>([&] { sock_->Write("late"); }), "Socket send aborted");
}

TEST_F(Transfer, CancelEndsAWaitingReadLn)
{
    Open([](SOCKET s) { Peer::ReadAll(s); });
    sock_->OnStatus = [this](TObject*, const std::string& text) {
        if (text == "ReadLn") {
            sock_->Cancel();
        }
    };
    sock_->ReportLevel = 8;
    EXPECT_EQ(RaisedMessage<EAbortError>([&] { sock_->ReadLn(); }), "Socket readln aborted");
    EXPECT_TRUE(sock_->Canceled);  // cleared by the next Connect
}

TEST_F(Transfer, SendStreamSendsAllOfItAndCaptureStreamTakesAllBack)
{
    const size_t size = 200000;
    Open([size](SOCKET s) {
        std::string got;
        char buf[65536];
        while (got.size() < size) {
            int n = recv(s, buf, sizeof buf, 0);
            if (n <= 0) {
                break;
            }
            got.append(buf, static_cast<size_t>(n));
        }
        Peer::SendAll(s, got);
    });
    TMemoryStream out;
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(i % 251);
        out.WriteBuffer(&c, 1);
    }
    int packets = 0;
    sock_->OnPacketSent = [&](TObject*) { ++packets; };
    sock_->SendStream(out);
    EXPECT_EQ(sock_->BytesSent, size);
    EXPECT_EQ(sock_->BytesTotal, static_cast<int32_t>(size));
    EXPECT_GE(packets, static_cast<int>(size / 16383));
    TMemoryStream back;
    sock_->CaptureStream(back, -1);
    ASSERT_EQ(back.Size(), static_cast<int64_t>(size));
    EXPECT_EQ(std::memcmp(back.Memory(), out.Memory(), size), 0);
}

TEST_F(Transfer, ReadNotificationsAfterCancelFireOnReadCanceled)
{
    Open([](SOCKET s) {
        Peer::ReadLine(s);
        Peer::SendAll(s, "late data\r\n");
        Peer::ReadAll(s);
    });
    int canceled_reads = 0;
    sock_->OnReadCanceled = [&](TObject*) { ++canceled_reads; };
    sock_->Writeln("go");
    sock_->Cancel();
    PumpUntil([&] { return canceled_reads > 0; });
    EXPECT_EQ(sock_->BufferedBytes(), 11);  // the read itself still happens
}

TEST(NetSocketAddresses, LocalIPIsDottedOrEmpty)
{
    TNetSocket sock(nullptr);
    std::string ip = sock.GetLocalIP();
    if (!ip.empty()) {
        EXPECT_NE(inet_addr(ip.c_str()), INADDR_NONE) << ip;
    }
}

class FileTransfer : public Transfer {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("netcomp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        Transfer::TearDown();
        std::filesystem::remove_all(dir_);
    }
    static std::string slurp(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir_;
};

TEST_F(FileTransfer, SendFileAndCaptureFile)
{
    std::string content;
    for (int i = 0; i < 100000; ++i) {
        content += static_cast<char>('a' + i % 26);
    }
    std::filesystem::path out = dir_ / "out.bin";
    {
        std::ofstream f(out, std::ios::binary);
        f << content;
    }
    // The peer sends back what it got once the length is in, then closes.
    Open([&content](SOCKET s) {
        std::string got;
        char buf[65536];
        while (got.size() < content.size()) {
            int n = recv(s, buf, sizeof buf, 0);
            if (n <= 0) {
                break;
            }
            got.append(buf, static_cast<size_t>(n));
        }
        Peer::SendAll(s, "header\r\n" + got);
    });
    sock_->SendFile(out.string());
    EXPECT_EQ(sock_->BytesSent, content.size());
    EXPECT_FALSE(sock_->FileTransfer);
    EXPECT_EQ(sock_->ReadLn(), "header\r\n");
    std::filesystem::path back = dir_ / "back.bin";
    sock_->CaptureFile(back.string());
    EXPECT_TRUE(slurp(back) == content);
    EXPECT_EQ(RaisedMessage<EFOpenError>([&] { sock_->SendFile((dir_ / "missing").string()); }).empty(), false);
}

TEST_F(FileTransfer, FilterHeaderCopiesLinesUpToTheEmptyOne)
{
    Open([](SOCKET s) {
        Peer::SendAll(s, "HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody");
        Peer::ReadAll(s);
    });
    TMemoryStream header;
    sock_->FilterHeader(header);
    EXPECT_EQ(std::string(header.Memory(), static_cast<size_t>(header.Length())), "HTTP/1.0 200 OK\r\nA: b\r\n\r\n");
    EXPECT_EQ(sock_->Read(4), "body");
}

}  // namespace

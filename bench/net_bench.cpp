// 100 MB over loopback: TNetSocket::CaptureString against a plain blocking recv loop, each with its
// own connection set up the same way (a sender thread that sends everything and closes).
#include <winsock.h>

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "NetSock.h"

namespace {

constexpr size_t kTotal = 100u << 20;

// Listens on a free loopback port and sends kTotal bytes to the first connection, then closes.
class Sender {
public:
    Sender()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = Loopback(0);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 1);
        int len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            SOCKET s = accept(listener_, nullptr, nullptr);
            std::string block(1 << 20, 'x');
            for (size_t sent = 0; sent < kTotal;) {
                int n = send(s, block.data(), static_cast<int>(block.size()), 0);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            closesocket(s);
        });
    }
    ~Sender()
    {
        thread_.join();
        closesocket(listener_);
        WSACleanup();
    }
    u_short Port() const { return port_; }
    static sockaddr_in Loopback(u_short port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = inet_addr("127.0.0.1");
        return a;
    }

private:
    SOCKET listener_;
    u_short port_ = 0;
    std::thread thread_;
};

void BM_BlockingRecvLoop(benchmark::State& state)
{
    for (auto _ : state) {
        Sender sender;
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = Sender::Loopback(sender.Port());
        connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        std::string all;
        char buf[16383];
        int n;
        while ((n = recv(s, buf, sizeof buf, 0)) > 0) {
            all.append(buf, static_cast<size_t>(n));
        }
        closesocket(s);
        if (all.size() != kTotal) {
            state.SkipWithError("short transfer");
        }
        benchmark::DoNotOptimize(all.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}
BENCHMARK(BM_BlockingRecvLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_CaptureString(benchmark::State& state)
{
    for (auto _ : state) {
        Sender sender;
        TNetSocket sock(nullptr);
        sock.Host = "127.0.0.1";
        sock.Port = sender.Port();
        sock.Connect();
        std::string all;
        sock.CaptureString(all, -1);
        if (all.size() != kTotal) {
            state.SkipWithError("short transfer");
        }
        benchmark::DoNotOptimize(all.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}
BENCHMARK(BM_CaptureString)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

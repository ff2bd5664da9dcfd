// Loopback throughput of Corvix (Connect + Send against a Serve handler
// using Receive, and the reverse) beside plain blocking WinSock in the same
// run: the same chunk size, the same total, the same threads (a served
// connection against the main thread).  Each direction starts with one
// untimed round of each, then runs several rounds that alternate which of
// the two goes first, so that a busy machine slows both alike.  Prints
// every round, the median MB/s of each and the ratio of the medians with
// the spread of the rounds' ratios; asserts nothing.
//   corvix_bench [MiB] [rounds]        (default 256 MiB, 5 rounds)
#include <comm/Corvix.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kChunk = 64 * 1024;
constexpr int kDefaultMiB = 256;
constexpr int kDefaultRounds = 7;
constexpr long long kWarmUpBytes = 16LL * 1024 * 1024;
constexpr float kTimeout = 10.0f;
constexpr double kMegabyte = 1024.0 * 1024.0;

// Wall-clock seconds with the performance counter's resolution.
class Stopwatch {
  public:
    Stopwatch()
    {
        QueryPerformanceFrequency(&m_frequency);
        QueryPerformanceCounter(&m_start);
    }
    double Seconds() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - m_start.QuadPart) / static_cast<double>(m_frequency.QuadPart);
    }

  private:
    LARGE_INTEGER m_frequency;
    LARGE_INTEGER m_start;
};

double Rate(long long total, double seconds)
{
    return seconds > 0 ? static_cast<double>(total) / kMegabyte / seconds : -1.0;
}

struct Transfer {
    TCPcomm* comm;
    long long total;
    bool serverSends;
    std::atomic<bool> ok{false};
    std::atomic<bool> done{false};
};

// Moves `total` bytes in whole chunks through Corvix; true when all went
// through.
bool MoveCorvix(TCPcomm* comm, ConnectionInfo* connection, long long total, bool sending)
{
    std::string chunk(kChunk, 'c');
    for (long long moved = 0; moved < total; moved += kChunk) {
        unsigned int result = sending ? comm->Send(connection, &chunk[0], kChunk, kTimeout)
                                      : comm->Receive(connection, &chunk[0], kChunk, kTimeout);
        if (result != CX_OK)
            return false;
    }
    return true;
}

void BenchHandler(ConnectionInfo* connection)
{
    Transfer* transfer = static_cast<Transfer*>(connection->Param());
    transfer->ok = MoveCorvix(transfer->comm, connection, transfer->total, transfer->serverSends);
    transfer->done = true;
}

void PrintReport(int level, const char* text)
{
    if (level == CX_LEVEL_FAILURE)
        fprintf(stderr, "corvix: %s\n", text);
}

unsigned short FreePort()
{
    SOCKET scratch = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(scratch, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    int length = sizeof(address);
    getsockname(scratch, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(scratch);
    return ntohs(address.sin_port);
}

// MB/s of one Corvix transfer, or a negative value on failure.
double CorvixRate(TCPcomm* comm, long long total, bool serverSends)
{
    Transfer transfer;
    transfer.comm = comm;
    transfer.total = total;
    transfer.serverSends = serverSends;
    unsigned short port = FreePort();
    std::thread server([&] { comm->Serve(port, BenchHandler, &transfer); });
    Sleep(100);
    ConnectionInfo client;
    client.SetServerName("127.0.0.1");
    client.SetServerPort(port);
    double rate = -1.0;
    if (comm->Connect(&client) == CX_OK) {
        Stopwatch watch;
        bool ok = MoveCorvix(comm, &client, total, !serverSends);
        while (ok && !transfer.done)
            SwitchToThread();
        double seconds = watch.Seconds();
        if (ok && transfer.ok)
            rate = Rate(total, seconds);
        comm->Disconnect(&client);
    }
    comm->StopServer();
    server.join();
    return rate;
}

// Moves `total` bytes in whole chunks through plain blocking calls.
bool MovePlain(SOCKET socket, long long total, bool sending)
{
    std::string chunk(kChunk, 'p');
    for (long long moved = 0; moved < total; moved += kChunk) {
        for (int done = 0; done < kChunk;) {
            int count = sending ? send(socket, chunk.data() + done, kChunk - done, 0)
                                : recv(socket, &chunk[0] + done, kChunk - done, 0);
            if (count <= 0)
                return false;
            done += count;
        }
    }
    return true;
}

double PlainRate(long long total, bool serverSends)
{
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener, 1);
    int length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::atomic<bool> serverOk{false};
    std::thread server([&] {
        SOCKET accepted = accept(listener, nullptr, nullptr);
        serverOk = MovePlain(accepted, total, serverSends);
        closesocket(accepted);
    });
    SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
    double rate = -1.0;
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        Stopwatch watch;
        bool ok = MovePlain(client, total, !serverSends);
        server.join();
        double seconds = watch.Seconds();
        if (ok && serverOk)
            rate = Rate(total, seconds);
    } else {
        closesocket(listener);
        listener = INVALID_SOCKET;
        server.join();
    }
    closesocket(client);
    if (listener != INVALID_SOCKET)
        closesocket(listener);
    return rate;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Runs the rounds of one direction and prints them; false when a transfer
// failed.
bool RunDirection(TCPcomm* comm, const char* name, bool serverSends, long long total, int rounds)
{
    CorvixRate(comm, kWarmUpBytes, serverSends);
    PlainRate(kWarmUpBytes, serverSends);
    std::vector<double> corvix;
    std::vector<double> plain;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double corvixRate;
        double plainRate;
        if (round % 2 == 0) {
            corvixRate = CorvixRate(comm, total, serverSends);
            plainRate = PlainRate(total, serverSends);
        } else {
            plainRate = PlainRate(total, serverSends);
            corvixRate = CorvixRate(comm, total, serverSends);
        }
        if (corvixRate <= 0 || plainRate <= 0) {
            fprintf(stderr, "%s: round %d failed\n", name, round + 1);
            return false;
        }
        corvix.push_back(corvixRate);
        plain.push_back(plainRate);
        ratios.push_back(corvixRate / plainRate);
        printf("  %s round %d: Corvix %.1f MB/s, plain WinSock %.1f MB/s, ratio %.2f\n", name, round + 1, corvixRate,
               plainRate, corvixRate / plainRate);
    }
    double corvixMedian = Median(corvix);
    double plainMedian = Median(plain);
    printf("%s: Corvix %.1f MB/s, plain WinSock %.1f MB/s (medians), ratio %.2f (median; rounds %.2f-%.2f)\n", name,
           corvixMedian, plainMedian, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
           *std::max_element(ratios.begin(), ratios.end()));
    fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long long mib = argc > 1 ? atoll(argv[1]) : kDefaultMiB;
    if (mib <= 0)
        mib = kDefaultMiB;
    int rounds = argc > 2 ? atoi(argv[2]) : kDefaultRounds;
    if (rounds <= 0)
        rounds = kDefaultRounds;
    long long total = mib * 1024 * 1024;
    TCPcomm* comm = static_cast<TCPcomm*>(CorvixCreate(1));
    comm->RegisterErrorHandler(PrintReport);
    if (!comm->Init(nullptr)) {
        fprintf(stderr, "WinSock did not start\n");
        return 1;
    }
    printf("loopback, %lld MiB in %d KiB chunks, %d rounds after a warm-up\n", mib, kChunk / 1024, rounds);
    bool ok = RunDirection(comm, "client -> server", false, total, rounds) &&
              RunDirection(comm, "server -> client", true, total, rounds);
    CorvixDestroy(comm);
    return ok ? 0 : 1;
}

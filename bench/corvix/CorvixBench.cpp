// Loopback throughput of Corvix (Connect + Send against a Serve handler
// using Receive, and the reverse) beside plain blocking WinSock with the
// same chunk size and total.  Prints MB/s and the ratio; asserts nothing.
//   corvix_bench [MiB]        (default 256)
#include <comm/Corvix.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr int kChunk = 64 * 1024;
constexpr int kDefaultMiB = 256;
constexpr float kTimeout = 10.0f;
constexpr double kMegabyte = 1024.0 * 1024.0;

struct Transfer {
    TCPcomm* comm;
    long long total;
    bool serverSends;
    std::atomic<bool> ok{false};
    std::atomic<bool> done{false};
};

// Moves `total` bytes in chunks through Corvix; true when all went through.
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

double Seconds(ULONGLONG startMs)
{
    return static_cast<double>(GetTickCount64() - startMs) / 1000.0;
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
        ULONGLONG start = GetTickCount64();
        bool ok = MoveCorvix(comm, &client, total, !serverSends);
        while (!transfer.done)
            Sleep(1);
        double seconds = Seconds(start);
        if (ok && transfer.ok && seconds > 0)
            rate = static_cast<double>(total) / kMegabyte / seconds;
        comm->Disconnect(&client);
    }
    comm->StopServer();
    server.join();
    return rate;
}

bool MovePlain(SOCKET socket, long long total, bool sending)
{
    std::string chunk(kChunk, 'p');
    for (long long moved = 0; moved < total;) {
        int count = sending ? send(socket, chunk.data(), kChunk, 0) : recv(socket, &chunk[0], kChunk, 0);
        if (count <= 0)
            return false;
        moved += count;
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
        ULONGLONG start = GetTickCount64();
        bool ok = MovePlain(client, total, !serverSends);
        server.join();
        double seconds = Seconds(start);
        if (ok && serverOk && seconds > 0)
            rate = static_cast<double>(total) / kMegabyte / seconds;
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

} // namespace

int main(int argc, char** argv)
{
    long long mib = argc > 1 ? atoll(argv[1]) : kDefaultMiB;
    if (mib <= 0)
        mib = kDefaultMiB;
    long long total = mib * 1024 * 1024;
    TCPcomm* comm = static_cast<TCPcomm*>(CorvixCreate(1));
    comm->RegisterErrorHandler(PrintReport);
    if (!comm->Init(nullptr)) {
        fprintf(stderr, "WinSock did not start\n");
        return 1;
    }
    printf("loopback, %lld MiB in %d KiB chunks\n", mib, kChunk / 1024);
    struct Direction {
        const char* name;
        bool serverSends;
    };
    for (const Direction& direction : {Direction{"client -> server", false}, Direction{"server -> client", true}}) {
        double corvix = CorvixRate(comm, total, direction.serverSends);
        double plain = PlainRate(total, direction.serverSends);
        printf("%s: Corvix %.1f MB/s, plain WinSock %.1f MB/s, ratio %.2f\n", direction.name, corvix, plain,
               plain > 0 ? corvix / plain : 0.0);
    }
    CorvixDestroy(comm);
    return 0;
}

// Drives Corvix against a native peer that a python3 driver runs beside
// this program:
//   corvix_peerhost udp PEER_PORT       datagrams both ways
//   corvix_peerhost rlogin ok|silent|garbage
//   corvix_peerhost serve PORT           serves until a client says "stop"
// Prints what it saw and answers 0 when everything was as expected.
#include <comm/Corvix.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr float kPeerTimeout = 10.0f;
constexpr int kGarbageSize = 200;
constexpr int kRloginReplySize = 80;

int s_failures = 0;

void PrintReport(int level, const char* text)
{
    printf("report %d: %s\n", level, text);
    fflush(stdout);
}

void Check(bool condition, const char* what)
{
    printf("%s: %s\n", condition ? "ok" : "FAIL", what);
    fflush(stdout);
    if (!condition)
        ++s_failures;
}

bool ReceiveText(TCPcomm* comm, ConnectionInfo* info, std::string* text)
{
    char buffer[CX_MAX_UDP];
    int received = 0;
    unsigned int result = comm->ReceiveUDP(info, buffer, sizeof(buffer), &received, kPeerTimeout);
    text->assign(buffer, received > 0 ? received : 0);
    return result == CX_OK && received > 0;
}

void RunUdp(TCPcomm* comm, unsigned short peerPort)
{
    ConnectionInfo info;
    Check(comm->CreateUDPServer(&info, 0) == CX_OK, "endpoint created");
    info.SetClientName("127.0.0.1");
    info.SetClientPort(peerPort);
    char hello[] = "hello from corvix";
    int sent = 0;
    Check(comm->SendUDP(&info, hello, static_cast<int>(strlen(hello)), &sent, kPeerTimeout) == CX_OK, "hello sent");
    std::string text;
    Check(ReceiveText(comm, &info, &text) && text == "reply:hello from corvix", "reply received");
    Check(info.ClientPort() == peerPort, "reply came from the peer");

    // The peer now speaks first from another socket; the answer goes there.
    Check(ReceiveText(comm, &info, &text) && text == "peer first", "peer's datagram received");
    Check(info.ClientPort() != peerPort && strcmp(info.ClientName(), "127.0.0.1") == 0, "sender replaced");
    char ack[] = "ack";
    Check(comm->SendUDP(&info, ack, 3, &sent, kPeerTimeout) == CX_OK && sent == 3, "ack sent");
    comm->CloseUDPServer(&info);
}

void RunRlogin(TCPcomm* comm, const std::string& mode)
{
    ConnectionInfo info;
    info.SetServerName("127.0.0.1");
    Timer clock;
    unsigned int result = comm->rlogin(&info);
    float seconds = clock.Elapsed();
    printf("rlogin answered 0x%x after %.2f s on port %u\n", result, seconds, info.ServerPort());
    Check(result == CX_OK, "rlogin succeeded");
    Check(info.ServerPort() == 513, "service port 513");
    Check(info.BytesSent() == 15, "start-up record and zero byte sent");
    // Only the lower bound of the wait is checked: a loaded machine may
    // stretch it, never shorten it.  That an answering peer's reply was
    // read shows below: the next read finds the session closed, not the
    // reply's zero byte.
    if (mode == "silent")
        Check(seconds >= 1.9f, "a silent peer is waited for about 2 s");
    if (mode == "garbage") {
        Check(info.BytesReceived() == kRloginReplySize, "the reply read 80 bytes at most");
        char rest[kGarbageSize - kRloginReplySize];
        Check(comm->Receive(&info, rest, sizeof(rest), 3.0f) == CX_OK, "the rest is left for the client");
        bool same = true;
        for (int i = 0; i < kGarbageSize - kRloginReplySize; ++i)
            same = same && static_cast<unsigned char>(rest[i]) == (((i + kRloginReplySize) * 37 + 11) & 0xFF);
        Check(same, "the rest arrives in order");
    }
    char byte = 0;
    Check(comm->Receive(&info, &byte, 1, 5.0f) == CX_ERR_CLOSED, "the peer closes after the exchange");
    comm->Disconnect(&info);
}

constexpr float kServedTimeout = 3.0f;
constexpr int kServedSize = 100;

// Each served connection says "r" and receives once; one that starts with "stop" ends
// the server.
void ServedHandler(ConnectionInfo* connection)
{
    TCPcomm* comm = static_cast<TCPcomm*>(connection->Param());
    char buffer[kServedSize + 1] = {};
    // Tells the peer that the receive is about to start.
    send(connection->ClientSocket(), "r", 1, 0);
    unsigned int result = comm->Receive(connection, buffer, kServedSize, kServedTimeout);
    printf("handler answered 0x%x\n", result);
    fflush(stdout);
    if (result == CX_OK && strncmp(buffer, "stop", 4) == 0)
        comm->StopServer();
}

void RunServe(TCPcomm* comm, unsigned short port)
{
    Check(comm->Serve(port, ServedHandler, comm) == CX_OK, "served until stopped");
    long records = -1;
    long threads = -1;
    for (int i = 0; i < 100; ++i) {
        cxLiveConnectionCounts(&records, &threads);
        if (records == 0 && threads == 0)
            break;
        Sleep(50);
    }
    printf("live records %ld, threads %ld\n", records, threads);
    Check(records == 0 && threads == 0, "every connection ended");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: corvix_peerhost udp PEER_PORT | serve PORT | rlogin ok|silent|garbage\n");
        return 2;
    }
    TCPcomm* comm = static_cast<TCPcomm*>(CorvixCreate(1));
    comm->RegisterErrorHandler(PrintReport);
    if (!comm->Init(nullptr))
        return 3;
    std::string command = argv[1];
    if (command == "udp")
        RunUdp(comm, static_cast<unsigned short>(atoi(argv[2])));
    else if (command == "serve")
        RunServe(comm, static_cast<unsigned short>(atoi(argv[2])));
    else if (command == "rlogin")
        RunRlogin(comm, argv[2]);
    else
        Check(false, "known command");
    CorvixDestroy(comm);
    printf("%d failures\n", s_failures);
    return s_failures == 0 ? 0 : 1;
}

// Serving TCP connections with one thread per connection.
#include "CorvixTestSupport.h"

#include <atomic>
#include <mutex>

using namespace cxtest;

namespace {

class CorvixServer : public TransportTest {};

// Returns at once, for tests that need a listening server but not what happens on its connections.
void IgnoreConnection(ConnectionInfo*) {}

// The rows are chosen to show the order of the checks: with a null handler the answer is
// CX_ERR_NO_HANDLER whatever the port, and 1024 is refused before any bind is tried. The last row
// needs the first server to be listening already, hence the probe connection before it.
TEST_F(CorvixServer, ChecksHandlerThenPortThenBind)
{
    struct Case {
        bool handler;
        unsigned short port;
        unsigned int result;
        const char* report;
    };
    unsigned short served = FreePort();
    ServerRun first(m_comm, served, IgnoreConnection, nullptr);
    SOCKET probe = PlainConnect(served); // the first server now listens
    ASSERT_NE(INVALID_SOCKET, probe);
    closesocket(probe);
    // Drops whatever was reported so far, because each case below counts exactly one report.
    TakeReports();
    const Case cases[] = {
        {false, 80, CX_ERR_NO_HANDLER, "Invalid server thread."},
        {false, 2000, CX_ERR_NO_HANDLER, "Invalid server thread."},
        {true, 1024, CX_ERR_BAD_PORT, "Invalid port to serve on."},
        {true, served, CX_ERR_BIND, "Port already in use."},
    };
    // A second object is needed because m_comm is inside Serve on the thread of ServerRun while
    // the cases run.
    TCPcomm* second = static_cast<TCPcomm*>(CorvixCreate(1));
    second->RegisterErrorHandler(CollectReport);
    second->Init(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.port);
        EXPECT_EQ(c.result, second->Serve(c.port, c.handler ? IgnoreConnection : nullptr, nullptr));
        std::vector<Report> reports = TakeReports();
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(CX_LEVEL_FAILURE, reports[0].level);
        EXPECT_EQ(c.report, reports[0].text);
    }
    CorvixDestroy(second);
    EXPECT_EQ(CX_OK, first.Stop());
    EXPECT_TRUE(TakeReports().empty());
}

// Filled on the connection's thread and read on the test's thread. The lock guards the plain
// fields; `done` is atomic so that the test can poll it without the lock.
struct SeenConnection {
    std::mutex lock;
    std::string clientName;
    unsigned short clientPort = 0;
    unsigned long clientAddress = 0;
    unsigned short serverPort = 0;
    void* ptr = nullptr;
    void* param = nullptr;
    std::atomic<bool> done{false};
};

void RecordConnection(ConnectionInfo* connection)
{
    SeenConnection* seen = static_cast<SeenConnection*>(connection->Param());
    {
        std::lock_guard<std::mutex> hold(seen->lock);
        seen->clientName = connection->ClientName();
        seen->clientPort = connection->ClientPort();
        seen->clientAddress = connection->ClientAddress();
        seen->serverPort = connection->ServerPort();
        seen->ptr = connection->Ptr();
        seen->param = connection->Param();
    }
    // Set last, after the lock is released, so a test that sees it finds every field filled.
    seen->done = true;
}

TEST_F(CorvixServer, HandlerSeesItsConnectionAndThePeerSeesItClosed)
{
    unsigned short port = FreePort();
    // Declared before the server, so it is destroyed after it and outlives the handler's pointer
    // to it.
    SeenConnection seen;
    ServerRun server(m_comm, port, RecordConnection, &seen);
    SOCKET peer = PlainConnect(port);
    ASSERT_NE(INVALID_SOCKET, peer);
    ASSERT_TRUE(WaitUntil([&] { return seen.done.load(); }, 5000));
    // The handler never closes its socket, so the end of the connection seen here comes from the
    // server after the handler returned.
    EXPECT_TRUE(PlainSeesClosed(peer));
    EXPECT_TRUE(WaitUntil([] { return LiveRecords() == 0; }, 5000));
    std::lock_guard<std::mutex> hold(seen.lock);
    EXPECT_EQ("127.0.0.1", seen.clientName);
    EXPECT_EQ(LocalPort(peer), seen.clientPort);
    EXPECT_EQ(static_cast<unsigned long>(INADDR_LOOPBACK), seen.clientAddress);
    EXPECT_EQ(port, seen.serverPort);
    // Ptr carries the handler itself and Param the pointer given to Serve.
    EXPECT_EQ(reinterpret_cast<void*>(RecordConnection), seen.ptr);
    EXPECT_EQ(&seen, seen.param);
    closesocket(peer);
    EXPECT_EQ(CX_OK, server.Stop());
}

constexpr int kConcurrentClients = 4;
// Shared by all handler threads of one test; the test sets both to zero before its server starts.
std::atomic<int> s_entered{0};
std::atomic<int> s_sawAll{0};

// Works as a barrier: each handler stays until all four have entered or 5 s have passed. Were
// connections served one after another, the first three would time out at counts 1, 2 and 3 and
// only the last would see 4, which leaves s_sawAll at 1 instead of 4.
void WaitForAllClients(ConnectionInfo*)
{
    ++s_entered;
    if (WaitUntil([] { return s_entered.load() == kConcurrentClients; }, 5000))
        ++s_sawAll;
}

TEST_F(CorvixServer, ServesClientsConcurrently)
{
    s_entered = 0;
    s_sawAll = 0;
    unsigned short port = FreePort();
    ServerRun server(m_comm, port, WaitForAllClients, nullptr);
    SOCKET peers[kConcurrentClients];
    for (SOCKET& peer : peers)
        peer = PlainConnect(port);
    for (SOCKET peer : peers) {
        // The close follows the handler's return, so after this loop the counters have their final
        // values.
        EXPECT_TRUE(PlainSeesClosed(peer));
        closesocket(peer);
    }
    EXPECT_EQ(kConcurrentClients, s_sawAll.load());
    EXPECT_EQ(CX_OK, server.Stop());
}

TEST_F(CorvixServer, StopEndsServeQuietlyAndServeWorksAgain)
{
    m_comm->StopServer(); // nothing served: nothing happens
    unsigned short port = FreePort();
    // Both rounds use the same object and the same port, so the second one fails if the first
    // leaves the port bound or the object marked as stopped.
    for (int round = 0; round < 2; ++round) {
        SeenConnection seen;
        ServerRun server(m_comm, port, RecordConnection, &seen);
        SOCKET peer = PlainConnect(port);
        ASSERT_NE(INVALID_SOCKET, peer) << "round " << round;
        EXPECT_TRUE(WaitUntil([&] { return seen.done.load(); }, 5000));
        closesocket(peer);
        EXPECT_EQ(CX_OK, server.Stop());
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(CorvixServer, CloseAfterStopLeavesAReusedSocketNumberAlone)
{
    unsigned short port = FreePort();
    {
        // The inner block ends the server completely before the next socket is made, which gives
        // that socket the chance to get the old number.
        ServerRun server(m_comm, port, IgnoreConnection, nullptr);
        EXPECT_EQ(CX_OK, server.Stop());
    }
    // The stopped listener's number is free for the next socket; a second
    // close of it would take this one.
    unsigned short otherPort = 0;
    SOCKET other = PlainListen(&otherPort);
    m_comm->Close();
    // Nobody accepts here: the system completes the connection from the backlog as long as the
    // listener is still open.
    SOCKET peer = PlainConnect(otherPort);
    EXPECT_NE(INVALID_SOCKET, peer);
    closesocket(peer);
    closesocket(other);
}

// What a handler that mixes Corvix calls with its own blocking calls saw.
struct MixedRun {
    TCPcomm* comm = nullptr;
    // The results are atomics because the handler's thread writes them and the test's thread reads
    // them.
    std::atomic<unsigned int> timedOut{0};
    std::atomic<unsigned int> sent{0};
    std::atomic<int> rawAfterTimeOut{0};
    std::atomic<unsigned int> received{0};
    std::atomic<int> rawAfterReceive{0};
    std::atomic<bool> done{false};
};

// A blocking recv of the handler's own: the count, or minus the error.
int RawReceive(SOCKET socket, int size)
{
    // `size` must not exceed these 16 bytes; both callers pass 3. A socket left non-blocking would
    // show as -10035, the negated WSAEWOULDBLOCK, instead of a count.
    char buffer[16];
    int count = recv(socket, buffer, size, 0);
    return count == SOCKET_ERROR ? -WSAGetLastError() : count;
}

// The steps match the peer's side of the test one by one. Receive times out while the peer is
// silent, "go" tells the peer to start, then the raw recv takes "raw", Receive takes "end" and the
// last raw recv takes "two". Each read asks for 3 bytes, so "raw" and "end" stay apart even though
// they are sent back to back.
void MixCorvixAndRawCalls(ConnectionInfo* connection)
{
    MixedRun* run = static_cast<MixedRun*>(connection->Param());
    char buffer[3];
    run->timedOut = run->comm->Receive(connection, buffer, sizeof(buffer), 0.3f);
    char go[] = "go";
    run->sent = run->comm->Send(connection, go, 2, 2.0f);
    run->rawAfterTimeOut = RawReceive(connection->ClientSocket(), 3);
    run->received = run->comm->Receive(connection, buffer, sizeof(buffer), 2.0f);
    run->rawAfterReceive = RawReceive(connection->ClientSocket(), 3);
    run->done = true;
}

TEST_F(CorvixServer, HandlersOwnCallsStayBlockingAroundSendAndReceive)
{
    constexpr DWORD kPeerPauseMs = 300;
    unsigned short port = FreePort();
    MixedRun run;
    run.comm = m_comm;
    ServerRun server(m_comm, port, MixCorvixAndRawCalls, &run);
    SOCKET peer = PlainConnect(port);
    ASSERT_NE(INVALID_SOCKET, peer);
    char go[2] = {};
    ASSERT_EQ(2, recv(peer, go, 2, 0)); // after the handler's time-out
    // Each pause is longer than a non-blocking call would take to fail.
    Sleep(kPeerPauseMs);
    send(peer, "raw", 3, 0);
    send(peer, "end", 3, 0);
    // The second pause does the same for the raw recv that follows a successful Receive.
    Sleep(kPeerPauseMs);
    send(peer, "two", 3, 0);
    ASSERT_TRUE(WaitUntil([&] { return run.done.load(); }, 5000));
    EXPECT_EQ(CX_ERR_RECEIVE_TIMEOUT, run.timedOut.load());
    EXPECT_EQ(CX_OK, run.sent.load());
    EXPECT_EQ(3, run.rawAfterTimeOut.load());
    EXPECT_EQ(CX_OK, run.received.load());
    EXPECT_EQ(3, run.rawAfterReceive.load());
    EXPECT_TRUE(PlainSeesClosed(peer));
    closesocket(peer);
    EXPECT_EQ(CX_OK, server.Stop());
    EXPECT_TRUE(TakeReports().empty());
}

// Runs on the connection's thread, while Serve is still active on another one.
void StopFromHandler(ConnectionInfo* connection)
{
    static_cast<TCPcomm*>(connection->Param())->StopServer();
}

TEST_F(CorvixServer, StopFromAHandlerEndsServe)
{
    unsigned short port = FreePort();
    ServerRun server(m_comm, port, StopFromHandler, m_comm);
    SOCKET peer = PlainConnect(port);
    ASSERT_NE(INVALID_SOCKET, peer);
    EXPECT_TRUE(PlainSeesClosed(peer));
    closesocket(peer);
    // Join only waits, so Serve can have returned for no other reason than the handler's call.
    EXPECT_EQ(CX_OK, server.Join());
    EXPECT_TRUE(TakeReports().empty());
}

} // namespace

// Peers that misbehave against a served connection: each ends with a clear
// result, no stuck thread and no connection record left.
#include "CorvixTestSupport.h"

#include <atomic>
#include <cstring>
#include <string>

using namespace cxtest;

namespace {

constexpr int kChunk = 64 * 1024;
// Bytes behind the 100 that Receive may fill; a changed one shows a write past the given size.
constexpr int kGuardSize = 16;
constexpr char kGuard = '#';

// What the handler did, handed to it through Param.
struct HandlerRun {
    TCPcomm* comm = nullptr;
    float timeout = 1.0f;
    // Keeps this start value when SendUntilFailure gets through all its chunks without a failure.
    std::atomic<unsigned int> result{0xFFFFFFFF};
    std::atomic<bool> started{false};
    // Set last by both handlers, so a test that has seen it can read the other fields. It stays
    // true after the first connection; a test with several connections counts `finished` instead.
    std::atomic<bool> done{false};
    std::atomic<int> finished{0};
    std::atomic<int> succeeded{0};
    std::atomic<bool> guardIntact{true};
    std::atomic<int> bytes{0};
};

HandlerRun* RunOf(ConnectionInfo* connection)
{
    return static_cast<HandlerRun*>(connection->Param());
}

// Asks for 100 bytes in a buffer of 116 and checks that the 16 behind them are untouched. The run
// is shared by all connections of a test, so guardIntact is only ever combined, and one damaged
// guard stays visible.
void ReceiveOnce(ConnectionInfo* connection)
{
    HandlerRun* run = RunOf(connection);
    char buffer[100 + kGuardSize];
    memset(buffer, kGuard, sizeof(buffer));
    run->started = true;
    unsigned int result = run->comm->Receive(connection, buffer, 100, run->timeout);
    for (int i = 100; i < 100 + kGuardSize; ++i)
        run->guardIntact = run->guardIntact && buffer[i] == kGuard;
    run->result = result;
    if (result == CX_OK)
        ++run->succeeded;
    // Counted after `succeeded`, so a test that waits for this number reads a complete count of
    // successes.
    ++run->finished;
    run->done = true;
}

// Sends until a send fails, at most 512 chunks.
void SendUntilFailure(ConnectionInfo* connection)
{
    HandlerRun* run = RunOf(connection);
    std::string chunk(kChunk, 'x');
    run->started = true;
    // The limit is 512 * 64 KiB = 32 MiB, which keeps the handler from running on forever if no
    // send fails.
    for (int i = 0; i < 512; ++i) {
        unsigned int result = run->comm->Send(connection, &chunk[0], kChunk, run->timeout);
        if (result != CX_OK) {
            run->result = result;
            break;
        }
        run->bytes += kChunk;
    }
    run->done = true;
}

// Each test sets the time-out, starts a server with one of the handlers above and plays the bad
// peer with a plain socket. Handlers run on connection threads and hold a pointer to m_run, so the
// server has to be stopped before the fixture goes away.
class CorvixBadPeer : public TransportTest {
  protected:
    void SetUp() override
    {
        // Comes first because m_comm is taken from the base fixture.
        TransportTest::SetUp();
        m_run.comm = m_comm;
        m_port = FreePort();
    }
    // The address of m_run travels as the server's parameter and reaches the handlers through
    // RunOf.
    void Serve(CorvixConnectionHandler handler) { m_server.reset(new ServerRun(m_comm, m_port, handler, &m_run)); }
    void TearDown() override
    {
        // Empty when a test has already stopped and released its server.
        if (m_server) {
            EXPECT_EQ(CX_OK, m_server->Stop());
        }
        m_server.reset();
        TransportTest::TearDown();
    }
    // The limit of 10 seconds turns a stuck handler into a failed test instead of a hanging run.
    bool HandlerDone()
    {
        return WaitUntil([this] { return m_run.done.load(); }, 10000);
    }
    bool HandlerStarted()
    {
        return WaitUntil([this] { return m_run.started.load(); }, 10000);
    }

    HandlerRun m_run;
    unsigned short m_port = 0;
    std::unique_ptr<ServerRun> m_server;
};

// The peer connects and then stays silent, so only the time-out of 0.5 seconds can end the
// receive.
TEST_F(CorvixBadPeer, HalfOpenPeerEndsTheReceiveAtItsTimeOut)
{
    m_run.timeout = 0.5f;
    Serve(ReceiveOnce);
    SOCKET peer = PlainConnect(m_port);
    ASSERT_TRUE(HandlerDone());
    EXPECT_EQ(CX_ERR_RECEIVE_TIMEOUT, m_run.result.load());
    // The handler sets `done` before it returns, and ConnectionThread closes the socket after
    // that, so the peer may have to wait a moment for the end.
    EXPECT_TRUE(PlainSeesClosed(peer));
    closesocket(peer);
    // A receive that times out is told by its result alone, with no report at any level.
    EXPECT_TRUE(TakeReports().empty());
}

// A reset by the peer is covered against the native peer (corvix_peer.py):
// two sockets of one Wine process resetting each other can hang the close.
TEST_F(CorvixBadPeer, PeerClosingDuringReceiveIsReported)
{
    m_run.timeout = 5.0f;
    Serve(ReceiveOnce);
    SOCKET peer = PlainConnect(m_port);
    ASSERT_TRUE(HandlerStarted());
    // `started` is set just before Receive is called; the pause lets the handler get into the
    // call, so that the close meets a waiting receive.
    Sleep(100);
    closesocket(peer);
    ASSERT_TRUE(HandlerDone());
    EXPECT_EQ(CX_ERR_CLOSED, m_run.result.load());
    std::vector<std::string> failures = TextsOf(TakeReports(), CX_LEVEL_FAILURE);
    ASSERT_EQ(1u, failures.size());
    EXPECT_EQ("Session closed by remote host.", failures[0]);
}

// The peer leaves while the handler is sending. The exact text is left open; the send must fail
// and at least one failure must be reported.
TEST_F(CorvixBadPeer, SendToAVanishedPeerFailsWithoutHanging)
{
    m_run.timeout = 1.0f;
    Serve(SendUntilFailure);
    SOCKET peer = PlainConnect(m_port);
    ASSERT_TRUE(HandlerStarted());
    closesocket(peer);
    ASSERT_TRUE(HandlerDone());
    EXPECT_EQ(CX_ERR_SEND, m_run.result.load());
    EXPECT_FALSE(TextsOf(TakeReports(), CX_LEVEL_FAILURE).empty());
}

// The peer stays connected but never reads, so the buffers on both sides fill up until a send can
// make no progress within 0.5 seconds.
TEST_F(CorvixBadPeer, SlowReaderEndsTheSendAtItsTimeOut)
{
    m_run.timeout = 0.5f;
    Serve(SendUntilFailure);
    SOCKET peer = PlainConnect(m_port);
    ASSERT_TRUE(HandlerDone());
    EXPECT_EQ(CX_ERR_SEND, m_run.result.load());
    std::vector<std::string> failures = TextsOf(TakeReports(), CX_LEVEL_FAILURE);
    ASSERT_EQ(1u, failures.size());
    EXPECT_EQ("Timeout while sending TCP packet.", failures[0]);
    // At least one whole chunk was accepted first, so the time-out came from the full buffers and
    // not from the first send.
    EXPECT_GT(m_run.bytes.load(), 0);
    closesocket(peer);
}

TEST_F(CorvixBadPeer, ManyConnectAndCloseLeaveNoThreadBehind)
{
    constexpr int kRounds = 40;
    m_run.timeout = 2.0f;
    Serve(ReceiveOnce);
    // One served connection first, so that threads the socket layer starts
    // for itself are in the baseline.
    SOCKET first = PlainConnect(m_port);
    closesocket(first);
    ASSERT_TRUE(WaitUntil([this] { return m_run.finished.load() == 1; }, 5000));
    // Taken while the server's own thread is running, which is why the last check expects one
    // thread fewer.
    int threadsBefore = ThreadCount();

    for (int i = 0; i < kRounds; ++i) {
        SOCKET peer = PlainConnect(m_port);
        ASSERT_NE(INVALID_SOCKET, peer) << "round " << i;
        closesocket(peer);
    }
    // The server goes on.
    SOCKET peer = PlainConnect(m_port);
    // Exactly the 100 bytes that ReceiveOnce asks for, so this is the one connection whose receive
    // succeeds.
    send(peer, std::string(100, 'z').data(), 100, 0);
    // The first connection, the 40 rounds and this last one: 1 + 40 + 1 = 42 handlers.
    EXPECT_TRUE(WaitUntil([this] { return m_run.finished.load() == kRounds + 2; }, 10000))
        << m_run.finished.load() << " handlers finished";
    EXPECT_EQ(1, m_run.succeeded.load());
    closesocket(peer);
    EXPECT_EQ(CX_OK, m_server->Stop());
    // Released here so that TearDown does not stop the server a second time.
    m_server.reset();
    // Records and threads are counted down only after the handler has returned, so the counts may
    // reach zero a little after `finished` is complete.
    EXPECT_TRUE(WaitUntil([] { return LiveThreads() == 0 && LiveRecords() == 0; }, 5000));
    // Every connection thread and Serve's own thread have ended.
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= threadsBefore - 1; }, 5000))
        << ThreadCount() << " threads, " << threadsBefore << " while serving";
}

TEST_F(CorvixBadPeer, GarbageIsTakenAsDataWithinTheBuffer)
{
    m_run.timeout = 0.0f;
    Serve(ReceiveOnce);
    SOCKET peer = PlainConnect(m_port);
    std::string garbage;
    // 131 is odd, so the values repeat only after 256 steps and include zero and bytes above 127:
    // 0, 131, 6, 137 and so on.
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 131) & 0xFF);
    send(peer, garbage.data(), static_cast<int>(garbage.size()), 0);
    ASSERT_TRUE(HandlerDone());
    // Of the 5000 bytes sent, the one Receive takes at most 100; the rest must not reach the
    // guard.
    EXPECT_EQ(CX_OK, m_run.result.load());
    EXPECT_TRUE(m_run.guardIntact.load());
    closesocket(peer);
    // Taken and dropped, as this test makes no claim about reports.
    TakeReports();
}

} // namespace

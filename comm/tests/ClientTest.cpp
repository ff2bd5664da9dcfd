// The TCP client against plain WinSock peers in this program.
#include "CorvixTestSupport.h"

#include <cstring>

using namespace cxtest;

namespace {

// A Corvix client connected to a plain peer that this test drives.
class CorvixClient : public TransportTest {
  protected:
    // Relies on the base set-up for m_comm. The record gets its name and port here but no address,
    // so a test's first Connect has to resolve the name.
    void SetUp() override
    {
        TransportTest::SetUp();
        // Fills m_port with the port the system picked, so it must run before SetServerPort copies
        // that port into the record.
        m_listener = PlainListen(&m_port);
        m_info.SetServerName("127.0.0.1");
        m_info.SetServerPort(m_port);
    }
    // Also runs after a test that stopped at a failed ASSERT. The connection must be given up
    // before the base class waits for live records to reach zero and then destroys m_comm.
    void TearDown() override
    {
        m_comm->Disconnect(&m_info);
        if (m_peer != INVALID_SOCKET)
            closesocket(m_peer);
        closesocket(m_listener);
        TransportTest::TearDown();
    }
    // One thread can play both ends: the listener's backlog lets Connect succeed before
    // PlainAccept is called. The reports of connecting are dropped at the end, so a test counts
    // only what its own calls report.
    void ConnectPeer()
    {
        ASSERT_EQ(CX_OK, m_comm->Connect(&m_info));
        m_peer = PlainAccept(m_listener);
        ASSERT_NE(INVALID_SOCKET, m_peer);
        TakeReports();
    }

    SOCKET m_listener = INVALID_SOCKET;
    SOCKET m_peer = INVALID_SOCKET;
    unsigned short m_port = 0;
    ConnectionInfo m_info;
};

// With time-out 0 a short read is enough: 10 bytes into a 100-byte buffer end with CX_OK, while
// silence still ends after 2 to 3 seconds. A positive time-out sets the wait itself, and a close
// ends Receive well before the 3 seconds it was given.
TEST_F(CorvixClient, ReceiveEndsByModeTimeOutOrClose)
{
    enum class Peer { Sends10, Silent, Closes };
    struct Case {
        Peer peer;
        float timeout;
        unsigned int result;
        float minSeconds;
        float maxSeconds;
        const char* report;
    };
    const Case cases[] = {
        {Peer::Sends10, 0.0f, CX_OK, 0.0f, 1.0f, nullptr},
        {Peer::Silent, 0.0f, CX_ERR_RECEIVE_TIMEOUT, 2.0f, 3.0f, nullptr},
        {Peer::Silent, 0.5f, CX_ERR_RECEIVE_TIMEOUT, 0.5f, 1.2f, nullptr},
        {Peer::Closes, 3.0f, CX_ERR_CLOSED, 0.0f, 1.0f, "Session closed by remote host."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "peer " << static_cast<int>(c.peer) << ", time-out " << c.timeout);
        ConnectPeer();
        if (c.peer == Peer::Sends10)
            send(m_peer, "0123456789", 10, 0);
        // The close comes before Receive, so the 3-second limit plays no part. Clearing m_peer
        // keeps the end of the round and TearDown from closing the same handle again.
        if (c.peer == Peer::Closes) {
            closesocket(m_peer);
            m_peer = INVALID_SOCKET;
        }
        char buffer[100] = {};
        Timer clock;
        unsigned int result = m_comm->Receive(&m_info, buffer, sizeof(buffer), c.timeout);
        float seconds = clock.Elapsed();
        EXPECT_EQ(c.result, result);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // Holds for the first row too: its 10 bytes reach the buffer but are not counted in this
        // mode.
        EXPECT_EQ(0u, m_info.BytesReceived());
        if (c.peer == Peer::Sends10) {
            EXPECT_EQ(0, memcmp(buffer, "0123456789", 10));
        }
        std::vector<Report> reports = TakeReports();
        // Must be an ASSERT, because reports[0] is read next and would not exist in an empty list.
        ASSERT_EQ(c.report ? 1u : 0u, reports.size());
        if (c.report) {
            EXPECT_EQ(c.report, reports[0].text);
        }
        // Frees the record for the next round, which connects again with the same name and port.
        m_comm->Disconnect(&m_info);
        if (m_peer != INVALID_SOCKET)
            closesocket(m_peer);
        m_peer = INVALID_SOCKET;
    }
}

// Here the time-out is positive and the buffers are filled completely, so the counters are
// expected to match: 300 sent, then 5000 received on a second connection.
TEST_F(CorvixClient, SendAndReceiveCountWholeBuffers)
{
    ConnectPeer();
    std::string data(300, 'd');
    EXPECT_EQ(CX_OK, m_comm->Send(&m_info, &data[0], 300, 2.0f));
    EXPECT_EQ(300u, m_info.BytesSent());
    // PlainReadAll reads until the stream ends or its time runs out, so closing first lets it
    // return as soon as the 300 bytes are in.
    m_comm->Disconnect(&m_info);
    EXPECT_EQ(data, PlainReadAll(m_peer));

    ConnectPeer();
    std::string reply(5000, 'r');
    // TCP may deliver these 5000 bytes in several pieces; Receive has to go on until the buffer is
    // full.
    send(m_peer, reply.data(), static_cast<int>(reply.size()), 0);
    std::string got(5000, '\0');
    EXPECT_EQ(CX_OK, m_comm->Receive(&m_info, &got[0], 5000, 2.0f));
    EXPECT_EQ(reply, got);
    EXPECT_EQ(5000u, m_info.BytesReceived());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(CorvixClient, ConnectedSocketStaysNonBlockingAroundSendAndReceive)
{
    ConnectPeer();
    char data[] = "abc";
    EXPECT_EQ(CX_OK, m_comm->Send(&m_info, data, 3, 2.0f));
    char buffer[3];
    EXPECT_EQ(CX_ERR_RECEIVE_TIMEOUT, m_comm->Receive(&m_info, buffer, sizeof(buffer), 0.2f));
    send(m_peer, "xyz", 3, 0);
    EXPECT_EQ(CX_OK, m_comm->Receive(&m_info, buffer, sizeof(buffer), 2.0f));
    // Nothing more has come: the client's own call fails at once.
    EXPECT_EQ(SOCKET_ERROR, recv(m_info.ClientSocket(), buffer, sizeof(buffer), 0));
    // The three bytes were already taken by Receive and the peer stays open, so a blocking socket
    // would hang in that recv. The error code has to be read before another WinSock call replaces
    // it.
    EXPECT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(CorvixClient, ConnectResolvesOnlyWithoutAnAddress)
{
    // A set address is used as it stands: the name is never looked up.
    m_info.SetServerName("not-looked-up.invalid");
    // The record holds the address in host byte order, 0x7F000001, without htonl.
    m_info.SetServerAddress(INADDR_LOOPBACK);
    ConnectPeer();
    EXPECT_STREQ("not-looked-up.invalid", m_info.ServerName());
    m_comm->Disconnect(&m_info);

    // Zero marks the address as not set, which makes the next Connect resolve the name.
    m_info.SetServerAddress(0);
    m_info.SetServerName("127.0.0.1");
    // Calls Connect directly because ConnectPeer would throw away the report checked below. This
    // second connection stays unaccepted in the backlog.
    ASSERT_EQ(CX_OK, m_comm->Connect(&m_info));
    EXPECT_EQ(static_cast<unsigned long>(INADDR_LOOPBACK), m_info.ServerAddress());
    EXPECT_STREQ("127.0.0.1", m_info.ServerName());
    EXPECT_NE(INVALID_SOCKET, m_info.ClientSocket());
    EXPECT_EQ(0, m_info.ClientPort());
    std::vector<Report> reports = TakeReports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(CX_LEVEL_INFO, reports[0].level);
    EXPECT_EQ("Connected to 127.0.0.1", reports[0].text);
}

TEST_F(CorvixClient, FailedConnectLeavesNoSocket)
{
    struct Case {
        const char* name;
        unsigned short port;
        unsigned int result;
        const char* report;
    };
    // FreePort has closed its probe socket again, so nothing listens there and the connection is
    // refused.
    const Case cases[] = {
        {"no-such-host.invalid", m_port, CX_ERR_RESOLVE, "Host no-such-host.invalid not found."},
        {"127.0.0.1", FreePort(), CX_ERR_CONNECT, "Connection refused. No one listening."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An address left in the record would be used instead of the name, and the first row would
        // never reach the lookup.
        m_info.SetServerAddress(0);
        m_info.SetServerName(c.name);
        m_info.SetServerPort(c.port);
        m_info.SetClientSocket(INVALID_SOCKET);
        EXPECT_EQ(c.result, m_comm->Connect(&m_info));
        EXPECT_EQ(INVALID_SOCKET, m_info.ClientSocket());
        // Filters by level, so only failures count towards the single expected report.
        std::vector<std::string> failures = TextsOf(TakeReports(), CX_LEVEL_FAILURE);
        ASSERT_EQ(1u, failures.size());
        EXPECT_EQ(c.report, failures[0]);
    }
}

TEST_F(CorvixClient, HostAddressOfDottedAndUnknownNames)
{
    unsigned long address = 0;
    char resolved[CX_TEXT_SIZE] = "";
    char name[] = "127.0.0.1";
    EXPECT_EQ(CX_OK, m_comm->GetHostAddress(&address, name, resolved));
    // GetHostAddress gives network byte order, unlike the record's ServerAddress, which Connect
    // fills in host order.
    EXPECT_EQ(htonl(INADDR_LOOPBACK), address);
    EXPECT_STREQ("127.0.0.1", resolved);

    char unknown[] = "no-such-host.invalid";
    EXPECT_EQ(CX_ERR_RESOLVE, m_comm->GetHostAddress(&address, unknown, resolved));
    std::vector<Report> reports = TakeReports();
    // One report for two calls: the dotted name resolved without any.
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("Host no-such-host.invalid not found.", reports[0].text);
}

TEST_F(CorvixClient, OverlongHostNamesAreCutNeverOverrun)
{
    constexpr char kGuard = '#';
    struct Case {
        std::string name;
        unsigned int result;
    };
    // Dotted text followed by more is taken as the address by WinSock.
    const Case cases[] = {{std::string(1500, 'h'), CX_ERR_RESOLVE}, {"127.0.0.1 " + std::string(1000, 't'), CX_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 12));
        std::string name = c.name;
        // The 16 guard characters lie just past the CX_TEXT_SIZE bytes the callee may write; a
        // longer write would change them.
        std::string resolved(CX_TEXT_SIZE + 16, kGuard);
        // Makes the buffer an empty string, so the length check also holds if a failed lookup
        // writes nothing.
        resolved[0] = '\0';
        unsigned long address = 0;
        EXPECT_EQ(c.result, m_comm->GetHostAddress(&address, &name[0], &resolved[0]));
        EXPECT_EQ(std::string(16, kGuard), resolved.substr(CX_TEXT_SIZE));
        EXPECT_LE(strlen(resolved.c_str()), static_cast<size_t>(CX_TEXT_SIZE - 1));
        for (const Report& report : TakeReports())
            EXPECT_LE(report.text.size(), static_cast<size_t>(CX_TEXT_SIZE - 1));

        // Connect resolves the record's own (already cut) name in place.
        m_info.SetServerAddress(0);
        m_info.SetServerName(c.name.c_str());
        EXPECT_EQ(std::string(c.name, 0, CX_TEXT_SIZE - 1), m_info.ServerName());
        if (c.result == CX_OK) {
            ConnectPeer();
            m_comm->Disconnect(&m_info);
            closesocket(m_peer);
            m_peer = INVALID_SOCKET;
        } else {
            EXPECT_EQ(c.result, m_comm->Connect(&m_info));
        }
        for (const Report& report : TakeReports())
            EXPECT_LE(report.text.size(), static_cast<size_t>(CX_TEXT_SIZE - 1));
    }
}

} // namespace

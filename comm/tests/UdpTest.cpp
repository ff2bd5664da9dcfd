// Datagrams between a Corvix endpoint and plain WinSock peers.
#include "CorvixTestSupport.h"

#include <cstring>

using namespace cxtest;

namespace {

// Binds to port 0, so the system picks a free port, which is read back into `port`. The caller
// closes the socket.
SOCKET PlainUdp(unsigned short* port)
{
    SOCKET endpoint = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(endpoint, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    *port = LocalPort(endpoint);
    return endpoint;
}

// A non-blocking Corvix endpoint on a free port, its peer's address set to
// one plain datagram socket.
class CorvixUdp : public TransportTest {
  protected:
    // The base goes first because it makes m_comm. The peer must exist before its port can be
    // written into m_info.
    void SetUp() override
    {
        TransportTest::SetUp();
        m_peer = PlainUdp(&m_peerPort);
        ASSERT_EQ(CX_OK, m_comm->CreateUDPServer(&m_info, 0));
        m_info.SetClientName("127.0.0.1");
        m_info.SetClientPort(m_peerPort);
    }
    // Undoes SetUp in reverse, while m_comm still exists. One test closes the endpoint itself, so
    // CloseUDPServer has to accept a second call on the same record.
    void TearDown() override
    {
        m_comm->CloseUDPServer(&m_info);
        closesocket(m_peer);
        TransportTest::TearDown();
    }
    void PeerSends(SOCKET from, const std::string& data)
    {
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 was asked for, so the real port is known only from the record that
        // CreateUDPServer filled.
        to.sin_port = htons(m_info.ServerPort());
        sendto(from, data.data(), static_cast<int>(data.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }
    std::string PeerReceives()
    {
        char buffer[2048];
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_peer, &set);
        // Two seconds at most, so a lost datagram fails the test instead of hanging it.
        // "(nothing)" stays distinct from an empty datagram, which gives an empty string. WinSock
        // ignores the first argument of select.
        timeval wait = {2, 0};
        if (select(0, &set, nullptr, nullptr, &wait) <= 0)
            return "(nothing)";
        int count = recv(m_peer, buffer, sizeof(buffer), 0);
        return count < 0 ? "(error)" : std::string(buffer, count);
    }

    ConnectionInfo m_info;
    SOCKET m_peer = INVALID_SOCKET;
    unsigned short m_peerPort = 0;
};

TEST_F(CorvixUdp, SendsUpTo512Bytes)
{
    // One byte more than the limit, so the refused call still points at 513 valid bytes.
    std::string data(513, 'u');
    int sent = 0;
    EXPECT_NE(0, m_info.ServerPort());
    EXPECT_EQ(CX_OK, m_comm->SendUDP(&m_info, &data[0], 512, &sent, 1.0f));
    EXPECT_EQ(512, sent);
    EXPECT_EQ(512u, m_info.BytesSent());
    // SetUp gave the peer only as a name and a port; the numeric address, in host byte order, is
    // there after the send.
    EXPECT_EQ(static_cast<unsigned long>(INADDR_LOOPBACK), m_info.ClientAddress());
    EXPECT_EQ(std::string(512, 'u'), PeerReceives());
    EXPECT_EQ(CX_ERR_UDP_TOO_LONG, m_comm->SendUDP(&m_info, &data[0], 513, &sent, 1.0f));
    std::vector<Report> reports = TakeReports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("Too much data for an UDP packet: 513", reports[0].text);
}

// Covers a record that never had an endpoint and one whose endpoint was closed. Both must fail the
// same way, with one report for each of the two calls, hence two per record.
TEST_F(CorvixUdp, NoEndpointBeforeCreateOrAfterClose)
{
    ConnectionInfo fresh;
    ConnectionInfo* records[] = {&fresh, &m_info};
    m_comm->CloseUDPServer(&m_info);
    for (ConnectionInfo* record : records) {
        char data[8] = "x";
        int count = 7;
        EXPECT_EQ(CX_ERR_NO_UDP, m_comm->SendUDP(record, data, 1, &count, 0.1f));
        EXPECT_EQ(CX_ERR_NO_UDP, m_comm->ReceiveUDP(record, data, sizeof(data), &count, 0.1f));
        std::vector<Report> reports = TakeReports();
        ASSERT_EQ(2u, reports.size());
        for (const Report& report : reports)
            EXPECT_EQ("UDP Not Initialized Error.", report.text);
    }
}

// Silence is no error for this endpoint: the answer is CX_OK with a count of 0, so callers must
// look at the count. Starting from 99 shows that the count is really written.
TEST_F(CorvixUdp, NonBlockingReceiveOfNothingAnswersZeroAfterTheTimeOut)
{
    char buffer[64];
    int received = 99;
    Timer clock;
    EXPECT_EQ(CX_OK, m_comm->ReceiveUDP(&m_info, buffer, sizeof(buffer), &received, 0.3f));
    EXPECT_GE(clock.Elapsed(), 0.3f);
    EXPECT_EQ(0, received);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(CorvixUdp, EachNewSenderBecomesThePeer)
{
    unsigned short otherPort = 0;
    SOCKET other = PlainUdp(&otherPort);
    // Clears the peer set by SetUp, so the first datagram has to supply both name and port.
    m_info.SetClientName("");
    m_info.SetClientPort(0);
    char buffer[64];
    int received = 0;

    PeerSends(m_peer, "one");
    ASSERT_EQ(CX_OK, m_comm->ReceiveUDP(&m_info, buffer, sizeof(buffer), &received, 2.0f));
    EXPECT_EQ(3, received);
    EXPECT_STREQ("127.0.0.1", m_info.ClientName());
    EXPECT_EQ(m_peerPort, m_info.ClientPort());
    // The same sender again leaves the client side as it is.
    m_info.SetClientName("marked");
    PeerSends(m_peer, "two!");
    ASSERT_EQ(CX_OK, m_comm->ReceiveUDP(&m_info, buffer, sizeof(buffer), &received, 2.0f));
    EXPECT_STREQ("marked", m_info.ClientName());
    // The record adds up over calls: 3 bytes of "one" and 4 of "two!".
    EXPECT_EQ(7u, m_info.BytesReceived());

    PeerSends(other, "three");
    ASSERT_EQ(CX_OK, m_comm->ReceiveUDP(&m_info, buffer, sizeof(buffer), &received, 2.0f));
    EXPECT_STREQ("127.0.0.1", m_info.ClientName());
    EXPECT_EQ(otherPort, m_info.ClientPort());
    EXPECT_EQ(static_cast<unsigned long>(INADDR_LOOPBACK), m_info.ClientAddress());
    closesocket(other);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(CorvixUdp, DatagramLargerThanTheBufferIsReportedNeverOverrun)
{
    PeerSends(m_peer, std::string(100, 'b'));
    // Ten bytes are offered to ReceiveUDP; the 16 behind them are a guard.
    char buffer[10 + 16];
    memset(buffer, '#', sizeof(buffer));
    int received = 0;
    EXPECT_EQ(CX_ERR_READ, m_comm->ReceiveUDP(&m_info, buffer, 10, &received, 2.0f));
    EXPECT_EQ(std::string(16, '#'), std::string(buffer + 10, 16));
    std::vector<Report> reports = TakeReports();
    ASSERT_EQ(1u, reports.size());
    // 10040 is WSAEMSGSIZE: WinSock fills the buffer, drops the rest of the datagram and fails the
    // call.
    EXPECT_EQ("Unknown UDP I/O error: 10040.", reports[0].text);
}

} // namespace

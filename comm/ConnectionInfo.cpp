// The connection record and the time-out.
#include "intern/CorvixIntern.h"

using namespace corvix;

// Holds the state of one connection, and measures time-outs against a replaceable clock. The
// transport's connect and resolve steps fill in a record's sockets, addresses and names, its send
// and receive calls add to the byte counts, and the record itself makes no socket calls. A Timer
// notes a start time and compares the time elapsed since with its limit in seconds. All timers
// read the same atomic clock pointer.
ConnectionInfo::ConnectionInfo()
    : m_ptr(nullptr), m_param(nullptr), m_blocking(0), m_useDns(0), m_bytesSent(0), m_bytesReceived(0),
      m_acceptedSocket(0)
{
    ResetClient();
    ResetServer();
    m_clientPort = 0;
    m_serverPort = 0;
}

// Keeps both ports and the blocking and DNS settings. Sockets are overwritten, not closed, so an
// open one must be closed first or its handle is lost.
void ConnectionInfo::Reset()
{
    m_ptr = nullptr;
    m_param = nullptr;
    m_bytesSent = 0;
    m_bytesReceived = 0;
    m_acceptedSocket = 0;
    ResetClient();
    ResetServer();
}

void ConnectionInfo::ResetClient()
{
    // Disconnect takes this value to mean there is nothing to close.
    m_clientSocket = INVALID_SOCKET;
    m_clientAddress = 0;
    m_clientName[0] = '\0';
}

void ConnectionInfo::ResetServer()
{
    m_serverSocket = INVALID_SOCKET;
    // Zero makes Connect look up the server name; any other address is used as it stands.
    m_serverAddress = 0;
    m_serverName[0] = '\0';
}

void ConnectionInfo::SetClientName(const char* name)
{
    CopyBounded(m_clientName, sizeof(m_clientName), name);
}

void ConnectionInfo::SetServerName(const char* name)
{
    CopyBounded(m_serverName, sizeof(m_serverName), name);
}

// The accessors are plain reads and writes, defined here rather than in the
// header so that clients importing them by name find them.

void ConnectionInfo::SetClientSocket(SOCKET socket)
{
    m_clientSocket = socket;
}

SOCKET ConnectionInfo::ClientSocket() const
{
    return m_clientSocket;
}

void ConnectionInfo::SetClientAddress(unsigned long address)
{
    m_clientAddress = address;
}

unsigned long ConnectionInfo::ClientAddress() const
{
    return m_clientAddress;
}

char* ConnectionInfo::ClientName()
{
    return m_clientName;
}

void ConnectionInfo::SetClientPort(unsigned short port)
{
    m_clientPort = port;
}

unsigned short ConnectionInfo::ClientPort() const
{
    return m_clientPort;
}

void ConnectionInfo::SetServerSocket(SOCKET socket)
{
    m_serverSocket = socket;
}

SOCKET ConnectionInfo::ServerSocket() const
{
    return m_serverSocket;
}

// The address is in host byte order: callers apply ntohl before storing it, and ConnectSocket
// applies htonl.
void ConnectionInfo::SetServerAddress(unsigned long address)
{
    m_serverAddress = address;
}

unsigned long ConnectionInfo::ServerAddress() const
{
    return m_serverAddress;
}

// Returns the record's own writable buffer, which Connect and rlogin pass to GetHostAddress as
// both input and output, so the resolved name replaces the given one.
char* ConnectionInfo::ServerName()
{
    return m_serverName;
}

void ConnectionInfo::SetServerPort(unsigned short port)
{
    m_serverPort = port;
}

unsigned short ConnectionInfo::ServerPort() const
{
    return m_serverPort;
}

void ConnectionInfo::AddToBytesSent(unsigned int count)
{
    m_bytesSent += count;
}

void ConnectionInfo::AddToBytesReceived(unsigned int count)
{
    m_bytesReceived += count;
}

unsigned int ConnectionInfo::BytesSent() const
{
    return m_bytesSent;
}

unsigned int ConnectionInfo::BytesReceived() const
{
    return m_bytesReceived;
}

void ConnectionInfo::ResetBytesSent()
{
    m_bytesSent = 0;
}

void ConnectionInfo::ResetBytesReceived()
{
    m_bytesReceived = 0;
}

void* ConnectionInfo::Ptr() const
{
    return m_ptr;
}

void ConnectionInfo::SetPtr(void* ptr)
{
    m_ptr = ptr;
}

void* ConnectionInfo::Param() const
{
    return m_param;
}

void ConnectionInfo::SetParam(void* param)
{
    m_param = param;
}

int ConnectionInfo::Blocking() const
{
    return m_blocking;
}

void ConnectionInfo::SetBlocking(int blocking)
{
    m_blocking = blocking;
}

int ConnectionInfo::UseDns() const
{
    return m_useDns;
}

void ConnectionInfo::SetUseDns(int useDns)
{
    m_useDns = useDns;
}

int ConnectionInfo::AcceptedSocket() const
{
    return m_acceptedSocket;
}

void ConnectionInfo::SetAcceptedSocket(int accepted)
{
    m_acceptedSocket = accepted;
}

namespace {

ULONGLONG TickClock()
{
    return GetTickCount64();
}

std::atomic<CorvixClock> s_clock{TickClock};

} // namespace

Timer::Timer(float limit) : m_limit(limit), m_startMs(0)
{
    Start();
}

void Timer::Start()
{
    m_startMs = s_clock.load()();
}

float Timer::Elapsed() const
{
    // The subtraction is done in whole milliseconds before the conversion, so a large tick count
    // costs no float precision.
    return static_cast<float>(s_clock.load()() - m_startMs) / 1000.0f;
}

bool Timer::IsTimeout() const
{
    // The limit itself is not yet a time-out: with 2.0, 2000 ms gives false and 2001 ms gives
    // true.
    return Elapsed() > m_limit;
}

// Leaves the start time alone, so time already elapsed counts against the new limit.
void Timer::Set(float limit)
{
    m_limit = limit;
}

// Running timers keep start times from the previous clock, so call Start on them after a change.
void Timer::SetClock(CorvixClock clock)
{
    s_clock.store(clock ? clock : TickClock);
}

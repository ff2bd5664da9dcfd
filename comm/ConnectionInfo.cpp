// The connection record and the time-out.
#include "intern/CorvixIntern.h"

using namespace corvix;

ConnectionInfo::ConnectionInfo()
    : m_ptr(nullptr), m_param(nullptr), m_blocking(0), m_useDns(0), m_bytesSent(0), m_bytesReceived(0),
      m_acceptedSocket(0)
{
    ResetClient();
    ResetServer();
    m_clientPort = 0;
    m_serverPort = 0;
}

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
    m_clientSocket = INVALID_SOCKET;
    m_clientAddress = 0;
    m_clientName[0] = '\0';
}

void ConnectionInfo::ResetServer()
{
    m_serverSocket = INVALID_SOCKET;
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
    return static_cast<float>(s_clock.load()() - m_startMs) / 1000.0f;
}

void Timer::SetClock(CorvixClock clock)
{
    s_clock.store(clock ? clock : TickClock);
}

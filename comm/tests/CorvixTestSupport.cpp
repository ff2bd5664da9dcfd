/*
 * Gives the transport tests a shared log of reports, plain WinSock peers on the loopback address,
 * and a way to run a blocking server beside the test. The transport calls CollectReport, possibly
 * from a server thread, and the test empties the log with TakeReports. TransportTest creates the
 * transport before each test and destroys it only after waiting for its connection records and
 * threads to end. ServerRun keeps Serve on a thread of its own until Stop or Join collects its
 * result. The waits on sockets and conditions are polled against a deadline, so a silent peer
 * fails a test instead of hanging it.
 */
#include "CorvixTestSupport.h"

#include <tlhelp32.h>

#include <atomic>
#include <mutex>

namespace cxtest {

namespace {

// Guards s_reports, which server threads may fill while the test's thread empties it.
std::mutex s_reportLock;
std::vector<Report> s_reports;
constexpr DWORD kPollMs = 10;
constexpr DWORD kConnectRetryMs = 5000;
// Test servers listen below the system's range of ephemeral ports: a port
// found free there (by binding port 0) can be taken by any outgoing
// connection on the machine before the server binds it.
constexpr unsigned int kTestPortFirst = 20000;
// With the first port this gives the range 20000 to 31999.
constexpr unsigned int kTestPortCount = 12000;
constexpr unsigned int kPortSpread = 7919;
constexpr int kPortAttempts = 200;

// Port 0 leaves the choice to the system when the address is bound.
sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A listener counts as readable when a connection waits, and a stream also when its peer has
// closed. A time-out and a failed select both give false.
bool WaitReadable(SOCKET socket, DWORD timeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    // 1500 ms, for example, becomes 1 second and 500000 microseconds.
    timeval wait = {static_cast<long>(timeoutMs / 1000), static_cast<long>((timeoutMs % 1000) * 1000)};
    return select(0, &set, nullptr, nullptr, &wait) > 0;
}

} // namespace

void CollectReport(int level, const char* text)
{
    std::lock_guard<std::mutex> hold(s_reportLock);
    s_reports.push_back({level, text ? text : "(null)"});
}

// The swap empties the log in one step under the lock, so a report that arrives meanwhile is kept
// for the next call and none is lost or seen twice.
std::vector<Report> TakeReports()
{
    std::lock_guard<std::mutex> hold(s_reportLock);
    std::vector<Report> taken;
    taken.swap(s_reports);
    return taken;
}

std::vector<std::string> TextsOf(const std::vector<Report>& reports, int level)
{
    std::vector<std::string> texts;
    for (const Report& report : reports) {
        if (report.level == level)
            texts.push_back(report.text);
    }
    return texts;
}

// Probes by binding a socket of the given type and closing it again. Returns 0 if all 200 tries
// fail.
unsigned short FreePort(int type)
{
    // Spread the copies of the test program run side by side over the range.
    static std::atomic<unsigned int> s_next{GetCurrentProcessId() * kPortSpread};
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        // Process id 1000 starts at 7919000, which leaves 11000 after the modulo, so its first
        // port is 31000 and its next 31001.
        const unsigned short port = static_cast<unsigned short>(kTestPortFirst + s_next++ % kTestPortCount);
        SOCKET scratch = socket(AF_INET, type, 0);
        sockaddr_in address = Loopback(port);
        const bool free = bind(scratch, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        closesocket(scratch);
        if (free)
            return port;
    }
    return 0;
}

// Tests the condition before the clock, so it runs at least once even with a time-out of 0.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() > end)
            return false;
        Sleep(kPollMs);
    }
    return true;
}

// The snapshot covers the threads of the whole system, so they are filtered by owner. Returns -1
// if no snapshot can be taken.
int ThreadCount()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is set.
    entry.dwSize = sizeof(entry);
    int count = 0;
    DWORD self = GetCurrentProcessId();
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == self)
            ++count;
    }
    CloseHandle(snapshot);
    return count;
}

long LiveRecords()
{
    long records = 0;
    cxLiveConnectionCounts(&records, nullptr);
    return records;
}

long LiveThreads()
{
    long threads = 0;
    cxLiveConnectionCounts(nullptr, &threads);
    return threads;
}

// Takes a new socket for each attempt, since one whose connect failed should not be used again.
// The caller closes the socket it gets.
SOCKET PlainConnect(unsigned short port)
{
    // A server thread that has just started may not listen yet.
    ULONGLONG end = GetTickCount64() + kConnectRetryMs;
    for (;;) {
        SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(port);
        if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            return client;
        closesocket(client);
        if (GetTickCount64() > end)
            return INVALID_SOCKET;
        Sleep(kPollMs);
    }
}

SOCKET PlainListen(unsigned short* port)
{
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // The backlog lets a client's connect succeed before the test accepts it.
    listen(listener, 8);
    *port = LocalPort(listener);
    return listener;
}

SOCKET PlainAccept(SOCKET listener, DWORD timeoutMs)
{
    if (!WaitReadable(listener, timeoutMs))
        return INVALID_SOCKET;
    return accept(listener, nullptr, nullptr);
}

// Ends at the peer's close, at an error or at the deadline, and returns what has come so far in
// each case.
std::string PlainReadAll(SOCKET socket, DWORD timeoutMs)
{
    std::string data;
    ULONGLONG end = GetTickCount64() + timeoutMs;
    char chunk[4096];
    while (GetTickCount64() < end) {
        if (!WaitReadable(socket, 50))
            continue;
        int count = recv(socket, chunk, sizeof(chunk), 0);
        if (count <= 0)
            break;
        data.append(chunk, count);
    }
    return data;
}

// Waiting data counts as not closed, and one byte of it is consumed. An orderly close gives 0 and
// a reset a negative value; both count as closed.
bool PlainSeesClosed(SOCKET socket, DWORD timeoutMs)
{
    if (!WaitReadable(socket, timeoutMs))
        return false;
    char byte;
    return recv(socket, &byte, 1, 0) <= 0;
}

unsigned short LocalPort(SOCKET socket)
{
    sockaddr_in address = {};
    int length = sizeof(address);
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void TransportTest::SetUp()
{
    TakeReports();
    m_comm = static_cast<TCPcomm*>(CorvixCreate(1));
    ASSERT_NE(nullptr, m_comm);
    // Registered before Init, so a failure in Init reaches the log instead of opening a box.
    m_comm->RegisterErrorHandler(CollectReport);
    ASSERT_EQ(1, m_comm->Init(nullptr));
}

void TransportTest::TearDown()
{
    // Connection threads may still be using the transport, so it is destroyed only after they had
    // up to 5 seconds to end.
    EXPECT_TRUE(WaitUntil([] { return LiveRecords() == 0 && LiveThreads() == 0; }, 5000))
        << LiveRecords() << " connection records and " << LiveThreads() << " connection threads still alive";
    CorvixDestroy(m_comm);
}

ServerRun::ServerRun(TCPcomm* comm, unsigned short port, CorvixConnectionHandler handler, void* param)
    : m_comm(comm), m_thread([this, port, handler, param] {
          // The result is stored before m_done is set, so whoever sees m_done finds the result in
          // place.
          m_result = m_comm->Serve(port, handler, param);
          m_done = true;
      })
{
    // Serve listens soon after; PlainConnect retries until it does.
    Sleep(50);
}

// A std::thread destroyed while still joinable ends the whole program, so the thread is always
// joined first.
ServerRun::~ServerRun()
{
    if (!m_joined)
        Stop();
}

// Up to 20 requests, each followed by a wait of at most 500 ms, make about 10 seconds; after that
// Join waits without a limit.
unsigned int ServerRun::Stop()
{
    // A stop that lands before Serve has started is cleared by Serve; repeat.
    for (int attempt = 0; attempt < 20 && !m_done; ++attempt) {
        m_comm->StopServer();
        WaitUntil([this] { return m_done.load(); }, 500);
    }
    return Join();
}

// Can be called again and then returns the same result. Used alone, it waits for Serve to end by
// itself.
unsigned int ServerRun::Join()
{
    if (!m_joined && m_thread.joinable())
        m_thread.join();
    m_joined = true;
    return m_result;
}

} // namespace cxtest

// Helpers of the Corvix tests: a report collector, plain WinSock peers on
// 127.0.0.1 and the checks that no connection outlives its test.
#pragma once

#include <comm/Corvix.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace cxtest {

struct Report {
    int level;
    std::string text;
};

// The error callback of the tests: keeps every report, from any thread.
void CollectReport(int level, const char* text);
std::vector<Report> TakeReports();
// The texts of the reports of one level.
std::vector<std::string> TextsOf(const std::vector<Report>& reports, int level);

// A port nobody uses now, outside the range the system hands out to
// outgoing connections; 0 when none was found.
unsigned short FreePort(int type = SOCK_STREAM);

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);
int ThreadCount();
long LiveRecords();
long LiveThreads();

// Plain blocking WinSock peers bound to 127.0.0.1.  PlainConnect retries
// a refused connection for a few seconds.
SOCKET PlainConnect(unsigned short port);
SOCKET PlainListen(unsigned short* port);
// Accepts one connection within `timeoutMs`, or INVALID_SOCKET.
SOCKET PlainAccept(SOCKET listener, DWORD timeoutMs = 5000);
// Reads until the peer closes, an error or `timeoutMs`; the bytes read.
std::string PlainReadAll(SOCKET socket, DWORD timeoutMs = 5000);
// True when the peer has closed its side (the next read gives 0 or fails).
bool PlainSeesClosed(SOCKET socket, DWORD timeoutMs = 5000);
unsigned short LocalPort(SOCKET socket);

// A transport made by the factory, started, reporting to CollectReport;
// every test ends with no connection record or thread of Serve alive.
class TransportTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    TCPcomm* m_comm = nullptr;
};

// Runs Serve on a thread of its own.
class ServerRun {
  public:
    ServerRun(TCPcomm* comm, unsigned short port, CorvixConnectionHandler handler, void* param);
    ~ServerRun();
    // Stops the server and answers what Serve returned.
    unsigned int Stop();
    // Waits for Serve to return by itself.
    unsigned int Join();

  private:
    TCPcomm* m_comm;
    std::thread m_thread;
    unsigned int m_result = 0xFFFFFFFF;
    std::atomic<bool> m_done{false};
    bool m_joined = false;
};

} // namespace cxtest

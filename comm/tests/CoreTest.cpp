// The factory, reporting, messages, the connection record and the timer.
#include "CorvixTestSupport.h"

#include <modal/ModalQuestion.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace cxtest;

namespace {

// Message id n is entry n - 1, so the order is part of the check: id 9 is "Connection refused. No
// one listening." and id 35 is the last entry. Inserting a text in the middle shifts the ids of
// all that follow.
const char* const kMessages[] = {
    "Unknown error %d while creating socket.",
    "Unknown error %d while binding socket.",
    "Unknown error %d while unblocking socket.",
    "UDP Not Initialized Error.",
    "Too much data for an UDP packet: %d",
    "Network subsystem is down.",
    "The specified address family is not supported.",
    "The network can't be reached from this host at this time.",
    "Connection refused. No one listening.",
    "Port already in use.",
    "Could Not Initialize TCP/IP Services.",
    "Unsupported Version of WinSock.",
    "Unknown error %d while setting up WinSock.",
    "Error retrieving client name. Connection rejected.",
    "Invalid server thread.",
    "Invalid port to serve on.",
    "Port %d already in use.",
    "Unknown error %d while setting up server.",
    "Unknown error %d accepting connection.",
    "Host %s not found.",
    "Error resolving %s.\nInvalid name or TCP/IP subsystem not installed correctly.",
    "Unknown error %d while resolving %s.",
    "Unknown error %d while connecting %s.",
    "Connected to %s",
    "Unknown error %d while resolving rlogin service.",
    "Timeout while sending TCP packet.",
    "Unknown write error: %d",
    "Unknown read error: %d",
    "Session closed by remote host.",
    "Timeout while sending an UDP packet.",
    "Unknown UDP I/O error: %d.",
    "No response error.",
    "No TCP/IP drivers found or improperly installed.",
    "Connection Reset By Peer.",
    "Socket has been invalidated.",
};

// Type 1 is the one value that yields an object; 0, 2 and -1 give null. CorvixDestroy has to
// accept null as well, so callers may pass on a failed create.
TEST(CorvixFactory, CreatesOnlyTheTcpTransport)
{
    for (int type : {0, 2, -1})
        EXPECT_EQ(nullptr, CorvixCreate(type)) << "type " << type;
    void* transport = CorvixCreate(1);
    ASSERT_NE(nullptr, transport);
    CorvixDestroy(transport);
    CorvixDestroy(nullptr);
}

TEST(CorvixFactory, FreeFunctionsAreFoundByTheirPlainNames)
{
    // Only finds a module that is already loaded and adds no reference, so there is nothing to
    // free.
    HMODULE module = GetModuleHandleW(L"Corvix.dll");
    ASSERT_NE(nullptr, module);
    for (const char* name : {"CorvixCreate", "CorvixDestroy", "cxGetMacAddress", "cxMatchMacAddress", "cxMac2String",
                             "cxMac2StringCondensed"})
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(module, name))) << name;

    using Create = void* (*)(int);
    using Destroy = void (*)(void*);
    // The step through void* avoids the compiler's warning about a cast between unrelated function
    // types.
    Create create = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(module, "CorvixCreate")));
    Destroy destroy = reinterpret_cast<Destroy>(reinterpret_cast<void*>(GetProcAddress(module, "CorvixDestroy")));
    ASSERT_TRUE(create && destroy);
    // The calls below go through the base class, so they test the order of its virtual functions
    // in the DLL against the one in the header. A slot moved on one side only would run the wrong
    // function.
    tcCOMM* transport = static_cast<tcCOMM*>(create(1));
    ASSERT_NE(nullptr, transport);
    // The virtual slots in their fixed order answer their neutral values.
    EXPECT_EQ(1, transport->Init(nullptr));
    EXPECT_EQ(1, transport->Setup(nullptr));
    EXPECT_EQ(1, transport->LoadSession(nullptr));
    EXPECT_EQ(1, transport->SaveSession(nullptr));
    EXPECT_EQ(0, transport->EvaluateDataSize());
    transport->Close();
    destroy(transport);
}

// SOCKET is an unsigned integer as wide as a pointer.
#ifdef _WIN64
#define CX_SOCKET_CODE "y"
#else
// In these mangled names y is unsigned long long and j is unsigned int, so SetClientSocket ends in
// Ey on 64-bit Windows and in Ej on 32-bit.
#define CX_SOCKET_CODE "j"
#endif

// The names follow the Itanium C++ ABI: each identifier has its length in front, as in
// 14ConnectionInfo, K after _ZN marks a const member, and the parameter types come last, v for
// none. Renaming a member, changing a parameter type or dropping a const therefore changes the
// exported name and breaks clients that import it.
TEST(CorvixFactory, MembersAreFoundByTheirExportedNames)
{
    // A client that imports a member by name finds it, inline-looking
    // accessors included.
    const char* const names[] = {
        "_ZN14ConnectionInfoC1Ev",
        "_ZN14ConnectionInfo5ResetEv",
        "_ZN14ConnectionInfo11ResetClientEv",
        "_ZN14ConnectionInfo11ResetServerEv",
        "_ZN14ConnectionInfo15SetClientSocketE" CX_SOCKET_CODE,
        "_ZNK14ConnectionInfo12ClientSocketEv",
        "_ZN14ConnectionInfo16SetClientAddressEm",
        "_ZNK14ConnectionInfo13ClientAddressEv",
        "_ZN14ConnectionInfo13SetClientNameEPKc",
        "_ZN14ConnectionInfo10ClientNameEv",
        "_ZN14ConnectionInfo13SetClientPortEt",
        "_ZNK14ConnectionInfo10ClientPortEv",
        "_ZN14ConnectionInfo15SetServerSocketE" CX_SOCKET_CODE,
        "_ZNK14ConnectionInfo12ServerSocketEv",
        "_ZN14ConnectionInfo16SetServerAddressEm",
        "_ZNK14ConnectionInfo13ServerAddressEv",
        "_ZN14ConnectionInfo13SetServerNameEPKc",
        "_ZN14ConnectionInfo10ServerNameEv",
        "_ZN14ConnectionInfo13SetServerPortEt",
        "_ZNK14ConnectionInfo10ServerPortEv",
        "_ZN14ConnectionInfo14AddToBytesSentEj",
        "_ZN14ConnectionInfo18AddToBytesReceivedEj",
        "_ZNK14ConnectionInfo9BytesSentEv",
        "_ZNK14ConnectionInfo13BytesReceivedEv",
        "_ZN14ConnectionInfo14ResetBytesSentEv",
        "_ZN14ConnectionInfo18ResetBytesReceivedEv",
        "_ZNK14ConnectionInfo3PtrEv",
        "_ZN14ConnectionInfo6SetPtrEPv",
        "_ZNK14ConnectionInfo5ParamEv",
        "_ZN14ConnectionInfo8SetParamEPv",
        "_ZNK14ConnectionInfo8BlockingEv",
        "_ZN14ConnectionInfo11SetBlockingEi",
        "_ZNK14ConnectionInfo6UseDnsEv",
        "_ZN14ConnectionInfo9SetUseDnsEi",
        "_ZN5TimerC1Ef",
        "_ZN5Timer5StartEv",
        "_ZNK5Timer7ElapsedEv",
        "_ZNK5Timer9IsTimeoutEv",
        "_ZN5Timer3SetEf",
        "_ZN6tcCOMM20RegisterErrorHandlerEPFviPKcE",
        "_ZN7TCPcomm4InitEP6HWND__",
        "_ZN7TCPcomm5CloseEv",
        "_ZN7TCPcomm5ServeEtPFvP14ConnectionInfoEPv",
        "_ZN7TCPcomm10StopServerEv",
        "_ZN7TCPcomm14GetHostAddressEPmPcS1_",
        "_ZN7TCPcomm7ConnectEP14ConnectionInfo",
        "_ZN7TCPcomm6rloginEP14ConnectionInfo",
        "_ZN7TCPcomm4SendEP14ConnectionInfoPvif",
        "_ZN7TCPcomm7ReceiveEP14ConnectionInfoPvif",
        "_ZN7TCPcomm10DisconnectEP14ConnectionInfo",
        "_ZN7TCPcomm15CreateUDPServerEP14ConnectionInfoi",
        "_ZN7TCPcomm14CloseUDPServerEP14ConnectionInfo",
        "_ZN7TCPcomm7SendUDPEP14ConnectionInfoPviPif",
        "_ZN7TCPcomm10ReceiveUDPEP14ConnectionInfoPviPif",
        "_ZN9CFileNameC1Ev",
        "_ZN9CFileNameC1EPKc",
        "_ZN9CFileName7SetNameEPKc",
        "_ZN9CFileName8FullNameEv",
        "_ZN9CFileName8FileNameEv",
        "_ZN9CFileName9ExtensionEv",
        "_ZN9CFileName12SetExtensionEPKc",
        "_ZN9CFileName8FileSizeEv",
    };
    HMODULE module = GetModuleHandleW(L"Corvix.dll");
    ASSERT_NE(nullptr, module);
    // EXPECT rather than ASSERT, so one run lists every missing name.
    for (const char* name : names)
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(module, name))) << name;
}

// A registered callback gets the report at each level tried, and the quiet switch does not hold it
// back. Without a callback only a failure with quiet 0 opens a box; the other combinations are
// dropped silently.
TEST(CorvixReporting, GoesToTheCallbackOrTheBoxByLevelAndQuietSwitch)
{
    struct Case {
        bool callback;
        int quiet;
        int level;
        bool box;
    };
    const Case cases[] = {
        {true, 0, CX_LEVEL_FAILURE, false},     {true, 1, CX_LEVEL_FAILURE, false},
        {true, 0, CX_LEVEL_CONNECTION, false},  {true, 0, CX_LEVEL_INFO, false},
        {false, 0, CX_LEVEL_FAILURE, true},     {false, 1, CX_LEVEL_FAILURE, false},
        {false, 0, CX_LEVEL_CONNECTION, false}, {false, 0, CX_LEVEL_INFO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "callback " << c.callback << ", quiet " << c.quiet << ", level " << c.level);
        // Both logs are emptied first, so the counts below belong to this row alone.
        TakeReports();
        Modal::TakeTranscript();
        TCPcomm* comm = static_cast<TCPcomm*>(CorvixCreate(1));
        if (c.callback)
            comm->RegisterErrorHandler(CollectReport);
        comm->SetQuiet(c.quiet);
        // The answer has to be queued before the report, which opens the box within the call.
        if (c.box)
            Modal::QueueAnswer(IDOK);
        comm->ReportTransportError(c.level, "a report");
        std::vector<ModalQuestion> boxes = Modal::TakeTranscript();
        // Checks the absence too: a row that expects no box fails if one was opened.
        ASSERT_EQ(c.box ? 1u : 0u, boxes.size());
        if (c.box) {
            EXPECT_EQ(L"Transport Error", boxes[0].caption);
            EXPECT_EQ(L"a report", boxes[0].text);
            EXPECT_EQ(static_cast<UINT>(MB_OK), boxes[0].style);
        }
        std::vector<Report> reports = TakeReports();
        ASSERT_EQ(c.callback ? 1u : 0u, reports.size());
        if (c.callback) {
            EXPECT_EQ(c.level, reports[0].level);
            EXPECT_EQ("a report", reports[0].text);
        }
        CorvixDestroy(comm);
    }
}

// Carries the result out of FindTransportBox. Only the watcher thread writes and reads it, so it
// needs no lock.
HWND s_foundBox = nullptr;

// Called by EnumWindows for each top-level window: TRUE goes on to the next, FALSE stops at the
// match. The process id is compared because another copy of the test program may show a box with
// the same title.
BOOL CALLBACK FindTransportBox(HWND window, LPARAM)
{
    char title[64] = "";
    GetWindowTextA(window, title, sizeof(title));
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || strcmp(title, "Transport Error") != 0)
        return TRUE;
    s_foundBox = window;
    return FALSE;
}

// A real message box blocks the thread that opens it, here inside Serve, so a second thread has to
// find it, read its text and press OK. Serve is given no handler, which is the failure that opens
// the box.
TEST(CorvixReporting, FailureWithoutCallbackShowsTheRealBox)
{
    // Control id by which the watcher fetches the text out of the box.
    constexpr int kMessageBoxText = 0xFFFF;
    std::string boxText;
    std::atomic<bool> closed{false};
    std::thread watcher([&] {
        WaitUntil(
            [] {
                // Each poll starts from null, so the answer depends on this pass over the windows
                // alone.
                s_foundBox = nullptr;
                EnumWindows(FindTransportBox, 0);
                return s_foundBox != nullptr;
            },
            10000);
        // Leaves closed false, which the test reports once Serve has returned.
        if (!s_foundBox)
            return;
        char text[CX_TEXT_SIZE] = "";
        GetDlgItemTextA(s_foundBox, kMessageBoxText, text, sizeof(text));
        boxText = text;
        // Posted rather than sent: the box's own thread handles it as a press of OK, and the
        // watcher does not wait for that.
        PostMessageA(s_foundBox, WM_COMMAND, IDOK, 0);
        closed = true;
    });
    // Must come before Serve, or the report would go to the scripted answers and no window would
    // appear. It is switched back straight after the call, before any check.
    Modal::SetScripted(false);
    TCPcomm* comm = static_cast<TCPcomm*>(CorvixCreate(1));
    comm->Init(nullptr);
    unsigned int result = comm->Serve(FreePort(), nullptr, nullptr);
    Modal::SetScripted(true);
    // boxText is a plain string written by the watcher; it may be read only after this join.
    watcher.join();
    CorvixDestroy(comm);
    EXPECT_EQ(CX_ERR_NO_HANDLER, result);
    EXPECT_TRUE(closed);
    EXPECT_EQ("Invalid server thread.", boxText);
}

// Reads the resources of the DLL itself. Ids start at 1, and the buffer is cleared for each, so a
// missing id shows up as an empty text.
TEST(CorvixMessages, StringTableHoldsEveryText)
{
    for (unsigned int id = 1; id <= sizeof(kMessages) / sizeof(kMessages[0]); ++id) {
        char text[CX_TEXT_SIZE] = "";
        LoadStringA(GetModuleHandleW(L"Corvix.dll"), id, text, sizeof(text));
        EXPECT_STREQ(kMessages[id - 1], text) << "id " << id;
    }
}

// WinsockErrorText maps a socket error to a message id, or to 0 if it has no text of its own.
// ReportSocketError then falls back on the message id its caller passed, filled in with the error
// code and, where the text has room for it, a name.
TEST(CorvixMessages, SocketErrorsUseTheTableOrTheOperationsText)
{
    struct Case {
        int code;
        unsigned int message;
    };
    // Code 10061, for example, maps to id 9, so the report must equal kMessages[8]. The 2 passed
    // along as fallback must not show for these codes.
    const Case known[] = {{10038, 35}, {10041, 33}, {10047, 7},  {10048, 10}, {10050, 6},
                          {10051, 8},  {10054, 34}, {10060, 32}, {10061, 9}};
    TCPcomm* comm = static_cast<TCPcomm*>(CorvixCreate(1));
    comm->RegisterErrorHandler(CollectReport);
    TakeReports();
    for (const Case& c : known) {
        EXPECT_EQ(c.message, tcCOMM::WinsockErrorText(c.code)) << c.code;
        comm->ReportSocketError(CX_LEVEL_FAILURE, c.code, 2);
        std::vector<Report> reports = TakeReports();
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(kMessages[c.message - 1], reports[0].text) << c.code;
    }
    EXPECT_EQ(0u, tcCOMM::WinsockErrorText(10035));
    comm->ReportSocketError(CX_LEVEL_FAILURE, 10035, 2);
    // Message 23 takes the code first and then the name, so both arguments have to arrive in that
    // order.
    comm->ReportSocketError(CX_LEVEL_FAILURE, 10065, 23, "far.example");
    std::vector<Report> reports = TakeReports();
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ("Unknown error 10035 while binding socket.", reports[0].text);
    EXPECT_EQ("Unknown error 10065 while connecting far.example.", reports[1].text);
    CorvixDestroy(comm);
}

TEST(CorvixMessages, SystemErrorTextEndsWithTheCodeOrIsEmptyWhenTooLong)
{
    char text[CX_TEXT_SIZE];
    // The function reads the thread's last error, so nothing that might change it may stand
    // between this line and the call. It is set again before each later call for the same reason.
    SetLastError(ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(tcCOMM::FormatLastSystemError(text, sizeof(text)));
    std::string full = text;
    // ERROR_FILE_NOT_FOUND is 2, shown in hexadecimal without leading zeros.
    const std::string suffix = " (0x2)";
    ASSERT_GT(full.size(), suffix.size());
    EXPECT_EQ(suffix, full.substr(full.size() - suffix.size()));
    // System messages normally end in a line break; it must be gone, or it would stand between the
    // text and the code.
    EXPECT_EQ(std::string::npos, full.find_first_of("\r\n"));

    // The system text needs 14 characters to spare.
    int systemLength = static_cast<int>(full.size() - suffix.size());
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(tcCOMM::FormatLastSystemError(text, systemLength + 14));
    EXPECT_EQ(full, text);
    SetLastError(ERROR_FILE_NOT_FOUND);
    // The room asked for is fixed, not measured: this suffix takes 6 characters and the terminator
    // 1, so the text would fit in systemLength + 13, yet the call refuses. It then leaves an empty
    // string, not a cut one.
    EXPECT_FALSE(tcCOMM::FormatLastSystemError(text, systemLength + 13));
    EXPECT_STREQ("", text);
}

// Message 20 is "Host %s not found.", so a 1500-character name fills the buffer long before the
// end of the text. The report keeps its beginning and loses the rest, one place being left for the
// terminator.
TEST(CorvixMessages, FormattedMessagesAreCutToTheBuffer)
{
    TCPcomm* comm = static_cast<TCPcomm*>(CorvixCreate(1));
    comm->RegisterErrorHandler(CollectReport);
    TakeReports();
    std::string name(1500, 'n');
    comm->ReportMessage(CX_LEVEL_FAILURE, 20, name.c_str());
    std::vector<Report> reports = TakeReports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(static_cast<size_t>(CX_TEXT_SIZE - 1), reports[0].text.size());
    EXPECT_EQ(0u, reports[0].text.find("Host nnnn"));
    CorvixDestroy(comm);
}

// Reset clears the pointers, sockets, addresses, names and byte counters checked here, but keeps
// Blocking, UseDns and the server port. Code that reuses a record can therefore reset it without
// setting its modes again.
TEST(CorvixConnectionInfo, StartsEmptyAndResetKeepsTheModes)
{
    ConnectionInfo info;
    EXPECT_EQ(nullptr, info.Ptr());
    EXPECT_EQ(nullptr, info.Param());
    EXPECT_EQ(INVALID_SOCKET, info.ClientSocket());
    EXPECT_EQ(INVALID_SOCKET, info.ServerSocket());
    EXPECT_EQ(0u, info.ClientAddress());
    EXPECT_EQ(0u, info.ServerAddress());
    EXPECT_STREQ("", info.ClientName());
    EXPECT_STREQ("", info.ServerName());
    EXPECT_EQ(0u, info.BytesSent());
    EXPECT_EQ(0u, info.BytesReceived());
    EXPECT_EQ(0, info.UseDns());

    int param = 0;
    info.SetPtr(&param);
    info.SetParam(&param);
    info.SetBlocking(1);
    info.SetUseDns(1);
    info.SetClientSocket(42);
    info.SetServerAddress(0x7F000001);
    info.SetClientName("client");
    info.SetServerPort(2000);
    info.AddToBytesSent(5);
    info.AddToBytesReceived(7);
    info.Reset();
    EXPECT_EQ(1, info.Blocking());
    EXPECT_EQ(1, info.UseDns());
    EXPECT_EQ(nullptr, info.Ptr());
    EXPECT_EQ(nullptr, info.Param());
    EXPECT_EQ(INVALID_SOCKET, info.ClientSocket());
    EXPECT_EQ(0u, info.ServerAddress());
    EXPECT_STREQ("", info.ClientName());
    EXPECT_EQ(0u, info.BytesSent());
    EXPECT_EQ(0u, info.BytesReceived());
    // The port set before Reset is still there, unlike the server address.
    EXPECT_EQ(2000, info.ServerPort());
}

// 300 characters go in and 259 come out; the rest is dropped without an error.
TEST(CorvixConnectionInfo, LongNamesAreCutTo259Characters)
{
    ConnectionInfo info;
    std::string name(300, 'x');
    info.SetClientName(name.c_str());
    info.SetServerName(name.c_str());
    EXPECT_EQ(std::string(259, 'x'), info.ClientName());
    EXPECT_EQ(std::string(259, 'x'), info.ServerName());
}

// Milliseconds, as the timer's real clock counts them. Time stands still in the fixture's tests
// until one of them adds to it.
ULONGLONG s_fakeNow = 0;

ULONGLONG FakeClock()
{
    return s_fakeNow;
}

// Puts a hand-driven clock under Timer, so limits can be tested to the millisecond without
// sleeping.
class CorvixTimer : public testing::Test {
  protected:
    void SetUp() override
    {
        // A large start value, 65536 below 2^32. A float has 24 significant bits, so a timer that
        // turned the tick count into a float before subtracting would lose single milliseconds
        // here and fail.
        s_fakeNow = 0xFFFF0000ull;
        Timer::SetClock(FakeClock);
    }
    // The clock is shared by all timers in the program, so the fake must go: CorvixTimerClock and
    // the timing in other tests need real ticks.
    void TearDown() override { Timer::SetClock(nullptr); }
};

TEST_F(CorvixTimer, ExactlyTheLimitIsNotATimeOut)
{
    struct Case {
        float limit;
        ULONGLONG limitMs;
    };
    // The constructor starts the timer, so adding the limit lands exactly on it: with 0.5, 500 ms
    // is not yet a time-out and 501 ms is. All three limits are exact in binary, so rounding plays
    // no part.
    for (const Case& c : {Case{2.0f, 2000}, Case{0.5f, 500}, Case{5.0f, 5000}}) {
        Timer timer(c.limit);
        s_fakeNow += c.limitMs;
        EXPECT_FALSE(timer.IsTimeout()) << c.limit;
        s_fakeNow += 1;
        EXPECT_TRUE(timer.IsTimeout()) << c.limit;
    }
}

TEST_F(CorvixTimer, DefaultsToTwoSecondsAndRestarts)
{
    Timer timer;
    // One millisecond past the default limit of 2000.
    s_fakeNow += 2001;
    EXPECT_TRUE(timer.IsTimeout());
    timer.Start();
    EXPECT_FALSE(timer.IsTimeout());
    // Start and Set fall on the same fake tick, so 251 ms have passed whether or not Set restarts
    // the timer.
    timer.Set(0.25f);
    s_fakeNow += 251;
    EXPECT_TRUE(timer.IsTimeout());
    EXPECT_NEAR(0.251f, timer.Elapsed(), 0.0005f);
}

TEST(CorvixTimerClock, RunsOnTheMonotonicTickCount)
{
    Timer timer(0.05f);
    EXPECT_FALSE(timer.IsTimeout());
    // Well above the 50 ms limit, because the system tick count moves in steps of about 10 to 16
    // ms.
    Sleep(120);
    EXPECT_TRUE(timer.IsTimeout());
}

} // namespace

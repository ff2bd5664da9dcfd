// Corvix: small TCP and UDP transports over WinSock 1.1 for plug-ins.
//
// A client creates a transport with CorvixCreate(1), registers an error
// callback (or gives an owner window for message boxes), calls Init, and
// then serves, connects, sends and receives through ConnectionInfo records
// it owns.  Every operation returns one of the result codes below (0 is
// success) after reporting its failure once.
//
// The classes are exported with the compiler's own names, so only clients
// built with the same toolchain link against them; the factory and the
// adapter-address helpers are plain C exports that GetProcAddress finds.
// No member is defined in this header: each one, the plainest accessor
// included, is in the library's export table for clients that import it by
// name.
#pragma once

#include <winsock.h>

#include <atomic>

#ifdef CORVIX_BUILD
#define CORVIX_API __declspec(dllexport)
#else
#define CORVIX_API __declspec(dllimport)
#endif

// Result codes of the TCPcomm operations.
enum : unsigned int {
    CX_OK = 0,
    CX_ERR_NO_RLOGIN_SERVICE = 0x1000,
    CX_ERR_RESOLVE = 0x1001,
    CX_ERR_SOCKET = 0x1002,
    CX_ERR_CONNECT = 0x1003,
    CX_ERR_BIND = 0x1004,
    CX_ERR_LISTEN = 0x1005,
    CX_ERR_CLOSED = 0x1006,
    CX_ERR_READ = 0x1007,
    CX_ERR_NO_HANDLER = 0x1008,
    CX_ERR_BAD_PORT = 0x1009,
    CX_ERR_NO_UDP = 0x100A,
    CX_ERR_UDP_TOO_LONG = 0x100B,
    CX_ERR_SEND = 0x100C,
    CX_ERR_RECEIVE_TIMEOUT = 0x100D,
};

// Report levels.
enum : int {
    CX_LEVEL_FAILURE = 0,    // the operation failed and returns an error code
    CX_LEVEL_CONNECTION = 1, // a served connection was dropped; the server goes on
    CX_LEVEL_INFO = 2,       // information
};

// Every message, and every name held by a ConnectionInfo, fits in this many
// characters including the terminator.
constexpr int CX_TEXT_SIZE = 260;
constexpr int CX_MAX_UDP = 512;

typedef void (*CorvixErrorHandler)(int level, const char* text);

// One connection or datagram endpoint.  Owned by the client, except the
// records Serve makes for the connections it accepts.
class CORVIX_API ConnectionInfo {
  public:
    ConnectionInfo();
    void Reset();
    void ResetClient();
    void ResetServer();

    void SetClientSocket(SOCKET socket);
    SOCKET ClientSocket() const;
    void SetClientAddress(unsigned long address);
    unsigned long ClientAddress() const;
    void SetClientName(const char* name);
    char* ClientName();
    void SetClientPort(unsigned short port);
    unsigned short ClientPort() const;

    void SetServerSocket(SOCKET socket);
    SOCKET ServerSocket() const;
    void SetServerAddress(unsigned long address);
    unsigned long ServerAddress() const;
    void SetServerName(const char* name);
    char* ServerName();
    void SetServerPort(unsigned short port);
    unsigned short ServerPort() const;

    void AddToBytesSent(unsigned int count);
    void AddToBytesReceived(unsigned int count);
    unsigned int BytesSent() const;
    unsigned int BytesReceived() const;
    void ResetBytesSent();
    void ResetBytesReceived();

    void* Ptr() const;
    void SetPtr(void* ptr);
    void* Param() const;
    void SetParam(void* param);
    int Blocking() const;
    void SetBlocking(int blocking);
    int UseDns() const;
    void SetUseDns(int useDns);

    // Nonzero for a connection accepted by Serve: its socket stays blocking
    // for the handler's own use.  Send and Receive keep their time-outs on
    // it without switching its mode.
    int AcceptedSocket() const;
    void SetAcceptedSocket(int accepted);

  private:
    void* m_ptr;
    void* m_param;
    int m_blocking;
    int m_useDns;
    SOCKET m_clientSocket;
    unsigned long m_clientAddress;
    char m_clientName[CX_TEXT_SIZE];
    unsigned short m_clientPort;
    SOCKET m_serverSocket;
    unsigned long m_serverAddress;
    char m_serverName[CX_TEXT_SIZE];
    unsigned short m_serverPort;
    unsigned int m_bytesSent;
    unsigned int m_bytesReceived;
    int m_acceptedSocket;
};

// Milliseconds of a monotonic clock.  Tests replace it.
typedef ULONGLONG (*CorvixClock)();

// A time-out.  Elapsed time comes from a monotonic tick count, so a
// time-out expires whatever the wall clock does.
class CORVIX_API Timer {
  public:
    explicit Timer(float limit = 2.0f);
    void Start();
    float Elapsed() const;
    bool IsTimeout() const;
    void Set(float limit);

    // Replaces the clock of every Timer; null restores the tick count.
    static void SetClock(CorvixClock clock);

  private:
    float m_limit;
    ULONGLONG m_startMs;
};

// The abstract transport: owner window, quiet switch, error callback and the
// way failures are reported.
class CORVIX_API tcCOMM {
  public:
    virtual int Init(HWND owner) = 0;
    virtual int Setup(void* data) = 0;
    virtual void Close() = 0;
    virtual int LoadSession(void* data) = 0;
    virtual int SaveSession(void* data) = 0;
    virtual int EvaluateDataSize() = 0;

    void RegisterErrorHandler(CorvixErrorHandler handler);
    // With the quiet switch on, level-0 reports without a callback show no box.
    void SetQuiet(int quiet);
    int Quiet() const;

    // Hands a report to the callback, or shows level 0 in a message box.
    void ReportTransportError(int level, const char* text);
    // Loads message `id` and fills it (bounded to CX_TEXT_SIZE) with the
    // arguments, then reports it.
    void ReportMessage(int level, unsigned int id, ...);
    // Reports a failed socket call: the WinSock table's text for `code`, or
    // message `unknownId` filled with the code (and `name` when given).
    void ReportSocketError(int level, int code, unsigned int unknownId, const char* name = nullptr);

    // The message id of a WinSock error code, or 0 when the table has none.
    static unsigned int WinsockErrorText(int code);
    // The last Windows error as "text (0xN)"; empty (false) when it does
    // not fit `size` with 14 characters to spare.
    static bool FormatLastSystemError(char* text, int size);
    // Loads message `id` of the library into `text`.
    static int LoadMessage(unsigned int id, char* text, int size);

  protected:
    tcCOMM();
    ~tcCOMM() = default;
    tcCOMM(const tcCOMM&) = delete;
    tcCOMM& operator=(const tcCOMM&) = delete;

    HINSTANCE m_module;
    HWND m_owner;
    int m_quiet;
    CorvixErrorHandler m_errorHandler;
    char m_title[64];
};

typedef void (*CorvixConnectionHandler)(ConnectionInfo* connection);

// TCP and UDP over WinSock 1.1.
class CORVIX_API TCPcomm final : public tcCOMM {
  public:
    TCPcomm();
    ~TCPcomm();

    int Init(HWND owner) override;
    int Setup(void* data) override;
    void Close() override;
    int LoadSession(void* data) override;
    int SaveSession(void* data) override;
    int EvaluateDataSize() override;

    // Server: listens on `port` and runs `handler` on a thread of its own for
    // every connection; returns when StopServer is called (0) or on failure.
    unsigned int Serve(unsigned short port, CorvixConnectionHandler handler, void* param);
    void StopServer();

    // Client.  `resolvedName` holds at least CX_TEXT_SIZE characters and may
    // be `name` itself.
    unsigned int GetHostAddress(unsigned long* address, char* name, char* resolvedName);
    unsigned int Connect(ConnectionInfo* connection);
    unsigned int rlogin(ConnectionInfo* connection);
    unsigned int Send(ConnectionInfo* connection, void* data, int length, float timeout);
    unsigned int Receive(ConnectionInfo* connection, void* buffer, int size, float timeout);
    void Disconnect(ConnectionInfo* connection);

    // Datagrams.
    unsigned int CreateUDPServer(ConnectionInfo* connection, int blocking);
    unsigned int CloseUDPServer(ConnectionInfo* connection);
    unsigned int SendUDP(ConnectionInfo* connection, void* data, int length, int* sent, float timeout);
    unsigned int ReceiveUDP(ConnectionInfo* connection, void* buffer, int size, int* received, float timeout);

  private:
    unsigned int BindAny(SOCKET socket, unsigned short port, unsigned int unknownId);
    unsigned int AcceptLoop(SOCKET listener, unsigned short port, CorvixConnectionHandler handler, void* param);
    void StartConnection(SOCKET accepted, const sockaddr_in& peer, unsigned short port, CorvixConnectionHandler handler,
                         void* param);
    unsigned int ConnectSocket(SOCKET socket, ConnectionInfo* connection);

    int m_started;
    WSADATA m_wsaData;
    std::atomic<SOCKET> m_socket;
    std::atomic<bool> m_stopRequested;
};

// A path in a fixed buffer.  Every copy is cut to the buffer.
class CORVIX_API CFileName {
  public:
    static constexpr int kSize = MAX_PATH;

    CFileName();
    explicit CFileName(const char* name);
    void SetName(const char* name);
    char* FullName();
    char* FileName();
    char* Extension();
    void SetExtension(const char* extension);
    unsigned long FileSize();

  private:
    char* FindLastBefore(const char* characters);

    char m_name[kSize];
};

struct tag_MAC_ADDRESS {
    unsigned char b[6];
};

extern "C" {
CORVIX_API void* CorvixCreate(int type);
CORVIX_API void CorvixDestroy(void* transport);

CORVIX_API bool cxGetMacAddress(tag_MAC_ADDRESS* address);
CORVIX_API bool cxMatchMacAddress(const tag_MAC_ADDRESS* first, const tag_MAC_ADDRESS* second);
// `text` holds at least 19 characters.
CORVIX_API void cxMac2String(const tag_MAC_ADDRESS* address, char* text);
// `text` holds at least 13 characters.
CORVIX_API void cxMac2StringCondensed(const tag_MAC_ADDRESS* address, char* text);

// For tests: the connection records Serve has made and the connection
// threads it has started that are still alive.
CORVIX_API void cxLiveConnectionCounts(long* records, long* threads);
}

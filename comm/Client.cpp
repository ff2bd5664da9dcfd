// The TCP client: name resolution, connect, rlogin start-up, send and
// receive with time-outs.
#include "intern/CorvixIntern.h"
#include "resource.h"

#include <cstring>

using namespace corvix;

namespace {

constexpr int kHostNotFound = 11001; // WSAHOST_NOT_FOUND
constexpr int kTryAgain = 11002;     // WSATRY_AGAIN
constexpr int kNoData = 11004;       // WSANO_DATA
constexpr float kPartialLimit = 2.0f;
constexpr float kRloginSendTimeout = 5.0f;
constexpr int kRloginReplySize = 80;

// The start-up record: an empty byte, local user, remote user and terminal
// type.  The fixed user name is what existing peers expect on the wire.
// The terminal type's own terminator is the single byte sent after the reply.
constexpr char kRloginStartup[] = {0, 'q', 'z', 'r', 0, 'q', 'z', 'r', 0, 'v', 't', '1', '0', '0'};

// One overlapped send or receive on a socket.  An overlapped call works
// alike on blocking sockets (those Serve accepts, which stay blocking for
// the handler's own use) and non-blocking ones (those Connect makes), so
// the socket's mode is never switched; and a call that has to wait for the
// peer waits on an event the completion sets, with no poll and no second
// call afterwards.
class SocketCall {
  public:
    SocketCall(SOCKET socket, HANDLE event) : m_socket(socket), m_overlapped(), m_count(0), m_error(0)
    {
        m_overlapped.hEvent = event;
    }
    ~SocketCall()
    {
        // The buffer and the record must outlive the call.
        if (m_error == WSA_IO_PENDING)
            Cancel();
    }
    SocketCall(const SocketCall&) = delete;
    SocketCall& operator=(const SocketCall&) = delete;

    void Start(bool sending, char* data, int length)
    {
        WSABUF buffer = {static_cast<u_long>(length), data};
        DWORD flags = 0;
        int result = sending ? WSASend(m_socket, &buffer, 1, &m_count, 0, &m_overlapped, nullptr)
                             : WSARecv(m_socket, &buffer, 1, &m_count, &flags, &m_overlapped, nullptr);
        m_error = result == 0 ? 0 : WSAGetLastError();
    }
    bool Pending() const { return m_error == WSA_IO_PENDING && !HasOverlappedIoCompleted(&m_overlapped); }
    // Waits at most `ms` for the call to end.  The completion state, not the
    // event, tells whether it ended: an event still set by an earlier call is
    // reset here, and the caller checks the state again after the reset.
    void Wait(DWORD ms)
    {
        if (WaitForSingleObject(m_overlapped.hEvent, ms) == WAIT_OBJECT_0 && !HasOverlappedIoCompleted(&m_overlapped))
            ResetEvent(m_overlapped.hEvent);
    }
    // Ends a waiting call; what it moved before the end still counts.
    void Cancel()
    {
        CancelIo(reinterpret_cast<HANDLE>(m_socket));
        while (!HasOverlappedIoCompleted(&m_overlapped))
            Wait(INFINITE);
        Finish();
    }
    // The bytes moved, or SOCKET_ERROR with the code in Error().
    int Result()
    {
        if (m_error == WSA_IO_PENDING)
            Finish();
        return m_error == 0 ? static_cast<int>(m_count) : SOCKET_ERROR;
    }
    int Error() const { return m_error; }

  private:
    void Finish()
    {
        DWORD flags = 0;
        m_error = WSAGetOverlappedResult(m_socket, &m_overlapped, &m_count, FALSE, &flags) ? 0 : WSAGetLastError();
    }

    SOCKET m_socket;
    WSAOVERLAPPED m_overlapped;
    DWORD m_count;
    int m_error;
};

// Reports that the calling thread has no event for its socket calls.
void ReportNoIoEvent(tcCOMM* transport)
{
    char text[CX_TEXT_SIZE];
    tcCOMM::FormatLastSystemError(text, sizeof(text));
    transport->ReportTransportError(CX_LEVEL_FAILURE, text);
}

} // namespace

unsigned int TCPcomm::GetHostAddress(unsigned long* address, char* name, char* resolvedName)
{
    unsigned long scratch = 0;
    if (!address)
        address = &scratch;
    const char* lookup = name ? name : "";
    *address = inet_addr(lookup);
    if (*address != INADDR_NONE) {
        if (resolvedName)
            CopyBounded(resolvedName, CX_TEXT_SIZE, lookup);
        return CX_OK;
    }
    hostent* host = gethostbyname(lookup);
    if (host && host->h_addr_list && host->h_addr_list[0]) {
        memcpy(address, host->h_addr_list[0], sizeof(*address));
        if (resolvedName) {
            // `resolvedName` may be `name` itself.
            char resolved[CX_TEXT_SIZE];
            CopyBounded(resolved, sizeof(resolved), host->h_name);
            CopyBounded(resolvedName, CX_TEXT_SIZE, resolved);
        }
        return CX_OK;
    }
    int error = WSAGetLastError();
    unsigned int known = WinsockErrorText(error);
    if (known)
        ReportMessage(CX_LEVEL_FAILURE, known);
    else if (error == kHostNotFound || error == kTryAgain)
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_HOST_NOT_FOUND, lookup);
    else if (error == kNoData)
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_RESOLVE_INVALID, lookup);
    else
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_RESOLVE_UNKNOWN, error, lookup);
    return CX_ERR_RESOLVE;
}

unsigned int TCPcomm::ConnectSocket(SOCKET socket, ConnectionInfo* connection)
{
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(connection->ServerAddress());
    server.sin_port = htons(connection->ServerPort());
    if (connect(socket, reinterpret_cast<sockaddr*>(&server), sizeof(server)) == SOCKET_ERROR) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_CONNECT, connection->ServerName());
        return CX_ERR_CONNECT;
    }
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) == SOCKET_ERROR) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_SOCKET_UNBLOCK);
        return CX_ERR_CONNECT;
    }
    ReportMessage(CX_LEVEL_INFO, IDS_CX_CONNECTED, connection->ServerName());
    return CX_OK;
}

unsigned int TCPcomm::Connect(ConnectionInfo* connection)
{
    if (!connection)
        return CX_ERR_CONNECT;
    SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
    if (client == INVALID_SOCKET) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_SOCKET_CREATE);
        return CX_ERR_SOCKET;
    }
    unsigned int result = BindAny(client, 0, IDS_CX_SOCKET_BIND);
    if (result == CX_OK) {
        connection->SetClientPort(0);
        connection->SetClientAddress(INADDR_ANY);
        if (connection->ServerAddress() == 0) {
            unsigned long address = 0;
            result = GetHostAddress(&address, connection->ServerName(), connection->ServerName());
            if (result == CX_OK)
                connection->SetServerAddress(ntohl(address));
        }
    }
    if (result == CX_OK)
        result = ConnectSocket(client, connection);
    if (result != CX_OK) {
        closesocket(client);
        return result;
    }
    connection->SetClientSocket(client);
    return CX_OK;
}

unsigned int TCPcomm::rlogin(ConnectionInfo* connection)
{
    if (!connection)
        return CX_ERR_CONNECT;
    servent* service = getservbyname("login", "tcp");
    if (!service) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_RLOGIN_SERVICE);
        return CX_ERR_NO_RLOGIN_SERVICE;
    }
    connection->SetServerPort(ntohs(service->s_port));
    unsigned long address = 0;
    unsigned int result = GetHostAddress(&address, connection->ServerName(), connection->ServerName());
    if (result != CX_OK)
        return result;
    connection->SetServerAddress(ntohl(address));

    SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
    if (client == INVALID_SOCKET) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_SOCKET_CREATE);
        return CX_ERR_SOCKET;
    }
    // Stored at once: after a later failure the caller's Disconnect closes it.
    connection->SetClientSocket(client);
    result = BindAny(client, 0, IDS_CX_SOCKET_BIND);
    if (result != CX_OK)
        return result;
    connection->SetClientPort(0);
    connection->SetClientAddress(INADDR_ANY);
    result = ConnectSocket(client, connection);
    if (result != CX_OK)
        return result;

    // Each step reports its own failure; the exchange goes on regardless,
    // as peers that skip the reply still expect the closing zero byte.
    char startup[sizeof(kRloginStartup)];
    memcpy(startup, kRloginStartup, sizeof(startup));
    Send(connection, startup, sizeof(startup), kRloginSendTimeout);
    char reply[kRloginReplySize];
    Receive(connection, reply, sizeof(reply), 0.0f);
    char terminator = 0;
    Send(connection, &terminator, 1, kRloginSendTimeout);
    return CX_OK;
}

unsigned int TCPcomm::Send(ConnectionInfo* connection, void* data, int length, float timeout)
{
    if (!connection)
        return CX_ERR_SEND;
    if (length <= 0 || !data)
        return CX_OK;
    HANDLE event = ThreadIoEvent();
    if (!event) {
        ReportNoIoEvent(this);
        return CX_ERR_SEND;
    }
    Timer timer(timeout);
    char* next = static_cast<char*>(data);
    int left = length;
    while (left > 0) {
        SocketCall call(connection->ClientSocket(), event);
        call.Start(true, next, left);
        while (call.Pending() && !timer.IsTimeout())
            call.Wait(kPollMs);
        bool timedOut = call.Pending();
        if (timedOut)
            call.Cancel();
        int sent = call.Result();
        if (sent > 0) {
            next += sent;
            left -= sent;
        }
        if (left == 0)
            break;
        if (timedOut || (sent == 0 && timer.IsTimeout())) {
            ReportMessage(CX_LEVEL_FAILURE, IDS_CX_SEND_TIMEOUT);
            return CX_ERR_SEND;
        }
        if (sent == SOCKET_ERROR) {
            ReportSocketError(CX_LEVEL_FAILURE, call.Error(), IDS_CX_WRITE);
            return CX_ERR_SEND;
        }
    }
    connection->AddToBytesSent(static_cast<unsigned int>(length));
    return CX_OK;
}

unsigned int TCPcomm::Receive(ConnectionInfo* connection, void* buffer, int size, float timeout)
{
    if (!connection)
        return CX_ERR_READ;
    if (size <= 0 || !buffer)
        return CX_OK;
    HANDLE event = ThreadIoEvent();
    if (!event) {
        ReportNoIoEvent(this);
        return CX_ERR_READ;
    }
    // A time-out of 0 asks for whatever arrives first.
    bool partial = timeout == 0.0f;
    Timer timer(partial ? kPartialLimit : timeout);
    char* next = static_cast<char*>(buffer);
    int received = 0;
    while (received < size) {
        SocketCall call(connection->ClientSocket(), event);
        call.Start(false, next + received, size - received);
        // In the partial mode a call that would wait ends the receive once
        // something has arrived.
        while (call.Pending() && !(partial && received > 0) && !timer.IsTimeout())
            call.Wait(kPollMs);
        bool stopped = call.Pending();
        if (stopped)
            call.Cancel();
        int count = call.Result();
        if (count > 0) {
            received += count;
            continue;
        }
        if (stopped)
            return partial && received > 0 ? CX_OK : CX_ERR_RECEIVE_TIMEOUT;
        if (count == 0) {
            ReportMessage(CX_LEVEL_FAILURE, IDS_CX_SESSION_CLOSED);
            return CX_ERR_CLOSED;
        }
        ReportSocketError(CX_LEVEL_FAILURE, call.Error(), IDS_CX_READ);
        return CX_ERR_READ;
    }
    connection->AddToBytesReceived(static_cast<unsigned int>(size));
    return CX_OK;
}

void TCPcomm::Disconnect(ConnectionInfo* connection)
{
    if (!connection || connection->ClientSocket() == INVALID_SOCKET)
        return;
    shutdown(connection->ClientSocket(), 1);
    closesocket(connection->ClientSocket());
    connection->SetClientSocket(INVALID_SOCKET);
}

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

// Connections accepted by Serve keep a blocking socket for the handler's
// own use; Send and Receive make it non-blocking for the length of the call
// so that a silent or vanished peer cannot hold them past their time-out.
class NonBlockingScope {
  public:
    explicit NonBlockingScope(ConnectionInfo* connection) : m_socket(connection->ClientSocket()), m_active(false)
    {
        if (!connection->AcceptedSocket())
            return;
        u_long on = 1;
        m_active = ioctlsocket(m_socket, FIONBIO, &on) == 0;
    }
    ~NonBlockingScope()
    {
        if (!m_active)
            return;
        u_long off = 0;
        ioctlsocket(m_socket, FIONBIO, &off);
    }
    NonBlockingScope(const NonBlockingScope&) = delete;
    NonBlockingScope& operator=(const NonBlockingScope&) = delete;

  private:
    SOCKET m_socket;
    bool m_active;
};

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
    SOCKET socket = connection->ClientSocket();
    NonBlockingScope scope(connection);
    Timer timer(timeout);
    const char* next = static_cast<const char*>(data);
    int left = length;
    while (left > 0) {
        int sent = send(socket, next, left, 0);
        if (sent != SOCKET_ERROR) {
            next += sent;
            left -= sent;
            continue;
        }
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            ReportSocketError(CX_LEVEL_FAILURE, error, IDS_CX_WRITE);
            return CX_ERR_SEND;
        }
        if (timer.IsTimeout()) {
            ReportMessage(CX_LEVEL_FAILURE, IDS_CX_SEND_TIMEOUT);
            return CX_ERR_SEND;
        }
        WaitSocket(socket, true, kPollMs);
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
    // A time-out of 0 asks for whatever arrives first.
    bool partial = timeout == 0.0f;
    SOCKET socket = connection->ClientSocket();
    NonBlockingScope scope(connection);
    Timer timer(partial ? kPartialLimit : timeout);
    char* next = static_cast<char*>(buffer);
    int received = 0;
    while (received < size) {
        int count = recv(socket, next + received, size - received, 0);
        if (count > 0) {
            received += count;
            continue;
        }
        if (count == 0) {
            ReportMessage(CX_LEVEL_FAILURE, IDS_CX_SESSION_CLOSED);
            return CX_ERR_CLOSED;
        }
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            ReportSocketError(CX_LEVEL_FAILURE, error, IDS_CX_READ);
            return CX_ERR_READ;
        }
        if (partial && received > 0)
            return CX_OK;
        if (timer.IsTimeout())
            return CX_ERR_RECEIVE_TIMEOUT;
        WaitSocket(socket, false, kPollMs);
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

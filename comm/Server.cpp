// The TCP server: an accept loop with one detached thread per connection.
#include "intern/CorvixIntern.h"
#include "resource.h"

#include <cstdlib>
#include <new>

using namespace corvix;

namespace {

constexpr int kBacklog = 5;
constexpr unsigned short kHighestReservedPort = 1024;

// Handed to a connection thread, which owns it and the record and frees both.
struct ConnectionBlock {
    ConnectionInfo* connection;
    TCPcomm* transport;
};

void ReportSystemError(TCPcomm* transport, int level)
{
    char text[CX_TEXT_SIZE];
    tcCOMM::FormatLastSystemError(text, sizeof(text));
    transport->ReportTransportError(level, text);
}

void DeleteRecord(ConnectionInfo* connection)
{
    delete connection;
    --g_liveRecords;
}

void CloseAccepted(ConnectionInfo* connection)
{
    SOCKET socket = connection->ClientSocket();
    if (socket == INVALID_SOCKET)
        return;
    // Half-close first so the peer reads a clean end of stream.
    shutdown(socket, 1);
    closesocket(socket);
    connection->SetClientSocket(INVALID_SOCKET);
}

DWORD WINAPI ConnectionThread(LPVOID parameter)
{
    ConnectionBlock* block = static_cast<ConnectionBlock*>(parameter);
    ConnectionInfo* connection = block->connection;
    sockaddr_in peer = {};
    int length = sizeof(peer);
    if (getpeername(connection->ClientSocket(), reinterpret_cast<sockaddr*>(&peer), &length) == SOCKET_ERROR) {
        block->transport->ReportMessage(CX_LEVEL_CONNECTION, IDS_CX_CLIENT_NAME);
    } else {
        connection->SetClientName(inet_ntoa(peer.sin_addr));
        CorvixConnectionHandler handler = reinterpret_cast<CorvixConnectionHandler>(connection->Ptr());
        try {
            handler(connection);
        } catch (...) {
            // A handler's exception ends its connection, never the process.
        }
    }
    CloseAccepted(connection);
    DeleteRecord(connection);
    free(block);
    --g_liveThreads;
    return 0;
}

// Connections that died between their arrival and the accept concern only
// themselves: the server goes on.
bool IsDroppedConnection(int error)
{
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENOTCONN;
}

} // namespace

unsigned int TCPcomm::BindAny(SOCKET socket, unsigned short port, unsigned int unknownId)
{
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    if (bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == SOCKET_ERROR) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), unknownId);
        return CX_ERR_BIND;
    }
    return CX_OK;
}

unsigned int TCPcomm::Serve(unsigned short port, CorvixConnectionHandler handler, void* param)
{
    if (!handler) {
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_INVALID_HANDLER);
        return CX_ERR_NO_HANDLER;
    }
    if (port <= kHighestReservedPort) {
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_INVALID_PORT);
        return CX_ERR_BAD_PORT;
    }
    m_stopRequested = false;
    // A listening socket left open by an earlier Serve is replaced.
    Close();
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener == INVALID_SOCKET) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_SOCKET_CREATE);
        return CX_ERR_SOCKET;
    }
    m_socket = listener;
    unsigned int result = BindAny(listener, port, IDS_CX_SOCKET_BIND);
    if (result != CX_OK)
        return result;
    if (listen(listener, kBacklog) == SOCKET_ERROR) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_LISTEN);
        return CX_ERR_LISTEN;
    }
    return AcceptLoop(listener, port, handler, param);
}

unsigned int TCPcomm::AcceptLoop(SOCKET listener, unsigned short port, CorvixConnectionHandler handler, void* param)
{
    for (;;) {
        // After a stop the number in `listener` may already name another socket.
        if (m_stopRequested)
            return CX_OK;
        sockaddr_in peer = {};
        int length = sizeof(peer);
        SOCKET accepted = accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
        if (accepted != INVALID_SOCKET) {
            StartConnection(accepted, peer, port, handler, param);
            continue;
        }
        int error = WSAGetLastError();
        // StopServer closes the listening socket; whatever code the blocked
        // accept then fails with, the stop is not an error.
        if (m_stopRequested || error == WSAEINTR)
            return CX_OK;
        if (IsDroppedConnection(error)) {
            ReportSocketError(CX_LEVEL_CONNECTION, error, IDS_CX_ACCEPT);
            continue;
        }
        ReportSocketError(CX_LEVEL_FAILURE, error, IDS_CX_ACCEPT);
        return CX_ERR_LISTEN;
    }
}

void TCPcomm::StartConnection(SOCKET accepted, const sockaddr_in& peer, unsigned short port,
                              CorvixConnectionHandler handler, void* param)
{
    ConnectionInfo* connection = new (std::nothrow) ConnectionInfo;
    if (!connection) {
        ReportSystemError(this, CX_LEVEL_CONNECTION);
        closesocket(accepted);
        return;
    }
    ++g_liveRecords;
    connection->SetServerSocket(m_socket.load());
    connection->SetServerPort(port);
    connection->SetServerAddress(INADDR_ANY);
    connection->SetClientSocket(accepted);
    connection->SetClientPort(ntohs(peer.sin_port));
    connection->SetClientAddress(ntohl(peer.sin_addr.s_addr));
    connection->SetPtr(reinterpret_cast<void*>(handler));
    connection->SetParam(param);
    connection->SetAcceptedSocket(1);

    ConnectionBlock* block = static_cast<ConnectionBlock*>(calloc(1, sizeof(ConnectionBlock)));
    if (!block) {
        ReportSystemError(this, CX_LEVEL_CONNECTION);
        closesocket(accepted);
        DeleteRecord(connection);
        return;
    }
    block->connection = connection;
    block->transport = this;
    ++g_liveThreads;
    HANDLE thread = CreateThread(nullptr, 0, ConnectionThread, block, 0, nullptr);
    if (!thread) {
        --g_liveThreads;
        ReportSystemError(this, CX_LEVEL_CONNECTION);
        free(block);
        DeleteRecord(connection);
        closesocket(accepted);
        return;
    }
    CloseHandle(thread);
}

void TCPcomm::StopServer()
{
    // WinSock 1.1's blocking-call cancellation is not available everywhere;
    // closing the listening socket ends the blocked accept instead.
    m_stopRequested = true;
    SOCKET listener = m_socket.exchange(INVALID_SOCKET);
    if (listener != INVALID_SOCKET)
        closesocket(listener);
}

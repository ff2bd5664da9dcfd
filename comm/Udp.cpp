// Single UDP datagrams between one local endpoint and its latest peer.
#include "intern/CorvixIntern.h"
#include "resource.h"

#include <cstring>

using namespace corvix;

namespace {

// The sender of a datagram becomes the peer that replies go to.
void TakeSender(ConnectionInfo* connection, const sockaddr_in& sender)
{
    // The record keeps address and port in host byte order; SendUDP turns them back for the wire.
    unsigned long address = ntohl(sender.sin_addr.s_addr);
    unsigned short port = ntohs(sender.sin_port);
    // A further datagram from the same peer skips the name lookup, which can block for a long
    // time.
    if (address == connection->ClientAddress() && port == connection->ClientPort())
        return;
    const char* name = nullptr;
    if (connection->UseDns()) {
        hostent* host =
            gethostbyaddr(reinterpret_cast<const char*>(&sender.sin_addr), sizeof(sender.sin_addr), AF_INET);
        // A missing or overlong host name leaves `name` null, and the dotted address is used
        // instead.
        if (host && host->h_name && strlen(host->h_name) < CX_TEXT_SIZE)
            name = host->h_name;
    }
    in_addr dotted = sender.sin_addr;
    connection->SetClientName(name ? name : inet_ntoa(dotted));
    connection->SetClientAddress(address);
    connection->SetClientPort(port);
}

} // namespace

// Opens the local endpoint on the port set in the record. The socket is kept in the record's
// server socket, where SendUDP, ReceiveUDP and CloseUDPServer look for it.
unsigned int TCPcomm::CreateUDPServer(ConnectionInfo* connection, int blocking)
{
    if (!connection)
        return CX_ERR_NO_UDP;
    // Read before Reset, so that the requested port does not depend on what Reset leaves in the
    // record.
    unsigned short port = connection->ServerPort();
    connection->Reset();
    SOCKET endpoint = socket(AF_INET, SOCK_DGRAM, 0);
    if (endpoint == INVALID_SOCKET) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_SOCKET_CREATE);
        return CX_ERR_SOCKET;
    }
    // Stored before the bind: when a later step fails, the socket is still open and CloseUDPServer
    // can find and close it.
    connection->SetServerSocket(endpoint);
    unsigned int result = BindAny(endpoint, port, IDS_CX_SOCKET_BIND);
    if (result != CX_OK)
        return result;
    sockaddr_in bound = {};
    int length = sizeof(bound);
    // With port 0 the system picks a free port, and this is how the record learns which. If the
    // query fails, the requested number is kept.
    if (getsockname(endpoint, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        port = ntohs(bound.sin_port);
    connection->SetServerAddress(INADDR_ANY);
    connection->SetServerPort(port);
    connection->SetBlocking(blocking);
    if (blocking)
        return CX_OK;
    // The time-outs of SendUDP and ReceiveUDP work only on a non-blocking socket; on a blocking
    // one the calls themselves wait and `timeout` has no effect.
    u_long nonBlocking = 1;
    if (ioctlsocket(endpoint, FIONBIO, &nonBlocking) == SOCKET_ERROR) {
        ReportSocketError(CX_LEVEL_FAILURE, WSAGetLastError(), IDS_CX_SOCKET_UNBLOCK);
        return CX_ERR_CONNECT;
    }
    return CX_OK;
}

unsigned int TCPcomm::CloseUDPServer(ConnectionInfo* connection)
{
    if (!connection || connection->ServerSocket() == INVALID_SOCKET)
        return CX_OK;
    closesocket(connection->ServerSocket());
    // Makes a second close do nothing, and makes later sends and receives fail with CX_ERR_NO_UDP.
    connection->SetServerSocket(INVALID_SOCKET);
    return CX_OK;
}

// Sends one datagram to the record's client address and port, which are either set by the caller
// or taken from the last datagram received. `sent` may be null; otherwise it is zero on every
// failure.
unsigned int TCPcomm::SendUDP(ConnectionInfo* connection, void* data, int length, int* sent, float timeout)
{
    int scratch = 0;
    if (!sent)
        sent = &scratch;
    *sent = 0;
    if (!connection || connection->ServerSocket() == INVALID_SOCKET) {
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_UDP_NOT_INITIALIZED);
        return CX_ERR_NO_UDP;
    }
    if (length > CX_MAX_UDP) {
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_UDP_TOO_MUCH_DATA, length);
        return CX_ERR_UDP_TOO_LONG;
    }
    // Null data is accepted with length 0, which sends an empty datagram.
    if (length < 0 || (!data && length > 0)) {
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_UDP_IO, WSAEFAULT);
        return CX_ERR_SEND;
    }
    // Address 0 means the peer is known only by name. The resolved address is stored, so later
    // sends skip the lookup.
    if (connection->ClientAddress() == 0) {
        unsigned long address = 0;
        unsigned int result = GetHostAddress(&address, connection->ClientName(), connection->ClientName());
        if (result != CX_OK)
            return result;
        connection->SetClientAddress(ntohl(address));
    }
    // Started after the name lookup, so the time spent resolving does not count against `timeout`.
    Timer timer(timeout);
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(connection->ClientAddress());
    target.sin_port = htons(connection->ClientPort());
    SOCKET endpoint = connection->ServerSocket();
    for (;;) {
        int count = sendto(endpoint, static_cast<const char*>(data), length, 0, reinterpret_cast<sockaddr*>(&target),
                           sizeof(target));
        if (count != SOCKET_ERROR) {
            *sent = count;
            connection->AddToBytesSent(static_cast<unsigned int>(count));
            return CX_OK;
        }
        int error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK && !connection->Blocking()) {
            if (timer.IsTimeout()) {
                ReportMessage(CX_LEVEL_FAILURE, IDS_CX_UDP_SEND_TIMEOUT);
                return CX_ERR_SEND;
            }
            // Waits at most 100 ms before the next try, so an expired time-out is noticed about
            // one such wait late at worst.
            WaitSocket(endpoint, true, kPollMs);
            continue;
        }
        // The system may refuse as too long a datagram that passed the CX_MAX_UDP check. It gets
        // the same text as that check, but the result is CX_ERR_SEND.
        if (WinsockErrorText(error))
            ReportMessage(CX_LEVEL_FAILURE, WinsockErrorText(error));
        else if (error == WSAEMSGSIZE)
            ReportMessage(CX_LEVEL_FAILURE, IDS_CX_UDP_TOO_MUCH_DATA, length);
        else
            ReportMessage(CX_LEVEL_FAILURE, IDS_CX_UDP_IO, error);
        return CX_ERR_SEND;
    }
}

// A time-out is not an error here: it returns CX_OK with `*received` at 0. An empty datagram gives
// the same result, but it also makes its sender the peer. A datagram longer than `size` fails with
// WSAEMSGSIZE and leaves the peer unchanged.
unsigned int TCPcomm::ReceiveUDP(ConnectionInfo* connection, void* buffer, int size, int* received, float timeout)
{
    int scratch = 0;
    if (!received)
        received = &scratch;
    *received = 0;
    if (!connection || connection->ServerSocket() == INVALID_SOCKET) {
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_UDP_NOT_INITIALIZED);
        return CX_ERR_NO_UDP;
    }
    Timer timer(timeout);
    SOCKET endpoint = connection->ServerSocket();
    for (;;) {
        sockaddr_in sender = {};
        int senderLength = sizeof(sender);
        int count = recvfrom(endpoint, static_cast<char*>(buffer), size, 0, reinterpret_cast<sockaddr*>(&sender),
                             &senderLength);
        if (count != SOCKET_ERROR) {
            *received = count;
            // From here on SendUDP answers this sender, so a reply must go out before the next
            // receive if another peer may write in between.
            TakeSender(connection, sender);
            connection->AddToBytesReceived(static_cast<unsigned int>(count));
            return CX_OK;
        }
        int error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK && !connection->Blocking()) {
            if (timer.IsTimeout())
                return CX_OK;
            WaitSocket(endpoint, false, kPollMs);
            continue;
        }
        // With WinSock not started or the socket no longer valid, the caller gets CX_ERR_READ
        // without a report.
        if (error != WSANOTINITIALISED && error != WSAENOTSOCK)
            ReportSocketError(CX_LEVEL_FAILURE, error, IDS_CX_UDP_IO);
        return CX_ERR_READ;
    }
}

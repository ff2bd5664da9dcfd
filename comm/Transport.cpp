// The factory, the transport base and the start and end of a TCPcomm.
#include "intern/CorvixIntern.h"
#include "resource.h"

#include <modal/ModalQuestion.h>

#include <cstring>
#include <new>

using namespace corvix;

namespace {

constexpr WORD kWinsockVersion = 0x0101;
constexpr int kTransportTcp = 1;
constexpr char kDefaultTitle[] = "Transport Error";
// Room " (0x%x)" needs behind the system text, terminator included.
constexpr int kSystemErrorReserve = 14;

struct WinsockText {
    int code;
    unsigned int id;
};

// Socket errors with a text of their own. A code that is not listed here gets the text its caller
// passes as `unknownId`.
constexpr WinsockText kWinsockTexts[] = {
    {WSAENOTSOCK, IDS_CX_SOCKET_INVALID},
    {WSAEPROTOTYPE, IDS_CX_NO_DRIVERS},
    {WSAEAFNOSUPPORT, IDS_CX_AF_NOT_SUPPORTED},
    {WSAEADDRINUSE, IDS_CX_ADDRESS_IN_USE},
    {WSAENETDOWN, IDS_CX_NET_DOWN},
    {WSAENETUNREACH, IDS_CX_NET_UNREACHABLE},
    {WSAECONNRESET, IDS_CX_CONNECTION_RESET},
    {WSAETIMEDOUT, IDS_CX_NO_RESPONSE},
    {WSAECONNREFUSED, IDS_CX_CONNECTION_REFUSED},
};

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    // Thread notifications stay on: an ending thread closes the event of its
    // overlapped socket calls.
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // Must be set before the first tcCOMM is made: the constructor copies it, and LoadMessage
        // takes the message strings from this module.
        g_module = instance;
        // Without a slot the library still loads; Send and Receive report it.
        g_ioEventSlot = TlsAlloc();
        break;
    case DLL_THREAD_DETACH:
        CloseThreadIoEvent();
        break;
    case DLL_PROCESS_DETACH:
        // Goes before TlsFree, because the event's handle can only be found through the slot.
        CloseThreadIoEvent();
        if (g_ioEventSlot != TLS_OUT_OF_INDEXES)
            TlsFree(g_ioEventSlot);
        g_ioEventSlot = TLS_OUT_OF_INDEXES;
        g_module = nullptr;
        break;
    default:
        break;
    }
    return TRUE;
}

// Gives null for an unknown type and for any exception, so that none crosses the C interface. The
// caller owns the result and gives it back through CorvixDestroy.
extern "C" void* CorvixCreate(int type)
{
    if (type != kTransportTcp)
        return nullptr;
    try {
        return new TCPcomm;
    } catch (...) {
        return nullptr;
    }
}

extern "C" void CorvixDestroy(void* transport)
{
    // The cast is valid only for a pointer that CorvixCreate returned, or for null, which delete
    // ignores.
    delete static_cast<TCPcomm*>(transport);
}

// Either pointer may be null. The two counts are read one after the other, so while connections
// come and go they need not belong to the same moment.
extern "C" void cxLiveConnectionCounts(long* records, long* threads)
{
    if (records)
        *records = g_liveRecords.load();
    if (threads)
        *threads = g_liveThreads.load();
}

// --- tcCOMM ---------------------------------------------------------------

tcCOMM::tcCOMM() : m_module(g_module), m_owner(nullptr), m_quiet(0), m_errorHandler(nullptr)
{
    CopyBounded(m_title, sizeof(m_title), kDefaultTitle);
}

void tcCOMM::RegisterErrorHandler(CorvixErrorHandler handler)
{
    m_errorHandler = handler;
}

void tcCOMM::SetQuiet(int quiet)
{
    m_quiet = quiet;
}

int tcCOMM::Quiet() const
{
    return m_quiet;
}

// A registered handler gets reports of every level, and the quiet setting does not hold them back.
// Without a handler only failures are shown, and those only when not quiet.
void tcCOMM::ReportTransportError(int level, const char* text)
{
    if (!text)
        text = "";
    if (m_errorHandler) {
        m_errorHandler(level, text);
        return;
    }
    if (level != CX_LEVEL_FAILURE || m_quiet)
        return;
    ModalMessageBoxA(m_owner, text, m_title, MB_OK);
}

int tcCOMM::LoadMessage(unsigned int id, char* text, int size)
{
    if (!text || size <= 0)
        return 0;
    // An id without a string then leaves an empty text instead of whatever the buffer held.
    text[0] = '\0';
    return LoadStringA(g_module, id, text, size);
}

// The string behind `id` is the format, so the arguments must agree in number and type with the
// placeholders in the resource. Changing one means changing the other.
void tcCOMM::ReportMessage(int level, unsigned int id, ...)
{
    char format[CX_TEXT_SIZE];
    char text[CX_TEXT_SIZE];
    LoadMessage(id, format, sizeof(format));
    va_list args;
    va_start(args, id);
    FormatBounded(text, sizeof(text), format, args);
    va_end(args);
    ReportTransportError(level, text);
}

unsigned int tcCOMM::WinsockErrorText(int code)
{
    for (const WinsockText& entry : kWinsockTexts) {
        if (entry.code == code)
            return entry.id;
    }
    // Zero means "not listed", so no entry of the table may use 0 as its id.
    return 0;
}

// A listed code is reported with its own text, and `unknownId`, `code` and `name` then play no
// part. Otherwise the text behind `unknownId` is given the code first and the name, if there is
// one, second.
void tcCOMM::ReportSocketError(int level, int code, unsigned int unknownId, const char* name)
{
    unsigned int known = WinsockErrorText(code);
    if (known) {
        ReportMessage(level, known);
        return;
    }
    if (name)
        ReportMessage(level, unknownId, code, name);
    else
        ReportMessage(level, unknownId, code);
}

bool tcCOMM::FormatLastSystemError(char* text, int size)
{
    // Read before anything else, as later system calls may overwrite the thread's last error.
    DWORD error = GetLastError();
    if (!text || size <= 0)
        return false;
    text[0] = '\0';
    char system[1024] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, system,
                   sizeof(system), nullptr);
    size_t length = strlen(system);
    // System messages end in a line break, which would separate the text from the code appended to
    // it.
    while (length > 0 && (system[length - 1] == '\n' || system[length - 1] == '\r'))
        system[--length] = '\0';
    // The reserve is 4 for " (0x", up to 8 hex digits, the bracket and the terminator: 14. With a
    // size of 64, a message of 50 characters still fits; one of 51 gives false and an empty text.
    if (static_cast<int>(length) + kSystemErrorReserve > size)
        return false;
    _snprintf(text, size - 1, "%s (0x%lx)", system, error);
    text[size - 1] = '\0';
    return true;
}

// --- TCPcomm start and end ------------------------------------------------

TCPcomm::TCPcomm() : m_started(0), m_socket(INVALID_SOCKET), m_stopRequested(false)
{
    memset(&m_wsaData, 0, sizeof(m_wsaData));
}

// The socket is closed while WinSock is still up. WSACleanup balances the one successful
// WSAStartup that Init made.
TCPcomm::~TCPcomm()
{
    Close();
    if (m_started)
        WSACleanup();
}

// Returns 1 when WinSock is ready and 0 after reporting a failure. A repeated call only changes
// the owner window and does not start WinSock again. After a failure m_started stays 0, so Init
// may be tried once more.
int TCPcomm::Init(HWND owner)
{
    m_owner = owner;
    if (m_started)
        return 1;
    // WSAStartup returns its error directly; WSAGetLastError cannot be relied on before it has
    // succeeded.
    int error = WSAStartup(kWinsockVersion, &m_wsaData);
    if (error == 0) {
        m_started = 1;
        return 1;
    }
    if (error == WSASYSNOTREADY)
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_WSA_SYSNOTREADY);
    else if (error == WSAVERNOTSUPPORTED)
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_WSA_VERNOTSUPPORTED);
    else
        ReportMessage(CX_LEVEL_FAILURE, IDS_CX_WSA_UNKNOWN, error);
    return 0;
}

// The session hooks have nothing to keep.
int TCPcomm::Setup(void*)
{
    return 1;
}

int TCPcomm::LoadSession(void*)
{
    return 1;
}

int TCPcomm::SaveSession(void*)
{
    return 1;
}

int TCPcomm::EvaluateDataSize()
{
    return 0;
}

// Can be called repeatedly: once the socket is taken, further calls find INVALID_SOCKET and do
// nothing. Serve relies on this before it opens a new listener, and so does the destructor.
void TCPcomm::Close()
{
    // Taking the socket with an exchange means a concurrent StopServer and
    // Close never both close the same number, which may already belong to a
    // new socket.
    SOCKET socket = m_socket.exchange(INVALID_SOCKET);
    if (socket == INVALID_SOCKET)
        return;
    shutdown(socket, 1);
    closesocket(socket);
}

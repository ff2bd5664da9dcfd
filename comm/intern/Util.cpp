#include "CorvixIntern.h"

#include <cstdio>
#include <cstring>

namespace corvix {

HINSTANCE g_module = nullptr;
std::atomic<long> g_liveRecords{0};
std::atomic<long> g_liveThreads{0};
DWORD g_ioEventSlot = TLS_OUT_OF_INDEXES;

void CopyBounded(char* target, size_t size, const char* source)
{
    if (!target || size == 0)
        return;
    if (!source)
        source = "";
    size_t length = strnlen(source, size - 1);
    memmove(target, source, length);
    target[length] = '\0';
}

void FormatBounded(char* text, size_t size, const char* format, va_list args)
{
    if (!text || size == 0)
        return;
    // _vsnprintf leaves the text unterminated when it is cut.
    _vsnprintf(text, size - 1, format, args);
    text[size - 1] = '\0';
}

void WaitSocket(SOCKET socket, bool forWrite, int ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval wait = {ms / 1000, (ms % 1000) * 1000};
    select(0, forWrite ? nullptr : &set, forWrite ? &set : nullptr, nullptr, &wait);
}

HANDLE ThreadIoEvent()
{
    if (g_ioEventSlot == TLS_OUT_OF_INDEXES) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HANDLE event = TlsGetValue(g_ioEventSlot);
    if (event)
        return event;
    // Manual reset: a call that completes at once leaves it set, and the
    // waits reset it before they rely on it.
    event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event && !TlsSetValue(g_ioEventSlot, event)) {
        CloseHandle(event);
        return nullptr;
    }
    return event;
}

void CloseThreadIoEvent()
{
    if (g_ioEventSlot == TLS_OUT_OF_INDEXES)
        return;
    HANDLE event = TlsGetValue(g_ioEventSlot);
    if (!event)
        return;
    CloseHandle(event);
    TlsSetValue(g_ioEventSlot, nullptr);
}

} // namespace corvix

// Shared internals of Corvix.dll.
#pragma once

// Before the public header's <winsock.h>: the send and receive loops use
// the overlapped calls of WinSock 2.
#include <winsock2.h>

#include <comm/Corvix.h>

#include <cstdarg>
#include <cstddef>

namespace corvix {

// The module handle recorded at load; message texts come from it.
extern HINSTANCE g_module;

// Connection records made by Serve and connection threads still running.
extern std::atomic<long> g_liveRecords;
extern std::atomic<long> g_liveThreads;

// The longest single wait of the send and receive loops, so that their
// time-outs are checked at least this often.
constexpr int kPollMs = 100;

// The thread-local slot of the event that the calling thread's overlapped
// socket calls signal; allocated at load and freed at unload.
extern DWORD g_ioEventSlot;

// The calling thread's event for overlapped socket calls, made on first
// use; null (with the system error set) when it cannot be made.
HANDLE ThreadIoEvent();
// Closes the calling thread's event, when it has one.
void CloseThreadIoEvent();

// Copies `source` into `target` of `size` characters, cut to fit and always
// terminated.  The two may overlap.
void CopyBounded(char* target, size_t size, const char* source);

// Formats into `text` of `size` characters, cut to fit and terminated.
void FormatBounded(char* text, size_t size, const char* format, va_list args);

// Waits at most `ms` until `socket` can be read (or written).
void WaitSocket(SOCKET socket, bool forWrite, int ms);

} // namespace corvix

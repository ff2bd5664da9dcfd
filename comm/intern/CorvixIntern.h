// Shared internals of Corvix.dll.
#pragma once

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

// Copies `source` into `target` of `size` characters, cut to fit and always
// terminated.  The two may overlap.
void CopyBounded(char* target, size_t size, const char* source);

// Formats into `text` of `size` characters, cut to fit and terminated.
void FormatBounded(char* text, size_t size, const char* format, va_list args);

// Waits at most `ms` until `socket` can be read (or written).
void WaitSocket(SOCKET socket, bool forWrite, int ms);

} // namespace corvix

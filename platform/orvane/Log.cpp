/*
 * Sends core log entries to the one registered LogSys, which is borrowed and not deleted here, or
 * to the debug output while none is set.
 */
#include <orvane/Log.h>

#include <string>

namespace {
LogSys* g_log = nullptr;
}

void SetCoreLog(LogSys* log)
{
    g_log = log;
}

LogSys* GetCoreLog()
{
    return g_log;
}

void CoreLogEntry(DWORD type, const char* title, const char* text)
{
    if (g_log) {
        // The text is data, never a format.
        g_log->LogEntry(type, FALSE, title, "%s", text);
        return;
    }
    // A null title or text becomes an empty string, because a std::string cannot be built from
    // null.
    std::string line = std::string(title ? title : "") + ": " + (text ? text : "") + "\n";
    OutputDebugStringA(line.c_str());
}

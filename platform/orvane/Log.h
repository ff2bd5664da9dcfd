// The log interface the program implements; the core writes the loader's
// problems to it.  Fixed order, no virtual destructor.
#pragma once

#include <orvane/Export.h>
#include <windows.h>

const DWORD SYSLOG_ERROR = 1;
const DWORD SYSLOG_WARN = 2;
const DWORD SYSLOG_INFO = 4;
const DWORD SYSLOG_DEBUG = 8;

class LogSys {
  public:
    virtual DWORD GetLogTypes() = 0;
    virtual void SetLogTypes(DWORD types) = 0;
    virtual void LogEntry(DWORD type, BOOL showBox, const char* title, const char* format, ...) = 0;
    virtual void SetQuietMode(bool quiet) = 0;
    virtual bool GetQuietMode() = 0;
    virtual int GetLongevity() = 0;
    virtual void SetLongevity(int longevity) = 0;
    virtual DWORD GetLogDays() = 0;
    virtual DWORD GetLogSize() = 0;
    virtual void SetLogDays(DWORD days) = 0;
    virtual void SetLogSize(DWORD size) = 0;
    virtual void SaveLogSettings() = 0;
    virtual void LoadLogSettings() = 0;

  protected:
    ~LogSys() = default;
};

// Where the core writes its log entries; with none registered they go to
// the debug output.
ORVANE_API void SetCoreLog(LogSys* log);
ORVANE_API LogSys* GetCoreLog();
ORVANE_API void CoreLogEntry(DWORD type, const char* title, const char* text);

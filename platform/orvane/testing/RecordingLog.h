// A log that keeps its entries, for tests of what the core or the program
// reports.
#pragma once

#include <orvane/Log.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// Title and text are copies, so an entry stays valid after the caller's strings are gone.
struct RecordedEntry {
    DWORD type;
    BOOL showBox;
    std::string title;
    std::string text;
};

class RecordingLog : public LogSys {
  public:
    std::vector<RecordedEntry> entries;

    DWORD GetLogTypes() override { return 15; }
    void SetLogTypes(DWORD) override {}
    // Keeps an entry whatever its type, since the type mask is not consulted here.
    void LogEntry(DWORD type, BOOL showBox, const char* title, const char* format, ...) override
    {
        char text[1024] = {};
        va_list args;
        va_start(args, format);
        // Writes at most 1023 characters and a terminator; a longer message is cut, not refused.
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // A null title is stored as an empty one, as std::string cannot be built from null.
        entries.push_back({type, showBox, title ? title : "", text});
    }
    void SetQuietMode(bool) override {}
    bool GetQuietMode() override { return false; }
    int GetLongevity() override { return 0; }
    void SetLongevity(int) override {}
    DWORD GetLogDays() override { return 0; }
    DWORD GetLogSize() override { return 0; }
    void SetLogDays(DWORD) override {}
    void SetLogSize(DWORD) override {}
    void SaveLogSettings() override {}
    void LoadLogSettings() override {}
};

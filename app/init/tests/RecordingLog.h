// A log that keeps its entries, for checks of what the start-up settings
// report.
#pragma once

#include <orvane/Log.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// One LogEntry call, with the text already formatted.
struct RecordedEntry {
    DWORD type;
    BOOL showBox;
    std::string title;
    std::string text;
};

// Only LogEntry does any work: it appends to entries, so their order is the order of the calls.
// Settings are not stored; the setters ignore their argument and the getters return constants.
class RecordingLog : public LogSys {
  public:
    std::vector<RecordedEntry> entries;

    DWORD GetLogTypes() override { return 15; }
    void SetLogTypes(DWORD) override {}
    void LogEntry(DWORD type, BOOL showBox, const char* title, const char* format, ...) override
    {
        // Holds 1023 characters and the terminator; vsnprintf cuts longer text there.
        char text[1024] = {};
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // A null title becomes an empty one, since std::string must not be built from null.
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

// Converts unit by unit without a code page, so it suits plain ASCII text.
inline std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

inline std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

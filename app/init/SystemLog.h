// The one system log: "lumo.log" in the program directory.  Entries are
// appended with the local date and time and a type tag; an entry may also be
// shown in a message box (through the modal seam).  The file is trimmed
// before each write, by the age of its oldest entry or by its size.
//
// Main thread only: the entry buffers are single instances.
#pragma once

#include <orvane/Log.h>

#include <windows.h>

#include <cstdio>
#include <functional>

class ConfigManager;

// Log settings' defaults.
const DWORD kLogDefaultTypes = 15;
const int kLogKeepWhole = 0;
const int kLogTrimByDays = 1;
const int kLogTrimBySize = 2;
const DWORD kLogDefaultDays = 30;
const DWORD kLogDefaultSizeKB = 256;

class SystemLog : public LogSys {
  public:
    using Clock = std::function<SYSTEMTIME()>;

    SystemLog();
    ~SystemLog();
    SystemLog(const SystemLog&) = delete;
    SystemLog& operator=(const SystemLog&) = delete;

    DWORD GetLogTypes() override { return m_logTypes; }
    void SetLogTypes(DWORD types) override { m_logTypes = types; }
    // Callers pass user text as a "%s" argument, never as the format.
    void LogEntry(DWORD type, BOOL showBox, const char* title, const char* format, ...) override;
    void SetQuietMode(bool quiet) override { m_quiet = quiet; }
    bool GetQuietMode() override { return m_quiet; }
    int GetLongevity() override { return m_longevity; }
    void SetLongevity(int longevity) override { m_longevity = longevity; }
    DWORD GetLogDays() override { return m_days; }
    DWORD GetLogSize() override { return m_sizeKB; }
    void SetLogDays(DWORD days) override { m_days = days; }
    void SetLogSize(DWORD size) override { m_sizeKB = size; }
    void SaveLogSettings() override;
    void LoadLogSettings() override;

    void LogEntryV(DWORD type, BOOL showBox, const char* title, const char* format, va_list args);

    // The text and title of the last entry.
    const char* EntryText() const { return m_entryText; }
    const char* EntryTitle() const { return m_entryTitle; }

    // Injectable for tests and tools.  The log path, when not set, is the
    // program directory plus "lumo.log", computed at the first entry.
    void SetLogPath(const char* path);
    const char* LogPath();
    // Default: GetLocalTime.
    void SetClock(Clock clock);
    // Default: the program's ConfigManager.
    void SetConfig(ConfigManager* config) { m_config = config; }

  private:
    FILE* OpenForEntry(DWORD type);
    void Trim();
    void TrimByDays();
    void TrimBySize();
    void ShowBox(DWORD type);
    ConfigManager* Config();

    static const int kTextSize = 512;
    static const int kTitleSize = 260;

    DWORD m_logTypes = kLogDefaultTypes;
    int m_longevity = kLogTrimBySize;
    DWORD m_days = kLogDefaultDays;
    DWORD m_sizeKB = kLogDefaultSizeKB;
    bool m_quiet = false;
    char m_entryText[kTextSize] = {};
    char m_entryTitle[kTitleSize] = {};
    char m_logPath[MAX_PATH] = {};
    FILE* m_file = nullptr;
    Clock m_clock;
    ConfigManager* m_config = nullptr;
};

// The one log of the program.
SystemLog* GetSystemLog();

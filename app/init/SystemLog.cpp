/*
 * Formats each entry into a single pair of member buffers, optionally shows it in a message box,
 * then appends it to a file that is opened and closed again for that entry. Opening filters by
 * type, trims a file that is already there, gives a new file its header and writes the date stamp
 * and tag. A trim renames the log to a ".bak" file and copies the part to keep back under the old
 * name, choosing that part by date or by size. The settings that steer this are loaded from and
 * saved to a section of the configuration.
 */
#include <app/init/SystemLog.h>

#include <app/init/InitHost.h>
#include "intern/LogDates.h"
#include "intern/LogTrim.h"

#include <modal/ModalQuestion.h>
#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <fcntl.h>
#include <io.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Resource ids: the program's own string table.
const UINT IDS_LOG_PATH_FORMAT = 55026;
const UINT IDS_LOG_FILE_NAME = 55027;
const UINT IDS_LOG_HEADER = 55030;
// Resource ids: the default resource module.
const int IDS_LOG_NO_TEXT = 50124;
const int IDS_LOG_SECTION = 50144;
const int IDS_LOG_TYPES_KEY = 50145;
const int IDS_LOG_LONGEVITY_KEY = 50146;
const int IDS_LOG_DAYS_KEY = 50147;
const int IDS_LOG_SIZE_KEY = 50148;

const char* const kLogHeader = "\n------------    lumo Log File   -------------\n\n";
const int kMaxLineLength = 255;
const uint64_t kBytesPerKB = 1024;

struct LogTypeInfo {
    DWORD type;
    const char* tag;
    UINT icon;
};

const LogTypeInfo kLogTypeInfo[] = {
    {SYSLOG_ERROR, "ERR", MB_ICONERROR},
    {SYSLOG_WARN, "WRN", MB_ICONEXCLAMATION},
    {SYSLOG_INFO, "INF", MB_ICONINFORMATION},
    {SYSLOG_DEBUG, "DBG", MB_ICONINFORMATION},
};
// Any other type value.
const LogTypeInfo kUnknownLogType = {0, "ERR", MB_ICONINFORMATION};

// The whole value is compared, not single bits, so a type that equals no row is tagged ERR but
// shown with the information icon.
const LogTypeInfo& TypeInfo(DWORD type)
{
    for (const LogTypeInfo& info : kLogTypeInfo) {
        if (info.type == type)
            return info;
    }
    return kUnknownLogType;
}

SYSTEMTIME LocalNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

bool FileExists(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Answers 0 when the file cannot be queried, so the size trim is then not due.
uint64_t FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    // The two 32-bit halves are joined in 64 bits: a high part of 1 with a low part of 0 is 4 GiB.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The backup of a trim, read by 64-bit offsets.
class BackupTrimSource : public LogTrimSource {
  public:
    explicit BackupTrimSource(const std::string& path)
        : m_file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr))
    {
    }
    ~BackupTrimSource() override
    {
        if (IsOpen())
            CloseHandle(m_file);
    }
    // The destructor closes the handle, so a copy would close it a second time.
    BackupTrimSource(const BackupTrimSource&) = delete;
    BackupTrimSource& operator=(const BackupTrimSource&) = delete;

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    uint64_t Size() override
    {
        LARGE_INTEGER size{};
        return GetFileSizeEx(m_file, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    }
    bool SeekTo(uint64_t offset) override
    {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(m_file, to, nullptr, FILE_BEGIN) != FALSE;
    }
    size_t Read(char* buffer, size_t count) override
    {
        DWORD read = 0;
        if (!ReadFile(m_file, buffer, static_cast<DWORD>(count), &read, nullptr))
            return 0;
        return read;
    }

  private:
    HANDLE m_file;
};

// A dot counts as the start of an extension only after the last slash: "C:\a\lumo.log" gives
// "C:\a\lumo.bak", while "C:\a.b\log" gives "C:\a.b\log.bak".
std::string BackupPath(const std::string& path)
{
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".bak";
    return path.substr(0, dot) + ".bak";
}

// Moves the log aside; false leaves it where it was.
bool MoveToBackup(const std::string& path, const std::string& backup)
{
    // MoveFileA fails when the target exists, so the previous backup has to go first; one backup
    // is kept at a time.
    DeleteFileA(backup.c_str());
    return MoveFileA(path.c_str(), backup.c_str()) != 0;
}

// The result has no trailing backslash; the default path format supplies it.
std::string ProgramDirectory()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    if (slash)
        *slash = '\0';
    return path;
}

SystemLog s_systemLog;

} // namespace

SystemLog* GetSystemLog()
{
    return &s_systemLog;
}

SystemLog::SystemLog() : m_clock(LocalNow) {}

SystemLog::~SystemLog()
{
    // Non-null only while an entry is being written, since LogEntryV closes the file and clears
    // the member.
    if (m_file)
        fclose(m_file);
}

void SystemLog::SetClock(Clock clock)
{
    // An empty function falls back to the local time, so m_clock can be called without a check.
    m_clock = clock ? clock : Clock(LocalNow);
}

// Null or empty clears the stored path, and the next LogPath call works out the default again.
// Longer paths are cut to MAX_PATH - 1 characters.
void SystemLog::SetLogPath(const char* path)
{
    lstrcpynA(m_logPath, path ? path : "", MAX_PATH);
}

// The default is built on first use and kept in m_logPath. The pointer leads into that member, so
// a later SetLogPath changes the text behind it.
const char* SystemLog::LogPath()
{
    if (m_logPath[0])
        return m_logPath;
    const char* format = ProgramString(IDS_LOG_PATH_FORMAT, "%s\\%s");
    const char* name = ProgramString(IDS_LOG_FILE_NAME, "lumo.log");
    snprintf(m_logPath, MAX_PATH, format, ProgramDirectory().c_str(), name);
    return m_logPath;
}

void SystemLog::LogEntry(DWORD type, BOOL showBox, const char* title, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogEntryV(type, showBox, title, format, args);
    va_end(args);
}

void SystemLog::LogEntryV(DWORD type, BOOL showBox, const char* title, const char* format, va_list args)
{
    // Both branches end the text within kTextSize, so an entry is cut at 511 characters.
    if (format)
        vsnprintf(m_entryText, kTextSize, format, args);
    else
        lstrcpynA(m_entryText, getResMgr()->getString(IDS_LOG_NO_TEXT), kTextSize);
    lstrcpynA(m_entryTitle, title ? title : "", kTitleSize);

    // The box comes before the type filter in OpenForEntry, so an entry whose type is not logged
    // can still be shown.
    if (showBox && !m_quiet && !InitIsBatchMode())
        ShowBox(type);

    FILE* file = OpenForEntry(type);
    if (!file)
        return;
    fputs(m_entryText, file);
    // The line is ended unless the text already does so, an empty text included, so that the next
    // date stamp starts in column 0, where the trim by days looks for it.
    size_t length = strlen(m_entryText);
    if (length == 0 || m_entryText[length - 1] != '\n')
        fputc('\n', file);
    fclose(file);
    // Cleared so that the destructor does not close the same file again.
    m_file = nullptr;
}

void SystemLog::ShowBox(DWORD type)
{
    ModalMessageBoxA(InitMainWindow(), m_entryText, m_entryTitle, MB_OK | TypeInfo(type).icon);
}

FILE* SystemLog::OpenForEntry(DWORD type)
{
    if (!(type & m_logTypes))
        return nullptr;
    const char* path = LogPath();
    // Taken before the trim, which moves the file away and writes the header into its replacement;
    // testing afterwards could add a second header.
    bool existed = FileExists(path);
    if (existed)
        Trim();
    m_file = fopen(path, "at");
    if (!m_file)
        return nullptr;
    if (!existed)
        fputs(ProgramString(IDS_LOG_HEADER, kLogHeader), m_file);
    SYSTEMTIME now = m_clock();
    // The stamp reads like "2024/03/05 07:08:09 ERR: ". %02d is a minimum width, so the year keeps
    // its four digits, and ParseLogLineDate depends on these columns.
    fprintf(m_file, "%02d/%02d/%02d %02d:%02d:%02d %s: ", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
            now.wSecond, TypeInfo(type).tag);
    return m_file;
}

void SystemLog::Trim()
{
    if (!FileExists(LogPath()))
        return;
    // With any other longevity, kLogKeepWhole among them, the file is left whole.
    if (m_longevity == kLogTrimByDays)
        TrimByDays();
    else if (m_longevity == kLogTrimBySize)
        TrimBySize();
}

// Entries are appended, so the first dated line stands for the oldest one, and reading stops
// there. A log without a dated line is not trimmed.
void SystemLog::TrimByDays()
{
    std::string path = LogPath();
    FILE* in = fopen(path.c_str(), "rt");
    if (!in)
        return;
    char line[kMaxLineLength + 1];
    int oldest = 0;
    bool dated = false;
    while (!dated && fgets(line, sizeof line, in))
        dated = ParseLogLineDate(line, &oldest);
    // Closed before the move, because Windows does not rename a file that the C runtime holds
    // open.
    fclose(in);
    const int today = LogDayNumber(m_clock());
    if (!dated || today - oldest <= static_cast<int>(m_days))
        return;

    std::string backup = BackupPath(path);
    if (!MoveToBackup(path, backup))
        return;
    in = fopen(backup.c_str(), "rt");
    if (!in)
        return;
    FILE* out = fopen(path.c_str(), "wt");
    if (!out) {
        fclose(in);
        return;
    }
    fputs(ProgramString(IDS_LOG_HEADER, kLogHeader), out);
    int day = 0;
    while (fgets(line, sizeof line, in)) {
        // The two limits differ by design of the comparisons: with 30 days, an oldest entry of 30
        // days starts no trim, but once one of 31 days does, entries of 30 days go too and those
        // of 29 stay. Undated lines, such as the old header, are not copied.
        if (ParseLogLineDate(line, &day) && today - day < static_cast<int>(m_days))
            fputs(line, out);
    }
    fclose(in);
    fclose(out);
}

void SystemLog::TrimBySize()
{
    std::string path = LogPath();
    // Widened before multiplying, as 4194304 KB would already overflow 32 bits. The default of 256
    // KB gives 262144 bytes, and the trim is due from 262400 bytes on.
    const uint64_t limit = static_cast<uint64_t>(m_sizeKB) * kBytesPerKB;
    if (!SizeTrimDue(FileSize(path.c_str()), limit))
        return;

    std::string backup = BackupPath(path);
    if (!MoveToBackup(path, backup))
        return;
    BackupTrimSource in(backup);
    if (!in.IsOpen())
        return;
    FILE* out = fopen(path.c_str(), "wt");
    if (!out)
        return;
    fputs(ProgramString(IDS_LOG_HEADER, kLogHeader), out);
    // Line ends are translated when the buffer is written out, so the header must leave it while
    // the stream is still in text mode. In that mode the copied CR LF pairs would gain a second
    // CR.
    fflush(out);
    // Binary from here: the kept bytes go out as they were on disk.
    _setmode(_fileno(out), _O_BINARY);
    CopySizeTrimmedTail(in, limit,
                        [out](const char* data, size_t count) { return fwrite(data, 1, count, out) == count; });
    fclose(out);
}

ConfigManager* SystemLog::Config()
{
    return m_config ? m_config : getCfgMgr();
}

// A key that getInt does not deliver leaves its setting as it was. The section selected before is
// put back at the end, because other users of the same ConfigManager rely on their own selection.
void SystemLog::LoadLogSettings()
{
    ConfigManager* config = Config();
    std::string section = config->getSection();
    ResourceManager* res = getResMgr();
    config->setSection(res->getString(IDS_LOG_SECTION));
    int value = 0;
    if (config->getInt(res->getString(IDS_LOG_TYPES_KEY), &value))
        SetLogTypes(static_cast<DWORD>(value));
    if (config->getInt(res->getString(IDS_LOG_LONGEVITY_KEY), &value))
        SetLongevity(value);
    if (config->getInt(res->getString(IDS_LOG_DAYS_KEY), &value))
        SetLogDays(static_cast<DWORD>(value));
    if (config->getInt(res->getString(IDS_LOG_SIZE_KEY), &value))
        SetLogSize(static_cast<DWORD>(value));
    config->setSection(section.c_str());
}

// Unsigned settings are stored as int, and LoadLogSettings casts them back.
void SystemLog::SaveLogSettings()
{
    ConfigManager* config = Config();
    std::string section = config->getSection();
    ResourceManager* res = getResMgr();
    config->setSection(res->getString(IDS_LOG_SECTION));
    config->putInt(res->getString(IDS_LOG_TYPES_KEY), static_cast<int>(m_logTypes));
    config->putInt(res->getString(IDS_LOG_LONGEVITY_KEY), m_longevity);
    config->putInt(res->getString(IDS_LOG_DAYS_KEY), static_cast<int>(m_days));
    config->putInt(res->getString(IDS_LOG_SIZE_KEY), static_cast<int>(m_sizeKB));
    config->setSection(section.c_str());
}

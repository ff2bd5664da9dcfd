/*
 * Reads and writes typed values in ini files through a cache shared by the whole process. A
 * ConfigManager holds little more than a path and a section. The get methods fetch text through
 * ReadRaw and parse it, and the put methods format text and pass it to WriteRaw. Both find the
 * file's entry under one lock and call Load first, so they work on the file's current content. A
 * write saves the whole file at once, unless a batch is open on that file: then edits wait in
 * memory until the last endBatch.
 */
#include <pravel/ConfigManager.h>

#include "intern/IniDocument.h"

#include <baskel/DebugPrint.h>
#include <baskel/FileContents.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <locale>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Nine significant digits are enough to tell any two floats apart.
constexpr int kMaxFloatDigits = 9;
// A larger file is not taken for an ini file: never read, never written.
constexpr size_t kMaxFileSize = 512u << 20;
// Not a hard limit: files with an open batch are kept even when the cache is full.
constexpr size_t kMaxCachedFiles = 8;

std::string ProgramFolder()
{
    char path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result as large as the buffer means the path was cut, so it is treated like a failure and
    // answered with an empty string.
    if (n == 0 || n >= sizeof path)
        return std::string();
    std::string folder(path, n);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

bool IsAbsolute(const char* file)
{
    // A drive letter with its colon is enough, and so is a leading slash of either kind. Testing
    // file[0] first keeps file[1] within the string.
    return (file[0] && file[1] == ':') || file[0] == '\\' || file[0] == '/';
}

// Null or empty selects the default file. A relative name is taken from the program's folder, not
// from the current directory.
std::string Resolve(const char* file)
{
    if (!file || !file[0])
        return ConfigManager::getDefaultIniFile();
    if (IsAbsolute(file))
        return file;
    return ProgramFolder() + "\\" + file;
}

// The process's ini files, shared by every manager on the same file, so a
// value one manager writes is what another reads.  A file is read again
// when its size or time shows that someone else changed it.
struct FileStamp {
    // A missing file has zero size and time, so two stamps of a missing file are equal and it is
    // not read again at each call.
    bool exists = false;
    unsigned long long size = 0;
    FILETIME time{};

    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && size == other.size && CompareFileTime(&time, &other.time) == 0;
    }
};

struct IniFile {
    std::string path;
    IniDocument document;
    // False means that the document cannot be relied on and the next Load has to read the file.
    bool loaded = false;
    // State of the file on disk when it was last read or written, compared by Load to notice a
    // change.
    FileStamp stamp;
    // Open batches on this file, counted over all managers that use it.
    int batchDepth = 0;
    // The document has edits that are not yet in the file.
    bool held = false;
};

// Every write and read of the files is short and runs under this lock;
// batches count per file.
class IniFiles {
  public:
    IniFiles() { InitializeCriticalSection(&m_lock); }
    ~IniFiles() { DeleteCriticalSection(&m_lock); }
    IniFiles(const IniFiles&) = delete;
    IniFiles& operator=(const IniFiles&) = delete;

    CRITICAL_SECTION* Lock() { return &m_lock; }
    // The reference is good only while the lock is held, because a later Get may drop the entry.
    IniFile& Get(const std::string& path);
    long writes = 0;

  private:
    CRITICAL_SECTION m_lock;
    // Entries are held by pointer so that their addresses stay the same while the vector is
    // reordered.
    std::vector<std::unique_ptr<IniFile>> m_files; // most recent first
};

IniFiles& Files()
{
    // Made at first use, so a manager that is itself a static object can use it.
    static IniFiles s_files;
    return s_files;
}

class FilesLock {
  public:
    FilesLock() { EnterCriticalSection(Files().Lock()); }
    ~FilesLock() { LeaveCriticalSection(Files().Lock()); }
    FilesLock(const FilesLock&) = delete;
    FilesLock& operator=(const FilesLock&) = delete;
};

IniFile& IniFiles::Get(const std::string& path)
{
    for (size_t i = 0; i < m_files.size(); i++) {
        // Paths are compared as text, without regard to case.
        if (lstrcmpiA(m_files[i]->path.c_str(), path.c_str()) == 0) {
            // Moves the entry to the front and keeps the order of the others: with i = 2, A B C
            // becomes C A B.
            std::rotate(m_files.begin(), m_files.begin() + i, m_files.begin() + i + 1);
            return *m_files.front();
        }
    }
    // Forget the least recent file that holds no batch.
    if (m_files.size() >= kMaxCachedFiles) {
        // Counts down from the last entry, and testing before the decrement keeps the unsigned
        // index from wrapping. An entry with a batch must stay, since its count and held edits
        // exist nowhere else. If all have one, the cache grows.
        for (size_t i = m_files.size(); i-- > 0;) {
            if (m_files[i]->batchDepth == 0) {
                m_files.erase(m_files.begin() + i);
                break;
            }
        }
    }
    m_files.insert(m_files.begin(), std::make_unique<IniFile>());
    m_files.front()->path = path;
    return *m_files.front();
}

// A missing file (or folder) reads as an empty one.
DWORD StampOf(const std::string& path, FileStamp* stamp)
{
    *stamp = FileStamp();
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info)) {
        const DWORD error = GetLastError();
        // Only a missing file counts as success with an empty stamp. Other errors, such as denied
        // access, are passed on, so that an existing file is not mistaken for an empty one and
        // replaced.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : error;
    }
    stamp->exists = true;
    stamp->size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp->time = info.ftLastWriteTime;
    return ERROR_SUCCESS;
}

// Brings the document up to the file, unless a batch holds it.  A file that
// cannot be read is never written over: the answer is then the error.
DWORD Load(IniFile& file)
{
    // Reading now would throw away the edits of the batch. If an earlier failure cleared loaded,
    // the file is read even inside a batch.
    if (file.loaded && file.batchDepth > 0)
        return ERROR_SUCCESS;
    // Taken before the read: if the file changes in between, the older stamp will not match next
    // time and the file is read again.
    FileStamp now;
    DWORD error = StampOf(file.path, &now);
    if (error == ERROR_SUCCESS && file.loaded && file.stamp == now)
        return ERROR_SUCCESS;
    std::string bytes;
    if (error == ERROR_SUCCESS && now.exists)
        error = ReadFileContents(file.path.c_str(), &bytes, kMaxFileSize);
    // After an error the entry stays unloaded, so the next call tries again. For a missing file
    // bytes is empty and the document becomes empty.
    file.loaded = error == ERROR_SUCCESS;
    if (file.loaded) {
        file.document.Assign(std::move(bytes));
        file.stamp = now;
    }
    return error;
}

// On failure the held edits are dropped, so reads answer what the file
// still holds.
DWORD Save(IniFile& file)
{
    // Needs the lock held by the caller, and a document that Load has brought up to date, because
    // the whole file is replaced with this text.
    std::string bytes = file.document.Serialize();
    const FileReplaceResult written = ReplaceFileContents(file.path.c_str(), bytes);
    // Counts attempts, so a failed write is included.
    Files().writes++;
    file.held = false;
    if (!written.Ok()) {
        file.loaded = false;
        DebugPrint("ConfigManager: cannot write %s: %s\n", file.path.c_str(), Win32ErrorText(written.error).c_str());
        return written.error;
    }
    // The text just written becomes the document, and the new stamp keeps the next Load from
    // reading our own change back. Without a stamp the entry is marked unloaded, which forces that
    // read.
    file.document.Assign(std::move(bytes));
    if (StampOf(file.path, &file.stamp) != ERROR_SUCCESS)
        file.loaded = false;
    return ERROR_SUCCESS;
}

// Accepts one decimal number with blanks around it: " 12 " gives 12, while "", "12x" and "0x10"
// fail. The value is written only on success.
bool ParseInt(const std::string& text, int* value)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        begin++;
    if (!*begin)
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        end++;
    // Anything left after the blanks makes the text invalid. That also covers text without digits,
    // where end stays at the first character.
    if (errno == ERANGE || !end || *end || v < INT_MIN || v > INT_MAX)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// Keeps empty parts: "1,,2" gives "1", "" and "2". An empty text gives one empty part, which both
// number parsers refuse.
std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

} // namespace

std::string FormatIniFloat(float value)
{
    // A NaN is not equal to itself, so the loop below could never find a matching text.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::string text;
    // Tries more digits until the text reads back as the same float, which gives the shortest
    // exact form: 0.1f stops at "0.1" and 1234.5f at five digits.
    for (int digits = 1; digits <= kMaxFloatDigits; digits++) {
        std::ostringstream out;
        // The classic locale writes a point as the decimal sign. A comma from another locale would
        // be split apart by getFloatArray.
        out.imbue(std::locale::classic());
        out.precision(digits);
        out << value;
        text = out.str();
        float back = 0.0f;
        if (ParseIniFloat(text.c_str(), &back) && back == value)
            break;
    }
    return text;
}

bool ParseIniFloat(const char* text, float* value)
{
    if (!text)
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    if (in.fail())
        return false;
    in >> std::ws;
    // Only blanks may follow the number, so "1.5 " is accepted and "1.5x" or "1,5" is not.
    if (!in.eof())
        return false;
    *value = static_cast<float>(v);
    return true;
}

ConfigManager::ConfigManager() : m_file(getDefaultIniFile()) {}

ConfigManager::ConfigManager(const char* file) : m_file(Resolve(file)) {}

std::string ConfigManager::getDefaultIniFile()
{
    // The macro has to be a string literal, because it is joined to the backslash at compile time.
    return ProgramFolder() + "\\" PRAVEL_DEFAULT_INI_NAME;
}

// Call this outside a batch: endBatch counts down on the file that is set when it is called, not
// on the one where the batch began.
void ConfigManager::setIniFile(const char* file)
{
    m_file = Resolve(file);
}

// Null leaves the section empty, and ReadRaw and WriteRaw then refuse their calls.
void ConfigManager::setSection(const char* name)
{
    m_section = name ? name : "";
}

// The manager is a library boundary: a file too large for the memory left
// makes a call answer its failure, never end the program, and what the
// manager held of the file is dropped (read again at the next call).
template <typename Body> auto Guarded(const std::string& path, Body body, decltype(body()) failed) -> decltype(body())
{
    try {
        return body();
    } catch (const std::exception& e) {
        // Leaving the body by the exception has already released its lock, so it is taken again
        // here.
        FilesLock lock;
        IniFile& file = Files().Get(path);
        DebugPrint("ConfigManager: %s on %s\n", e.what(), path.c_str());
        // The batch count is left alone, so the endBatch calls still to come keep matching their
        // beginBatch. Edits held up to now are lost.
        file.loaded = false;
        file.held = false;
        file.document.Assign(std::string());
        return failed;
    }
}

BOOL ConfigManager::sectionExists(const char* name, int) const
{
    if (!name || !name[0])
        return FALSE;
    return Guarded(
        m_file,
        [&] {
            // Held across both Load and the lookup, since another thread could otherwise change or
            // drop the entry in between.
            FilesLock lock;
            IniFile& file = Files().Get(m_file);
            return Load(file) == ERROR_SUCCESS && file.document.HasSection(name) ? TRUE : FALSE;
        },
        FALSE);
}

BOOL ConfigManager::keyExists(const char* key, int) const
{
    std::string text;
    // A key with an empty value exists too, because only the lookup counts.
    return ReadRaw(key, text);
}

bool ConfigManager::ReadRaw(const char* key, std::string& text) const
{
    if (!key || !key[0] || m_section.empty())
        return false;
    return Guarded(
        m_file,
        [&] {
            FilesLock lock;
            IniFile& file = Files().Get(m_file);
            // The value is copied out under the lock, so the callers can parse it without holding
            // the lock.
            return Load(file) == ERROR_SUCCESS && file.document.Find(m_section.c_str(), key, &text);
        },
        false);
}

// A null text deletes the key, and an empty one stores an empty value.
BOOL ConfigManager::WriteRaw(const char* key, const char* text)
{
    if (!key || !key[0] || m_section.empty()) {
        DebugPrint("ConfigManager: no section or key for a write\n");
        m_lastWriteError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    // This is the error that stays if an exception comes before WriteHeld has an answer from Load.
    m_lastWriteError = ERROR_NOT_ENOUGH_MEMORY;
    return Guarded(
        m_file, [&] { return WriteHeld(key, text); }, FALSE);
}

BOOL ConfigManager::WriteHeld(const char* key, const char* text)
{
    FilesLock lock;
    IniFile& file = Files().Get(m_file);
    // The edit must go onto the current content, since Save replaces the whole file. If the file
    // cannot be read, writing would lose what it holds.
    m_lastWriteError = Load(file);
    if (m_lastWriteError != ERROR_SUCCESS) {
        DebugPrint("ConfigManager: cannot read %s: %s\n", m_file.c_str(), Win32ErrorText(m_lastWriteError).c_str());
        return FALSE;
    }
    // If Remove finds nothing to delete, the wanted state is already there: the call succeeds
    // without touching the file.
    if (text)
        file.document.Set(m_section.c_str(), key, text);
    else if (!file.document.Remove(m_section.c_str(), key))
        return TRUE;
    if (file.batchDepth > 0) {
        // Readers see the edit at once through the shared document, but the file changes only when
        // the batch ends.
        file.held = true;
        return TRUE;
    }
    m_lastWriteError = Save(file);
    return m_lastWriteError == ERROR_SUCCESS;
}

void ConfigManager::beginBatch()
{
    const bool begun = Guarded(
        m_file,
        [&] {
            FilesLock lock;
            IniFile& file = Files().Get(m_file);
            // With a batch already open on the file, a failed load is let through and counted, so
            // that each nested end still has its begin.
            if (Load(file) != ERROR_SUCCESS && file.batchDepth == 0)
                return false;
            file.batchDepth++;
            return true;
        },
        false);
    if (!begun)
        m_failedBatches++;
}

BOOL ConfigManager::endBatch()
{
    if (m_failedBatches > 0) {
        m_failedBatches--;
        return FALSE;
    }
    m_lastWriteError = ERROR_NOT_ENOUGH_MEMORY;
    return Guarded(
        m_file,
        [&] {
            FilesLock lock;
            IniFile& file = Files().Get(m_file);
            m_lastWriteError = ERROR_SUCCESS;
            // Testing for 0 before the decrement keeps an unmatched call from making the count
            // negative. With two nested batches the first end takes 2 to 1 and returns, and the
            // second reaches 0 and saves if anything is held. Ten puts in a batch therefore cost
            // one write.
            if (file.batchDepth == 0 || --file.batchDepth > 0 || !file.held)
                return TRUE;
            m_lastWriteError = Save(file);
            return m_lastWriteError == ERROR_SUCCESS ? TRUE : FALSE;
        },
        FALSE);
}

long IniFileWriteCount()
{
    FilesLock lock;
    return Files().writes;
}

// On failure the caller's value is left as it was, so a default put there beforehand survives a
// missing or malformed key.
BOOL ConfigManager::getInt(const char* key, int* value, int) const
{
    std::string text;
    if (!value || !ReadRaw(key, text))
        return FALSE;
    if (!ParseInt(text, value)) {
        DebugPrint("ConfigManager: [%s] %s is not an int\n", m_section.c_str(), key);
        return FALSE;
    }
    return TRUE;
}

// Any nonzero integer reads as TRUE. Words such as "true" are not integers and make the call fail.
BOOL ConfigManager::getBool(const char* key, BOOL* value, int type) const
{
    int v = 0;
    if (!value || !getInt(key, &v, type))
        return FALSE;
    *value = v != 0;
    return TRUE;
}

BOOL ConfigManager::getFloat(const char* key, float* value, int) const
{
    std::string text;
    if (!value || !ReadRaw(key, text))
        return FALSE;
    if (!ParseIniFloat(text.c_str(), value)) {
        DebugPrint("ConfigManager: [%s] %s is not a number\n", m_section.c_str(), key);
        return FALSE;
    }
    return TRUE;
}

BOOL ConfigManager::getString(const char* key, char* buffer, int max, int) const
{
    std::string text;
    // A max of zero or less must be refused here, because max - 1 would turn into a huge size
    // below.
    if (!buffer || max <= 0 || !ReadRaw(key, text))
        return FALSE;
    // One byte is kept for the terminator, and a longer text is cut without failing: "hello" with
    // max 4 gives "hel" and TRUE.
    const size_t n = text.size() < static_cast<size_t>(max - 1) ? text.size() : static_cast<size_t>(max - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return TRUE;
}

BOOL ConfigManager::getIntArray(const char* key, int* values, int* count, int max, int) const
{
    std::string text;
    if (!count || !ReadRaw(key, text))
        return FALSE;
    // A negative max means that the caller gave the room in *count, which is then overwritten with
    // the number found.
    const int capacity = max >= 0 ? max : *count;
    const std::vector<std::string> parts = SplitCommas(text);
    // The whole list is parsed before anything is copied, so one bad element leaves the caller's
    // array and count unchanged.
    std::vector<int> parsed(parts.size());
    for (size_t i = 0; i < parts.size(); i++) {
        if (!ParseInt(parts[i], &parsed[i])) {
            DebugPrint("ConfigManager: [%s] %s is not an int list\n", m_section.c_str(), key);
            return FALSE;
        }
    }
    // Copies what fits, but the count is the full length: "1,2,3" with room for 2 gives 1 and 2
    // and a count of 3. With null values only the count is answered.
    for (int i = 0; i < capacity && i < static_cast<int>(parsed.size()) && values; i++)
        values[i] = parsed[i];
    *count = static_cast<int>(parsed.size());
    return TRUE;
}

BOOL ConfigManager::getFloatArray(const char* key, float* values, int* count, int max, int) const
{
    std::string text;
    if (!count || !ReadRaw(key, text))
        return FALSE;
    // The same rules as in getIntArray: room from max or *count, nothing copied unless each part
    // parses, and the full length as the count.
    const int capacity = max >= 0 ? max : *count;
    const std::vector<std::string> parts = SplitCommas(text);
    std::vector<float> parsed(parts.size());
    for (size_t i = 0; i < parts.size(); i++) {
        if (!ParseIniFloat(parts[i].c_str(), &parsed[i])) {
            DebugPrint("ConfigManager: [%s] %s is not a number list\n", m_section.c_str(), key);
            return FALSE;
        }
    }
    for (int i = 0; i < capacity && i < static_cast<int>(parsed.size()) && values; i++)
        values[i] = parsed[i];
    *count = static_cast<int>(parsed.size());
    return TRUE;
}

BOOL ConfigManager::putInt(const char* key, int value, int)
{
    return WriteRaw(key, std::to_string(value).c_str());
}

BOOL ConfigManager::putFloat(const char* key, float value, int)
{
    // The text reads back through getFloat as the same value for finite numbers.
    return WriteRaw(key, FormatIniFloat(value).c_str());
}

BOOL ConfigManager::putString(const char* key, const char* value, int)
{
    // A null value would delete the key through the Win32 call: write "".
    return WriteRaw(key, value ? value : "");
}

BOOL ConfigManager::putIntArray(const char* key, const int* values, int count, int)
{
    std::string text;
    // Null values or a count of zero or less write an empty text under the key, they do not delete
    // it.
    for (int i = 0; values && i < count; i++) {
        if (i > 0)
            text += ',';
        text += std::to_string(values[i]);
    }
    return WriteRaw(key, text.c_str());
}

BOOL ConfigManager::putFloatArray(const char* key, const float* values, int count, int)
{
    std::string text;
    for (int i = 0; values && i < count; i++) {
        if (i > 0)
            text += ',';
        // The elements contain a point and never a comma, so the list splits again at the right
        // places.
        text += FormatIniFloat(values[i]);
    }
    return WriteRaw(key, text.c_str());
}

BOOL ConfigManager::deleteKey(const char* key)
{
    // Deleting a key that is not there succeeds as well.
    return WriteRaw(key, nullptr);
}

ConfigManager* getCfgMgr()
{
    // Made at the first call and shared by the callers, so a section or file set through it stays
    // in force for the next one.
    static ConfigManager s_config;
    return &s_config;
}

#include <app/init/PluginIni.h>

#include <app/init/InitHost.h>
#include <app/init/SystemLog.h>

#include <baskel/FileContents.h>
#include <baskel/StrUtil.h>
#include <lexari/ResourceManager.h>
#include <orvane/DllDir.h>

#include <mbstring.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Resource ids of the default resource module.
const int IDS_SOUND_PLUGINS_DIR = 20301;
const int IDS_NO_PLUGIN_DIR = 20549;
const int IDS_STANDARD_PLUGINS_DIR = 20620;
const int IDS_STANDARD_PLUGINS_NAME = 21091;
const int IDS_SOUND_PLUGINS_NAME = 21092;
// The program's own string table: the main window class name.
const UINT IDS_CLASS_NAME = 1;

const char* const kDefaultIniName = "plugin.ini";
const char* const kDirectoriesSection = "[Directories]";
const char* const kHelpSection = "[Help]";
const char* const kIncludeSection = "[Include]";
// A plug-in ini file is a few lines; anything this big is not one.
const size_t kMaxFileSize = 64u << 20;
const char* const kPluginIniCannotWriteFormat = "Cannot write %s: %s";
const char* const kLoadingFormat = "Loading plug-in %s";
// Value characters of codes 1 to this one ("!") are cut from a value's end.
const unsigned char kLastTrimmedCode = '!';

enum class IniSection { Directories, Help, Include };

const char* PluginIniRes(int id)
{
    return getResMgr()->getString(id);
}

bool StartsWith(const char* line, const char* prefix)
{
    return strncmp(line, prefix, strlen(prefix)) == 0;
}

// Cuts trailing characters of codes 1 to 33, never the first character.
std::string TrimValue(const char* value)
{
    size_t length = strlen(value);
    while (length > 1) {
        unsigned char last = static_cast<unsigned char>(value[length - 1]);
        if (last < 1 || last > kLastTrimmedCode)
            break;
        --length;
    }
    return std::string(value, length);
}

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full) : path;
}

bool OnChain(const std::vector<std::string>& chain, const std::string& path)
{
    for (const std::string& open : chain) {
        if (_mbsicmp(reinterpret_cast<const unsigned char*>(open.c_str()),
                     reinterpret_cast<const unsigned char*>(path.c_str())) == 0)
            return true;
    }
    return false;
}

std::string WithoutLineBreak(const char* text)
{
    std::string result = text ? text : "";
    if (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

// The file's lines as the text-mode reader saw them ("\r\n" read as "\n",
// each line with its "\n"), but whole whatever their length and with every
// byte kept, Ctrl-Z included.
std::vector<std::string> TextLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        std::string line = bytes.substr(start, end - start);
        if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n')
            line.erase(line.size() - 2, 1);
        lines.push_back(std::move(line));
        start = end;
    }
    return lines;
}

// The file's text with the line ends a text-mode writer gives it.
std::string OnDisk(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// Two entries naming one folder (letter case, a trailing backslash, "." or
// ".." apart) give the same key.
std::string FolderKey(const std::string& directory)
{
    std::string key = FullPath(directory);
    while (key.size() > 1 && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    CharUpperBuffA(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

// The first file pattern the name matches, or -1.
int PatternIndex(const std::string& name)
{
    for (int i = 0; i < kPluginPatternCount; ++i) {
        if (MatchPattern(name.c_str(), kPluginPatterns[i]))
            return i;
    }
    return -1;
}

const char* EntryText(const std::vector<PluginIniEntry>& entries, int index, bool name)
{
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return nullptr;
    return name ? entries[index].name.c_str() : entries[index].value.c_str();
}

} // namespace

const char* const kPluginPatterns[kPluginPatternCount] = {
    "*.dlu", "*.dlo", "*.dlm", "*.dlc", "*.dli", "*.dlt", "*.dle", "*.dlv", "*.dlk", "*.dlb",
    "*.dlf", "*.dlr", "*.bmf", "*.bmi", "*.bms", "*.gup", "*.dlh", "*.dln", "*.dla", "*.dls",
};

PluginIni::PluginIni(const std::string& programDir, const std::string& iniName)
    : m_programDir(programDir), m_iniName(iniName.empty() ? kDefaultIniName : iniName)
{
}

LogSys* PluginIni::Log()
{
    return m_log ? m_log : GetSystemLog();
}

std::string PluginIni::ResolvePath(const std::string& name) const
{
    if (!name.empty() && (name[0] == '\\' || name.find(':') != std::string::npos))
        return name;
    return m_programDir + name;
}

std::string PluginIni::ResolvedPath() const
{
    return ResolvePath(m_iniName);
}

std::string PluginIni::DefaultFileText(const std::string& programDir)
{
    return std::string(kDirectoriesSection) + "\n" + PluginIniRes(IDS_STANDARD_PLUGINS_NAME) + "=" + programDir +
           PluginIniRes(IDS_STANDARD_PLUGINS_DIR) + "\n" + PluginIniRes(IDS_SOUND_PLUGINS_NAME) + "=" + programDir +
           PluginIniRes(IDS_SOUND_PLUGINS_DIR) + "\n" + kHelpSection + "\n";
}

bool PluginIni::ReadOrCreate()
{
    const std::string path = ResolvedPath();
    if (FILE* existing = fopen(path.c_str(), "rt")) {
        fclose(existing);
        ReadPluginIni(path.c_str());
        return true;
    }
    // A default file that cannot be written (a folder in the way, a folder
    // that takes no file, a full disk) leaves nothing behind and the list
    // empty: start-up then says there is no plug-in directory, the log says
    // why, and the next start tries again.
    const FileReplaceResult written = ReplaceFileContents(path.c_str(), OnDisk(DefaultFileText(m_programDir)));
    if (!written.Ok()) {
        Log()->LogEntry(SYSLOG_WARN, FALSE, nullptr, kPluginIniCannotWriteFormat, path.c_str(),
                        Win32ErrorText(written.error).c_str());
        return false;
    }
    AddPluginDir(PluginIniRes(IDS_STANDARD_PLUGINS_NAME),
                 (m_programDir + PluginIniRes(IDS_STANDARD_PLUGINS_DIR)).c_str());
    AddPluginDir(PluginIniRes(IDS_SOUND_PLUGINS_NAME), (m_programDir + PluginIniRes(IDS_SOUND_PLUGINS_DIR)).c_str());
    return true;
}

void PluginIni::ReadPluginIni(const char* path)
{
    if (!path)
        return;
    std::vector<std::string> chain;
    ReadFile(path, chain);
}

// `chain` holds the full paths of the files being read, outermost first: a
// file already on it, or one that would nest too deep, is skipped, so an
// include cycle ends.
void PluginIni::ReadFile(const std::string& path, std::vector<std::string>& chain)
{
    const std::string full = FullPath(path);
    if (static_cast<int>(chain.size()) >= kMaxIncludeDepth || OnChain(chain, full))
        return;
    std::string bytes;
    if (ReadFileContents(path.c_str(), &bytes, kMaxFileSize) != ERROR_SUCCESS)
        return;
    chain.push_back(full);
    IniSection section = IniSection::Directories;
    for (const std::string& text : TextLines(bytes)) {
        const char* line = text.c_str();
        if (line[0] == ';')
            continue;
        if (StartsWith(line, kDirectoriesSection)) {
            section = IniSection::Directories;
            continue;
        }
        if (StartsWith(line, kHelpSection)) {
            section = IniSection::Help;
            continue;
        }
        if (StartsWith(line, kIncludeSection)) {
            section = IniSection::Include;
            continue;
        }
        const char* equals = strchr(line, '=');
        if (!equals)
            continue;
        const std::string name(line, equals);
        const std::string value = TrimValue(equals + 1);
        if (section == IniSection::Directories)
            AddPluginDir(name.c_str(), value.c_str());
        else if (section == IniSection::Help)
            AddHelpEntry(name.c_str(), value.c_str());
        else
            ReadFile(ResolvePath(value), chain);
    }
    chain.pop_back();
}

// Layout: "[Directories]", one name=path line per directory, "[Help]", one
// name=value line per help entry; included files are written flattened.
bool PluginIni::WritePluginIni()
{
    std::string text = std::string(kDirectoriesSection) + "\n";
    for (const PluginIniEntry& entry : m_dirs)
        text += entry.name + "=" + entry.value + "\n";
    text += std::string(kHelpSection) + "\n";
    for (const PluginIniEntry& entry : m_help)
        text += entry.name + "=" + entry.value + "\n";
    const std::string path = ResolvedPath();
    const FileReplaceResult written = ReplaceFileContents(path.c_str(), OnDisk(text));
    if (!written.Ok())
        Log()->LogEntry(SYSLOG_WARN, FALSE, nullptr, kPluginIniCannotWriteFormat, path.c_str(),
                        Win32ErrorText(written.error).c_str());
    return written.Ok();
}

int PluginIni::AddPluginDir(const char* name, const char* path)
{
    std::string directory = WithoutLineBreak(path);
    if (directory.empty() || (directory.back() != '\\' && directory.back() != '/'))
        directory += '\\';
    m_dirs.push_back({name ? name : "", directory});
    return 1;
}

const char* PluginIni::GetPluginDirName(int index) const
{
    return EntryText(m_dirs, index, true);
}

const char* PluginIni::GetPluginDirPath(int index) const
{
    return EntryText(m_dirs, index, false);
}

void PluginIni::DeletePluginDirs(int first, int count)
{
    const int size = GetPluginDirCount();
    if (first < 0 || count <= 0 || first >= size)
        return;
    const int last = count > size - first ? size : first + count;
    m_dirs.erase(m_dirs.begin() + first, m_dirs.begin() + last);
}

int PluginIni::AddHelpEntry(const char* name, const char* value)
{
    m_help.push_back({name ? name : "", WithoutLineBreak(value)});
    return 1;
}

const char* PluginIni::GetHelpEntryName(int index) const
{
    return EntryText(m_help, index, true);
}

const char* PluginIni::GetHelpEntryValue(int index) const
{
    return EntryText(m_help, index, false);
}

int PluginIni::LoadPlugins(const PluginLoadCalls& calls)
{
    if (m_dirs.empty()) {
        const char* text = PluginIniRes(IDS_NO_PLUGIN_DIR);
        Log()->LogEntry(SYSLOG_ERROR, TRUE, text, "%s:%s\n\n", text, ProgramString(IDS_CLASS_NAME, "ZEVOKIV"));
        return 0;
    }
    // One listing per folder, however many patterns and however often the
    // list names it: start-up time grows with folders, not folders x 20.
    std::set<std::string> listed;
    for (const PluginIniEntry& entry : m_dirs) {
        if (!listed.insert(FolderKey(entry.value)).second)
            continue;
        std::vector<std::string> byPattern[kPluginPatternCount];
        for (const std::string& name : calls.listFolder(entry.value)) {
            const int pattern = PatternIndex(name);
            if (pattern >= 0)
                byPattern[pattern].push_back(name);
        }
        for (const std::vector<std::string>& names : byPattern) {
            for (const std::string& name : names) {
                const std::string path = entry.value + name;
                // Written and closed before the load: when a library's own
                // start-up code brings the program down, the log's last line
                // names it.
                Log()->LogEntry(SYSLOG_DEBUG, FALSE, nullptr, kLoadingFormat, path.c_str());
                calls.loadLibrary(path);
            }
        }
    }
    return 1;
}

int PluginIni::LoadPlugins(DllDir& dllDir)
{
    PluginLoadCalls calls;
    calls.listFolder = [](const std::string& directory) { return ListLibraryFiles(directory.c_str(), "*"); };
    // A library that allows it is only described while deferred loading is on.
    calls.loadLibrary = [&dllDir](const std::string& path) { dllDir.LoadADll(path.c_str(), FALSE); };
    return LoadPlugins(calls);
}

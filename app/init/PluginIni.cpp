#include <app/init/PluginIni.h>

#include <app/init/InitHost.h>
#include <app/init/SystemLog.h>

#include <lexari/ResourceManager.h>
#include <orvane/DllDir.h>

#include <mbstring.h>

#include <cstdio>
#include <cstring>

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
const int kMaxLineText = 1024;
// Value characters of codes 1 to this one ("!") are cut from a value's end.
const unsigned char kLastTrimmedCode = '!';

enum class IniSection { Directories, Help, Include };

const char* Res(int id)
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
    return std::string(kDirectoriesSection) + "\n" + Res(IDS_STANDARD_PLUGINS_NAME) + "=" + programDir +
           Res(IDS_STANDARD_PLUGINS_DIR) + "\n" + Res(IDS_SOUND_PLUGINS_NAME) + "=" + programDir +
           Res(IDS_SOUND_PLUGINS_DIR) + "\n" + kHelpSection + "\n";
}

bool PluginIni::ReadOrCreate()
{
    const std::string path = ResolvedPath();
    if (FILE* existing = fopen(path.c_str(), "rt")) {
        fclose(existing);
        ReadPluginIni(path.c_str());
        return true;
    }
    FILE* created = fopen(path.c_str(), "wt");
    if (!created)
        return false;
    fputs(DefaultFileText(m_programDir).c_str(), created);
    fclose(created);
    AddPluginDir(Res(IDS_STANDARD_PLUGINS_NAME), (m_programDir + Res(IDS_STANDARD_PLUGINS_DIR)).c_str());
    AddPluginDir(Res(IDS_SOUND_PLUGINS_NAME), (m_programDir + Res(IDS_SOUND_PLUGINS_DIR)).c_str());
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
    FILE* file = fopen(path.c_str(), "rt");
    if (!file)
        return;
    chain.push_back(full);
    IniSection section = IniSection::Directories;
    char line[kMaxLineText + 1];
    while (fgets(line, sizeof line, file)) {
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
        char* equals = strchr(line, '=');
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
    fclose(file);
    chain.pop_back();
}

// Layout: "[Directories]", one name=path line per directory, "[Help]", one
// name=value line per help entry; included files are written flattened.
bool PluginIni::WritePluginIni()
{
    FILE* file = fopen(ResolvedPath().c_str(), "wt");
    if (!file)
        return false;
    fprintf(file, "%s\n", kDirectoriesSection);
    for (const PluginIniEntry& entry : m_dirs)
        fprintf(file, "%s=%s\n", entry.name.c_str(), entry.value.c_str());
    fprintf(file, "%s\n", kHelpSection);
    for (const PluginIniEntry& entry : m_help)
        fprintf(file, "%s=%s\n", entry.name.c_str(), entry.value.c_str());
    bool written = !ferror(file);
    return fclose(file) == 0 && written;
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

int PluginIni::LoadPlugins(const Loader& loader, HWND window)
{
    if (m_dirs.empty()) {
        const char* text = Res(IDS_NO_PLUGIN_DIR);
        Log()->LogEntry(SYSLOG_ERROR, TRUE, text, "%s:%s\n\n", text, ProgramString(IDS_CLASS_NAME, "ZEVOKIV"));
        return 0;
    }
    for (const PluginIniEntry& entry : m_dirs) {
        for (const char* pattern : kPluginPatterns) {
            if (!loader(entry.value.c_str(), pattern, window))
                return 0;
        }
    }
    return 1;
}

int PluginIni::LoadPlugins(DllDir& dllDir, HWND window)
{
    return LoadPlugins([&dllDir](const char* directory, const char* pattern,
                                 HWND owner) { return dllDir.LoadDllsFromDir(directory, pattern, owner); },
                       window);
}

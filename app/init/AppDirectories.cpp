/*
 * Loads the application directories and the map and xref search paths at start-up, supplies
 * defaults where the ini file has none, and writes changes back. Reads and writes go through a
 * shared config manager whose current section is switched for the life of a SectionScope, while a
 * ConfigBatch groups the writes of one step. ReadDirectories settles the text of the start-up
 * entries first and then passes the whole set to CheckDirectoriesExist, which logs and shows those
 * that cannot be entered.
 */
#include <app/init/AppDirectories.h>

#include <app/init/InitHost.h>
#include <app/init/SystemLog.h>

#include <modal/ModalQuestion.h>
#include <lexari/ResourceManager.h>
#include <orvane/controls/CUIFrame.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>
#include <baskel/FileContents.h>
#include <pravel/ConfigManager.h>

#include <mbstring.h>

#include <cstdio>
#include <cstring>

namespace {

// Resource ids of the default resource module.
const int IDS_REGISTRY_VALUE = 8574;
const int IDS_REGISTRY_KEY = 8577;
const int IDS_MISSING_DIR_TEXT = 20280;
const int IDS_DIR_SECTION = 20300;
const int IDS_MAP_PATH_SECTION = 20366;
const int IDS_MISSING_DIR_TITLE = 30699;
const int IDS_XREF_PATH_SECTION = 31128;

struct AppDirInfo {
    int keyId;
    // String id of the folder name appended to the program directory when the ini file lacks the
    // key.
    int defaultNameId;
    // When false, the entry stays empty until SetAppDir fills it.
    bool readAtStartup;
};

// Indexed by directory id, so a row's position is its meaning: the fifth row is id 4,
// APP_HELP_DIR. Reordering rows would give ids the wrong keys.
const AppDirInfo kAppDirInfo[kAppDirCount] = {
    {20292, 20283, true}, {20293, 20284, true},  {20294, 20285, true},  {20295, 20286, true}, {20296, 20287, true},
    {20297, 20288, true}, {20298, 20552, false}, {20299, 20601, false}, {20302, 20602, true}, {20419, 20603, true},
    {21090, 20604, true}, {20559, 20605, false}, {20789, 20790, true},  {20803, 20804, true}, {20894, 20895, true},
    {20982, 20985, true}, {20983, 20986, true},
};

const int kMaxDirText = 256;
const int kMaxSearchPathText = 1024;
const int kMaxCurrentDirText = 1024;
const char* const kSearchPathKeyFormat = "Dir%d";
const char* const kCannotWriteFormat = "Cannot write %s: %s";
const char* const kTooManyPathsFormat = "%d search paths of section %s were not saved: at most %d are kept.";

const char* Res(int id)
{
    return getResMgr()->getString(id);
}

std::string SearchPathKey(int number)
{
    char key[32];
    snprintf(key, sizeof key, kSearchPathKeyFormat, number);
    return key;
}

bool IsRelative(const char* path)
{
    // Drive paths and UNC paths count as absolute; a single leading backslash still counts as
    // relative. The caller must pass at least one character, since path[1] is read.
    return path[1] != ':' && !(path[0] == '\\' && path[1] == '\\');
}

bool SamePath(const std::string& a, const std::string& b)
{
    // The multibyte compare does not mistake the second byte of a double-byte character for a
    // letter. Only spelling counts, so "C:\Maps" and "C:\Maps\" are different paths.
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                    reinterpret_cast<const unsigned char*>(b.c_str())) == 0;
}

bool ValidList(int list)
{
    return list == kMapPathList || list == kXrefPathList;
}

// The writes of one start-up step go to the file at once; a write that
// fails leaves the file as it was and the log says why.
void LogFailedWrite(LogSys* log, ConfigManager* config)
{
    log->LogEntry(SYSLOG_WARN, FALSE, nullptr, kCannotWriteFormat, config->getIniFile(),
                  Win32ErrorText(config->getLastWriteError()).c_str());
}

// Keeps the shared manager's current section for the caller.
class SectionScope {
  public:
    SectionScope(ConfigManager* config, const char* section) : m_config(config), m_saved(config->getSection())
    {
        config->setSection(section);
    }
    // Runs on each way out of the block, so an early return or break cannot leave the manager in
    // the wrong section.
    ~SectionScope() { m_config->setSection(m_saved.c_str()); }
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

  private:
    ConfigManager* m_config;
    std::string m_saved;
};

} // namespace

AppDirectories::AppDirectories(const std::string& programDir) : m_programDir(programDir) {}

ConfigManager* AppDirectories::Config()
{
    return m_config ? m_config : getCfgMgr();
}

LogSys* AppDirectories::Log()
{
    return m_log ? m_log : GetSystemLog();
}

void AppDirectories::SetRegistryRoot(HKEY root, const std::string& subKey)
{
    m_registryRoot = root;
    m_registryKey = subKey;
    // A separate flag lets even an empty subKey replace the key from the resources.
    m_registryKeySet = true;
}

void AppDirectories::ReadDirectories()
{
    ConfigBatch batch(*Config());
    std::vector<DirectoryToCheck> read;
    for (int id = 0; id < kAppDirCount; ++id) {
        if (kAppDirInfo[id].readAtStartup) {
            ReadDirectory(id);
            // Taken after ReadDirectory, so the check sees the resolved path and not the raw ini
            // text.
            read.push_back({Res(kAppDirInfo[id].keyId), m_dirs[id]});
        }
    }
    if (!batch.end())
        LogFailedWrite(Log(), Config());
    // Checked together, so that a program folder where nothing can be made
    // asks once, not once per folder.
    CheckDirectoriesExist(read, Log());
}

void AppDirectories::ReadDirectory(int id)
{
    ConfigManager* config = Config();
    SectionScope scope(config, Res(IDS_DIR_SECTION));
    const char* key = Res(kAppDirInfo[id].keyId);
    std::string path;
    char text[kMaxDirText] = {};
    if (config->getString(key, text, kMaxDirText)) {
        path = text;
        // A single character (a drive letter, "\" or ".") is kept as it is.
        if (path.size() > 1 && IsRelative(text)) {
            // With the program directory "C:\App\", the value "scenes" becomes "C:\App\scenes",
            // and the full path replaces the relative one in the ini file.
            path = m_programDir + path;
            config->putString(key, path.c_str());
        }
    } else {
        path = m_programDir + Res(kAppDirInfo[id].defaultNameId);
        config->putString(key, path.c_str());
        // The result is not needed here: the call also fails when the folder already exists, and
        // the later check reports a folder that cannot be entered. Only the last level of the path
        // is created.
        CreateDirectoryA(path.c_str(), nullptr);
    }
    m_dirs[id] = path;
    if (id == APP_HELP_DIR)
        WriteRegistryCopy(path.c_str());
}

void AppDirectories::WriteRegistryCopy(const char* path)
{
    const char* subKey = m_registryKeySet ? m_registryKey.c_str() : Res(IDS_REGISTRY_KEY);
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(m_registryRoot, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return;
    // The size of a REG_SZ value includes the terminating null: "C:\Help" has 7 characters and is
    // stored as 8 bytes.
    RegSetValueExA(key, Res(IDS_REGISTRY_VALUE), 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   static_cast<DWORD>(strlen(path) + 1));
    RegCloseKey(key);
}

const char* AppDirectories::KeyName(int id)
{
    return id >= 0 && id < kAppDirCount ? Res(kAppDirInfo[id].keyId) : nullptr;
}

const char* AppDirectories::GetAppDir(int id)
{
    if (id == APP_UI_DIR) {
        ICUIFrameMgr* frames = GetCUIFrameMgr();
        return frames ? frames->GetCUIDirectory() : nullptr;
    }
    if (id == APP_PROGRAM_DIR)
        return m_programDir.c_str();
    if (id < 0 || id >= kAppDirCount)
        return nullptr;
    // An entry neither read nor set gives an empty string, not null. The pointer refers to the
    // stored string, so a later SetAppDir for the same id can invalidate it.
    return m_dirs[id].c_str();
}

int AppDirectories::SetAppDir(int id, const char* path)
{
    if (id < 0 || id >= kAppDirCount || !path)
        return 0;
    // Stored exactly as given: unlike ReadDirectory, this neither prefixes the program directory
    // nor creates the folder.
    m_dirs[id] = path;
    if (id == APP_HELP_DIR)
        WriteRegistryCopy(path);
    ConfigManager* config = Config();
    SectionScope scope(config, Res(IDS_DIR_SECTION));
    config->putString(Res(kAppDirInfo[id].keyId), path);
    return 1;
}

void AppDirectories::ReadSearchPaths()
{
    // Reading can also write, because an empty map list stores its defaults through AddSearchPath.
    ConfigBatch batch(*Config());
    ReadSearchPathList(kMapPathList);
    ReadSearchPathList(kXrefPathList);
    if (!batch.end())
        LogFailedWrite(Log(), Config());
}

// Both lists are read under "Dir1", "Dir2", ..., the names their writer
// uses, until the first missing key.
void AppDirectories::ReadSearchPathList(int list)
{
    ConfigManager* config = Config();
    int read = 0;
    {
        SectionScope scope(config, Res(list == kMapPathList ? IDS_MAP_PATH_SECTION : IDS_XREF_PATH_SECTION));
        char text[kMaxSearchPathText];
        // A gap ends the list: with Dir1, Dir2 and Dir4 present, Dir4 is not read.
        // WriteSearchPaths therefore numbers its keys without gaps.
        for (int number = 1;; ++number) {
            text[0] = '\0';
            if (!config->getString(SearchPathKey(number).c_str(), text, kMaxSearchPathText))
                break;
            AddSearchPath(text, 0, list);
            // Counts keys found, not paths added, so a duplicate also keeps the defaults away.
            ++read;
        }
    }
    // A list saved empty has no Dir1 key, so its defaults come back at the next start.
    if (read > 0)
        return;
    if (list == kMapPathList) {
        AddSearchPath((m_programDir + "Maps").c_str(), 1, list);
        AddSearchPath((m_programDir + "downloads").c_str(), 1, list);
    } else {
        // Held in memory only; it reaches the ini file when the xref list is next written.
        AddSearchPath((m_programDir + "Scenes").c_str(), 0, list);
    }
}

int AppDirectories::GetPathCount(int list) const
{
    // An unknown list counts as empty, which makes GetPathAt and DeleteSearchPath reject any index
    // before m_paths is touched.
    return ValidList(list) ? static_cast<int>(m_paths[list].size()) : 0;
}

const char* AppDirectories::GetPathAt(int index, int list) const
{
    if (index < 0 || index >= GetPathCount(list))
        return nullptr;
    return m_paths[list][index].c_str();
}

int AppDirectories::AddSearchPath(const char* path, int rewrite, int list)
{
    if (!ValidList(list) || !path)
        return 0;
    for (const std::string& existing : m_paths[list]) {
        // A duplicate returns before the rewrite, so nothing is written even when rewrite is set.
        if (SamePath(existing, path))
            return 1;
    }
    m_paths[list].push_back(path);
    if (rewrite)
        WriteSearchPaths(list);
    return 1;
}

int AppDirectories::DeleteSearchPath(int index, int rewrite, int list)
{
    if (index < 0 || index >= GetPathCount(list))
        return 0;
    // Later entries move down by one, so a caller deleting several should go from the highest
    // index to the lowest.
    m_paths[list].erase(m_paths[list].begin() + index);
    if (rewrite)
        WriteSearchPaths(list);
    return 1;
}

// Writes Dir1..DirN and removes the keys Dir(N+1)..Dir500, in one write
// (other keys of the section are kept).  A list longer than the key range
// keeps its first entries on disk and logs what was left out.
void AppDirectories::WriteSearchPaths(int list)
{
    if (!ValidList(list))
        return;
    const char* section = Res(list == kMapPathList ? IDS_MAP_PATH_SECTION : IDS_XREF_PATH_SECTION);
    const int count = GetPathCount(list);
    const int written = count < kMaxSearchPathKeys ? count : kMaxSearchPathKeys;
    ConfigManager* config = Config();
    {
        SectionScope scope(config, section);
        ConfigBatch batch(*config);
        for (int i = 0; i < written; ++i)
            config->putString(SearchPathKey(i + 1).c_str(), m_paths[list][i].c_str());
        // Without this, a list cut from 4 paths to 3 would leave the old Dir4 for the next read to
        // pick up. With 502 paths, 500 are written, this loop does not run, and the log reports 2
        // left out.
        for (int number = written + 1; number <= kMaxSearchPathKeys; ++number)
            config->deleteKey(SearchPathKey(number).c_str());
        if (!batch.end())
            LogFailedWrite(Log(), config);
    }
    if (count > written)
        Log()->LogEntry(SYSLOG_WARN, FALSE, nullptr, kTooManyPathsFormat, count - written, section, written);
}

BOOL AppDirectories::ResolveBitmapFileName(const char* name, char* out)
{
    if (!name || !out)
        return FALSE;
    BitmapInfo info;
    info.SetName(name);
    BOOL found = BMMGetFullFilename(&info);
    // Filled whether or not the file was found, and cut to MAX_PATH - 1 characters plus the null.
    lstrcpynA(out, info.Name(), MAX_PATH);
    return found;
}

void CheckDirectoryExists(const char* path, const char* keyName, LogSys* log)
{
    CheckDirectoriesExist({{keyName, path}}, log);
}

void CheckDirectoriesExist(const std::vector<DirectoryToCheck>& directories, LogSys* log)
{
    if (InitIsBatchMode())
        return;
    if (!log)
        log = GetSystemLog();
    char saved[kMaxCurrentDirText] = {};
    GetCurrentDirectoryA(kMaxCurrentDirText, saved);
    std::string listing;
    for (const DirectoryToCheck& directory : directories) {
        // Back to the saved folder each time: a key may hold a relative path.
        const bool exists = SetCurrentDirectoryA(directory.path.c_str()) != FALSE;
        // Existence is tested by entering the folder, so a plain file of that name or a folder
        // without access counts as missing.
        SetCurrentDirectoryA(saved);
        if (exists)
            continue;
        char text[kMaxCurrentDirText] = {};
        // The resource text is itself the format: it must take two strings, the key name first and
        // then the path.
        snprintf(text, sizeof text, Res(IDS_MISSING_DIR_TEXT), directory.keyName.c_str(), directory.path.c_str());
        // Passed as an argument to "%s", so a percent sign in a path is not read as a format.
        log->LogEntry(SYSLOG_INFO, FALSE, Res(IDS_MISSING_DIR_TITLE), "%s\n\n", text);
        listing += std::string(text) + "\n";
    }
    // The log's own box takes one entry of limited length: the list gets a
    // box of its own, shown as the log would show it.
    if (listing.empty() || log->GetQuietMode())
        return;
    InitCloseStartupScreen();
    ModalMessageBoxA(InitMainWindow(), listing.c_str(), Res(IDS_MISSING_DIR_TITLE), MB_OK | MB_ICONINFORMATION);
}

// The application directories (ids 0 to 16, plus 17 the UI layout
// directory and 18 the program directory) and the two search-path lists
// (0 map paths, 1 xref paths), read from the ini file at start-up and
// written back whenever they change.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ConfigManager;
class LogSys;

// Directory ids.
const int APP_FONT_DIR = 0;
const int APP_SCENE_DIR = 1;
const int APP_IMPORT_DIR = 2;
const int APP_EXPORT_DIR = 3;
const int APP_HELP_DIR = 4;
const int APP_PREVIEW_DIR = 6;
const int APP_PLUGCFG_DIR = 9;
const int APP_STARTUPSCENE_DIR = 10;
const int APP_DRIVERS_DIR = 12;
const int APP_AUTOBACK_DIR = 13;
const int APP_MATLIB_DIR = 14;
const int APP_UI_DIR = 17;
const int APP_PROGRAM_DIR = 18;

const int kAppDirCount = 17;
const int kMapPathList = 0;
const int kXrefPathList = 1;
// Keys "Dir1" to "Dir500": the most a list writes.
const int kMaxSearchPathKeys = 500;

class AppDirectories {
  public:
    // `programDir` ends in a backslash.
    explicit AppDirectories(const std::string& programDir);

    // Start-up: the directory table (ids 0 to 16 except 6, 7 and 11), id 4
    // copied to the registry, then all checked with CheckDirectoriesExist.
    void ReadDirectories();
    // Start-up: both search-path lists.
    void ReadSearchPaths();

    // The ini key text of a directory id of the table (0 to 16); null for
    // any other id.
    static const char* KeyName(int id);
    // The directory text; 17 the UI frame manager's current directory, 18
    // the program directory, null for any other id.
    const char* GetAppDir(int id);
    // 0 for ids above 16; stores the path and writes its ini key (and, for
    // id 4, the registry value).
    int SetAppDir(int id, const char* path);

    int GetPathCount(int list) const;
    const char* GetPathAt(int index, int list) const;
    // 1 whether or not the path was already there (compared without regard
    // to letter case).
    int AddSearchPath(const char* path, int rewrite, int list);
    int DeleteSearchPath(int index, int rewrite, int list);
    // Writes at most kMaxSearchPathKeys entries and removes the keys beyond
    // the count.
    void WriteSearchPaths(int list);
    // Lets the bitmap manager look `name` up along the map paths; `out`
    // holds MAX_PATH characters.
    BOOL ResolveBitmapFileName(const char* name, char* out);

    const std::string& ProgramDir() const { return m_programDir; }

    // Injectable for tests.  Default config: the program's ConfigManager.
    // Default registry: HKEY_LOCAL_MACHINE with the key of the resources.
    void SetConfig(ConfigManager* config) { m_config = config; }
    void SetRegistryRoot(HKEY root, const std::string& subKey);
    // Default: the system log.
    void SetLog(LogSys* log) { m_log = log; }

  private:
    ConfigManager* Config();
    LogSys* Log();
    void ReadDirectory(int id);
    void WriteRegistryCopy(const char* path);
    void ReadSearchPathList(int list);

    std::string m_programDir;
    std::string m_dirs[kAppDirCount];
    std::vector<std::string> m_paths[2];
    ConfigManager* m_config = nullptr;
    LogSys* m_log = nullptr;
    HKEY m_registryRoot = HKEY_LOCAL_MACHINE;
    std::string m_registryKey;
    bool m_registryKeySet = false;
};

struct DirectoryToCheck {
    std::string keyName;
    std::string path;
};

// Start-up check of directories: nothing in batch mode; otherwise each
// directory that cannot be entered gets a type-4 log entry naming the key
// and the path, and then, unless the log is quiet, the start-up screen is
// closed and one dialog lists them all.  The current directory is restored
// in every case.
void CheckDirectoriesExist(const std::vector<DirectoryToCheck>& directories, LogSys* log = nullptr);
void CheckDirectoryExists(const char* path, const char* keyName, LogSys* log = nullptr);

// The plug-in directories and the plug-in ini file ("plugin.ini" in the
// program directory unless /p names another): sections [Directories],
// [Help] and [Include], ";" comments, name=value lines.  At start-up the
// file is read, or created with two default directories, and each
// directory is handed to the plug-in loader one file pattern at a time.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class DllDir;
class LogSys;

// Includes nest at most this deep; a file already on the chain is skipped.
const int kMaxIncludeDepth = 16;
const int kPluginPatternCount = 20;

// The file patterns in loading order.
extern const char* const kPluginPatterns[kPluginPatternCount];

struct PluginIniEntry {
    std::string name;
    std::string value;
};

// What the loading loop asks of the file system and the plug-in loader.
struct PluginLoadCalls {
    // The names of the files of `directory` (as the list holds it, ending
    // in a backslash), by name, letter case ignored.
    std::function<std::vector<std::string>(const std::string& directory)> listFolder;
    // Loads one library; one that fails is skipped (the loader logs why).
    std::function<void(const std::string& path)> loadLibrary;
};

class PluginIni {
  public:
    // `programDir` ends in a backslash; `iniName` is the /p name
    // ("plugin.ini" when empty).
    PluginIni(const std::string& programDir, const std::string& iniName);

    // The file's path: the name as given when it begins with "\" or holds a
    // ":", else the program directory followed by the name.
    std::string ResolvedPath() const;
    std::string ResolvePath(const std::string& name) const;

    // Start-up: reads the file, or creates it with the default entries.
    // False when it can be neither read nor created (the list stays empty).
    // A default file that is made but cannot be written (a full disk) is
    // not left behind; the log says why and the defaults serve this run.
    bool ReadOrCreate();
    // Reads one file; a file that cannot be opened is skipped.  Lines of any
    // length are read whole.
    void ReadPluginIni(const char* path);
    // Writes both lists, flattened, to the resolved path, through a
    // temporary file beside it; false when that fails, which leaves the old
    // file as it was and logs why.
    bool WritePluginIni();
    // The default file's text for `programDir`.
    static std::string DefaultFileText(const std::string& programDir);

    int AddPluginDir(const char* name, const char* path);
    int GetPluginDirCount() const { return static_cast<int>(m_dirs.size()); }
    const char* GetPluginDirName(int index) const;
    const char* GetPluginDirPath(int index) const;
    void DeletePluginDirs(int first, int count);

    int AddHelpEntry(const char* name, const char* value);
    int GetHelpEntryCount() const { return static_cast<int>(m_help.size()); }
    const char* GetHelpEntryName(int index) const;
    const char* GetHelpEntryValue(int index) const;

    // Start-up: every directory in list order, each listed once and its
    // libraries loaded pattern by pattern (in name order within a pattern);
    // a directory named again is skipped.  Each library is named in the log
    // before it loads.  An empty list logs an error with a dialog and
    // answers 0.
    int LoadPlugins(const PluginLoadCalls& calls);
    int LoadPlugins(DllDir& dllDir);

    // Default: the system log.
    void SetLog(LogSys* log) { m_log = log; }

  private:
    void ReadFile(const std::string& path, std::vector<std::string>& chain);
    LogSys* Log();

    std::string m_programDir;
    std::string m_iniName;
    std::vector<PluginIniEntry> m_dirs;
    std::vector<PluginIniEntry> m_help;
    LogSys* m_log = nullptr;
};

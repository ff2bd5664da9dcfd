/*
 * Keeps the current scene file's path, name and folder and the file options in one process-wide
 * Options object, reached through State(). SetCurrentFilePath is the main way in for a file: it
 * stores the names, updates the window caption and, where allowed, remembers the folder and lists
 * the file as recent. Some option setters also write the configuration through WriteOption, while
 * others change memory only. The numbered-name functions rely on the format table to tell a scene
 * extension from other text after a dot.
 */
#include <files/FileOptions.h>

#include <files/FileFormats.h>
#include <files/intern/FileStrings.h>

#include <services/AppShellServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <pravel/ConfigManager.h>

#include <io.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDisplayObsoleteKey = "DisplayObsoleteMsg";
constexpr const char* kTitleSeparator = " - ";
// A name the recent-file list never takes (the crash save's own file).
constexpr const char* kRecoveryScratchName = "vozadedu.rer";
constexpr const char* kFirstNumber = "01";
// A name keeps its last two characters as a number only when longer.
constexpr int kShortNameLength = 2;
// The access test for existence of the C library.
constexpr int kAccessExists = 0;

struct Options {
    CStr path;
    CStr name;
    std::string directory;
    // These defaults hold until a setter is called; nothing in this object reads the
    // configuration.
    int displayObsoleteMsg = 1;
    int zoomExtentsOnImport = 1;
    int saverFileOption = 1;
    int compressOnSave = 0;
    int incrementOnSave = 0;
    int saveMarkedOnly = 0;
    int lastSaveFailed = 0;
    BYTE holdSave = 0;
};

Options& State()
{
    static Options s_options;
    return s_options;
}

void WriteOption(const char* section, const char* key, int value)
{
    ConfigManager* config = getCfgMgr();
    if (!config || !*key)
        return;
    // The section is state of the shared configuration manager, so it is put back after the write;
    // otherwise later reads and writes by other code would go to this section.
    const std::string previous = config->getSection();
    config->setSection(section);
    config->putInt(key, value);
    config->setSection(previous.c_str());
}

const char* OptionsSection()
{
    return FileString(IDS_FILE_OPTIONS_SECTION);
}

bool IsNameForRecentList(const char* name)
{
    if (!name || !*name)
        return false;
    return _stricmp(name, FileString(IDS_HOLD_FILE_NAME)) != 0 &&
           _stricmp(name, FileString(IDS_STARTUP_FILE_NAME)) != 0 && _stricmp(name, kRecoveryScratchName) != 0;
}

} // namespace

namespace SceneFiles {

const char* GetSceneFilePath()
{
    return State().path.data();
}

const char* GetSceneFileName()
{
    return State().name.data();
}

const char* GetSceneDirectory()
{
    // The pointer leads into the stored string and is good only until the folder is next set.
    return State().directory.c_str();
}

void SetSceneDirectory(const char* folder)
{
    std::string directory = folder ? folder : "";
    // An empty folder stays empty, since a lone backslash would mean the root of the current
    // drive.
    if (!directory.empty() && directory.back() != '\\')
        directory += '\\';
    State().directory = directory;
}

void SetCurrentFilePath(const char* path, const char* name, bool listAsRecent)
{
    Options& options = State();
    options.path = path ? path : "";
    options.name = name ? name : "";
    // The name as the file system stores it: "house.lumo" typed for a file
    // stored as "House.lumo" shows and lists as "House.lumo".
    WIN32_FIND_DATAA found;
    HANDLE search = path && *path ? FindFirstFileA(path, &found) : INVALID_HANDLE_VALUE;
    if (search != INVALID_HANDLE_VALUE) {
        options.name = found.cFileName;
        FindClose(search);
    }
    // Done before the early return, so batch mode and names kept off the recent list still get a
    // caption. The folder, by contrast, changes only for files that are listed.
    SetMainWindowTitle(options.name.data());
    if (!listAsRecent || IsAppBatchMode() || !IsNameForRecentList(options.name.data()))
        return;
    const std::string full = options.path.data();
    // For "C:\work\house.lumo" the folder becomes "C:\work\", backslash included, so the name can
    // be appended directly. A path without a backslash gives an empty folder and lists the bare
    // name.
    const size_t slash = full.find_last_of('\\');
    options.directory = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    AddRecentFile((options.directory + options.name.data()).c_str());
}

// The folder is kept, and the empty title makes the caption show the untitled text.
void ClearCurrentFileName()
{
    State().path = "";
    State().name = "";
    SetMainWindowTitle("");
}

CStr MainWindowCaption(const char* name)
{
    CStr caption = name && *name ? name : FileString(IDS_UNTITLED);
    caption += kTitleSeparator;
    caption += GetAppTitleText();
    return caption;
}

void SetMainWindowTitle(const char* name)
{
    // While the caption has another owner it is left alone; the stored file name is not affected.
    if (HasCaptionOwner())
        return;
    Interface* ip = GetCOREInterface();
    HWND window = ip ? ip->GetMainWindow() : nullptr;
    if (window)
        SetWindowTextA(window, MainWindowCaption(name).data());
}

// ---- file options ----

int GetDisplayObsoleteMsg()
{
    return State().displayObsoleteMsg;
}

void SetDisplayObsoleteMsg(int on)
{
    State().displayObsoleteMsg = on;
    WriteOption(OptionsSection(), kDisplayObsoleteKey, on);
}

int GetZoomExtentsOnImport()
{
    return State().zoomExtentsOnImport;
}

void SetZoomExtentsOnImport(int on)
{
    State().zoomExtentsOnImport = on;
    WriteOption(FileString(IDS_ZOOM_ON_IMPORT_SECTION), FileString(IDS_ZOOM_ON_IMPORT_KEY), on);
}

int GetSaverFileOption()
{
    return State().saverFileOption;
}

void SetSaverFileOption(int option)
{
    State().saverFileOption = option;
    WriteOption(OptionsSection(), FileString(IDS_SAVER_OPTION_KEY), option);
}

// Changes the option for this process only, where SetSaverFileOption also writes it to the
// configuration.
void SetSaverFileOptionQuiet(int option)
{
    State().saverFileOption = option;
}

int GetCompressOnSave()
{
    return State().compressOnSave;
}

void SetCompressOnSave(int on)
{
    State().compressOnSave = on;
    WriteOption(OptionsSection(), FileString(IDS_WRITE_COMPRESSED_KEY), on);
}

int GetIncrementOnSave()
{
    return State().incrementOnSave;
}

// Memory only: this setting is not written to the configuration.
void SetIncrementOnSave(int on)
{
    State().incrementOnSave = on;
}

int IsSaveMarkedOnly()
{
    return State().saveMarkedOnly;
}

void SetSaveMarkedOnly(int on)
{
    State().saveMarkedOnly = on;
}

int GetLastSaveFailed()
{
    return State().lastSaveFailed;
}

void SetLastSaveFailed(int failed)
{
    State().lastSaveFailed = failed;
}

BYTE IsHoldSave()
{
    return State().holdSave;
}

void SetHoldSave(BYTE on)
{
    State().holdSave = on;
}

// ---- numbered names ----

void NextNumberedName(CStr& name, bool withExtension)
{
    std::string base = name.data();
    std::string extension;
    const size_t dot = base.find_last_of('.');
    // The last dot may belong to a folder, as in "C:\v1.2\house"; IsSceneFileName looks at the
    // file name alone, so such a path is not cut there.
    if (dot != std::string::npos && GetFileFormatTable().IsSceneFileName(true, name.data())) {
        extension = base.substr(dot);
        base.erase(dot);
    } else {
        extension = GetFileFormatTable().DefaultSceneExtension().data();
    }
    const size_t length = base.size();
    // The casts matter because isdigit is undefined for negative values, which a plain char above
    // 127 can have.
    if (length > static_cast<size_t>(kShortNameLength) && isdigit(static_cast<unsigned char>(base[length - 1])) &&
        isdigit(static_cast<unsigned char>(base[length - 2]))) {
        // Only the last two digits are read: "house07" gives 7 and "house08", "house99" gives
        // "house100", and "house100" gives 0 and so "house101".
        const int number = (base[length - 2] - '0') * 10 + (base[length - 1] - '0');
        char text[16];
        snprintf(text, sizeof text, "%02d", number + 1);
        base.erase(length - 2);
        base += text;
    } else {
        base += kFirstNumber;
    }
    if (withExtension)
        base += extension;
    name = base.c_str();
}

// Leaves the caption, the folder and the recent files as they were.
void AdvanceCurrentFileName()
{
    NextNumberedName(State().path, true);
    NextNumberedName(State().name, true);
}

// ---- files ----

int DoesFileExist(const char* path)
{
    if (!path || !*path)
        return 0;
    // Access 0 asks for neither reading nor writing. Without FILE_FLAG_BACKUP_SEMANTICS a folder
    // cannot be opened, so a folder's path gives 0.
    HANDLE file = CreateFileA(path, 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    return 1;
}

bool FileAccessible(const char* path)
{
    // Tests existence alone, so unlike DoesFileExist it also accepts a folder.
    return path && _access(path, kAccessExists) == 0;
}

} // namespace SceneFiles

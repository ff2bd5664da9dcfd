#include <files/SaveScene.h>

#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/SaveMarks.h>
#include <files/intern/FileStrings.h>
#include <files/intern/ProgramSaveCallback.h>

#include <services/AppShellServices.h>
#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/Notify.h>
#include <orvane/SceneFile.h>
#include <quenta/MacroRecorder.h>

#include <cstdio>
#include <memory>
#include <string>

namespace SceneFiles {

namespace {

constexpr const char* kSaverLibraryName = "lumofsave.dll";
constexpr int kProgramDirectory = 18;
constexpr int kSavingPrompt = 21033;

constexpr int kNotifyPreSave = 13;
constexpr int kNotifyPostSave = 14;
constexpr int kNotifyPreSaveOld = 16;
constexpr int kNotifyPostSaveOld = 17;

HMODULE s_library = nullptr;
SetSaveInterfaceProc s_setSaveInterface = nullptr;
SaveToFileDLLProc s_saveToFile = nullptr;
std::unique_ptr<ProgramSaveCallback> s_callbacks;
// A reference of its own to the library the last save used, so that the
// next save finds it mapped: mapping a library afresh costs more than the
// whole save of a small scene on some systems.
HMODULE s_resident = nullptr;
bool s_saving = false;
std::string s_libraryPath;

// The program's folder: the interface's program directory when it has one,
// else the folder of the running program (tests have no interface).
std::string ProgramFolder()
{
    Interface* ip = GetCOREInterface();
    const char* dir = ip ? ip->GetDir(kProgramDirectory) : nullptr;
    std::string folder = dir ? dir : "";
    if (folder.empty()) {
        char module[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            folder = module;
        const size_t slash = folder.find_last_of("\\/");
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    }
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

// Only an absolute path is loaded from: a drive path ("C:\\...") or a UNC
// path ("\\\\server\\share\\..."), the folder of a program run from the
// network.  A relative path would let the loader search the current folder.
bool IsAbsolutePath(const std::string& path)
{
    const bool drive = path.size() >= 3 && path[1] == ':';
    const bool unc = path.size() >= 3 && path[0] == '\\' && path[1] == '\\';
    return drive || unc;
}

// A save that is refused or cannot start is told to the user (in batch mode
// only logged): the callers have nothing more to say about it.
void ReportSaveNotStarted(int textId, const char* detail)
{
    char text[MAX_PATH + 256];
    snprintf(text, sizeof text, FileString(textId), detail ? detail : "");
    const char* title = GetAppTitleText();
    if (LogSys* log = GetCoreLog())
        log->LogEntry(SYSLOG_ERROR, TRUE, title, "%s", text);
    else
        CoreLogEntry(SYSLOG_ERROR, title, text);
}

// Each save is recorded, failed or not, so that a script replays what the
// user asked for.
void RecordSave(const char* path)
{
    if (!macroRecorder || macroRecorder->IsSuspended() || !macroRecorder->Enabled())
        return;
    if (IsSaveMarkedOnly())
        macroRecorder->FunctionCall("saveNodes", 2, 0, mr_sel, mr_string, path);
    else
        macroRecorder->FunctionCall("saveKivFile", 1, 0, mr_string, path);
    macroRecorder->EmitPending();
}

void KeepResident(const std::string& path, HMODULE library)
{
    if (library == s_resident)
        return;
    // A second load of a mapped library only counts a reference.
    HMODULE extra = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (extra != library) {
        if (extra)
            FreeLibrary(extra);
        return;
    }
    if (s_resident)
        FreeLibrary(s_resident);
    s_resident = library;
}

} // namespace

int LoadSaverLibrary()
{
    if (s_library)
        UnloadSaverLibrary();
    s_libraryPath = ProgramFolder() + kSaverLibraryName;
    if (!IsAbsolutePath(s_libraryPath))
        return 0;
    s_library = LoadLibraryExA(s_libraryPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!s_library)
        return 0;
    KeepResident(s_libraryPath, s_library);
    s_setSaveInterface = reinterpret_cast<SetSaveInterfaceProc>(
        reinterpret_cast<void*>(GetProcAddress(s_library, kSetSaveInterfaceName)));
    s_saveToFile =
        reinterpret_cast<SaveToFileDLLProc>(reinterpret_cast<void*>(GetProcAddress(s_library, kSaveToFileDLLName)));
    s_callbacks = std::make_unique<ProgramSaveCallback>();
    if (s_setSaveInterface)
        s_setSaveInterface(s_callbacks.get());
    return 1;
}

void UnloadSaverLibrary()
{
    // The library stays mapped (resident): it must not keep the callback
    // object that is about to go.
    if (s_setSaveInterface && s_callbacks)
        s_setSaveInterface(nullptr);
    s_callbacks.reset();
    if (s_library)
        FreeLibrary(s_library);
    s_library = nullptr;
    s_setSaveInterface = nullptr;
    s_saveToFile = nullptr;
}

bool IsSaverLibraryLoaded()
{
    return s_library != nullptr;
}

const char* SaverLibraryPath()
{
    return s_libraryPath.c_str();
}

bool IsSaveableFileName(const char* path)
{
    return path && *FileNamePart(path);
}

void ReportNoFileName()
{
    ReportSaveNotStarted(IDS_NO_FILE_NAME, nullptr);
}

int SaveSceneThroughSaver(const char* path, int a, int b, int previous)
{
    SetLastSaveFailed(0);
    // A path without a file name would make a file named only by its
    // extension in whatever folder is current.
    if (!IsSaveableFileName(path)) {
        ReportNoFileName();
        SetLastSaveFailed(1);
        return 0;
    }
    s_saving = true;
    LoadSaverLibrary();
    GetFileFormatTable().SelectProfileForFile(true, path);
    if (!s_library || !s_saveToFile) {
        UnloadSaverLibrary();
        ReportSaveNotStarted(IDS_SAVER_NOT_LOADED, s_libraryPath.c_str());
        SetLastSaveFailed(1);
        s_saving = false;
        return 0;
    }
    StatusPushPrompt(getResMgr()->getString(kSavingPrompt));
    const int savingVersion = SetSavingVersion(previous);
    CallPreSaveCallbacks();
    BroadcastNotification(kNotifyPreSave);
    if (previous)
        BroadcastNotification(kNotifyPreSaveOld);
    const int result = s_saveToFile(path, a, b, previous);
    UnloadSaverLibrary();
    if (previous)
        BroadcastNotification(kNotifyPostSaveOld);
    BroadcastNotification(kNotifyPostSave);
    CallPostSaveCallbacks();
    SetSavingVersion(savingVersion);
    StatusPopPrompt();
    if (result == 0)
        SetLastSaveFailed(1);
    RecordSave(path);
    s_saving = false;
    return result;
}

bool IsSavingScene()
{
    return s_saving;
}

int SaveSelectedToFile(const char* path)
{
    SetSaveMarkedOnly(1);
    MarkSelectedForSave();
    const int result = SaveSceneThroughSaver(path, kPartialSave, 0, 0);
    SetSaveMarkedOnly(0);
    return result;
}

int SaveNodesToFile(INodeTab& nodes, const char* path)
{
    SetSaveMarkedOnly(1);
    MarkNodesForSave(nodes);
    const int result = SaveSceneThroughSaver(path, kPartialSave, 0, 0);
    SetSaveMarkedOnly(0);
    return result;
}

} // namespace SceneFiles

// The steps of a scene open, in their order.  Every call into another
// subsystem goes through its service set; the loader, the file properties
// and the current file name are this folder's own.
#include <files/OpenScene.h>
#include <files/intern/FileStrings.h>

#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/LoadingState.h>
#include <files/OpenCommands.h>
#include <files/SaveCommands.h>
#include <files/SceneLoader.h>
#include <files/UnknownClasses.h>
#include <files/properties/CompoundFileCheck.h>
#include <files/properties/FileProperties.h>
#include <files/properties/FilePropertyStore.h>

#include <scene/LightRefs.h>
#include <scene/Scene.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <baskel/WStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/SceneState.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>
#include <revoka/UndoManager.h>

#include <string>

namespace SceneFiles {

namespace {

// Notifications around an open, and after the external paths changed.
constexpr int kNotifyFileOpen = 9;
constexpr int kNotifyFileOpened = 10;
// Sent at the end of an open whatever its result, so a listener cannot take it as a sign of
// success.
constexpr int kNotifyPathsChanged = 19;

constexpr int kOpeningLogText = 50158;

// True only while RebuildAfterRead updates the xref files; other code asks through
// OpenXRefUpdateRunning.
bool s_openXRefUpdateRunning = false;
constexpr const char* kDamagedFileLogText = "%s is damaged: %s.";
constexpr int kOpenedLogText = 50159;
constexpr int kOpeningPrompt = 21034;
constexpr int kOpenSceneObsoleteText = 10144;
constexpr int kObsoleteTitle = 10145;
constexpr int kUnitSection = 20167;
constexpr const char* kUnitTypeKey = "UnitType";
constexpr const char* kUnitScaleKey = "UnitScale";

// Resource module 1: the units question, the missing-files list and the
// obsolete-file warning.
constexpr int kFileDialogsModule = 1;
constexpr int kUnitMismatchDialog = 206;
constexpr int kMissingFilesDialog = 0x419;
constexpr int kObsoleteDialog = 0x41B;
constexpr int kExternalPathsDialog = 0x104;
constexpr int kObsoleteDontShow = 1446;
constexpr int kMissingFilesList = 1179;
constexpr int kMissingFilesBrowse = 3;
constexpr int kMissingFilesExtent = 512;

// The Create task's id, the Animate button's command and the top chunks of
// the Scene stream.
constexpr int kCreateTaskId = 60000;
constexpr int kAnimateButton = 50024;
constexpr const wchar_t* kSceneStream = L"Scene";
constexpr USHORT kSceneTopChunk = 0x2000;
constexpr int kLayoutViewports = 4;
constexpr int kSceneFileKind = 0;

// Key times are stored at 4800 ticks a second; a file stored at another
// rate has its keys scaled by 4800 / rate, as (4, rate / 1200).
constexpr int kStoredTickRate = 4800;
constexpr int kTickRateUnit = 1200;
constexpr int kTickRateNumerator = 4;

// The reader's results.
constexpr int kReadOk = 0;
constexpr int kReadFailed = 2;

// The string resource is the format and the path its argument, so the resource must hold one place
// for a string.
void LogInfo(int format, const char* path)
{
    if (LogSys* log = GetCoreLog())
        log->LogEntry(SYSLOG_INFO, FALSE, GetAppTitleText(), FileString(format), path);
}

// Begin suspends once, and each of the three endings (EndWithoutStorage, Fail, Finish) resumes
// once. A new way out of the open has to keep that balance.
void SuspendMacroRecorder()
{
    if (macroRecorder)
        macroRecorder->Suspend();
}

void ResumeMacroRecorder()
{
    if (macroRecorder)
        macroRecorder->Resume();
}

void EnableSceneRedrawFully()
{
    // As often as the count says at the start: a shell whose count does not
    // fall cannot keep the open here.
    for (int left = GetSceneRedrawDisableCount(); left > 0; --left)
        EnableSceneRedraw();
}

// Null when there is no scene library or it is of another type; the callers that use its members
// test for that.
MtlBaseLib* SceneMaterialLibrary()
{
    return dynamic_cast<MtlBaseLib*>(GetSceneMaterials());
}

void WriteUnitsToIni(int type, float scale)
{
    ConfigManager* config = getCfgMgr();
    if (!config)
        return;
    // The configuration has one current section, shared by its users. It is copied here and put
    // back at the end, so that later reads and writes by others still land in their own section.
    const std::string previous = config->getSection();
    config->setSection(FileString(kUnitSection));
    config->putInt(kUnitTypeKey, type);
    config->putFloat(kUnitScaleKey, scale);
    config->setSection(previous.c_str());
}

// What an open keeps from its start to its end.
class SceneOpen {
  public:
    // The path is copied, so the open does not depend on the caller's buffer while it replaces the
    // scene and the current file name.
    SceneOpen(const char* path, int makeCurrent, int redraw, int quiet)
        : m_path(path), m_makeCurrent(makeCurrent), m_redraw(redraw), m_quiet(quiet)
    {
    }

    int Run();

  private:
    void Begin();
    bool OpenStorage();
    void EndWithoutStorage();
    int Read();
    void ResetScene();
    void CheckUnits();
    int Fail();
    int Finish();
    void RebuildAfterRead();
    void CheckMissingFiles();

    std::string m_path;
    int m_makeCurrent;
    int m_redraw;
    int m_quiet;
    // Owned from OpenStorage on; Run releases it before it calls Fail or Finish.
    IStorage* m_storage = nullptr;
    // Borrowed: points at the loader local to Run, which is still alive while Finish asks whether
    // the file was obsolete.
    SceneLoader* m_loader = nullptr;
    HCURSOR m_previousCursor = nullptr;
    std::string m_previousPath;
    std::string m_previousName;
    // The factor CheckUnits leaves for RebuildAfterRead; 0 means the objects keep their size.
    float m_rescale = 0.0f;
    // Set once the old scene has been cleared. It tells Finish a file that was read from one that
    // was declined, and so decides the rebuild, the file name and the answer.
    bool m_sceneReset = false;
};

int SceneOpen::Run()
{
    // Begin raises the loading state, and one of three endings lowers it: EndWithoutStorage if the
    // file does not open, Fail if reading fails, Finish otherwise. The answer is 1 only from a
    // Finish that follows ResetScene.
    Begin();
    if (!OpenStorage()) {
        EndWithoutStorage();
        return 0;
    }
    m_previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    StatusPushPrompt(FileString(kOpeningPrompt));
    // Both old names are copied before the new path is set, because Finish may have to put them
    // back.
    m_previousPath = GetSceneFilePath();
    m_previousName = GetSceneFileName();
    SetCurrentFilePath(m_path.c_str(), FileNamePart(m_path.c_str()));

    SceneLoader loader(m_storage, kSceneFileKind, nullptr);
    m_loader = &loader;
    const int result = Read();
    MtlEditorEndLoad();
    // Materials loaded later (a merge, a library) are not the scene's.
    SetLoadingMtlBaseLib(nullptr);
    SetLoadingMtlLib(nullptr);
    // The stream belongs to the storage, so it is closed before the storage is released. Both are
    // done before Fail or Finish runs, so neither of them works with the file still open.
    loader.CloseReadStream();
    m_storage->Release();
    m_storage = nullptr;
    // 1 (the user declined the file's missing plug-ins) ends as a read does.
    const int answer = result == kReadFailed ? Fail() : Finish();
    m_loader = nullptr;
    return answer;
}

void SceneOpen::Begin()
{
    // Playback stops first, so that no animation runs on a scene that is about to be replaced.
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    GetFileFormatTable().SelectProfileForFile(false, m_path.c_str());
    LogInfo(kOpeningLogText, m_path.c_str());
    ResetPropertyWriteWarning();
    // ResetScene lowers this flag again before the scene stream is read; the endings lower it too,
    // for opens that never get that far.
    SetLoadingFlag(1);
    CancelDisplayPickModes();
    SetAutoBackupBusy(1);
    SuspendMacroRecorder();
    BroadcastNotification(kNotifyFileOpen);
}

// A file whose structure fails the check never reaches the storage
// library: the reason goes to the log, the refusal to the user.
bool SceneOpen::OpenStorage()
{
    const WStr widePath(m_path.c_str());
    std::string fault;
    if (SUCCEEDED(
            compoundfile::OpenCheckedStorage(widePath.data(), STGM_READ | STGM_SHARE_DENY_WRITE, &m_storage, &fault)))
        return true;
    // An empty text means that no structural fault was named. Nothing is logged here then, and the
    // user still gets the report from EndWithoutStorage.
    if (!fault.empty()) {
        if (LogSys* log = GetCoreLog())
            log->LogEntry(SYSLOG_ERROR, FALSE, GetAppTitleText(), kDamagedFileLogText, m_path.c_str(), fault.c_str());
    }
    return false;
}

// The file could not be opened: nothing was changed.
void SceneOpen::EndWithoutStorage()
{
    ReportFileOpenError(m_path.c_str());
    // Undoes only what Begin did. The cursor, the prompt and the current file name are changed
    // after the storage opens, so they need no restoring here.
    ResumeMacroRecorder();
    SetAutoBackupBusy(0);
    SetLoadingFlag(0);
    BroadcastNotification(kNotifyFileOpened);
}

// 0 read, 1 the user declined the file's missing plug-ins, 2 failed.
int SceneOpen::Read()
{
    GetFileProperties()->ReadPropertySets(m_storage);
    int result = m_loader->ReadDirectories();
    // The class data holds the xref file records of the file, flags and
    // all: the records of the scene it replaces go first, not after.
    if (result == kReadOk)
        ClearXRefFilesForOpen();
    if (result == kReadOk && m_loader->ReadClassData() != IO_OK)
        result = kReadFailed;
    if (result != kReadOk)
        return result;
    // The old scene is cleared only now, after the directories and class data were read. A user
    // who declines the missing plug-ins has left before this point and keeps the scene.
    ResetScene();
    if (m_loader->ReadSceneStream(kSceneStream, kSceneTopChunk, kSceneTopChunk) != IO_OK)
        return kReadFailed;
    // The callbacks run once for each stream: here for the scene, and again after the
    // configuration has been read.
    m_loader->RunPostLoadCallbacks();
    // Has to follow the scene stream, because it compares the unit fields which that stream loads
    // into the scene.
    CheckUnits();
    if (m_loader->ReadConfigStream() != IO_OK)
        return kReadFailed;
    m_loader->RunPostLoadCallbacks();
    return kReadOk;
}

void SceneOpen::ResetScene()
{
    ClearUnknownClassTables();
    // Raises the redraw count for the whole load; EnableSceneRedrawFully brings it back down in
    // Fail or in the rebuild.
    DisableSceneRedraw();
    if (GetPanelTaskId() == kCreateTaskId)
        StopCreating();

    ClearAllTrackLists();
    // Undo steps and the selection are dropped before the nodes are deleted, so neither still
    // refers to the old scene's objects.
    if (UndoManager* undo = getUndoMgr())
        undo->reset();
    CloseRenderDialog();
    CloseEnvironmentAndEffectsDialogs();
    ClearTimeTags();

    ResetRenderEnvironmentForLoad();
    ClearSelection(0, 1, 1);
    MainToolbarSetRenderType(0);

    if (MtlBaseLib* materials = SceneMaterialLibrary())
        materials->DeleteAll();
    MtlEditorPrepareForLoad();
    if (Scene* scene = GetScene())
        scene->DeleteAllSceneNodes();
    ClearNoteTracksAndAppData();

    // The mark of the previous file goes now; Finish sets it again if the loader finds this file
    // obsolete.
    SetObsoleteFileMark(false);
    SetLoadingFlag(0);
    m_sceneReset = true;

    // A negative index means that no viewport is active; only then, in a maximized layout, are the
    // views zoomed.
    if (IsViewLayoutMaximized() && GetActiveViewportIndex() < 0)
        CmdZoomExtentsAll();
    for (int slot = 0; slot < kLayoutViewports; ++slot) {
        ResetViewportForLoad(slot);
        if (IsSlotHosted(slot))
            RemoveSlotWindow(slot);
    }

    // Set after the scene library was emptied, so materials that load from here on are the new
    // file's. Run sets both pointers back to null once reading ends, and its MtlEditorEndLoad
    // closes the load begun here.
    SetLoadingMtlBaseLib(SceneMaterialLibrary());
    SetLoadingMtlLib(GetMtlLibObject());
    MtlEditorBeginLoad();
}

void SceneOpen::CheckUnits()
{
    Scene* scene = GetScene();
    // No check without the preference, without a scene, or when the file's unit type is negative.
    if (!GetAutoUnitConvertPref() || !scene || scene->fileUnitType < 0)
        return;
    int systemType = 0;
    float systemScale = 1.0f;
    GetMasterUnitInfo(&systemType, &systemScale);
    // Both type and scale must match exactly; a difference in either one goes on to the question.
    if (scene->fileUnitType == systemType && scene->fileUnitScale == systemScale)
        return;
    // A quiet open rescales without asking. The answer kept from an earlier question is not used,
    // because it is read only after the box was shown.
    int adopt = 0;
    if (!m_quiet) {
        ModalDialogBoxA(getResMgr()->getHInst(kFileDialogsModule), MAKEINTRESOURCEA(kUnitMismatchDialog),
                        FilesMainWindow(), UnitMismatchDlgProc, reinterpret_cast<LPARAM>(scene));
        adopt = GetUnitMismatchChoice();
    }
    if (adopt) {
        // Adopting changes the system's units and stores them, and returns with m_rescale at 0, so
        // the objects keep their numbers.
        SetMasterUnitInfo(scene->fileUnitType, scene->fileUnitScale);
        WriteUnitsToIni(scene->fileUnitType, scene->fileUnitScale);
        return;
    }
    // The factor is the file's scale over the system's scale in the file's unit type: a file scale
    // of 1 and a system scale of 0.5 give 2. A result of 0 or less from GetMasterScale is never
    // divided by and leaves the objects alone.
    const double unit = GetMasterScale(scene->fileUnitType);
    if (unit > 0.0)
        m_rescale = static_cast<float>(scene->fileUnitScale / unit);
}

// The file was opened but could not be read: reported, and the scene is
// emptied (without the start-up scene).
int SceneOpen::Fail()
{
    ReportFileOpenError(m_path.c_str());
    // The switch is off only around this one reset, and is turned on again at once for the resets
    // that follow. The reset also runs when reading failed before ResetScene, so a failed read
    // always ends with an emptied scene.
    SetLoadStartupSceneOnReset(0);
    ResetSceneCommand(1);
    SetLoadStartupSceneOnReset(1);
    EnableSceneRedrawFully();
    GetAppShellServices().RedrawAllViewports();
    SetCursor(m_previousCursor);
    StatusPopPrompt();
    ResumeMacroRecorder();
    SetAutoBackupBusy(0);
    SetLoadingFlag(0);
    BroadcastNotification(kNotifyFileOpened);
    return 0;
}

int SceneOpen::Finish()
{
    if (m_sceneReset)
        RebuildAfterRead();
    // The old name returns when the file was declined, or when the caller wanted its contents
    // without making it the current file.
    if (!m_sceneReset || !m_makeCurrent)
        SetCurrentFilePath(m_previousPath.c_str(), m_previousName.c_str());
    // Needed for a declined file, which skips the rebuild. After a rebuild the count is normally
    // down already and the loop has nothing to do.
    EnableSceneRedrawFully();
    SetSaveRequiredFlag(0);
    if (m_loader->Obsolete()) {
        // A quiet open still sets the mark; only the warning is held back.
        SetObsoleteFileMark(true);
        if (!m_quiet)
            ShowObsoleteFileWarning();
    }
    SetCursor(m_previousCursor);
    StatusPopPrompt();
    RebuildAllTrackLists();
    UpdateObjectCount();
    if (m_sceneReset)
        LogInfo(kOpenedLogText, m_path.c_str());
    BroadcastNotification(kNotifyFileOpened);
    ResumeMacroRecorder();
    SetAutoBackupBusy(0);
    // A declined file leaves the loading flag raised from the start.
    SetLoadingFlag(0);
    // A declined file answers 0, as a failed one does, but leaves the old scene in place.
    return m_sceneReset ? 1 : 0;
}

void SceneOpen::RebuildAfterRead()
{
    s_openXRefUpdateRunning = true;
    UpdateAllXRefFiles(TRUE);
    s_openXRefUpdateRunning = false;
    // Redrawing is enabled before the steps below, which invalidate and redraw the viewports.
    EnableSceneRedrawFully();
    ResetSceneLightList();
    // Runs after the xref update, with the factor from CheckUnits; 0 means there is nothing to
    // rescale.
    if (m_rescale != 0.0f)
        RescaleWorldUnits(m_rescale);
    InvalidateAllViewports();
    // The refresh, the first redraw and the missing-files check all lie between this call and
    // EndSceneLoad; a return added in between would leave the bitmap manager in its loading state.
    TheManager->BeginSceneLoad();
    RefreshSceneMaterials();
    if (m_redraw)
        GetAppShellServices().RedrawAllViewports();
    CheckMissingFiles();
    TheManager->EndSceneLoad();
    if (MtlBaseLib* materials = SceneMaterialLibrary()) {
        for (int i = 0; i < materials->Count(); ++i) {
            MtlBase* material = (*materials)[i];
            // The library can hold texture maps as well as materials, and entries may be null. The
            // cast to Mtl is valid only after the superclass test.
            if (material && material->SuperClassID() == MATERIAL_CLASS_ID)
                NameUnnamedMtls(static_cast<Mtl*>(material));
        }
    }
    RefreshDisplayTask();
    Scene* scene = GetScene();
    // Without a scene the standard rate is assumed, so nothing is rescaled. A file at 2400 ticks a
    // second gives 2400 / 1200 = 2, and the call gets (4, 2): key times double, as 4800 / 2400
    // asks.
    const int tickRate = scene ? scene->fileTicksPerSecond : kStoredTickRate;
    if (tickRate != kStoredTickRate) {
        // A rate below 1200 would give a quotient of 0: the keys are left
        // as they are rather than divided by zero.
        if (tickRate / kTickRateUnit >= 1)
            RescaleKeysForFrameRate(kTickRateNumerator, tickRate / kTickRateUnit);
        else
            CoreLogEntry(SYSLOG_WARN, GetAppTitleText(),
                         "The file's tick rate is too low; its keys were not rescaled.");
    }
    SetAppAnimateMode(0);
    // The button is set from the mode as it is after the line above, so the two agree.
    SetTimePanelButtonState(kAnimateButton, Animating());
    if (m_redraw) {
        if (HWND panel = GetViewPanelWindow()) {
            InvalidateRect(panel, nullptr, FALSE);
            // Paints the panel at once instead of waiting for the message loop to reach the
            // invalidated area.
            UpdateWindow(panel);
        }
    }
}

void SceneOpen::CheckMissingFiles()
{
    NameTab missing;
    AuxFileExpander* expander = GetAuxFileNameExpander();
    TheManager->GetMissingFiles(missing, expander);
    // The names were gathered with the expander already, so the dialog is told to skip its own
    // first expansion. A nonzero answer comes only from the external-paths dialog, and only then
    // are the listeners told and the views redrawn.
    if (ShowMissingFilesDialog(missing, expander, 1) != 0) {
        BroadcastNotification(kNotifyPathsChanged);
        GetAppShellServices().RedrawAllViewports();
    }
}

// The obsolete-file warning's check box switches the warning off.
INT_PTR CALLBACK ObsoleteWarningDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(dialog, GetParent(dialog));
        CheckDlgButton(dialog, kObsoleteDontShow, BST_UNCHECKED);
        return TRUE;
    case WM_CLOSE:
        // Closing the window is turned into OK and falls through, so the check box counts however
        // the box is closed.
        wParam = IDOK;
        [[fallthrough]];
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK)
            return FALSE;
        if (IsDlgButtonChecked(dialog, kObsoleteDontShow) == BST_CHECKED)
            SetDisplayObsoleteMsg(0);
        EndDialog(dialog, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

// Lives on the stack of ShowMissingFilesDialog, which is sound because the modal call returns only
// after the box has gone. `names` is the caller's table and is changed in place; `answer` stays 0
// unless Browse is used.
struct MissingFilesState {
    NameTab* names;
    AuxFileExpander* expander;
    INT_PTR answer;
};

void FillMissingFilesList(HWND dialog, const NameTab& names)
{
    HWND list = GetDlgItem(dialog, kMissingFilesList);
    // Emptied first, because the list is filled again after each Browse and would otherwise show
    // the names twice.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < names.Count(); ++i)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
    SendMessageA(list, LB_SETHORIZONTALEXTENT, kMissingFilesExtent, 0);
}

INT_PTR CALLBACK MissingFilesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<MissingFilesState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<MissingFilesState*>(lParam);
        CenterWindow(dialog, GetParent(dialog));
        FillMissingFilesList(dialog, *state->names);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, IDOK);
        return TRUE;
    case WM_COMMAND:
        // Commands can arrive before WM_INITDIALOG has stored the state; until then the pointer is
        // null.
        if (!state)
            return FALSE;
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == kMissingFilesBrowse) {
            // Each Browse overwrites the answer, so the last one decides what the caller gets. The
            // expander may rewrite the table, which is why the list is filled again from it.
            state->answer = ShowExternalPathsDialog(dialog);
            if (state->expander)
                state->expander->ExpandAuxFileNames(*state->names);
            FillMissingFilesList(dialog, *state->names);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet)
{
    // Rejected before Begin, so an empty path sends no notification and changes no state.
    if (!path || !*path)
        return 0;
    SceneOpen open(path, makeCurrent, redraw, quiet);
    return open.Run();
}

bool OpenXRefUpdateRunning()
{
    return s_openXRefUpdateRunning;
}

void ShowObsoleteFileWarning()
{
    // A batch run has nobody to close a box, so the text goes to the log. This comes before the
    // preference test: switching the warning off silences the box, not the log entry.
    if (IsAppBatchMode()) {
        if (LogSys* log = GetCoreLog())
            log->LogEntry(SYSLOG_WARN, TRUE, FileString(kObsoleteTitle), "%s", FileString(kOpenSceneObsoleteText));
        return;
    }
    if (!GetDisplayObsoleteMsg())
        return;
    ModalDialogBoxA(getResMgr()->getHInst(kFileDialogsModule), MAKEINTRESOURCEA(kObsoleteDialog), FilesMainWindow(),
                    ObsoleteWarningDlgProc, 0);
}

INT_PTR ShowMissingFilesDialog(NameTab& names, AuxFileExpander* expander, int skipFirstCheck)
{
    MissingFilesState state{&names, expander, 0};
    // A nonzero skipFirstCheck is for callers whose names are already expanded. With no names left
    // the box is not shown and the answer is 0.
    if (!skipFirstCheck && expander)
        expander->ExpandAuxFileNames(names);
    if (names.Count() == 0)
        return state.answer;
    ModalDialogBoxA(getResMgr()->getHInst(kFileDialogsModule), MAKEINTRESOURCEA(kMissingFilesDialog), FilesMainWindow(),
                    MissingFilesDlgProc, reinterpret_cast<LPARAM>(&state));
    return state.answer;
}

INT_PTR ShowMissingMapsDialog(const NameTab& names)
{
    // Expansion rewrites its table in place, so it works on a copy and the caller's list stays as
    // it was.
    NameTab expanded = names;
    AuxFileExpander* expander = GetAuxFileNameExpander();
    expander->ExpandAuxFileNames(expanded);
    NameTab missing;
    for (int i = 0; i < expanded.Count(); ++i) {
        BitmapInfo info;
        info.SetName(expanded[i]);
        // Drops empty names, files the bitmap manager can find, and repeats. If expansion leaves
        // "a.tga", "a.tga" and "", and the file is not found, the box lists "a.tga" once.
        if (expanded[i][0] && !BMMGetFullFilename(&info) && missing.FindName(expanded[i]) < 0)
            missing.AddName(expanded[i]);
    }
    return ShowMissingFilesDialog(missing, expander, 1);
}

} // namespace SceneFiles

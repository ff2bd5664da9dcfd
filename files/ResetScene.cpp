/*
 * Takes the running program back to an unnamed scene in one long call, ResetSceneCommand, with
 * small helpers for its stages. After the question it announces the reset, holds back scene redraw
 * and macro recording, drops the file's state, closes floaters, and resets tools, units, command
 * panel tasks and class parameters. The start-up scene is loaded after these resets, so that they
 * cannot undo what it brings. Then redraw comes back, views and track lists are refreshed and the
 * closing notification goes out. The group flag listing at the end stands apart and only reads the
 * nodes.
 */
#include <files/ResetScene.h>

#include <files/FileOptions.h>
#include <files/LoadingState.h>
#include <files/intern/FileStrings.h>
#include <files/properties/FileProperties.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/NodeTrajectory.h>
#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>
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

#include <modal/ModalQuestion.h>

#include <aidra/HelpSys.h>
#include <baskel/DebugPrint.h>
#include <dialma/Dialma.h>
#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/AppServices.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/services/SceneState.h>
#include <orvane/services/UnitChoices.h>
#include <pixmor/BitmapManager.h>
#include <quenta/MacroRecorder.h>
#include <revoka/UndoManager.h>

#include <cstdio>
#include <string>

namespace SceneFiles {

namespace {

// Equal to IDOK: the dialog procedure ends with the button's id, so AskFirst can compare the
// dialog result with this directly.
constexpr int kYesButton = 1;
constexpr int kStartupSceneDir = 10;
constexpr int kResetSceneCreateTaskId = 60000;
constexpr int kTaskCount = 6;
// The main window's command that switches the command panel to a task
// (300 Create to 305 Utilities), sent with this notification code.
constexpr int kCreateTaskCommand = 300;
constexpr int kTaskCommandNotification = 1;
constexpr int kTimePanelAnimateButton = 50024;
constexpr int kStandardModeStack = 6;
constexpr int kMtlEditorResetBeforeStartupScene = 1;
constexpr int kMtlEditorResetAfterStartupScene = 2;
// Class directory entries a reset reaches: public and hidden ones.
constexpr int kAllClassesMask = 3;
constexpr int kQuestionIconX = 20;
constexpr int kQuestionIconHalf = 16;

// The unit display of a new scene.
constexpr int kResetDisplayType = UNITDISP_GENERIC;
constexpr int kResetMetricDisplay = UNIT_METRIC_DISP_M;
constexpr int kResetUSDisplay = 5;
constexpr int kResetUSFraction = 3;
const char* const kResetCustomName = "FL";
constexpr float kResetCustomValue = 660.0f;
constexpr int kResetCustomUnit = UNITS_METERS;

// Node flag word A: the group state the debug listing shows.
constexpr DWORD kOpenGroupHead = 0x80;
constexpr DWORD kGroupHead = 0x40;
constexpr DWORD kOpenGroupMember = 0x200;
constexpr DWORD kGroupMember = 0x100;

bool AskFirst()
{
    return ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kResetQuestionDialog), FilesMainWindow(),
                           ResetQuestionDlgProc, 0) == kYesButton;
}

// Centres the 32-pixel icon on a quarter of the client height. With a client 200 high, (200 + 1) /
// 4 is 50, less 16 gives a top edge of 34, so the icon covers 34 to 66.
void PaintQuestionIcon(HWND dialog)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    RECT client;
    GetClientRect(dialog, &client);
    const int y = (client.bottom - client.top + 1) / 4 - kQuestionIconHalf;
    DrawIcon(dc, kQuestionIconX, y, LoadIcon(nullptr, IDI_QUESTION));
    EndPaint(dialog, &paint);
}

// Everything the open scene's file put in place goes.
void ForgetTheFile()
{
    DestroyXRefSceneDialogs();
    ClearAllTrackLists();
    // Undo steps refer to the scene being dropped, so they go before the scene's globals are
    // reset.
    if (UndoManager* undo = getUndoMgr())
        undo->reset();
    ResetDefaultViews();
    ResetSceneGlobals(0);
    // With no current name, SaveSceneCommand turns to Save As, so a later Save cannot land on the
    // file that was open before the reset.
    ClearCurrentFileName();
    ClearRememberedFileDirectories();
    SetSceneComments("");
    SetShowKeyTimes(0);
    SetSpinDragNotify(TRUE);
}

void CloseFloaters()
{
    CloseDisplayFloater();
    CloseSelectionFloater();
    CloseTransformTypeIn();
    CloseRenderDialog();
    DestroyMtlBrowsers();
    DestroyCustomizationDialog();
}

void ResetTools()
{
    ResetTimeConfiguration();
    ResetCurrentRenderSettings();
    CloseEnvironmentAndEffectsDialogs();
    ClearTimeTags();
    ResetPreviewSettings();
    ResetAxisAlignDialogState();
    ResetMirrorDialogState();
    ResetArrayParams();
    ResetAlignDialogState();
    ResetSnapshotDialogState();
    ResetSnapSettings();
    ResetSpacingTool();
    // First of two material editor resets. The second, with the other stage value, has to wait
    // until the start-up scene is in and is made by ResetSceneCommand itself.
    MtlEditorReset(kMtlEditorResetBeforeStartupScene);
    ModeStackSetStd(kStandardModeStack);
    MainToolbarResetState();
    StatusResetSnapToggles();
    ResetTimePanelButtons();
    ResetViewControlButtons();
}

// Fills the metric, US and custom fields too, although the display type is generic: the whole
// record is handed over, so a field left out would carry an undefined or earlier value.
void ResetUnitDisplay()
{
    DispInfo info;
    info.dispType = kResetDisplayType;
    info.metricDisp = kResetMetricDisplay;
    info.usDisp = kResetUSDisplay;
    info.usFrac = kResetUSFraction;
    info.customName = kResetCustomName;
    info.customValue = kResetCustomValue;
    info.customUnit = kResetCustomUnit;
    SetUnitDisplayInfo(&info);
}

// Walks each class list with GetFirst and GetNext, which take no position: the list keeps its own,
// so a nested walk of the same list in this loop would disturb it. A negative index ends a list,
// and entries without a descriptor are passed over.
void ResetClassParameters()
{
    DllDir* dir = GetCoreDllDir();
    if (!dir)
        return;
    ClassDirectory& classes = dir->ClassDir();
    for (int i = 0; i < classes.Count(); ++i) {
        SubClassList& list = classes[i];
        for (int j = list.GetFirst(kAllClassesMask); j >= 0; j = list.GetNext(kAllClassesMask)) {
            if (ClassDesc* cd = list[j].CD())
                cd->ResetClassParams(TRUE);
        }
    }
}

void RepaintViewPanel()
{
    if (HWND panel = GetViewPanelWindow()) {
        InvalidateRect(panel, nullptr, TRUE);
        UpdateWindow(panel);
    }
}

void LoadStartupScene()
{
    if (!LoadStartupSceneOnReset() || !DoesFileExist(StartupScenePath()))
        return;
    // The flag marks this load for the rest of the program and must be cleared straight after it,
    // whether or not the load worked.
    SetAppLoadingStartupScene(TRUE);
    // Not made current, so the scene stays unnamed and a Save cannot overwrite the start-up file.
    // The result is not needed: a file that fails after it was opened leaves an empty scene, which
    // is what a reset without a start-up scene gives.
    SceneIOLoadFromFile(StartupScenePath(), 0, 1, 0);
    SetAppLoadingStartupScene(FALSE);
}

void SetSceneRedraw(Scene* scene, int on)
{
    if (scene)
        scene->sceneActive = on;
}

class GroupFlagLister : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        // The line goes in as an argument, not as the format, because a node name may contain a
        // percent sign.
        DebugPrint("%s", NodeGroupFlagsLine(node).c_str());
        return TREE_CONTINUE;
    }
};

} // namespace

// The text lives in one static string, so the pointer holds until the next call; a caller that
// keeps the path longer must copy it.
const char* StartupScenePath()
{
    static std::string s_path;
    Interface* core = GetCOREInterface();
    const char* dir = core ? core->GetDir(kStartupSceneDir) : nullptr;
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s", dir ? dir : "", FileString(IDS_STARTUP_FILE_NAME));
    s_path = path;
    return s_path.c_str();
}

// Past the question there is no early return, and the pairs opened here rely on that: the two
// notifications, the recorder's Suspend and Resume, and scene redraw off and on. A new exit in
// between would have to close them itself. The answer is 0 for a declined question as well, so
// callers cannot tell the cases apart.
int ResetSceneCommand(int noQuestion)
{
    ResetPropertyWriteWarning();
    if (!noQuestion && !AskFirst())
        return 0;
    BroadcastNotification(NOTIFY_SYSTEM_PRE_RESET);
    SetLoadingFlag(1);
    Scene* scene = GetScene();
    SetSceneRedraw(scene, 0);
    if (macroRecorder)
        macroRecorder->Suspend();
    CancelDisplayPickModes();
    // Object creation must end before the scene goes. When the panel is on another task it is
    // switched to Create instead; the command is sent, not posted, so the switch is done before
    // the next step runs.
    if (GetPanelTaskId() == kResetSceneCreateTaskId)
        StopCreating();
    else if (HWND main = FilesMainWindow())
        SendMessageA(main, WM_COMMAND, MAKEWPARAM(kCreateTaskCommand, kTaskCommandNotification), 0);

    ForgetTheFile();
    CloseFloaters();
    if (scene) {
        ResetMtlEditorObject(scene->refs[SCENE_REF_MTL_EDITOR]);
        ResetRenderEnvironment(scene->refs[SCENE_REF_RENDER_ENVIRONMENT]);
    }
    ResetTools();
    ResetUnitDisplay();
    SetSaveRequiredFlag(0);
    ResetTrackViewLayouts();
    if (scene)
        scene->ResetParticleViewWrangler();
    CloseAllTreeEntries();
    XformResetModeTables();
    ClearFileProperties();
    // Task ids run without a gap, 60000 to 60005, in the same order as the commands 300 to 305.
    for (int task = 0; task < kTaskCount; ++task)
        TaskReset(kResetSceneCreateTaskId + task);
    ResetClassParameters();

    // Lowered before the start-up scene, whose load is an ordinary open. It is lowered once more
    // at the end, so that the flag is off whatever that load did.
    SetLoadingFlag(0);
    SetAppAnimateMode(0);
    SetTimePanelButtonState(kTimePanelAnimateButton, 0);
    RepaintViewPanel();
    LoadStartupScene();

    MtlEditorReset(kMtlEditorResetAfterStartupScene);
    SetSceneRedraw(scene, 1);
    CloseGridAndSnapSettings();
    if (scene && scene->osnapManager)
        scene->osnapManager->FileReset();
    FreeRenderFrameBuffer();
    TheManager->Reset();
    // The start-up scene's own redraw came while the scene's redraw was
    // off: only now is the scene whole, so the old nodes leave the screen.
    InvalidateAllViewports();
    RedrawViews(CmdGetTime(), kRedrawKindInteractive);
    RebuildAllTrackLists();
    UpdateObjectCount();
    // Sent after the start-up scene is in and the views are redrawn, so listeners find the
    // finished scene, and before Resume, so what they do stays out of the macro recording.
    BroadcastNotification(NOTIFY_SYSTEM_POST_RESET);
    if (macroRecorder)
        macroRecorder->Resume();
    SetLoadingFlag(0);
    return 0;
}

INT_PTR CALLBACK ResetQuestionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowTextA(dialog, GetAppTitleText());
        SetWindowContextHelpId(dialog, kResetHelpId);
        return TRUE;
    case WM_PAINT:
        PaintQuestionIcon(dialog);
        return TRUE;
    case WM_COMMAND:
        // Escape and the close box arrive as IDCANCEL, so they count as "No".
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kResetHelpId);
        return TRUE;
    default:
        return FALSE;
    }
}

// A null node, or one that is not a BaseNode, gives an empty string. There is one tab for each
// parent below the root: none for a node directly under the root, two for its grandchild.
std::string NodeGroupFlagsLine(INode* node)
{
    BaseNode* listed = dynamic_cast<BaseNode*>(node);
    if (!listed)
        return std::string();
    std::string line;
    for (INode* up = node->GetParentNode(); up && !up->IsRootNode(); up = up->GetParentNode())
        line += '\t';
    const DWORD a = listed->m_flags;
    const DWORD b = listed->m_flags2;
    char text[256];
    // The four group bits are tested separately. A first word of 0x140 holds 0x40 and 0x100 but
    // neither open bit, so it reads "HClosed Head MClosed Member": a closed group inside another
    // closed group.
    snprintf(text, sizeof text, " %20s (%8X, %8X):  %s %s    %s %s \n", listed->GetNodeName(), static_cast<unsigned>(a),
             static_cast<unsigned>(b), (a & kOpenGroupHead) ? "HOpen" : "HClosed", (a & kGroupHead) ? "Head" : "----",
             (a & kOpenGroupMember) ? "MOpen" : "MClosed", (a & kGroupMember) ? "Member" : "------");
    return line + text;
}

void DumpNodeGroupFlags()
{
    GroupFlagLister lister;
    if (Scene* scene = GetScene())
        EnumSceneNodes(scene, &lister, 1, 0);
}

} // namespace SceneFiles

// The main window's shared operations: undo texts and the undo lock, the
// save question, the exit-callback registry, full redraws, enabling every
// UI window and the playback wrap flags.  UI layout files and media
// playback have files of their own.
#include <app/MainWindowOps.h>

#include <modal/CallbackBoundary.h>
#include <app/Application.h>
#include <app/MessageLoop.h>
#include <app/resource.h>

#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>
#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/Notify.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/services/SceneState.h>
#include <revoka/UndoManager.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kUndoActionText = 10011;
constexpr int kRedoActionText = 10012;
constexpr int kUndoMenuText = 20012;
constexpr int kRedoMenuText = 20013;
constexpr int kNoViewChangeText = 20014;
constexpr int kSaveChangesQuestion = 20498;
constexpr int kUndoButton = 50034;
constexpr int kRedoButton = 50035;
constexpr int kNotifyUIEnabled = 72;
constexpr int kRedrawAllFlag = 2;

int s_undoDisabled = 0;
BOOL s_appExiting = FALSE;
int s_menuOnlySwitch = 0;
BYTE s_startWrap = 0;
BYTE s_turnWrap = 0;

// Plug-ins register their callbacks before the first message; the table
// lives for the whole run.
std::vector<ExitCallback*>& ExitCallbacks()
{
    // Built on the first call, so a callback can register during static initialization, whatever
    // the order of the source files. The table holds plain pointers and does not own the
    // callbacks.
    static std::vector<ExitCallback*> s_callbacks;
    return s_callbacks;
}

// Compares addresses only and never follows the pointer, so it can be asked about a callback that
// has already been freed.
bool IsExitCallbackRegistered(ExitCallback* callback)
{
    const std::vector<ExitCallback*>& callbacks = ExitCallbacks();
    return std::find(callbacks.begin(), callbacks.end(), callback) != callbacks.end();
}

// The size includes the terminating null, and longer text is cut to fit and still terminated.
// "Undo" and "Move" give "Undo Move"; an empty second text leaves "Undo " with its trailing space.
// A size of zero or less leaves the buffer untouched.
void JoinTexts(const char* first, const char* second, char* text, int size)
{
    if (size <= 0)
        return;
    snprintf(text, static_cast<size_t>(size), "%s %s", first, second);
}

} // namespace

// The product name of the application wins when it is set; before the application exists, or with
// an empty name, the resource string is used. The pointer may refer to the application's own
// string, so callers should not keep it across a change of name.
const char* AppTitle()
{
    const Application* app = GetApplication();
    if (app && !app->m_productName.empty())
        return app->m_productName.c_str();
    return AppString(IDS_PRODUCT_SHORT_NAME);
}

// ---- undo and redo ----

void GetUndoRedoActionText(BOOL redo, char* text, int size)
{
    ResourceManager* resources = getResMgr();
    const char* verb = resources->getString(redo ? kRedoActionText : kUndoActionText);
    const char* name = "";
    if (UndoManager* undo = getUndoMgr()) {
        const int nameId = redo ? undo->getRedoNameId() : undo->getUndoNameId();
        // A step is named either by a string resource or by its own text. A positive id is looked
        // up in the resources, and zero or a negative id takes the stored text. Without an undo
        // manager the name stays empty.
        name = nameId > 0 ? resources->getString(nameId) : (redo ? undo->getRedoName() : undo->getUndoName());
    }
    JoinTexts(verb, name, text, size);
}

void GetUndoRedoMenuText(ViewExp* view, BOOL redo, char* text, int size)
{
    ResourceManager* resources = getResMgr();
    const int nameId = GetViewUndoNameId(view, redo);
    // An id of zero means that the view has no step to name, and the kNoViewChangeText string
    // takes the place of the name.
    JoinTexts(resources->getString(redo ? kRedoMenuText : kUndoMenuText),
              resources->getString(nameId ? nameId : kNoViewChangeText), text, size);
}

// The lock is a flag and not a count. After two calls here, a single EnableUndoMenu unlocks again,
// so nested users must not rely on their calls being paired. The toolbar buttons follow the flag,
// while other code has to ask IsUndoMenuDisabled.
void DisableUndoMenu()
{
    s_undoDisabled = 1;
    MainToolbarEnableButton(kUndoButton, FALSE);
    MainToolbarEnableButton(kRedoButton, FALSE);
}

void EnableUndoMenu()
{
    s_undoDisabled = 0;
    MainToolbarEnableButton(kUndoButton, TRUE);
    MainToolbarEnableButton(kRedoButton, TRUE);
}

BOOL IsUndoMenuDisabled()
{
    return s_undoDisabled ? TRUE : FALSE;
}

// ---- closing ----

BOOL AskSaveChanges()
{
    // Playback stops before anything else, even when no question follows.
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    // Batch mode never asks: the caller may go on and unsaved changes are not written.
    if (!IsSaveRequired() || IsAppBatchMode())
        return TRUE;
    const int answer = ModalMessageBoxA(GetAppWindow(), getResMgr()->getString(kSaveChangesQuestion), AppTitle(),
                                        MB_ICONQUESTION | MB_YESNOCANCEL);
    switch (answer) {
    case IDNO:
        return TRUE;
    case IDYES:
        // A save that reports success but failed to write must not let the
        // caller drop the scene.
        return SaveSceneCommand() != 0 && !GetLastSaveFailed();
    // Cancel lands here, and so does any other answer, such as 0 from a message box that could not
    // be shown. The doubtful case keeps the scene.
    default:
        return FALSE;
    }
}

BOOL IsAppExiting()
{
    return s_appExiting;
}

void SetAppExiting(BOOL exiting)
{
    s_appExiting = exiting ? TRUE : FALSE;
}

// Nothing checks for duplicates or null. A callback registered twice is held twice and needs two
// calls to UnregisterExitCallback; a null entry is counted but skipped when the callbacks are
// asked. A callback must unregister before it is freed.
void RegisterExitCallback(ExitCallback* callback)
{
    ExitCallbacks().push_back(callback);
}

void UnregisterExitCallback(ExitCallback* callback)
{
    std::vector<ExitCallback*>& callbacks = ExitCallbacks();
    auto it = std::find(callbacks.begin(), callbacks.end(), callback);
    if (it != callbacks.end())
        callbacks.erase(it);
}

int ExitCallbackCount()
{
    return static_cast<int>(ExitCallbacks().size());
}

// Callbacks are asked in the order they registered. The first refusal ends the round, so later
// ones are not asked, though earlier ones have already agreed. One that registers during the round
// is not in the copy and is not asked.
int AskAppExitCallbacks(HWND window)
{
    // A copy: a callback may unregister itself while it is asked.  One may
    // also unregister and free another, so each is asked only while it is
    // still registered.
    const std::vector<ExitCallback*> callbacks = ExitCallbacks();
    for (ExitCallback* callback : callbacks) {
        if (!IsExitCallbackRegistered(callback))
            continue;
        if (callback && !callback->Exit(window))
            return 0;
    }
    return 1;
}

// ---- viewports and windows ----

int RenderSceneFromMainWindow()
{
    ModeStackPop();
    return RenderScene(GetAppWindow(), 0, 0);
}

void RedrawAllViewports(BOOL markOnly, BOOL forceAll)
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    // Keeps each viewport's own enabled state so that the second pass can restore it. Empty slots
    // stay 0 and are skipped in both passes.
    int wasEnabled[kViewportSlotCount] = {};
    for (int i = 0; i < kViewportSlotCount; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (!vp)
            continue;
        wasEnabled[i] = vp->enabled;
        // With forceAll a disabled viewport is switched on for the time of the redraw. Without it,
        // disabled viewports are neither enabled nor invalidated here.
        if (forceAll || vp->enabled) {
            vp->enabled = 1;
            SetViewportSecondRedrawFlag(vp, 1);
            InvalidateViewport(vp, 0);
        }
    }
    if (!markOnly)
        RedrawViews(CmdGetTime(), kRedrawAllFlag);
    for (int i = 0; i < kViewportSlotCount; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (!vp)
            continue;
        // Restored only after RedrawViews, which is what lets a forced viewport take part in the
        // drawing. With forceAll, a viewport that was at 0 goes to 1 for the redraw and back to 0
        // here, and then has its label drawn again.
        vp->enabled = wasEnabled[i];
        SetViewportSecondRedrawFlag(vp, 1);
        if (forceAll && !wasEnabled[i]) {
            DrawViewportLabel(vp);
            if (vp->gw) {
                // A null rectangle invalidates the whole window. With markOnly the update is left
                // to a later redraw.
                vp->gw->invalidateRect(nullptr);
                if (!markOnly)
                    vp->gw->update();
            }
        }
    }
    SetViewportsNeedRedraw(0);
}

void UpdateAllViewTransforms()
{
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (!vp)
            continue;
        CameraRefUpdateView(vp);
        SpotRefUpdateView(vp);
        GridViewRefUpdateView(vp);
        ShapeViewRefUpdateView(vp);
        // Runs after the four view updates of the same viewport, so the background is checked
        // against the view they leave.
        CheckBkgEnvironmentChange(vp);
    }
}

void RefreshGridViews()
{
    constexpr int kGridViewType = 9;
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (!vp || GetViewportViewType(vp) != kGridViewType)
            continue;
        // Only viewports of the grid type are reset. They are marked as invalid and not drawn
        // here, so the change shows with the next redraw.
        ResetGridView(vp);
        InvalidateViewport(vp, 0);
    }
}

void SetCUIWindowsEnabled(BOOL enable)
{
    // The notification goes out before any window changes, with the new state packed into the
    // pointer argument; receivers must cast it back and not follow it.
    BroadcastNotification(kNotifyUIEnabled, reinterpret_cast<void*>(static_cast<INT_PTR>(enable)));
    // The environment window and the material editor may not be open, so their handles are tested
    // first.
    if (HWND environment = GetRenderEnvironmentWindow())
        EnableWindow(environment, enable);
    if (HWND editor = GetMtlEditorWindow())
        EnableWindow(editor, enable);
    EnableAllTrackViewWindows(enable);
    EnableModelessDialogs(enable);
    EnableMtlBrowsers(enable);
    EnableXRefSceneDialogs(enable);
    GetCUIFrameMgr()->EnableAllCUIWindows(enable);
}

namespace {

BOOL CALLBACK RaiseIfMainWindowChild(HWND window, LPARAM mainWindow)
{
    // For a top-level window GetParent returns its owner, so this finds the floating windows that
    // belong to the main window. Those held in a CUI frame are left out. The flags keep position,
    // size and activation, so only the stacking order changes.
    if (GetParent(window) == reinterpret_cast<HWND>(mainWindow) && !IsInCUIFrame(window))
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    // Returning FALSE would end the enumeration at this window.
    return TRUE;
}

} // namespace

void RaiseMainWindowChildren()
{
    HWND mainWindow = GetAppWindow();
    // Without this test a null handle would equal the null parent of every unowned window of the
    // thread, and all of those would be raised.
    if (!mainWindow)
        return;
    // Only windows of the calling thread are visited, so this has to run on the thread that
    // created them.
    EnumThreadWindows(GetCurrentThreadId(), GuardedEnumProc<RaiseIfMainWindowChild>,
                      reinterpret_cast<LPARAM>(mainWindow));
}

// ---- menu-only switch, camera match ----

int GetMenuOnlySwitch()
{
    return s_menuOnlySwitch;
}

void SetMenuOnlySwitch(int on)
{
    s_menuOnlySwitch = on;
}

namespace {

constexpr int kMatchCameraUndoName = 20788;

// The camera object of a selected node at time t; null when the node's
// object is something else.
CameraObject* NodeCamera(INode* node, TimeValue t)
{
    if (!node)
        return nullptr;
    // Evaluates the node at time t, so the test applies to the resulting object and not to the one
    // at the base of its pipeline.
    Object* object = node->EvalWorldState(t).obj;
    if (!object || object->SuperClassID() != CAMERA_CLASS_ID)
        return nullptr;
    // The super class test above is what makes this unchecked cast valid.
    return static_cast<CameraObject*>(object);
}

} // namespace

BOOL CanMatchCameraToView()
{
    Viewport* vp = GetActiveViewport();
    if (!vp || !vp->perspective)
        return FALSE;
    NodeSelection* selection = GetSelectionSet();
    const int count = selection ? NodeSelGetCount(selection) : 0;
    // One or two nodes may be selected, and the loop below requires each of them to evaluate to a
    // camera at the current time. A null selection counts as 0 and is refused here.
    if (count < 1 || count > 2)
        return FALSE;
    const TimeValue t = CmdGetTime();
    for (int i = 0; i < count; ++i) {
        if (!NodeCamera(NodeSelGetNode(selection, i), t))
            return FALSE;
    }
    return TRUE;
}

void MatchCameraToView()
{
    if (!CanMatchCameraToView())
        return;
    const TimeValue t = CmdGetTime();
    NodeSelection* selection = GetSelectionSet();
    INode* node = NodeSelGetNode(selection, 0);
    CameraObject* camera = NodeCamera(node, t);
    if (!camera) {
        node = NodeSelGetNode(selection, 1);
        camera = NodeCamera(node, t);
    }
    if (!camera)
        return;
    Viewport* vp = GetActiveViewport();
    // The inverse of the world-to-view matrix places the viewer in the world, which is the
    // transform the camera node needs. Matrix and focal distance are copied before the scene
    // changes, so the later steps work from the view as it was.
    const Matrix3 cameraTM = Inverse(vp->worldToView);
    const float focal = GetViewportFocalDistance(vp);

    // Everything up to Accept becomes one undo step, so field of view, target and camera position
    // are undone together. A return added between the two calls would leave the hold open.
    theHold.Begin();
    camera->SetFOV(t, GetViewportFOV(vp));
    if (INode* target = node->GetTarget()) {
        // The target sits on the view axis (the camera's negative Z) at the
        // focal distance.
        Matrix3 targetTM = cameraTM;
        // With the camera at (0, 0, 100), row 2 equal to (0, 0, 1) and a focal distance of 100,
        // the target lands at (0, 0, 0). Its rotation stays that of the camera.
        targetTM.SetTrans(cameraTM.GetTrans() - cameraTM.GetRow(2) * focal);
        target->SetNodeTM(t, targetTM);
    } else {
        // A camera without a target node keeps the distance as a parameter of its own.
        camera->SetTDist(t, focal);
    }
    node->SetNodeTM(t, cameraTM);
    theHold.Accept(kMatchCameraUndoName);
}

// ---- playback wrap flags ----

BYTE GetPlaybackStartWrap()
{
    return s_startWrap;
}

// Passing 0 clears only the start flag. After a call with 1 and then one with 0, the turn flag is
// still 1 and stays so until ClearPlaybackTurnWrap.
void SetPlaybackStartWrap(BYTE wrap)
{
    s_startWrap = wrap;
    if (wrap)
        s_turnWrap = 1;
}

BYTE GetPlaybackTurnWrap()
{
    return s_turnWrap;
}

void ClearPlaybackTurnWrap()
{
    s_turnWrap = 0;
}

// Recording doubles of the service sets the view command rows call.  Each
// double writes the calls it receives, with their arguments, to one shared
// call log, and answers from fields the tests set.  ViewCommandFixture
// installs them all around a test.
#pragma once

#include <app/commands/intern/ViewCommandsIntern.h>

#include <scene/Scene.h>
#include <scene/NodeTrajectory.h>
#include <scene/SceneServices.h>

#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralRenderServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/INode.h>
#include <orvane/Object.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace viewcmds {

// The calls of one test, as "Name(arg,arg)".
struct CallLog {
    std::vector<std::string> calls;

    // Builds one entry from arguments of any streamable type: Add("SetViewSubType", "vp0", 3)
    // gives "SetViewSubType(vp0,3)", and no arguments give "Name()". BOOL is an int, so it prints
    // as a number.
    template <class... Args> void Add(const char* name, const Args&... args)
    {
        std::ostringstream line;
        line << name << '(';
        // The fold below runs from left to right. The first argument sees 0 and gets no comma;
        // those after it see 1 or more and do.
        int index = 0;
        ((line << (index++ ? "," : "") << args), ...);
        line << ')';
        calls.push_back(line.str());
    }
    // The calls joined with "; ", the form the tables give.
    std::string Joined() const
    {
        // The separator goes in only when the text already holds a call, so an empty log gives an
        // empty string and two calls give "A(); B(1)".
        std::string text;
        for (const std::string& call : calls)
            text += (text.empty() ? "" : "; ") + call;
        return text;
    }
    // The calls whose names start with one of the prefixes, joined.
    std::string Only(std::initializer_list<const char*> prefixes) const
    {
        std::string text;
        for (const std::string& call : calls) {
            for (const char* prefix : prefixes) {
                // Searching backwards from position 0 can match at the start alone, so this is a
                // test for a prefix. "SetViewport" also takes in "SetViewportMagnify(...)";
                // include the bracket to mean one name.
                if (call.rfind(prefix, 0) == 0) {
                    text += (text.empty() ? "" : "; ") + call;
                    // Leaves the prefixes, not the calls, so a call that fits two prefixes is
                    // listed once.
                    break;
                }
            }
        }
        return text;
    }
};

// A node that answers its name and the display properties the tests set.
class TestNode : public INode {
  public:
    // The name is copied into the node, and GetNodeName points into that copy, so the pointer
    // lasts as long as the node.
    explicit TestNode(const char* name) : m_name(name) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    const char* GetNodeName() override { return m_name.c_str(); }
    // One flag answers all five display properties, from the box display to being left out of the
    // extents. A test that needs them to differ has to add fields.
    BOOL GetDisplayAsBox() override { return on; }
    BOOL GetBackfaceCull() override { return on; }
    BOOL IsTrajectoryShown() override { return on; }
    BOOL GetSeeThrough() override { return on; }
    BOOL IsLeftOutOfExtents() override { return on; }
    BOOL IsSelectedNode() override { return selected; }
    // Being a target follows from having an owner, so the two answers cannot contradict each
    // other.
    BOOL IsLookatTarget() override { return owner != nullptr; }
    INode* GetLookatOwner() override { return owner; }
    // Returns a reference to the node's own state, refreshed from `object` at each call. It stays
    // bound to the node, so a later call after `object` has changed alters what an earlier caller
    // sees. The time is ignored.
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override
    {
        m_state.obj = object;
        return m_state;
    }
    // One matrix serves for all times: a transform set at one time is read back at every other,
    // and the validity interval is left untouched.
    Matrix3 GetNodeTransform(TimeValue, Interval*) override { return tm; }
    void SetNodeTransform(TimeValue, const Matrix3& newTm) override { tm = newTm; }

    BOOL on = FALSE;
    BOOL selected = FALSE;
    // Borrowed, like `object` below: the node deletes neither, so the test keeps both alive.
    INode* owner = nullptr;
    Object* object = nullptr;
    Matrix3 tm;

  private:
    std::string m_name;
    ObjectState m_state;
};

// Lets the log print a null node as "null", which tests use to see that a command passed no node.
inline std::string NodeName(INode* node)
{
    return node ? node->GetNodeName() : "null";
}

// Answers for a fixed array of viewports that it owns itself. Some setters write their field back
// and others just log; where a setter only logs, the getter keeps giving what the test put in the
// field.
class RecordingViewports : public NeutralViewportServices {
  public:
    explicit RecordingViewports(CallLog& log) : m_log(log)
    {
        for (int i = 0; i < kViewportSlotCount; ++i) {
            // The slot number is what the per-viewport arrays below are indexed with, so it has to
            // equal the position in the array.
            viewports[i].panelSlot = i;
            viewports[i].displayLevel = kDisplayPlainWireframe;
        }
    }
    // Viewports are told apart by address: the third slot gives "vp2", a pointer from outside the
    // array "vp?", and null "null".
    std::string Name(Viewport* vp) const
    {
        for (int i = 0; i < kViewportSlotCount; ++i) {
            if (vp == &viewports[i])
                return "vp" + std::to_string(i);
        }
        return vp ? "vp?" : "null";
    }

    Viewport viewports[kViewportSlotCount];
    // Must stay within 0 to kViewportSlotCount - 1, because GetActiveViewport indexes with it
    // unchecked.
    int activeIndex = 0;
    int layoutCount = kViewportSlotCount;
    int viewType = 2;
    int focusedHosted = -1;
    BOOL maximized = FALSE;
    BOOL maximizedShowsType = FALSE;
    DWORD viewsMenuCounts = 0;
    std::vector<INode*> cameras;
    std::vector<INode*> spotLights;
    Object* spotLightObject = nullptr;
    // Keyed by chunk alone and shared by the viewports; a chunk nobody has set reads as 0, because
    // the map creates it on the first read.
    std::map<int, int> displaySwitches;
    BOOL magnify = FALSE;
    BOOL gridDisplay[kViewportSlotCount] = {};
    BOOL bkgDisplay = FALSE;
    BOOL envBkg[kViewportSlotCount] = {};
    BOOL bkgLock[kViewportSlotCount] = {};
    BOOL noDegrade = FALSE;
    BOOL adaptive = FALSE;
    BOOL crossHair = FALSE;
    BOOL caching = FALSE;
    ViewPanelGhosting ghosting;
    HWND slotWindow = nullptr;
    HWND controlPanelWindow = nullptr;
    BOOL askCloseLiveShade = TRUE;
    // Null by default, so CreateLiveShadeWindow fails unless the test supplies a pointer.
    LiveShadeWindow* liveShade = nullptr;
    HWND liveShadeWindow = nullptr;

    int GetActiveViewportIndex() override { return activeIndex; }
    // The same window for whatever slot is asked about, and null until the test sets one.
    HWND GetViewportWindow(int) override { return slotWindow; }
    int GetNumViewports() override { return layoutCount; }
    // An index outside the array gives null, so a loop in a command that runs too far meets null
    // rather than foreign memory.
    Viewport* GetLayoutViewport(int i) override { return i >= 0 && i < kViewportSlotCount ? &viewports[i] : nullptr; }
    Viewport* GetActiveViewport() override { return &viewports[activeIndex]; }
    ViewPanelGhosting* GetViewPanelGhosting() override { return &ghosting; }
    HWND GetViewPanelWindow() override { return nullptr; }
    int FindFocusedHostedIndex() override { return focusedHosted; }
    void SetActiveSlotKind(int kind) override { m_log.Add("SetActiveSlotKind", kind); }
    void SetActiveViewType(int type) override { m_log.Add("SetActiveViewType", type); }
    int GetViewportViewType(Viewport*) override { return viewType; }
    BOOL IsViewLayoutMaximized() override { return maximized; }
    BOOL ActivateMaximizedViewType(int type) override
    {
        m_log.Add("ActivateMaximizedViewType", type);
        // The call is logged in either case; the field alone decides whether the caller hears that
        // the type was shown.
        return maximizedShowsType;
    }
    void UpdateViewControlButtons(int kind, int mode) override { m_log.Add("UpdateViewControlButtons", kind, mode); }
    HWND GetViewControlPanelWindow() override { return controlPanelWindow; }
    void SetZoomClickMode(int mode) override { m_log.Add("SetZoomClickMode", mode); }
    BOOL GetViewportsNoDegrade() override { return noDegrade; }
    void SetViewportsNoDegrade(BOOL on) override { m_log.Add("SetViewportsNoDegrade", on); }
    BOOL GetAdaptiveDegradation() override { return adaptive; }
    void SetAdaptiveDegradation(BOOL on) override { m_log.Add("SetAdaptiveDegradation", on); }
    BOOL GetViewportBufferCaching() override { return caching; }
    void SetViewportBufferCaching(BOOL on) override { m_log.Add("SetViewportBufferCaching", on); }
    BOOL GetCrossHairCursor() override { return crossHair; }
    void SetCrossHairCursor(BOOL on) override
    {
        // Written back, so two toggles in a row log 1 and then 0. The neighbouring switches, such
        // as adaptive degradation, would log 1 twice.
        crossHair = on;
        m_log.Add("SetCrossHairCursor", on);
    }
    void ReleaseViewportTextures() override { m_log.Add("ReleaseViewportTextures"); }
    void ShowViewportColorsDialog(HWND, HINSTANCE) override { m_log.Add("ShowViewportColorsDialog"); }
    void ResetDegradeTimes(Viewport* vp) override { m_log.Add("ResetDegradeTimes", Name(vp)); }
    void InvalidateViewport(Viewport* vp, int foregroundOnly) override
    {
        m_log.Add("InvalidateViewport", Name(vp), foregroundOnly);
    }
    // The box is dropped from the entry; a test can see which viewport was fitted, but not to
    // what.
    void FitClipPlanesToBox(Viewport* vp, const Box3&) override { m_log.Add("FitClipPlanesToBox", Name(vp)); }
    // The menu is not filled; the commands get just the counts that the test chose.
    DWORD FillViewsMenu(HMENU) override { return viewsMenuCounts; }
    INode* GetNthCameraNode(int i) override
    {
        // Past the end of the list the answer is null, which is how a caller that counts upwards
        // finds the end.
        return i >= 0 && i < static_cast<int>(cameras.size()) ? cameras[i] : nullptr;
    }
    INode* GetNthSpotLightNode(int i) override
    {
        return i >= 0 && i < static_cast<int>(spotLights.size()) ? spotLights[i] : nullptr;
    }
    // A null object is never a spot light, not even while spotLightObject is still null itself.
    BOOL IsSpotLightObject(Object* object) override { return object && object == spotLightObject; }
    void SetCameraView(Viewport* vp, INode* node) override { m_log.Add("SetCameraView", Name(vp), NodeName(node)); }
    void SetSpotView(Viewport* vp, INode* node) override { m_log.Add("SetSpotView", Name(vp), NodeName(node)); }
    void SetShapeView(Viewport* vp) override { m_log.Add("SetShapeView", Name(vp)); }
    void SetGridView(Viewport* vp) override { m_log.Add("SetGridView", Name(vp)); }
    void SetViewSubType(Viewport* vp, int subType) override { m_log.Add("SetViewSubType", Name(vp), subType); }
    void SaveActiveView() override { m_log.Add("SaveActiveView"); }
    void RestoreActiveView() override { m_log.Add("RestoreActiveView"); }
    void ViewportUndoViewChange(Viewport* vp) override { m_log.Add("ViewportUndoViewChange", Name(vp)); }
    void ViewportRedoViewChange(Viewport* vp) override { m_log.Add("ViewportRedoViewChange", Name(vp)); }
    void ShowViewportBkgDialog(HWND, HINSTANCE) override { m_log.Add("ShowViewportBkgDialog"); }
    void MarkBackgroundDirty(Viewport* vp) override { m_log.Add("MarkBackgroundDirty", Name(vp)); }
    void FitBkgToViewport(Viewport* vp) override { m_log.Add("FitBkgToViewport", Name(vp)); }
    BOOL ViewportGetBkgDisplay(Viewport*) override { return bkgDisplay; }
    BOOL ViewportSetBkgDisplay(Viewport* vp, BOOL on) override
    {
        m_log.Add("ViewportSetBkgDisplay", Name(vp), on);
        return TRUE;
    }
    // Indexes with the viewport's slot, so it needs a viewport from the array and no null.
    BOOL ViewportUsesEnvironmentBkg(Viewport* vp) override { return envBkg[vp->panelSlot]; }
    BOOL GetBkgLockZoomPan(Viewport* vp) override { return bkgLock[vp->panelSlot]; }
    void SetBkgLockZoomPan(Viewport* vp, BOOL on) override { m_log.Add("SetBkgLockZoomPan", Name(vp), on); }
    void SetViewportDisplayLevel(Viewport* vp, int level) override
    {
        // The level is stored in the viewport itself, so a command that reads displayLevel
        // afterwards sees the change.
        vp->displayLevel = level;
        m_log.Add("SetViewportDisplayLevel", Name(vp), level);
    }
    void ToggleActiveViewportBoxMode() override { m_log.Add("ToggleActiveViewportBoxMode"); }
    BOOL GetViewportMagnify(Viewport*) override { return magnify; }
    void SetViewportMagnify(Viewport* vp, BOOL on) override { m_log.Add("SetViewportMagnify", Name(vp), on); }
    void MagnifyCommand(Viewport* vp, int command) override { m_log.Add("MagnifyCommand", Name(vp), command); }
    int GetViewportDisplaySwitch(Viewport*, int chunk) override { return displaySwitches[chunk]; }
    void SetViewportDisplaySwitch(Viewport* vp, int chunk, int value) override
    {
        // Stored as well as logged, so a toggle repeated on the same chunk reads its own last
        // value.
        displaySwitches[chunk] = value;
        m_log.Add("SetViewportDisplaySwitch", Name(vp), chunk, value);
    }
    BOOL GetViewportGridDisplay(Viewport* vp) override { return gridDisplay[vp->panelSlot]; }
    void SetViewportGridDisplay(Viewport* vp, BOOL on) override
    {
        gridDisplay[vp->panelSlot] = on;
        m_log.Add("SetViewportGridDisplay", Name(vp), on);
    }
    void ToggleViewportClipping(Viewport* vp) override { m_log.Add("ToggleViewportClipping", Name(vp)); }
    void SetViewportDefaultLights(Viewport* vp, BOOL on) override
    {
        m_log.Add("SetViewportDefaultLights", Name(vp), on);
    }
    void OpenViewWindowInActiveViewport(int index) override { m_log.Add("OpenViewWindowInActiveViewport", index); }
    BOOL AskCloseExistingLiveShade() override
    {
        // Logged before answering, so a test can see that the question came before
        // CreateLiveShadeWindow, or that a refusal kept the window from being created.
        m_log.Add("AskCloseExistingLiveShade");
        return askCloseLiveShade;
    }
    LiveShadeWindow* CreateLiveShadeWindow(HWND, int kind, int slot) override
    {
        m_log.Add("CreateLiveShadeWindow", kind, slot);
        return liveShade;
    }
    HWND GetLiveShadeWindowHandle(LiveShadeWindow*) override { return liveShadeWindow; }
    void LiveShadeBeginRender(LiveShadeWindow*) override { m_log.Add("LiveShadeBeginRender"); }
    void DeleteLiveShadeWindow(LiveShadeWindow*) override { m_log.Add("DeleteLiveShadeWindow"); }
    void OpenLiveShadeInActiveViewport(int mode) override { m_log.Add("OpenLiveShadeInActiveViewport", mode); }

  private:
    // A reference shared with the other doubles, which is what puts calls to different services in
    // one order. The log has to outlive the double.
    CallLog& m_log;
};

// Holds a small model of time, playback and the extents flags, which its setters change. For the
// gizmo and the middle mouse button the setters merely log and the fields stay as the test set
// them.
class RecordingModes : public NeutralModeServices {
  public:
    explicit RecordingModes(CallLog& log) : m_log(log) {}

    // WithFullRedraw in the fixture spells this value out as RedrawViews(160,2). Changing the
    // default, or the time during a test, makes that expected text wrong.
    TimeValue time = 160;
    TimeValue animStart = 0;
    TimeValue animEnd = 16000;
    BOOL playing = FALSE;
    int topId = 6;
    BOOL gizmoCenter = FALSE;
    BOOL gizmoLabels = TRUE;
    BOOL gizmoPlanes = FALSE;
    int gizmoSize = 10;
    BOOL extUseSel = FALSE;
    BOOL extAllUseSel = TRUE;
    int middleMouse = 1;
    float nudgeDistance = 2.5f;
    INode* activeGrid = nullptr;
    INode* shownGrid = nullptr;
    INode* selectedGrid = nullptr;
    std::vector<INode*> grids;

    TimeValue CmdGetTime() override { return time; }
    TimeValue CmdGetAnimStart() override { return animStart; }
    TimeValue CmdGetAnimEnd() override { return animEnd; }
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStopAnimPlayback() override
    {
        // Playback really stops here, so a command that asks CmdIsAnimPlaying again after stopping
        // gets the new state.
        playing = FALSE;
        m_log.Add("CmdStopAnimPlayback");
    }
    void CmdStartAnimPlayback(int playMode) override
    {
        playing = TRUE;
        m_log.Add("CmdStartAnimPlayback", playMode);
    }
    void CmdSetTime(TimeValue t, int propagate, int redraw) override
    {
        // Stored before logging, so commands run later in the same test start from the new time.
        time = t;
        m_log.Add("CmdSetTime", t, propagate, redraw);
    }
    void PrevFrame() override { m_log.Add("PrevFrame"); }
    void NextFrame() override { m_log.Add("NextFrame"); }
    void CreateLockKey(int kind) override { m_log.Add("CreateLockKey", kind); }
    void ModeStackSetStd(int id) override { m_log.Add("ModeStackSetStd", id); }
    void ModeStackPushStd(int id) override { m_log.Add("ModeStackPushStd", id); }
    int ModeStackGetTopID() override { return topId; }
    void SetRegionHitType(int type) override { m_log.Add("SetRegionHitType", type); }
    int GetMiddleMouseMode() override { return middleMouse; }
    void SetMiddleMouseMode(int mode) override { m_log.Add("SetMiddleMouseMode", mode); }
    void XformSetAxisConstraint(int button, int flag) override { m_log.Add("XformSetAxisConstraint", button, flag); }
    void XformCycleAxisConstraint() override { m_log.Add("XformCycleAxisConstraint"); }
    void XformCyclePlaneConstraint() override { m_log.Add("XformCyclePlaneConstraint"); }
    void XformSetRefCoordSys(int index) override { m_log.Add("XformSetRefCoordSys", index); }
    void XformSetCenterTypeByIndex(int index) override { m_log.Add("XformSetCenterTypeByIndex", index); }
    void GizmoRefresh() override { m_log.Add("GizmoRefresh"); }
    BOOL GetTransformGizmoCenter() override { return gizmoCenter; }
    void SetTransformGizmoCenter(int on) override { m_log.Add("SetTransformGizmoCenter", on); }
    BOOL GetTransformGizmoLabels() override { return gizmoLabels; }
    void SetTransformGizmoLabels(int on) override { m_log.Add("SetTransformGizmoLabels", on); }
    BOOL GetTransformGizmoPlanes() override { return gizmoPlanes; }
    void SetTransformGizmoPlanes(int on) override { m_log.Add("SetTransformGizmoPlanes", on); }
    int GetTransformGizmoSize() override { return gizmoSize; }
    void SetTransformGizmoSize(int size) override { m_log.Add("SetTransformGizmoSize", size); }
    void ToggleOsnap() override { m_log.Add("ToggleOsnap"); }
    void CycleOsnap() override { m_log.Add("CycleOsnap"); }
    void SnapToggleAngle() override { m_log.Add("SnapToggleAngle"); }
    void SnapTogglePercent() override { m_log.Add("SnapTogglePercent"); }
    void CycleSnapCounter() override { m_log.Add("CycleSnapCounter"); }
    INode* GridGetActiveNode() override { return activeGrid; }
    // With a null grid this gives "GridActivate(null)", which a test can tell from the activation
    // of a named one.
    void GridActivate(INode* grid) override { m_log.Add("GridActivate", NodeName(grid)); }
    INode* GetSingleSelectedGrid() override { return selectedGrid; }
    INode* GetGridNodeByIndex(int i) override
    {
        // Null past the end, as with the cameras, so that a caller can count up until there are no
        // more grids.
        return i >= 0 && i < static_cast<int>(grids.size()) ? grids[i] : nullptr;
    }
    INode* GetActiveGridNodeIfShown() override { return shownGrid; }
    void GridHideObjectDisplay(INode* grid) override { m_log.Add("GridHideObjectDisplay", NodeName(grid)); }
    void GridToggleFloatingGrid() override { m_log.Add("GridToggleFloatingGrid"); }
    void SetGridDisplayToggle(int on) override { m_log.Add("SetGridDisplayToggle", on); }
    // Streams print a float in its shortest usual form: the default distance gives
    // "NudgeActiveGrid(2.5)".
    void NudgeActiveGrid(float distance) override { m_log.Add("NudgeActiveGrid", distance); }
    float GetGridNudgeDistance() override { return nudgeDistance; }
    void InvalidateAllViewports() override { m_log.Add("InvalidateAllViewports"); }
    void CmdZoomExtents(BOOL all, BOOL skipPerspective) override
    {
        // The two flags at the end are not arguments but the state at the moment of the call. With
        // the defaults, a zoom on all views gives "CmdZoomExtents(1,0,0,1)", so a test can see a
        // flag that a command changes just for the zoom and then puts back.
        m_log.Add("CmdZoomExtents", all, skipPerspective, extUseSel, extAllUseSel);
    }
    BOOL GetExtUseSelSet() override { return extUseSel; }
    // Not logged: what a change does shows in the last two numbers of CmdZoomExtents, and the
    // field itself shows whether it was put back.
    void SetExtUseSelSet(BOOL on) override { extUseSel = on; }
    BOOL GetExtAllUseSelSet() override { return extAllUseSel; }
    void SetExtAllUseSelSet(BOOL on) override { extAllUseSel = on; }
    void CmdToggleSingleView() override { m_log.Add("CmdToggleSingleView"); }
    void ZoomActiveViewStep(int out) override { m_log.Add("ZoomActiveViewStep", out); }
    void PanViewToCursor() override { m_log.Add("PanViewToCursor"); }
    void RotateActiveViewStep(int axis, int direction, int large) override
    {
        m_log.Add("RotateActiveViewStep", axis, direction, large);
    }
    void ShowTrackViewInActiveViewport(LPARAM which) override { m_log.Add("ShowTrackViewInActiveViewport", which); }
    BOOL OpenTrackView(HWND, int which) override
    {
        m_log.Add("OpenTrackView", which);
        // The call is logged before the answer, so an opening that fails leaves the same entry as
        // one that works.
        return openTrackViewAnswer;
    }
    void ToggleManipulateMode() override { m_log.Add("ToggleManipulateMode"); }

    BOOL openTrackViewAnswer = TRUE;

  private:
    CallLog& m_log;
};

// The selection is a plain list that the test fills; the queries read it and nothing here changes
// it. UnlinkSelection in particular logs and leaves the list alone.
class RecordingSelection : public NeutralSelectServices {
  public:
    explicit RecordingSelection(CallLog& log) : m_log(log) {}

    std::vector<INode*> selected;
    std::map<INode*, ULONG> superClasses;
    BOOL tripodShown = FALSE;

    // Used as a handle that is not null, and no more: the object is not a NodeSelection and must
    // never be read as one. The methods here that receive it ignore it.
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(selected.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override
    {
        return i >= 0 && i < static_cast<int>(selected.size()) ? selected[i] : nullptr;
    }
    // A node without an entry reads as 0, because the map creates the entry on first use. A test
    // has to list the nodes whose class matters.
    ULONG GetNodeSuperClassID(INode* node, TimeValue) override { return superClasses[node]; }
    void UnlinkSelection() override { m_log.Add("UnlinkSelection"); }
    // Showing or hiding the tripod does not change this answer, so a toggle run twice logs the
    // same call twice.
    BOOL IsAxisTripodShown() override { return tripodShown; }
    void ShowAxisTripod() override { m_log.Add("ShowAxisTripod"); }
    void HideAxisTripod() override { m_log.Add("HideAxisTripod"); }

  private:
    CallLog& m_log;
};

// Mostly a plain log of what was asked of the selection. The four fields answer the questions a
// command asks first, and the setters leave them as they are.
class RecordingPanel : public NeutralCmdPanelServices {
  public:
    explicit RecordingPanel(CallLog& log) : m_log(log) {}

    int subObjectLevel = 0;
    BOOL confirmNonUniform = TRUE;
    BOOL interactiveIK = FALSE;
    BOOL showDependencies = TRUE;

    int TaskGetSubObjectLevel() override { return subObjectLevel; }
    void TaskSubObjectCommand() override { m_log.Add("TaskSubObjectCommand"); }
    void CycleSubObjectLevel() override { m_log.Add("CycleSubObjectLevel"); }
    BOOL ConfirmNonUniformScale() override
    {
        // The question gets an entry of its own, so that a refusal can be seen: the question is in
        // the log and the command's further calls are not.
        m_log.Add("ConfirmNonUniformScale");
        return confirmNonUniform;
    }
    void ModifyStepStackSelection(int up) override { m_log.Add("ModifyStepStackSelection", up); }
    BOOL ModifyGetShowDependencies() override { return showDependencies; }
    // Logs the new value without storing it, so with the default of TRUE a toggle logs 0 every
    // time.
    void ModifySetShowDependencies(BOOL on) override { m_log.Add("ModifySetShowDependencies", on); }
    void ApplyIKCommand() override { m_log.Add("ApplyIKCommand"); }
    BOOL HierarchyGetInteractiveIK() override { return interactiveIK; }
    void HierarchySetInteractiveIK(BOOL on) override { m_log.Add("HierarchySetInteractiveIK", on); }
    void HierarchyToggleIKTerminator() override { m_log.Add("HierarchyToggleIKTerminator"); }
    void RefreshDisplayTask() override { m_log.Add("RefreshDisplayTask"); }
    // Id and code are kept and the window is dropped.
    void SendDisplayTaskCommand(int id, int code, HWND) override { m_log.Add("SendDisplayTaskCommand", id, code); }
    void HideSelection() override { m_log.Add("HideSelection"); }
    void FreezeSelection() override { m_log.Add("FreezeSelection"); }
    void EnableBoxModeOnSelection() override { m_log.Add("EnableBoxModeOnSelection"); }
    void DisableBoxModeOnSelection() override { m_log.Add("DisableBoxModeOnSelection"); }
    void EnableBackfaceCullOnSelection() override { m_log.Add("EnableBackfaceCullOnSelection"); }
    void DisableBackfaceCullOnSelection() override { m_log.Add("DisableBackfaceCullOnSelection"); }
    void ShowTrajectoryOnSelection() override { m_log.Add("ShowTrajectoryOnSelection"); }
    void HideTrajectoryOnSelection() override { m_log.Add("HideTrajectoryOnSelection"); }
    void EnableSeeThroughOnSelection() override { m_log.Add("EnableSeeThroughOnSelection"); }
    void DisableSeeThroughOnSelection() override { m_log.Add("DisableSeeThroughOnSelection"); }
    void EnableIgnoreExtentsOnSelection() override { m_log.Add("EnableIgnoreExtentsOnSelection"); }
    void DisableIgnoreExtentsOnSelection() override { m_log.Add("DisableIgnoreExtentsOnSelection"); }
    void ToggleEdgesOnlyOnSelection() override { m_log.Add("ToggleEdgesOnlyOnSelection"); }
    void ToggleVertexTicksOnSelection() override { m_log.Add("ToggleVertexTicksOnSelection"); }
    void UnhideAll() override { m_log.Add("UnhideAll"); }
    void HideUnselected() override { m_log.Add("HideUnselected"); }
    void FreezeUnselected() override { m_log.Add("FreezeUnselected"); }
    void UnfreezeAll() override { m_log.Add("UnfreezeAll"); }
    void UnhideByName() override { m_log.Add("UnhideByName"); }
    void UnfreezeByName() override { m_log.Add("UnfreezeByName"); }
    void HideByName() override { m_log.Add("HideByName"); }
    void HideByHit() override { m_log.Add("HideByHit"); }
    void FreezeByName() override { m_log.Add("FreezeByName"); }
    void FreezeByHit() override { m_log.Add("FreezeByHit"); }
    void UnfreezeByHit() override { m_log.Add("UnfreezeByHit"); }
    void SetHideByCategory(int bits, int redraw, int undo, int deselect) override
    {
        // All four arguments are kept, in the order of the parameters, so a test can tell a change
        // of the category bits from a change in how it is applied.
        m_log.Add("SetHideByCategory", bits, redraw, undo, deselect);
    }

  private:
    CallLog& m_log;
};

// Playback settings, sound and the time panel. The fields are fixed answers for a test; setters
// and dialogs show up in the log alone.
class RecordingAnimation : public NeutralAnimationServices {
  public:
    explicit RecordingAnimation(CallLog& log) : m_log(log) {}

    int playMode = 2;
    BOOL hasSound = FALSE;
    BOOL soundEnabled = TRUE;
    // Null unless the test gives a window, for instance that of a CommandCapture, to see what a
    // command passes on to the time panel.
    HWND timePanelWindow = nullptr;

    int GetPlayModeIndex() override { return playMode; }
    void ApplyPendingPlayModeIndex() override { m_log.Add("ApplyPendingPlayModeIndex"); }
    void SetTimePanelButtonState(int command, int state) override
    {
        m_log.Add("SetTimePanelButtonState", command, state);
    }
    void ShowTimeConfigDialog() override { m_log.Add("ShowTimeConfigDialog"); }
    HWND GetTimePanelWindow() override { return timePanelWindow; }
    void ToggleTimeSliderCapture() override { m_log.Add("ToggleTimeSliderCapture"); }
    // The time is logged and the parent window is not, so a test can check which time the dialog
    // was opened for.
    void ShowCreateKeyDialog(HWND, TimeValue t) override { m_log.Add("ShowCreateKeyDialog", t); }
    void ShowDeleteTrackViewDialog(HWND) override { m_log.Add("ShowDeleteTrackViewDialog"); }
    BOOL HasSceneSound() override { return hasSound; }
    BOOL GetSceneSoundEnabled() override { return soundEnabled; }
    // The new state is just logged; soundEnabled keeps its value, and a toggle from the default
    // logs 0.
    void SetSceneSoundEnabled(BOOL on) override { m_log.Add("SetSceneSoundEnabled", on); }

  private:
    CallLog& m_log;
};

// Opens no dialogs and renders nothing: each call becomes an entry and returns at once. Window and
// instance handles are left out, because their values differ from run to run.
class RecordingRender : public NeutralRenderServices {
  public:
    explicit RecordingRender(CallLog& log) : m_log(log) {}

    void SetCurrentRenderMode(int mode) override { m_log.Add("SetCurrentRenderMode", mode); }
    void ShowEnvironmentDialog(HWND) override { m_log.Add("ShowEnvironmentDialog"); }
    void ShowEffectsDialog(HWND) override { m_log.Add("ShowEffectsDialog"); }
    void OpenRenderDialog(HWND, int command) override { m_log.Add("OpenRenderDialog", command); }
    void RefreshRenderDialog() override { m_log.Add("RefreshRenderDialog"); }
    int RenderScene(HWND, int a, int b) override
    {
        m_log.Add("RenderScene", a, b);
        // Reports success without rendering, whatever the arguments were.
        return 1;
    }
    void RenderLastView(HWND) override { m_log.Add("RenderLastView"); }
    void ShowRenderFrameBuffer() override { m_log.Add("ShowRenderFrameBuffer"); }
    void MakePreview(HWND, HINSTANCE) override { m_log.Add("MakePreview"); }
    void SavePreviewAs(HWND, int mode) override { m_log.Add("SavePreviewAs", mode); }

  private:
    CallLog& m_log;
};

class RecordingStatus : public NeutralStatusServices {
  public:
    explicit RecordingStatus(CallLog& log) : m_log(log) {}

    std::map<int, int> flyouts;
    int refCoordSys = 3;
    int renderType = 0;

    void StatusSetButtonCheck(int command, BOOL checked) override
    {
        m_log.Add("StatusSetButtonCheck", command, checked);
    }
    // A flyout that was never set reads as entry 0, because the map creates it on the first read.
    int MainToolbarGetFlyout(int command) override { return flyouts[command]; }
    BOOL MainToolbarSetFlyout(int command, int entry) override
    {
        // Stored as well as logged, so MainToolbarGetFlyout gives the new entry to a command that
        // asks for it later.
        flyouts[command] = entry;
        m_log.Add("MainToolbarSetFlyout", command, entry);
        return TRUE;
    }
    int MainToolbarGetRefCoordSysIndex() override { return refCoordSys; }
    int MainToolbarGetRenderType() override { return renderType; }

  private:
    CallLog& m_log;
};

// Supplies preferences, the preview file and the outcome of the camera dialog from fields, so a
// command runs to its end without a dialog on the screen.
class RecordingShell : public NeutralAppShellServices {
  public:
    explicit RecordingShell(CallLog& log) : m_log(log) {}

    int gizmoPref = 1;
    int previewMode = 1;
    std::string previewFile;
    // What the dialog returns; 0 is the default, and a test that wants a pick has to set another
    // value.
    INT_PTR pickAnswer = 0;

    int GetTransformGizmoPref() override { return gizmoPref; }
    void SetTransformGizmoPref(int on) override { m_log.Add("SetTransformGizmoPref", on); }
    int GetMtlPreviewMode() override { return previewMode; }
    // Copies at most size - 1 characters and always ends the text, so with a size of 4 the name
    // "abcdef" arrives as "abc". The mode is ignored: one name answers for them all.
    void GetPreviewFileName(int, char* name, int size) override { lstrcpynA(name, previewFile.c_str(), size); }
    INT_PTR ShowCameraPickDialog(HWND, BOOL spotLights) override
    {
        m_log.Add("ShowCameraPickDialog", spotLights);
        return pickAnswer;
    }

  private:
    CallLog& m_log;
};

class RecordingScene : public SceneServices {
  public:
    explicit RecordingScene(CallLog& log) : m_log(log) {}
    // Its entries go to the same log as the viewport calls, so a test can see that the redraw
    // comes after the viewports were invalidated.
    void RedrawViews(int time, int type) override { m_log.Add("RedrawViews", time, type); }

  private:
    CallLog& m_log;
};

// A hidden window that keeps the WM_COMMAND messages it receives, for the
// commands that pass a command on to another window.
class CommandCapture {
  public:
    struct Received {
        int id;
        int code;
        LPARAM lParam;
    };

    CommandCapture()
    {
        // The class is registered again for each capture and never removed. After the first time
        // the registration fails and the existing class, with the same procedure, is used.
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ViewCommandCapture";
        RegisterClassA(&windowClass);
        // HWND_MESSAGE makes a message-only window: it is not shown or enumerated and gets no
        // broadcasts, so what arrives was addressed to it.
        window = CreateWindowA("ViewCommandCapture", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        // Possible only once the window exists, so the messages sent during its creation find no
        // object yet; Proc checks for that.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CommandCapture() { DestroyWindow(window); }
    // The window keeps the address of this object, and the destructor destroys the window. A copy
    // would destroy it a second time, and what arrives would still go to the original.
    CommandCapture(const CommandCapture&) = delete;
    CommandCapture& operator=(const CommandCapture&) = delete;

    HWND window = nullptr;
    std::vector<Received> received;

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null until the constructor has stored the pointer.
        auto* self = reinterpret_cast<CommandCapture*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        // A sent command is here as soon as the send returns; a posted one arrives only once the
        // test pumps messages. A wParam of 0x000103E8 splits into id 1000 and code 1.
        if (message == WM_COMMAND && self)
            self->received.push_back({LOWORD(wParam), HIWORD(wParam), lParam});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};

// The view row that holds `id`; null when none.
inline const CommandRow* FindViewRow(int id)
{
    // Looks in the view table alone, so an id that belongs to the application's rows gives null.
    // Both ends of a range count as inside, and the first row that fits is taken.
    for (std::size_t i = 0; i < kViewCommandRowCount; ++i) {
        if (kViewCommandRows[i].first <= id && id <= kViewCommandRows[i].last)
            return &kViewCommandRows[i];
    }
    return nullptr;
}

// Installs every double for one test and puts the sets back afterwards.
class ViewCommandFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallViewportServices(&viewports);
        InstallModeServices(&modes);
        InstallSelectServices(&selection);
        InstallCmdPanelServices(&panel);
        InstallAnimationServices(&animation);
        InstallRenderServices(&render);
        InstallStatusServices(&status);
        InstallAppShellServices(&shell);
        InstallSceneServices(&sceneServices);
        SetCurrentScene(&scene);
        // Set before the pause hook, whose lambda captures nothing and can reach the log only
        // through this static pointer.
        s_log = &log;
        // Waiting is replaced by an entry, so a command that pauses 50 ms logs "Pause(50)" and the
        // test loses no time.
        SetViewCommandPause([](DWORD milliseconds) { s_log->Add("Pause", milliseconds); });
        Modal::SetScripted(true);
        // Answers and questions left by an earlier test are thrown away, so that they can neither
        // answer for this one nor be counted in it.
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        // Has to come before ClearAnswers, which would hide an answer that no command asked for.
        EXPECT_EQ(Modal::PendingAnswers(), 0u) << "a scripted answer was not asked for";
        Modal::ClearAnswers();
        SetViewCommandPause(nullptr);
        // SetUp installs no player; this removes one that a test has set itself.
        SetViewCommandPlayer(nullptr);
        SetCurrentScene(nullptr);
        // The sets are taken out while the doubles still exist, since the members are destroyed
        // only after TearDown.
        InstallSceneServices(nullptr);
        InstallAppShellServices(nullptr);
        InstallStatusServices(nullptr);
        InstallRenderServices(nullptr);
        InstallAnimationServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallSelectServices(nullptr);
        InstallModeServices(nullptr);
        InstallViewportServices(nullptr);
    }

    // Runs the handler of the row that holds `id`, as the dispatcher would
    // before the row's tail.
    LRESULT Run(int id, int code = 0, LPARAM lParam = 0)
    {
        const CommandRow* row = FindViewRow(id);
        EXPECT_NE(row, nullptr) << "no row for " << id;
        // EXPECT_NE reports the failure but does not stop the function, so the null row has to be
        // kept from the call below.
        if (!row)
            return -1;
        CommandMessage message;
        message.window = window;
        message.id = id;
        message.code = code;
        message.lParam = lParam;
        // Calls the handler directly, so batch mode, the menu bar and the recorder play no part in
        // these tests.
        return row->run(message);
    }

    // What a full redraw of every viewport adds to a command's calls.
    static std::string WithFullRedraw(const std::string& calls)
    {
        // Fits the defaults of four viewports and time 160. The text starts with a separator, so
        // `calls` must not be empty; a command that only redraws would otherwise be expected to
        // begin with "; ".
        return calls + "; InvalidateViewport(vp0,0); InvalidateViewport(vp1,0); InvalidateViewport(vp2,0); "
                       "InvalidateViewport(vp3,0); RedrawViews(160,2)";
    }

    // One command of a table, with the calls its handler makes.
    struct Case {
        int id;
        std::string calls;
        // Code and lParam come last and have defaults, so most entries in a table need just the id
        // and the calls.
        int code = 0;
        LPARAM lParam = 0;
    };
    void ExpectCalls(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Only the log is cleared between cases. Fields that a double has stored, such as the
            // cross hair or a grid switch, carry over, so the order of the table can matter.
            log.calls.clear();
            Run(c.id, c.code, c.lParam);
            // A failure names the command and does not end the loop, so the remaining cases still
            // run.
            EXPECT_EQ(c.calls, log.Joined()) << "command " << c.id;
        }
    }

    // The message boxes asked since the last call, as "caption|text".
    static std::vector<std::string> TakeBoxes()
    {
        // Taking the transcript empties it, so a second call returns only newer boxes. Each wide
        // character is cut down to one char, which keeps plain ASCII text intact and nothing
        // beyond it.
        std::vector<std::string> boxes;
        for (const ModalQuestion& question : Modal::TakeTranscript())
            boxes.push_back(std::string(question.caption.begin(), question.caption.end()) + "|" +
                            std::string(question.text.begin(), question.text.end()));
        return boxes;
    }

    // Points to the log of the running test. It is not cleared in TearDown, but the hook that uses
    // it is removed there.
    static inline CallLog* s_log = nullptr;
    // Declared before the doubles, which take a reference to it as they are built; members are
    // destroyed in reverse order, so the log also outlives them.
    CallLog log;
    RecordingViewports viewports{log};
    RecordingModes modes{log};
    RecordingSelection selection{log};
    RecordingPanel panel{log};
    RecordingAnimation animation{log};
    RecordingRender render{log};
    RecordingStatus status{log};
    RecordingShell shell{log};
    RecordingScene sceneServices{log};
    Scene scene;
    // Sent along in each message that Run builds; null unless a test sets a window of its own.
    HWND window = nullptr;
};

} // namespace viewcmds

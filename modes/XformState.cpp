/*
 * Holds the current coordinate system, axis button, plane type and centre type in one shared
 * object, and passes changes on to the toolbar, the transform gizmo and the listeners. For the
 * coordinate system and the centre the toolbar is asked first and can refuse. SaveModeState must
 * run while the old mode is on top of the command-mode stack and RestoreModeState once the new one
 * is, because both find their table slot from the top mode. ModeSelDependency sets off the same
 * pair when the selection crosses between one node and several.
 */
#include <modes/XformState.h>

#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/TransformGizmo.h>
#include <modes/TransformTypeIn.h>

#include <scene/Redraw.h>
#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>

#include <baskel/CStr.h>
#include <orvane/CoreInterface.h>
#include <orvane/Notify.h>
#include <orvane/Reference.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <string>

namespace {

// Index 3 of the centre tables serves every mode that is not a transform.
constexpr int kOtherModeIndex = 3;
constexpr int kTransformIndices = 3;
// The orthographic user view resolves the view system to world.
constexpr int kUserViewType = 6;
constexpr int kRedrawKindAll = 2;
constexpr int kObjectTables = 0;
constexpr int kSubObjectTables = 1;
constexpr int kPlaneFlyoutEntries = 3;

const int kInitialCoordSys[kTransformIndices] = {kRefCoordView, kRefCoordView, kRefCoordView};
// The slots are move, rotate and scale, so a fresh rotate mode starts on the Z button and the
// other two on the plane button.
const int kInitialAxis[kTransformIndices] = {kAxisButtonPlane, kAxisButtonZ, kAxisButtonPlane};
constexpr int kInitialCenterOne = kCenterPivot;
constexpr int kInitialCenterMany = kCenterSelection;

// The names the script line gives the fixed entries; null records nothing.
const char* RecordedCoordSysName(int index)
{
    switch (index) {
    case kRefCoordView:
    case kRefCoordScreen:
    case kRefCoordWorld:
        // The view and screen systems are recorded as world too: a script
        // has no view to resolve them against.
        return "world";
    case kRefCoordParent:
        return "parent";
    case kRefCoordLocal:
        return "local";
    case kRefCoordGrid:
        return "grid";
    default:
        return nullptr;
    }
}

// False without an active viewport, so the view system then resolves to world.
bool ActiveViewportIsOrthoNotUser()
{
    Viewport* vp = GetAppActiveViewport();
    return vp && !vp->IsPerspective() && vp->GetViewType() != kUserViewType;
}

int CurrentModeClass()
{
    CommandMode* top = GetCommandModeStack().GetTop();
    return top ? top->Class() : 0;
}

} // namespace

XformState::XformState()
{
    // The table arrays have no initialisers of their own, so they are filled here before a restore
    // can read them.
    ResetModeTables();
}

XformState& GetXformState()
{
    static XformState s_state;
    return s_state;
}

// ---- coordinate system ----

int XformState::GetRefCoordSys(int resolve) const
{
    if (resolve && m_refCoordSys == kRefCoordView)
        return ActiveViewportIsOrthoNotUser() ? kRefCoordScreen : kRefCoordWorld;
    return m_refCoordSys;
}

void XformState::SetRefCoordSys(int index)
{
    if (!SetRefCoordSysIndex(index))
        return;
    // Stored before the gizmo and the listeners are told, so that anyone who asks back gets the
    // new system.
    m_refCoordSys = index;
    GetTransformGizmo().GizmoRebuild();
    MarkTypeInForRefresh();
    BroadcastNotification(NOTIFY_SPACEMODE_CHANGE);
    NotifyCoordSysListeners();
    RecordRefCoordSys(index);
}

void XformState::RecordRefCoordSys(int index)
{
    // Repeats are judged by index, not by name: going from view to world records "world" both
    // times, while choosing world twice records it once.
    if (index < 0 || index == m_lastRecorded)
        return;
    std::string name;
    if (index >= kRefCoordFirstPicked) {
        CStr nodeName;
        GetRefCoordSysName(index, nodeName);
        // A picked node is recorded by name with a dollar sign, as in $Box01.
        name = std::string("$") + nodeName.data();
    } else if (const char* fixed = RecordedCoordSysName(index)) {
        name = fixed;
    } else {
        return;
    }
    if (macroRecorder)
        macroRecorder->FunctionCall("set", 2, 0, mr_name, "coordsys", mr_name, name.c_str());
    // Remembered even without a recorder. An index that has no name returns earlier and leaves the
    // last one in place.
    m_lastRecorded = index;
}

bool XformState::IsViewDependentCoordSys() const
{
    // The view system counts only while it resolves to screen; under a perspective or user view it
    // means world, which does not depend on the view.
    return m_refCoordSys == kRefCoordScreen || (m_refCoordSys == kRefCoordView && ActiveViewportIsOrthoNotUser());
}

// ---- axis and plane constraint ----

void XformState::RedrawAllViews()
{
    RedrawViews(GetTimeAndPlayback().GetTime(), kRedrawKindAll);
}

void XformState::SetAxisConstraint(int button, int noCycle)
{
    // Choosing another button moves the check mark. Choosing the plane button while it is current
    // steps through its planes instead, unless noCycle is set.
    if (button != m_axisButton) {
        MainToolbarSetButtonCheck(m_axisButton, FALSE);
        MainToolbarSetButtonCheck(button, TRUE);
        if (button == kAxisButtonPlane) {
            // The plane comes from the entry the flyout shows, not from m_planeType, so the flyout
            // must be set before a caller switches to a particular plane.
            SetPlaneConstraintByIndex(MainToolbarGetFlyout(kAxisButtonPlane));
            RedrawAllViews();
        }
    } else {
        if (button == kAxisButtonPlane) {
            // From entry 2 (ZX) the next would be 3, which wraps to 0 (XY). With noCycle the same
            // entry is applied again.
            int entry = MainToolbarGetFlyout(kAxisButtonPlane) + (noCycle ? 0 : 1);
            if (entry >= kPlaneFlyoutEntries)
                entry = 0;
            SetPlaneConstraintByIndex(entry);
            RedrawAllViews();
        }
        MainToolbarSetButtonCheck(button, TRUE);
    }
    // On a switch to the plane button the listeners have already been told once by
    // SetPlaneConstraint, while this still held the old button; the call below tells them again
    // with both values in place.
    m_axisButton = button;
    GetTransformGizmo().GizmoRebuild();
    NotifyCoordSysListeners();
}

void XformState::CycleAxisConstraint()
{
    int next = kAxisButtonX;
    switch (m_axisButton) {
    case kAxisButtonX:
        next = kAxisButtonY;
        break;
    case kAxisButtonY:
        next = kAxisButtonZ;
        break;
    case kAxisButtonZ:
        next = kAxisButtonPlane;
        break;
    default:
        next = kAxisButtonX;
        break;
    }
    // The next button differs from the current one in every case, so the 0 here never steps the
    // plane flyout. The initial button 0 takes the default branch and goes to X.
    SetAxisConstraint(next, 0);
    MainToolbarSetButtonCheck(m_axisButton, TRUE);
}

void XformState::PushAxisConstraint(int button)
{
    // One integer carries both button and plane: the plane button with YZ is pushed as 50008 and
    // with ZX as 50009, while XY keeps the button's own 50005.
    int pushed = m_axisButton;
    if (m_axisButton == kAxisButtonPlane && m_planeType == kPlaneYZ)
        pushed = kPushedPlaneYZ;
    else if (m_axisButton == kAxisButtonPlane && m_planeType == kPlaneZX)
        pushed = kPushedPlaneZX;
    m_pushed.push_back(pushed);
    ApplyPushedButton(button);
}

void XformState::PopAxisConstraint()
{
    if (m_pushed.empty())
        return;
    const int code = m_pushed.back();
    // Taken off before it is applied, so a listener that pushes or pops while being told finds the
    // stack already up to date.
    m_pushed.pop_back();
    ApplyPushedButton(code);
}

// Decodes a pushed code into button and plane type and makes it current.
void XformState::ApplyPushedButton(int code)
{
    int button = code;
    if (code == kAxisButtonPlane || code == kPushedPlaneYZ || code == kPushedPlaneZX) {
        // The plane goes first because it sets the flyout, which SetAxisConstraint reads back. The
        // code is then replaced by the real button id; 50009 is also the id of the centre flyout.
        SetPlaneConstraint(code == kAxisButtonPlane ? kPlaneXY : (code == kPushedPlaneYZ ? kPlaneYZ : kPlaneZX));
        button = kAxisButtonPlane;
    }
    // The 1 keeps the plane just chosen from being stepped on when the plane button is already
    // current.
    SetAxisConstraint(button, 1);
    RedrawAllViews();
}

void XformState::SetPlaneConstraint(int type)
{
    m_planeType = type;
    // The type is stored whatever its value, but only 1 to 3 have a flyout entry, one lower than
    // the type: YZ is type 2 and entry 1.
    if (type >= kPlaneXY && type <= kPlaneZX)
        MainToolbarSetFlyout(kAxisButtonPlane, type - 1);
    GetTransformGizmo().GizmoRebuild();
    NotifyCoordSysListeners();
}

void XformState::CyclePlaneConstraint()
{
    // Anything other than XY or YZ goes to XY, including the initial 0.
    SetPlaneConstraint(m_planeType == kPlaneXY ? kPlaneYZ : (m_planeType == kPlaneYZ ? kPlaneZX : kPlaneXY));
}

void XformState::SetPlaneConstraintByIndex(int index)
{
    // The inverse of the offset in SetPlaneConstraint: entry 0 is type 1. Other entries are
    // ignored.
    if (index >= 0 && index < kPlaneFlyoutEntries)
        SetPlaneConstraint(index + 1);
}

// ---- centre ----

void XformState::SetCenterType(int type)
{
    if (type < kCenterPivot || type > kCenterCoordSys)
        return;
    // Centre types equal their flyout entries, with no offset as the planes have. The state
    // changes only once the toolbar has accepted the entry.
    if (!MainToolbarSetFlyout(kCenterFlyoutButton, type))
        return;
    m_centerType = type;
    GetTransformGizmo().GizmoRebuild();
    NotifyCoordSysListeners();
    MarkTypeInForRefresh();
}

void XformState::SetCenterTypeByIndex(int index)
{
    if (index >= kCenterPivot && index <= kCenterCoordSys)
        SetCenterType(index);
}

bool XformState::UsesCommonCenter() const
{
    return m_centerType != kCenterPivot && m_refCoordSys != kRefCoordParent && m_refCoordSys != kRefCoordLocal;
}

// ---- listeners ----

void XformState::AddCoordSysListener(CoordSysChangeCallback* listener)
{
    // The list does not own its listeners and does not look for duplicates: one added twice is
    // told twice and needs two removals.
    m_listeners.push_back(listener);
}

void XformState::RemoveCoordSysListener(CoordSysChangeCallback* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

void XformState::NotifyCoordSysListeners()
{
    Interface* ip = GetCOREInterface();
    // A listener may unregister itself while it is told.
    const std::vector<CoordSysChangeCallback*> listeners = m_listeners;
    // A listener removed during this round is still called from the copy, so it must stay alive
    // until the round ends.
    for (CoordSysChangeCallback* listener : listeners)
        if (listener)
            listener->CoordSysChanged(ip);
}

// ---- per-mode tables ----

int XformState::TransformIndexOfClass(int modeClass)
{
    switch (modeClass) {
    case MOVE_COMMAND:
        return 0;
    case ROTATE_COMMAND:
        return 1;
    case SCALE_COMMAND:
    case USCALE_COMMAND:
    case SQUASH_COMMAND:
        return 2;
    default:
        return -1;
    }
}

void XformState::SelectModeTables()
{
    // Chosen afresh at each save and restore, because the sub-object level may have changed since
    // the last one.
    m_current = &m_tables[TaskGetSubObjectLevel() > 0 ? kSubObjectTables : kObjectTables];
}

void XformState::SaveModeState(int selectionCount)
{
    if (!GetCommandModeStack().GetTop())
        return;
    SelectModeTables();
    // An empty selection shares the centre table of a single node.
    int* centers = selectionCount > 1 ? m_current->centerMany : m_current->centerOne;
    const int index = TransformIndexOfClass(CurrentModeClass());
    if (index < 0) {
        // A mode that is not a transform keeps only its centre type; its coordinate system and
        // axis are not saved.
        centers[kOtherModeIndex] = m_centerType;
        return;
    }
    m_current->coordSys[index] = m_refCoordSys;
    m_current->axis[index] = m_axisButton;
    centers[index] = m_centerType;
}

void XformState::RestoreModeState(int selectionCount, int force)
{
    if (!GetCommandModeStack().GetTop())
        return;
    SelectModeTables();
    int index = TransformIndexOfClass(CurrentModeClass());
    // With this preference on, the coordinate system and axis carry over from mode to mode. The
    // centre carries over too unless force is set, as it is when the selection count crosses one.
    const BOOL constantAxes = GetConstantAxisRestrictionPref();
    if (index >= 0 && !constantAxes) {
        // Restoring goes through the public setters, so the toolbar, gizmo and listeners follow,
        // and a system the toolbar refuses leaves the current one in force.
        SetRefCoordSys(m_current->coordSys[index]);
        // The plane type is not in the tables: a restored plane button takes the plane the flyout
        // shows, and the 1 stops it from moving on.
        SetAxisConstraint(m_current->axis[index], 1);
    }
    if (index < 0)
        index = kOtherModeIndex;
    if (!constantAxes || force) {
        const int* centers = selectionCount > 1 ? m_current->centerMany : m_current->centerOne;
        SetCenterType(centers[index]);
    }
}

void XformState::ResetModeTables()
{
    for (ModeTables& tables : m_tables) {
        std::copy(kInitialCoordSys, kInitialCoordSys + kTransformIndices, tables.coordSys);
        std::copy(kInitialAxis, kInitialAxis + kTransformIndices, tables.axis);
        std::fill(tables.centerOne, tables.centerOne + 4, kInitialCenterOne);
        std::fill(tables.centerMany, tables.centerMany + 4, kInitialCenterMany);
    }
}

void XformState::SelectionCountChanged(int count)
{
    const int last = m_lastSelectionCount;
    // Only crossing between at most one node and several matters. Going from 1 to 3 saves the
    // centre under one and loads the one for several; going from 3 to 5 does nothing and leaves
    // the remembered count at 3.
    if ((count > 1 && last <= 1) || (count <= 1 && last > 1)) {
        // The old count must be used here, since the current centre belongs to the table for that
        // count; the restore then reads the other table.
        SaveModeState(last);
        RestoreModeState(count, 1);
        m_lastSelectionCount = count;
    }
}

void XformState::ResetForTest()
{
    // Only this object's fields are reset; the toolbar and gizmo are not told, and the listeners
    // are dropped without a call.
    m_refCoordSys = kRefCoordView;
    m_axisButton = 0;
    m_planeType = 0;
    m_centerType = 0;
    m_lastRecorded = -1;
    m_lastSelectionCount = 0;
    m_pushed.clear();
    m_listeners.clear();
    ResetModeTables();
    m_current = &m_tables[kObjectTables];
}

void XformSaveModeState(int selectionCount)
{
    GetXformState().SaveModeState(selectionCount);
}

void XformRestoreModeState(int selectionCount, int force)
{
    GetXformState().RestoreModeState(selectionCount, force);
}

// ---- the selection dependency ----

namespace {

// Watches the node selection so that a selection growing past one node or
// shrinking to one switches the centre type between its two tables.
class ModeSelDependency : public ReferenceMaker {
  public:
    void GetClassName(CStr& name) override { name = "ModeSelDependency"; }
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? m_selection : nullptr; }
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            m_selection = target;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override
    {
        // The count is read afresh on each change message, whatever changed; SelectionCountChanged
        // discards those that do not cross the boundary.
        if (message == REFMSG_CHANGE)
            GetXformState().SelectionCountChanged(NodeSelGetCount(GetSelectionSet()));
        return REF_SUCCEED;
    }

  private:
    RefTargetHandle m_selection = nullptr;
};

ModeSelDependency* s_modeSelDependency = nullptr;

} // namespace

void CreateModeSelDependency()
{
    // A later call does not look for the selection set again, so the set must exist at the first
    // call for the reference to be made.
    if (s_modeSelDependency)
        return;
    s_modeSelDependency = new ModeSelDependency;
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        s_modeSelDependency->MakeRefByID(FOREVER, 0, selection);
}

void DestroyModeSelDependency()
{
    if (!s_modeSelDependency)
        return;
    // The reference is dropped before the object goes, so the selection no longer sends messages
    // to it. Clearing the pointer afterwards lets CreateModeSelDependency build a new one.
    s_modeSelDependency->DeleteAllRefsFromMe();
    s_modeSelDependency->DeleteThis();
    s_modeSelDependency = nullptr;
}

// The Trajectories sub-panel of the Motion task: while it is open the
// selected nodes show their trajectories; it offers the task one
// sub-object level, the trajectory keys, and its page samples the
// selection's motion into a spline or into keys.
#include <cmdpanel/intern/MotionTask.h>

#include <cmdpanel/intern/TaskHeader.h>
#include <services/ModeServices.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/NodeTrajectory.h>
#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/RightClickMenu.h>
#include <services/SubObjectAxisCallback.h>

namespace {

constexpr int kTrajectoriesPanelName = 30248;
constexpr int kTrajectoriesPageTitle = 30248;
constexpr int kKeyLevelName = 30249;
constexpr int kConvertToText = 30649;
constexpr int kCollapseText = 30710;
constexpr int kConvertFromText = 30650;
constexpr int kTrajectoriesRedrawFlag = 2;
constexpr int kTrajectoryButtonPressedColor = 4;
// Lower limit of the samples spinner. The conversions clamp to two again with std::max, so a range
// has at least a first and a last sample.
constexpr int kLeastSamples = 2;
constexpr int kMostSamples = 999999999;
constexpr int kTrajectoryTimeLimit = 999999999;
constexpr float kTimeSpinnerScale = 10.0f;
// Indexed like m_collapse: 0 position, 1 rotation, 2 scale. CollapseTransform gets that array and
// reads it with the same component numbers, so the order here must not change alone.
constexpr int kCollapseBoxes[3] = {motion_ids::kPositionBox, motion_ids::kRotationBox, motion_ids::kScaleBox};

// Through the scene, which frees the path of a node that shows it no more.
void SetMotionTrajectoryBit(INode* node, bool on)
{
    // The cast gives null for a null node or one of another class, and both are passed over. The
    // scene is called only when the bit really changes, so clearing the whole scene costs nothing
    // for nodes that show no trajectory.
    auto* base = dynamic_cast<BaseNode*>(node);
    if (base && ((base->m_flags & NODE_TRAJECTORY_MOTION) != 0) != on)
        SetNodeTrajectoryDisplay(base, on ? TRUE : FALSE, kTrajectoryFromMotion);
}

// Every node of the scene, so that a node deleted from the selection
// meanwhile is never touched.
void ClearMotionTrajectories(INode* node)
{
    // Stops the walk when the scene has no root. Otherwise the node is cleared first and then its
    // children, recursively.
    if (!node)
        return;
    SetMotionTrajectoryBit(node, false);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        ClearMotionTrajectories(node->GetChildNode(i));
}

// Returns null when the page lacks the spinner, so a user of the result has to test it. The caller
// keeps the spinner and gives it back through ReleaseTrajectorySpinner.
ISpinnerControl* SetupTimeSpinner(HWND page, int spinnerId, int editId, TimeValue value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, spinnerId));
    if (!spinner)
        return nullptr;
    spinner->LinkToEdit(GetDlgItem(page, editId), EDITTYPE_TIME);
    // The limits lie evenly around zero, so a range may start at a negative time.
    spinner->SetLimits(-kTrajectoryTimeLimit, kTrajectoryTimeLimit, FALSE);
    spinner->SetScale(kTimeSpinnerScale);
    spinner->SetValue(static_cast<int>(value), FALSE);
    return spinner;
}

void MakeTrajectoryCheckButton(HWND page, int id)
{
    // The button interface is held just for the setup and released at once; a page without the
    // control is passed over.
    if (ICustButton* button = GetICustButton(GetDlgItem(page, id))) {
        button->SetType(CBT_CHECK);
        button->SetHighlightColorId(kTrajectoryButtonPressedColor);
        ReleaseICustButton(button);
    }
}

// Takes the pointer by reference so that the member itself becomes null. ReadPage tests the
// members and would otherwise call through a released spinner.
void ReleaseTrajectorySpinner(ISpinnerControl*& spinner)
{
    ReleaseISpinner(spinner);
    spinner = nullptr;
}

} // namespace

const char* MotionTrajectoriesPanel::Name()
{
    return getResMgr()->getString(kTrajectoriesPanelName);
}

void MotionTrajectoriesPanel::Begin()
{
    // The spinners and boxes start from the values that the last End kept in m_sampling and
    // m_collapse, or that Reset put there.
    m_page = m_task->AddTaskRollupPage(motion_ids::kTrajectoriesPage, kTrajectoriesPageTitle, this);
    if (m_page) {
        m_samples = SetupIntSpinner(m_page, motion_ids::kSamplesSpinner, motion_ids::kSamplesEdit, kLeastSamples,
                                    kMostSamples, m_sampling.samples);
        m_start = SetupTimeSpinner(m_page, motion_ids::kStartSpinner, motion_ids::kStartEdit, m_sampling.start);
        m_end = SetupTimeSpinner(m_page, motion_ids::kEndSpinner, motion_ids::kEndEdit, m_sampling.end);
        // The boxes must be set before UpdateTrajectoryButtons runs below: it calls ReadPage,
        // which copies them back into m_collapse and would store unchecked boxes.
        for (int i = 0; i < 3; ++i)
            CheckDlgButton(m_page, kCollapseBoxes[i], m_collapse[i] ? BST_CHECKED : BST_UNCHECKED);
        MakeTrajectoryCheckButton(m_page, motion_ids::kAddKeyButton);
        MakeTrajectoryCheckButton(m_page, motion_ids::kConvertFromButton);
        // Both key buttons stay disabled until SetLevel turns the key level on.
        EnableWindow(GetDlgItem(m_page, motion_ids::kAddKeyButton), FALSE);
        EnableWindow(GetDlgItem(m_page, motion_ids::kDeleteKeyButton), FALSE);
        // The Add Key mode presses and releases this button as it is entered and left, so it needs
        // the window handle; End takes the handle away again.
        SetTrajectoryAddKeyButton(GetDlgItem(m_page, motion_ids::kAddKeyButton));
    }
    // Set even when no page could be made, since the trajectories and the key level work without
    // one.
    m_open = true;
    ShowTrajectories(true);
    RegisterKeyLevel();
    UpdateTrajectoryButtons();
}

void MotionTrajectoriesPanel::End()
{
    // The mode goes before its button is forgotten, because its ExitMode needs the handle to
    // release the button.
    ModeStackDelete(TrajectoryAddKeyMode());
    SetTrajectoryAddKeyButton(nullptr);
    // A running pick is ended while m_page is still set, since the pick's ExitMode looks up the
    // Convert From button through it.
    if (m_pick.Running()) {
        if (Interface* core = GetCOREInterface())
            core->ClearPickMode();
    }
    // Leaving the level takes back the mode overrides, the delete user and the menu entry, which
    // would otherwise outlast the panel. It also disables the key buttons, so the page must still
    // exist.
    if (m_keyLevel)
        SetLevel(0, TRUE, FALSE);
    // Last chance to keep what the user typed: it has to come before the spinners are released,
    // because ReadPage skips null ones.
    ReadPage();
    ReleaseTrajectorySpinner(m_samples);
    ReleaseTrajectorySpinner(m_start);
    ReleaseTrajectorySpinner(m_end);
    m_task->DeleteTaskRollupPage(m_page);
    m_page = nullptr;
    m_open = false;
    ShowTrajectories(false);
}

void MotionTrajectoriesPanel::Reset()
{
    // Resets the stored values that Begin puts in the page. Position and rotation are collapsed by
    // default, scale is not.
    m_sampling = TrajectorySampling();
    m_collapse[0] = true;
    m_collapse[1] = true;
    m_collapse[2] = false;
}

void MotionTrajectoriesPanel::Update()
{
    // A closed panel must not go on, since ShowTrajectories(true) would turn on the trajectories
    // of the selection.
    if (!m_open)
        return;
    if (TaskHeader::SelectedNodes().Count() > 0)
        RegisterKeyLevel();
    UpdateTrajectoryButtons();
    ShowTrajectories(true);
}

void MotionTrajectoriesPanel::RegisterKeyLevel()
{
    // With a single name registered, the key level is sub-object level 1, the number
    // RightClickHitTest compares with. Level 0 means that no sub-object level is on.
    const char* names[] = {getResMgr()->getString(kKeyLevelName)};
    m_task->TaskRegisterSubObjectTypes(names, 1, 0);
}

// Off for every node, then on for the selection.
void MotionTrajectoriesPanel::ShowTrajectories(bool on)
{
    // Clearing first removes the trajectory of a node that has left the selection. When the
    // selection goes from A and B to B alone, both bits are cleared and then only B's is set
    // again.
    if (Scene* scene = GetScene())
        ClearMotionTrajectories(scene->GetRootNode());
    if (!on)
        return;
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i)
        SetMotionTrajectoryBit(nodes[i], true);
}

void MotionTrajectoriesPanel::ReadPage()
{
    // Without a page the stored values stay as they are. Edits on the page reach m_sampling and
    // m_collapse only through this method, so code that uses them calls it first.
    if (!m_page)
        return;
    if (m_samples)
        m_sampling.samples = m_samples->GetIVal();
    if (m_start)
        m_sampling.start = m_start->GetIVal();
    if (m_end)
        m_sampling.end = m_end->GetIVal();
    for (int i = 0; i < 3; ++i)
        m_collapse[i] = IsDlgButtonChecked(m_page, kCollapseBoxes[i]) == BST_CHECKED;
}

// With a selection the conversions, the range and Collapse are enabled,
// Collapse only while one of its switches is on.
void MotionTrajectoriesPanel::UpdateTrajectoryButtons()
{
    if (!m_page)
        return;
    // Brings m_collapse up to date, as the Collapse button's state below depends on the boxes as
    // they are now.
    ReadPage();
    const bool any = TaskHeader::SelectedNodes().Count() > 0;
    for (int id : {motion_ids::kConvertToButton, motion_ids::kSamplesEdit, motion_ids::kSamplesSpinner,
                   motion_ids::kStartEdit, motion_ids::kStartSpinner, motion_ids::kEndEdit, motion_ids::kEndSpinner})
        EnableWindow(GetDlgItem(m_page, id), any);
    EnableWindow(GetDlgItem(m_page, motion_ids::kConvertFromButton), any);
    // With one node selected and all three boxes off, this is false while the conversions stay
    // enabled. One checked box makes it true.
    const bool collapse = any && (m_collapse[0] || m_collapse[1] || m_collapse[2]);
    EnableWindow(GetDlgItem(m_page, motion_ids::kCollapseButton), collapse);
}

// At the key level the toolbar's transform modes act on the selected
// keys, Delete Key and the main window's Delete delete them, Add Key keys
// a clicked sample and the viewport menu offers a clicked key's
// information.
void MotionTrajectoriesPanel::SetLevel(int level, BOOL, BOOL redraw)
{
    // Any level other than 0 counts as the key level.
    m_keyLevel = level != 0;
    RightClickMenuManager* menus = GetRightClickMenuManager();
    if (m_keyLevel) {
        // Everything registered in this branch has its counterpart in the other one; an addition
        // here needs its removal there.
        GetModeServices().SetTransformModeOverrides(&TrajectoryKeyModes());
        deleteRouter.Register(&m_deleteUser);
        if (menus)
            menus->Register(&m_keyInfo);
    } else {
        GetModeServices().SetTransformModeOverrides(nullptr);
        deleteRouter.UnRegister(&m_deleteUser);
        if (menus)
            menus->Unregister(&m_keyInfo);
        // Drops the remembered controller and key, so that no later menu refers to a key from
        // before the level was left.
        m_keyInfo.Forget();
    }
    if (m_page) {
        EnableWindow(GetDlgItem(m_page, motion_ids::kDeleteKeyButton), m_keyLevel);
        EnableWindow(GetDlgItem(m_page, motion_ids::kAddKeyButton), m_keyLevel);
    }
    if (redraw)
        RedrawViews(CmdGetTime(), kTrajectoriesRedrawFlag);
}

INT_PTR MotionTrajectoriesPanel::PageProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    // Only control commands are handled; the low word of wParam is the control's id.
    if (message != WM_COMMAND)
        return 0;
    switch (LOWORD(wParam)) {
    case motion_ids::kDeleteKeyButton:
        // Opens its own hold, so unlike the conversions below it gets no Begin and Accept here.
        DeleteTrajectoryKeys();
        break;
    case motion_ids::kAddKeyButton:
        // The button works as a toggle: a press while Add Key is the top mode goes back to the
        // standard move mode, and any other press enters Add Key.
        if (ModeStackGetTopID() == MODE_ID_ADD_KEY)
            ModeStackSetStd(MODE_ID_MOVE);
        else
            ModeStackSet(TrajectoryAddKeyMode());
        break;
    case motion_ids::kConvertToButton:
        ReadPage();
        // Begin and Accept around the conversion make all it changes one undo step.
        theHold.Begin();
        ConvertToSpline(m_sampling);
        theHold.Accept(kConvertToText);
        break;
    case motion_ids::kConvertFromButton:
        ReadPage();
        // Nothing is converted yet. The pick mode starts here, and PickShape does the work, with
        // its own hold, once a shape is clicked.
        if (Interface* core = GetCOREInterface())
            core->SetPickMode(&m_pick);
        break;
    case motion_ids::kCollapseButton:
        ReadPage();
        theHold.Begin();
        CollapseTransform(m_sampling, m_collapse);
        theHold.Accept(kCollapseText);
        break;
    case motion_ids::kPositionBox:
    case motion_ids::kRotationBox:
    case motion_ids::kScaleBox:
        // A switch turned on or off can change whether Collapse is enabled.
        UpdateTrajectoryButtons();
        break;
    default:
        break;
    }
    return 0;
}

// The key the right-click found is offered by the viewport menu; only at
// the key level.
int MotionTrajectoriesPanel::RightClickHitTest(ViewExp* view, const IPoint2& point, int)
{
    // A key from an earlier right-click is forgotten here too, so the menu cannot offer it after
    // the level has changed.
    if (!m_open || !m_keyLevel || m_task->TaskGetSubObjectLevel() != 1) {
        m_keyInfo.Forget();
        return 0;
    }
    return m_keyInfo.HitTest(view, point);
}

// The centre of the node's selected keys; its transform there.
void MotionTrajectoriesPanel::GetCenters(SubObjectAxisCallback* callback, int index)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    // The index counts through the selected nodes; one outside the selection reports nothing.
    if (!callback || index < 0 || index >= nodes.Count())
        return;
    callback->Center(GetTrajectorySelectionCenter(AsBaseNode(nodes[index])), 0);
}

void MotionTrajectoriesPanel::GetTMs(SubObjectAxisCallback* callback, int index)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    if (!callback || index < 0 || index >= nodes.Count())
        return;
    const Point3 centre = GetTrajectorySelectionCenter(AsBaseNode(nodes[index]));
    callback->Center(centre, 0);
    // Rotation and scale come from the node at the current time and the position from the selected
    // keys, so the axis stands at the keys and not at the node's pivot.
    Matrix3 tm = nodes[index]->GetNodeTM(CmdGetTime());
    tm.SetTrans(centre);
    callback->TM(tm, 0);
}

const TrajectorySampling& MotionTrajectoriesPanel::Sampling()
{
    // The pick may end long after the button was pressed, so the page is read again and the values
    // now in it are used.
    ReadPage();
    return m_sampling;
}

void MotionTrajectoriesPanel::SetConvertFromPressed(bool on)
{
    // The pick mode calls this on entering and leaving, possibly when there is no page.
    if (!m_page)
        return;
    if (ICustButton* button = GetICustButton(GetDlgItem(m_page, motion_ids::kConvertFromButton))) {
        button->SetCheck(on);
        ReleaseICustButton(button);
    }
}

// ---- Convert From's pick ----

BOOL ConvertFromPickCallback::Filter(INode* node)
{
    return IsShapeNode(node, CmdGetTime()) ? TRUE : FALSE;
}

BOOL ConvertFromPickCallback::HitTest(Interface* ip, HWND hwnd, ViewExp*, IPoint2 m, int)
{
    // Passing this object lets PickNode ask Filter, so that only nodes which evaluate to a shape
    // are hit.
    m_hit = ip ? ip->PickNode(hwnd, m, this) : nullptr;
    return m_hit ? TRUE : FALSE;
}

BOOL ConvertFromPickCallback::Pick(Interface*, ViewExp*)
{
    PickShape(m_hit);
    return TRUE;
}

void ConvertFromPickCallback::PickShape(INode* node)
{
    // One undo step covers the new keys of all selected nodes.
    theHold.Begin();
    ConvertFromSpline(node, m_panel->Sampling());
    theHold.Accept(kConvertFromText);
}

void ConvertFromPickCallback::EnterMode(Interface*)
{
    m_running = true;
    m_panel->SetConvertFromPressed(true);
}

void ConvertFromPickCallback::ExitMode(Interface*)
{
    m_running = false;
    m_panel->SetConvertFromPressed(false);
}

void TrajectoryKeyDeleteUser::Notify()
{
    // The main window's Delete takes the same route as the page's Delete Key button, including its
    // undo step.
    DeleteTrajectoryKeys();
}

// The IK sub-panel's commands: page 212's view of the selection's IK
// settings and the changes its controls make (none undoable), joint copy
// and paste, the Bind mode switch, the pages' messages and Apply IK.
#include <cmdpanel/intern/HierarchyTask.h>

#include <cmdpanel/intern/HierarchyIKBind.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/ModeServices.h>

#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

namespace {

constexpr int kNoFollowText = 30137;
constexpr int kRefusedText = 30164;
constexpr int kRefusedCaption = 30165;
constexpr int kIKCommandsRedrawAll = 2;
constexpr float kMixedWeightShown = 1.0f;
constexpr int kPositionWeightSlot = 2;
constexpr int kOrientationWeightSlot = 3;
constexpr int kPrecedenceSlot = 4;

// Page 212's controls that follow whether anything is selected.
const int kSelectionControls[] = {
    ik_ids::kUnbindButton,
    ik_ids::kChildToParent,
    ik_ids::kParentToChild,
    ik_ids::kPositionRelative,
    ik_ids::kOrientationRelative,
    ik_ids::kPositionWeightSpinner,
    ik_ids::kPositionWeightEdit,
    ik_ids::kOrientationWeightSpinner,
    ik_ids::kOrientationWeightEdit,
    ik_ids::kPrecedenceSpinner,
    ik_ids::kPrecedenceEdit,
    ik_ids::kTerminatorBox,
    ik_ids::kBindPositionBox,
    ik_ids::kBindOrientationBox,
    ik_ids::kFollowText,
    1599,
    1600,
    1601,
    1602,
    1603,
    1604,
};

void ShowTri(HWND page, int id, IKTri state)
{
    HWND box = GetDlgItem(page, id);
    SendMessageA(box, BM_SETSTYLE, state == IKTri::kMixed ? BS_3STATE : BS_CHECKBOX, FALSE);
    SendMessageA(box, BM_SETCHECK,
                 state == IKTri::kMixed ? BST_INDETERMINATE
                 : state == IKTri::kOn  ? BST_CHECKED
                                        : BST_UNCHECKED,
                 0);
}

// An R button: "R" and pressed or released when the nodes agree, an empty
// caption and released when they differ.
void ShowRelative(HWND page, int id, IKTri state)
{
    ICustButton* button = GetICustButton(GetDlgItem(page, id));
    if (!button)
        return;
    button->SetText(state == IKTri::kMixed ? "" : "R");
    button->SetCheck(state == IKTri::kOn);
    ReleaseICustButton(button);
}

void ShowSpinnerValue(ISpinnerControl* spinner, bool agrees, float value)
{
    if (!spinner)
        return;
    spinner->SetValue(agrees ? value : kMixedWeightShown, FALSE);
    spinner->SetIndeterminate(agrees ? FALSE : TRUE);
}

// The boxes do not change themselves: a click on a checked box clears,
// on any other (an indeterminate one too) sets.
BOOL ClickedBoxTurnsOn(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) != BST_CHECKED ? TRUE : FALSE;
}

void RedrawIKViews()
{
    RedrawViews(CmdGetTime(), kIKCommandsRedrawAll);
}

int MirrorAxisOf(int button)
{
    switch (button) {
    case ik_ids::kMirrorX:
        return 0;
    case ik_ids::kMirrorY:
        return 1;
    case ik_ids::kMirrorZ:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// ---- the view of the selection ----

void HierarchyIKPanel::ShowFollowText(const char* text)
{
    if (m_paramsPage)
        SetDlgItemTextA(m_paramsPage, ik_ids::kFollowText, text);
}

void HierarchyIKPanel::UpdateIKObjectParams()
{
    if (!m_paramsPage)
        return;
    const IKSelectionSummary summary = SummarizeIK(TaskHeader::SelectedNodes());
    const bool any = summary.count > 0;
    for (int id : kSelectionControls)
        EnableWindow(GetDlgItem(m_paramsPage, id), any);
    if (m_ikPage)
        EnableWindow(GetDlgItem(m_ikPage, ik_ids::kApplyButton), any);
    if (!any) {
        ShowFollowText("");
        ShowRelative(m_paramsPage, ik_ids::kPositionRelative, IKTri::kOff);
        ShowRelative(m_paramsPage, ik_ids::kOrientationRelative, IKTri::kOff);
        return;
    }
    ShowTri(m_paramsPage, ik_ids::kTerminatorBox, summary.terminator);
    ShowTri(m_paramsPage, ik_ids::kBindPositionBox, summary.bindPosition);
    ShowTri(m_paramsPage, ik_ids::kBindOrientationBox, summary.bindOrientation);
    ShowRelative(m_paramsPage, ik_ids::kPositionRelative, summary.positionOffset);
    ShowRelative(m_paramsPage, ik_ids::kOrientationRelative, summary.rotationOffset);
    for (int j = 0; j < ik_ids::kAxisBoxCount; ++j)
        ShowTri(m_paramsPage, ik_ids::kFirstAxisBox + j, summary.axes[j]);
    ShowSpinnerValue(m_spinners[kPositionWeightSlot], summary.weightAgrees[0], summary.weight[0]);
    ShowSpinnerValue(m_spinners[kOrientationWeightSlot], summary.weightAgrees[1], summary.weight[1]);
    if (m_spinners[kPrecedenceSlot]) {
        m_spinners[kPrecedenceSlot]->SetValue(summary.precedence, FALSE);
        m_spinners[kPrecedenceSlot]->SetIndeterminate(summary.precedenceAgrees ? FALSE : TRUE);
    }
    if (!summary.followAgrees)
        ShowFollowText("");
    else
        ShowFollowText(summary.follow ? summary.follow->GetNodeName() : getResMgr()->getString(kNoFollowText));
}

// ---- page 212's changes, each on every selected node ----

void HierarchyIKPanel::SetIKNodeFlag(int box, BOOL on)
{
    const DWORD flag = box == ik_ids::kTerminatorBox     ? kIKFlagTerminator
                       : box == ik_ids::kBindPositionBox ? kIKFlagBindPosition
                                                         : kIKFlagBindOrientation;
    if (m_paramsPage)
        ShowTri(m_paramsPage, box, on ? IKTri::kOn : IKTri::kOff);
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        SetIKFlag(nodes[i], flag, on);
        NotifyIKChange(nodes[i]);
    }
    RedrawIKViews();
}

// Without page 212 the box reads clear, so the flag is cleared.
void HierarchyIKPanel::ToggleIKTerminator()
{
    const BOOL on =
        m_paramsPage && IsDlgButtonChecked(m_paramsPage, ik_ids::kTerminatorBox) != BST_CHECKED ? TRUE : FALSE;
    SetIKNodeFlag(ik_ids::kTerminatorBox, on);
}

void HierarchyIKPanel::SetBindRelative(int button, BOOL on)
{
    const bool position = button == ik_ids::kPositionRelative;
    const TimeValue t = CmdGetTime();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        if (!node)
            continue;
        if (position) {
            const Point3 offset = IKPositionOffsetAt(node, t);
            SetIKPositionOffset(node, on ? &offset : nullptr);
        } else {
            const Quat offset = IKRotationOffsetAt(node, t);
            SetIKRotationOffset(node, on ? &offset : nullptr);
        }
        NotifyIKChange(node);
    }
    if (m_paramsPage)
        ShowRelative(m_paramsPage, button, on ? IKTri::kOn : IKTri::kOff);
    RedrawIKViews();
}

void HierarchyIKPanel::SetIKAxisOnSelection(int box, BOOL on)
{
    const int index = box - ik_ids::kFirstAxisBox;
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        SetIKAxis(nodes[i], index / 3, index % 3, on);
        NotifyIKChange(nodes[i]);
    }
    UpdateIKObjectParams();
    RedrawIKViews();
}

void HierarchyIKPanel::SetPrecedenceByDepth(bool childrenFirst)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    const int last = SetIKPrecedenceByDepth(nodes, childrenFirst);
    if (ISpinnerControl* spinner = m_spinners[kPrecedenceSlot]) {
        spinner->SetValue(last, FALSE);
        spinner->SetIndeterminate(nodes.Count() >= 2 ? TRUE : FALSE);
    }
    RedrawIKViews();
}

void HierarchyIKPanel::BindIKFollowObject(INode* follow)
{
    bool failed = false;
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        Control* controller = node ? node->GetTMController() : nullptr;
        const bool accepted = controller && controller->AcceptsFollowObject(follow) && SetIKFollowObject(node, follow);
        if (!accepted) {
            ModalMessageBoxA(m_paramsPage, getResMgr()->getString(kRefusedText),
                             getResMgr()->getString(kRefusedCaption), MB_OK | MB_ICONERROR);
            failed = true;
        }
        NotifyIKChange(node);
    }
    if (failed) {
        ShowFollowText("");
    } else if (follow) {
        ShowFollowText(follow->GetNodeName());
        SetIKNodeFlag(ik_ids::kBindPositionBox, TRUE);
    } else {
        ShowFollowText(getResMgr()->getString(kNoFollowText));
    }
    RefreshBindOffsets(nodes, CmdGetTime());
}

void HierarchyIKPanel::UnbindIKFollowObject()
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        SetIKFollowObject(nodes[i], nullptr);
        NotifyIKChange(nodes[i]);
    }
    CmdFlashNodes(CmdGetTime(), nodes);
    ShowFollowText(getResMgr()->getString(kNoFollowText));
    RedrawIKViews();
}

// ---- joints ----

void HierarchyIKPanel::CopyJoints(int kind)
{
    if (!m_controller || (kind != JOINT_PARAMS_SLIDING && kind != JOINT_PARAMS_ROTATIONAL))
        return;
    JointParams*& slot = m_joints[kind == JOINT_PARAMS_SLIDING ? 0 : 1];
    if (slot)
        slot->DeleteThis();
    slot = m_controller->CopyJointParams(kind);
    EnableJointButtons();
}

void HierarchyIKPanel::PasteJoints(int kind)
{
    JointParams* copy = CopiedJoints(kind);
    if (!m_controller || !copy)
        return;
    m_controller->PasteJointParams(kind, copy);
    const int axis = MirrorAxisOf(m_mirrorButton);
    if (axis >= 0)
        m_controller->MirrorJointParams(kind, axis);
    RedrawIKViews();
}

void HierarchyIKPanel::ToggleBindMode()
{
    if (ModeStackGetTop() == m_bindMode)
        ModeStackSetStd(MODE_ID_MOVE);
    else
        ModeStackSet(m_bindMode);
}

void HierarchyIKPanel::ApplyIK()
{
    ReadKeptSettings();
    ApplyIKToSelection(m_settings);
}

// ---- messages ----

INT_PTR HierarchyIKPanel::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    if (TaskHeader::IsRollupMouseMessage(message))
        return 1;
    if (message == CC_SPINNER_CHANGE) {
        OnSpinnerChange(LOWORD(wParam));
        return 1;
    }
    if (message != WM_COMMAND)
        return 0;
    return OnIKCommand(page, LOWORD(wParam), HIWORD(wParam));
}

void HierarchyIKPanel::OnSpinnerChange(int id)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    if (id == ik_ids::kLinksUpSpinner && m_spinners[kLinksUpSlot]) {
        TheIKPreferences().linksUp = m_spinners[kLinksUpSlot]->GetIVal();
        return;
    }
    const int slot = id == ik_ids::kPositionWeightSpinner      ? kPositionWeightSlot
                     : id == ik_ids::kOrientationWeightSpinner ? kOrientationWeightSlot
                     : id == ik_ids::kPrecedenceSpinner        ? kPrecedenceSlot
                                                               : -1;
    if (slot < 0 || !m_spinners[slot])
        return;
    for (int i = 0; i < nodes.Count(); ++i) {
        if (slot == kPrecedenceSlot)
            SetIKPrecedence(nodes[i], m_spinners[slot]->GetIVal());
        else
            SetIKWeight(nodes[i], slot == kPositionWeightSlot ? 0 : 1, m_spinners[slot]->GetFVal());
        NotifyIKChange(nodes[i]);
    }
    if (slot != kPrecedenceSlot)
        UpdateIKObjectParams();
    RedrawIKViews();
}

// Page 214's three boxes share ids with page 212's: they are read when
// Apply IK runs or the pages go.
INT_PTR HierarchyIKPanel::OnIKCommand(HWND page, int id, int code)
{
    if (page == m_ikPage) {
        if (id == ik_ids::kApplyButton)
            ApplyIK();
        else if (id == ik_ids::kInteractiveButton && m_buttons[0])
            SetInteractiveIK(m_buttons[0]->IsChecked());
        return 1;
    }
    if (page == m_terminationPage) {
        if (id == ik_ids::kAutoTerminationBox)
            TheIKPreferences().autoTermination = IsDlgButtonChecked(page, id) == BST_CHECKED;
        return 1;
    }
    if (code != BN_CLICKED)
        return 1;
    switch (id) {
    case ik_ids::kTerminatorBox:
    case ik_ids::kBindPositionBox:
    case ik_ids::kBindOrientationBox:
        SetIKNodeFlag(id, ClickedBoxTurnsOn(page, id));
        break;
    case ik_ids::kPositionRelative:
    case ik_ids::kOrientationRelative: {
        ICustButton* button = GetICustButton(GetDlgItem(page, id));
        const BOOL on = button && button->IsChecked();
        ReleaseICustButton(button);
        SetBindRelative(id, on);
        break;
    }
    case ik_ids::kBindButton:
        ToggleBindMode();
        break;
    case ik_ids::kUnbindButton:
        UnbindIKFollowObject();
        break;
    case ik_ids::kChildToParent:
    case ik_ids::kParentToChild:
        SetPrecedenceByDepth(id == ik_ids::kChildToParent);
        break;
    case ik_ids::kCopySliding:
    case ik_ids::kCopyRotational:
        CopyJoints(id == ik_ids::kCopySliding ? JOINT_PARAMS_SLIDING : JOINT_PARAMS_ROTATIONAL);
        break;
    case ik_ids::kPasteSliding:
    case ik_ids::kPasteRotational:
        PasteJoints(id == ik_ids::kPasteSliding ? JOINT_PARAMS_SLIDING : JOINT_PARAMS_ROTATIONAL);
        break;
    case ik_ids::kMirrorX:
    case ik_ids::kMirrorY:
    case ik_ids::kMirrorZ:
    case ik_ids::kMirrorNone:
        m_mirrorButton = id;
        break;
    default:
        if (id >= ik_ids::kFirstAxisBox && id < ik_ids::kFirstAxisBox + ik_ids::kAxisBoxCount)
            SetIKAxisOnSelection(id, ClickedBoxTurnsOn(page, id));
        break;
    }
    return 1;
}

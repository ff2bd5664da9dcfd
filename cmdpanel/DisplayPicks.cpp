// Hide, freeze and unfreeze by hit: one pick mode each, which changes
// every clicked node (a group by its head, with Ctrl a whole subtree) at
// once and records the changed nodes as one undo step when it ends.
#include <cmdpanel/intern/DisplayPicks.h>

#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/intern/DisplayAttributes.h>
#include <cmdpanel/intern/DisplayTask.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/interact/ViewExp.h>

#include <quenta/MacroRecorder.h>

namespace DisplayPicks {
namespace {

// Drives three pick modes from one class, with the differences between them held in kByHitRows.
// ByHitCommand and StartByHit install a mode object; HitTest then remembers the node under the
// mouse and Pick changes it straight away. Each changed node is appended to m_changed, which
// EnterMode empties and RecordOnExit turns into an undo record. The scene is therefore ahead of
// the undo system for as long as a mode runs. Leaving the mode, by a finished pick or by going
// back to the standard mode, has to pass through ExitMode for the record to be made.
constexpr int kPicksStandardMode = 1;
constexpr int kHitCursor = 121;
constexpr int kUnfreezeCursor = 112;
constexpr int kUnfreezeCursorModule = 2;
constexpr int kUnfreezeMacroCommand = 2;
constexpr int kRedrawAfterPick = 2;
constexpr int kKindVisible = 11;
constexpr int kKindUnfrozen = 12;
constexpr int kKindFrozen = 1;

// What each mode changes, how it records, and what it shows.
struct ByHitRow {
    ByHit kind;
    int code;  // display attribute recorded
    int value; // its value after the change
    int label;
    int prompt;
    int button;
    int floaterHide;
    int floaterFreeze;
    int floaterUnfreeze;
    int stateLeft; // some node in this state must remain to go on
};
// Indexed by the numeric value of ByHit, so the rows must stay in the enum's order. The kFreeze
// row, for example, records kFrozen with value 1 and lets picking go on while some node is still
// in state 12, unfrozen.
const ByHitRow kByHitRows[] = {
    {ByHit::kHide, DisplayAttrib::kHidden, 1, 20782, 20780, 1376, 1, 0, 0, kKindVisible},
    {ByHit::kFreeze, DisplayAttrib::kFrozen, 1, 20781, 20779, 1212, 0, 1, 0, kKindUnfrozen},
    {ByHit::kUnfreeze, DisplayAttrib::kFrozen, 0, 20088, 20120, 1209, 0, 0, 1, kKindFrozen},
};

const ByHitRow& RowOf(ByHit kind)
{
    return kByHitRows[static_cast<int>(kind)];
}

HCURSOR s_hitCursor = nullptr;
HCURSOR s_unfreezeCursor = nullptr;

// Each cursor is fetched once and kept. StartByHit calls this before it installs the mode, because
// GetHitCursor returns the static handles as they are.
void LoadPickCursors()
{
    if (!s_hitCursor)
        s_hitCursor = getResMgr()->getCursor(kHitCursor);
    if (!s_unfreezeCursor)
        s_unfreezeCursor = getResMgr()->getCursor(kUnfreezeCursor, getResMgr()->getHInst(kUnfreezeCursorModule));
}

bool IsGroupMember(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    return base && (base->m_flags & NODE_GROUP_MEMBER) != 0;
}

bool IsGroupHead(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    return base && (base->m_flags & NODE_GROUP_HEAD) != 0;
}

bool ControlHeld()
{
    // The high bit of GetKeyState means the key is down; the low bit is only the toggle state and
    // is masked out.
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// A Display task not made yet has its pick buttons up.
void SetTaskButton(int button, BOOL pressed)
{
    if (DisplayTask* task = pressed ? TheDisplayTask() : DisplayTaskIfMade())
        task->SetPickButtonState(button, pressed);
}

void DropUnselected(Tab<INode*>& nodes)
{
    // Runs from the end so that a deletion moves only entries that were already checked.
    for (int i = nodes.Count() - 1; i >= 0; --i) {
        if (!nodes[i]->IsSelectedNode())
            nodes.Delete(i, 1);
    }
}

} // namespace

// Accepts only nodes the mode would still change, so a node hidden or frozen by an earlier click
// is not offered again. HitTest passes the mode itself as the filter, and ChangeDescendants asks
// the same question when Ctrl is held.
BOOL HitDisplayPickMode::Filter(INode* node)
{
    if (!node)
        return FALSE;
    switch (m_kind) {
    case ByHit::kHide:
        return !node->IsNodeHidden(0, FALSE);
    case ByHit::kFreeze:
        return !node->IsNodeFrozen();
    case ByHit::kUnfreeze:
        return node->IsNodeFrozen();
    }
    return FALSE;
}

BOOL HitDisplayPickMode::HitTest(Interface* ip, HWND hwnd, ViewExp*, IPoint2 m, int)
{
    if (!ip)
        return FALSE;
    // The frozen-only switch is on just for the one PickNode call and is put back at once, so
    // picks made elsewhere are not narrowed by it.
    if (m_kind == ByHit::kUnfreeze)
        SetPickFrozenOnly(TRUE);
    m_lastHit = ip->PickNode(hwnd, m, this);
    if (m_kind == ByHit::kUnfreeze)
        SetPickFrozenOnly(FALSE);
    return m_lastHit != nullptr;
}

BOOL HitDisplayPickMode::Pick(Interface*, ViewExp* vpt)
{
    // The node kept by HitTest comes first; the viewport's own current hit is used only when there
    // is none.
    INode* node = m_lastHit ? m_lastHit : (vpt ? vpt->GetCurrentNodeHit() : nullptr);
    if (!node)
        return FALSE;
    return PickNode(node, ControlHeld()) ? TRUE : FALSE;
}

void HitDisplayPickMode::Change(INode* node)
{
    m_changed.Append(1, &node);
    BaseNode* base = AsBaseNode(node);
    if (!base)
        return;
    if (m_kind == ByHit::kHide) {
        base->SetNodeHidden(TRUE);
    } else {
        base->SetNodeFrozen(m_kind == ByHit::kFreeze);
        base->InvalidateWorldState();
    }
}

// Depth first in child order.
void HitDisplayPickMode::ChangeDescendants(INode* node, bool ctrlHeld)
{
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        if (!child)
            continue;
        // Unfreeze takes every frozen descendant, Ctrl or not. Hide and freeze take whatever
        // Filter accepts when Ctrl is held, and otherwise only group members that are not hidden.
        bool change = false;
        if (m_kind == ByHit::kUnfreeze)
            change = child->IsNodeFrozen() != FALSE;
        else if (ctrlHeld)
            change = Filter(child) != FALSE;
        else
            change = IsGroupMember(child) && !child->IsNodeHidden(0, FALSE);
        if (change)
            Change(child);
        // Descends even below a child that was left alone, since a deeper node may still qualify.
        ChangeDescendants(child, ctrlHeld);
    }
}

bool HitDisplayPickMode::PickNode(INode* node, bool ctrlHeld)
{
    // Climbs to the outermost head: from a member of an inner group to that group's head, and on
    // to the outer head if the inner one is itself a member.
    while (IsGroupMember(node) && node->GetParentNode())
        node = node->GetParentNode();
    Change(node);
    if (ctrlHeld || IsGroupHead(node))
        ChangeDescendants(node, ctrlHeld);
    DisplayAttrib::RefreshAfterDisplayChange();
    // True means no node is left for this mode to change, and Pick passes that on as its result.
    return !DisplayAttrib::AnyNodeInDisplayState(RowOf(m_kind).stateLeft);
}

void HitDisplayPickMode::EnterMode(Interface*)
{
    const ByHitRow& row = RowOf(m_kind);
    m_changed.SetCount(0);
    m_running = true;
    SetTaskButton(row.button, TRUE);
    // Changes made by clicks have no undo record until the mode ends, so the undo menu stays off
    // until ExitMode.
    SetUndoMenuEnabled(FALSE);
    SetDisplayFloaterHitButtons(row.floaterHide, row.floaterFreeze, row.floaterUnfreeze);
    StatusPushPrompt(getResMgr()->getString(row.prompt));
}

void HitDisplayPickMode::RecordOnExit()
{
    const ByHitRow& row = RowOf(m_kind);
    // A mode left without a pick adds no empty undo step.
    if (m_changed.Count() == 0)
        return;
    theHold.Begin();
    theHold.Put(new DisplayAttrib::AttribRestore(m_changed, row.code, row.value));
    // Hidden or frozen nodes also leave the selection. This happens between Begin and Accept, so
    // it belongs to the same undo step as the attribute change.
    if (m_kind != ByHit::kUnfreeze) {
        Tab<INode*> selected = m_changed;
        DropUnselected(selected);
        if (selected.Count() > 0) {
            DeselectNodes(selected, m_kind == ByHit::kFreeze ? 1 : 0, 0, 0, 1);
            NotifySelectionChanged();
        }
    }
    theHold.Accept(row.label);
    m_changed.SetCount(0);
}

void HitDisplayPickMode::ExitMode(Interface*)
{
    // Recording comes before the undo menu is enabled again, so the new step is already there when
    // undo becomes available.
    if (m_running)
        RecordOnExit();
    m_running = false;
    SetUndoMenuEnabled(TRUE);
    SetTaskButton(RowOf(m_kind).button, FALSE);
    ClearDisplayFloaterHitButtons();
    UpdateSelectionFloater();
    RefreshDisplayTask();
    StatusPopPrompt();
}

HCURSOR HitDisplayPickMode::GetDefCursor(Interface*)
{
    return LoadCursor(nullptr, IDC_ARROW);
}

HCURSOR HitDisplayPickMode::GetHitCursor(Interface*)
{
    return m_kind == ByHit::kUnfreeze ? s_unfreezeCursor : s_hitCursor;
}

HitDisplayPickMode& PickModeOf(ByHit kind)
{
    // Static, so the pointer handed to SetPickMode stays valid after the call. The order must
    // match ByHit here too.
    static HitDisplayPickMode modes[] = {HitDisplayPickMode(ByHit::kHide), HitDisplayPickMode(ByHit::kFreeze),
                                         HitDisplayPickMode(ByHit::kUnfreeze)};
    return modes[static_cast<int>(kind)];
}

void StartByHit(ByHit kind)
{
    if (kind != ByHit::kUnfreeze) {
        // A Modify task not made yet is at object level.
        CommandPanelTask* modify = MadeTaskOfFrame(kModifyTaskId);
        if (modify && modify->TaskGetSubObjectLevel() != 0)
            modify->TaskSetSubObjectLevel(0, FALSE);
    } else {
        DisplayAttrib::RecordDisplayMacro(kUnfreezeMacroCommand, nullptr, -1);
    }
    LoadPickCursors();
    if (Interface* core = GetCOREInterface())
        core->SetPickMode(&PickModeOf(kind));
}

bool IsByHitRunning(ByHit kind)
{
    return PickModeOf(kind).Running();
}

void ByHitCommand(ByHit kind)
{
    if (!DisplayAttrib::AnyNodeInDisplayState(RowOf(kind).stateLeft) || !DisplayAttrib::NoOpenGroupSelected())
        return;
    // A second command of the same kind ends the running mode instead of restarting it.
    if (IsByHitRunning(kind))
        ModeStackSetStd(kPicksStandardMode);
    else
        StartByHit(kind);
    RedrawViews(CmdGetTime(), kRedrawAfterPick);
}

void CancelDisplayPickModes()
{
    for (ByHit kind : {ByHit::kHide, ByHit::kFreeze, ByHit::kUnfreeze}) {
        if (IsByHitRunning(kind)) {
            ModeStackSetStd(kPicksStandardMode);
            // The first running mode found is the only one handled, as going to the standard mode
            // once is enough.
            return;
        }
    }
}

} // namespace DisplayPicks

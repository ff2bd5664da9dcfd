// The Link Info sub-panel of the Hierarchy task: the nine transform locks
// of the selected nodes as three-state boxes, and below them the link
// information pages of the transform controller the selection shares.
#include <cmdpanel/intern/HierarchyTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/TaskHeader.h>

#include <scene/BaseNode.h>

#include <lexari/ResourceManager.h>
#include <orvane/Control.h>
#include <orvane/INode.h>

namespace {

// Keeps three things in step: the lock bits in each selected node's m_flags2, the boxes that show
// them, and the controller now open for link editing. GatherTransformLocks folds the nodes' bits
// into one summary, which UpdateLockBoxes turns into box states; a click goes the other way, from
// PageProc through SetTransformLockOnSelection to each node. Begin makes the page before it fills
// the boxes and opens the controller, Update swaps controllers when the selection changes, and End
// closes the controller before the page goes.
constexpr int kLinkInfoPanelName = 10028;
constexpr int kLinkInfoPageTitle = 30259;
constexpr ULONG kSharedControllerQuery = 0x1010;

RollupStateMemory& LinkInfoRollupMemory()
{
    // Built on first use and shared by later openings, so the page states outlast any one panel
    // object.
    static RollupStateMemory memory;
    return memory;
}

bool IsLinkMouseMessage(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

} // namespace

// ---- the locks: flag word B, bit kind * 3 + axis ----

BOOL GetNodeTransformLock(INode* node, int index)
{
    auto* base = dynamic_cast<BaseNode*>(node);
    // The cast gives null for a null node and for one that is not a BaseNode, so both read as
    // unlocked. Kind 1 with axis 2 is index 5, mask 0x20.
    return base && (base->m_flags2 & (1u << index)) ? TRUE : FALSE;
}

void SetNodeTransformLock(INode* node, int index, BOOL on)
{
    if (auto* base = dynamic_cast<BaseNode*>(node)) {
        const DWORD bit = 1u << index;
        base->m_flags2 = on ? (base->m_flags2 | bit) : (base->m_flags2 & ~bit);
    }
}

TransformLockSummary GatherTransformLocks()
{
    TransformLockSummary summary;
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        for (int j = 0; j < hierarchy_ids::kLockCount; ++j) {
            const int bit = 1 << j;
            // The lock comes back as exactly TRUE or FALSE, and the comparison with a bool below
            // relies on that: a raw masked bit such as 4 would not equal true.
            const BOOL on = GetNodeTransformLock(nodes[i], j);
            // The first node sets the reference values and marks each bit as agreed; later nodes
            // can only clear agree bits. Locks 0b011 and then 0b001 leave value at 0b011 with
            // agree bit 1 cleared, so a value bit counts only where its agree bit is set.
            if (i == 0) {
                summary.agree |= bit;
                if (on)
                    summary.value |= bit;
            } else if (on != ((summary.value & bit) != 0)) {
                summary.agree &= ~bit;
            }
        }
    }
    return summary;
}

void SetTransformLockOnSelection(int index, BOOL on)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i)
        SetNodeTransformLock(nodes[i], index, on);
}

Control* GetCommonTMController()
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    Control* candidate = nullptr;
    void* shared = nullptr;
    for (int i = 0; i < nodes.Count(); ++i) {
        Control* control = nodes[i] ? nodes[i]->GetTMController() : nullptr;
        if (i == 0) {
            candidate = control;
            shared = control ? control->GetInterface(kSharedControllerQuery) : nullptr;
            continue;
        }
        // Two different controllers still match when both return the same interface pointer to the
        // query. If the first node's controller has none, the controllers themselves must be
        // equal. An empty selection, or nodes that all lack a controller, end in null.
        const bool same =
            shared ? (control && control->GetInterface(kSharedControllerQuery) == shared) : control == candidate;
        if (!same)
            return nullptr;
    }
    return candidate;
}

// ---- the sub-panel ----

const char* HierarchyLinkInfoPanel::Name()
{
    return getResMgr()->getString(kLinkInfoPanelName);
}

void HierarchyLinkInfoPanel::Begin()
{
    m_page = m_task->AddTaskRollupPage(hierarchy_ids::kLinkInfoPage, kLinkInfoPageTitle, this);
    m_open = true;
    UpdateLockBoxes();
    if (Control* controller = GetCommonTMController())
        BeginController(controller, nullptr);
}

void HierarchyLinkInfoPanel::End()
{
    // EndController saves the page states, so the lock page must still be in the container:
    // deleted first, it would be missing from the saved count, and the next restore would be
    // refused.
    EndController(nullptr);
    m_task->DeleteTaskRollupPage(m_page);
    m_page = nullptr;
    m_open = false;
}

void HierarchyLinkInfoPanel::Update()
{
    if (!m_open)
        return;
    UpdateLockBoxes();
    Control* next = GetCommonTMController();
    // Read before EndController, which sets m_controller to null. The end and begin pair runs even
    // when both are the same controller.
    Control* previous = m_controller;
    EndController(next);
    if (next)
        BeginController(next, previous);
}

// The controller's pages open as the user left them.
void HierarchyLinkInfoPanel::BeginController(Control* controller, Control* previous)
{
    m_controller = controller;
    controller->BeginEditParams(m_task->EditInterface(), BEGIN_EDIT_LINKINFO, previous);
    if (RollupContainer* rollups = m_task->Rollups())
        LinkInfoRollupMemory().RestoreRollupStates(rollups);
}

void HierarchyLinkInfoPanel::EndController(Control* next)
{
    if (!m_controller)
        return;
    if (RollupContainer* rollups = m_task->Rollups())
        LinkInfoRollupMemory().SaveRollupStates(rollups);
    Control* shown = m_controller;
    // Cleared before the call out, so a nested EndController during EndEditParams finds nothing
    // left to end.
    m_controller = nullptr;
    shown->EndEditParams(m_task->EditInterface(), END_EDIT_REMOVEUI, next);
}

void HierarchyLinkInfoPanel::UpdateLockBoxes()
{
    if (!m_page)
        return;
    const bool any = TaskHeader::SelectedNodes().Count() > 0;
    const TransformLockSummary summary = GatherTransformLocks();
    for (int j = 0; j < hierarchy_ids::kLockCount; ++j) {
        HWND box = GetDlgItem(m_page, hierarchy_ids::kFirstLockBox + j);
        EnableWindow(box, any);
        const bool agreed = any && (summary.agree & (1 << j));
        // The style goes first because a button accepts BST_INDETERMINATE only while it is
        // three-state. With nothing selected the box is two-state, unchecked and disabled.
        SendMessageA(box, BM_SETSTYLE, agreed || !any ? BS_CHECKBOX : BS_3STATE, FALSE);
        const int state = !any     ? BST_UNCHECKED
                          : agreed ? ((summary.value & (1 << j)) ? BST_CHECKED : BST_UNCHECKED)
                                   : BST_INDETERMINATE;
        SendMessageA(box, BM_SETCHECK, state, 0);
    }
}

INT_PTR HierarchyLinkInfoPanel::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    if (IsLinkMouseMessage(message))
        return 1;
    if (message != WM_COMMAND)
        return 0;
    const int id = LOWORD(wParam);
    if (id >= hierarchy_ids::kFirstLockBox && id < hierarchy_ids::kFirstLockBox + hierarchy_ids::kLockCount &&
        HIWORD(wParam) == BN_CLICKED) {
        // The boxes do not change themselves: a click on a checked box
        // unlocks, on any other (an indeterminate one too) locks, and the
        // box turns two-state.
        HWND box = GetDlgItem(page, id);
        const BOOL on = IsDlgButtonChecked(page, id) != BST_CHECKED;
        SendMessageA(box, BM_SETSTYLE, BS_CHECKBOX, FALSE);
        SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        SetTransformLockOnSelection(id - hierarchy_ids::kFirstLockBox, on);
    }
    return 1;
}

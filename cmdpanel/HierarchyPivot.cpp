// The Pivot sub-panel of the Hierarchy task: the pivot modes that move,
// turn and scale the pivot, the object or the hierarchy apart from the
// node, and the centre, align and reset commands on the selection.
#include <cmdpanel/intern/HierarchyTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/AppServices.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

namespace {

// Holds one current pivot mode, an index into kPivotModes, and runs the pivot commands on the
// selection. A button click reaches PageProc, which calls either SetPivotPanelMode or a command
// function. SetPivotPanelMode reads the mode's row and hands its values to the mode services, the
// check buttons and the captions, then redraws. The commands know nothing of the panel except the
// moveObject flag PageProc passes to some of them. Begin must add the pages before it fetches
// their buttons, and End returns to mode 0 while pages and buttons still exist.
constexpr int kPivotPanelName = 10027;
constexpr int kPivotPageTitle = 30261;
constexpr int kPivotResetPageTitle = 30262;
constexpr int kResetPivotLabel = 30754;
constexpr int kResetTransformLabel = 10272;
constexpr int kPivotPressedColor = 38;
constexpr int kPivotRedrawAll = 2;
constexpr int kAllViewportsMask = 0xff;
// Values below this in the scene's redraw handler are markers, not handlers.
constexpr UINT_PTR kPivotLastRedrawMarker = 2;

// Shared by the whole module: SetPivotPanelMode writes it from the mode's row, and PivotEditActive
// lets other code read it.
BOOL s_pivotEditActive = FALSE;

// One pivot mode: its switches, its button and the alignment captions.
struct PivotModeRow {
    BOOL pivotEdit;
    int pivotMode;
    int affectChildren;
    int button; // 0: none
    bool alignEnabled;
    int centerText;
    int alignText;
};
// The row index is the mode number, so the order is fixed: PageProc passes 1 to 4 as literals and
// kObjectOnlyMode means row 3. Row 0 is the state with no mode pressed. The pivotMode column is a
// separate numbering; row 3, for example, holds 2.
const PivotModeRow kPivotModes[] = {
    {FALSE, 0, 1, 0, false, 10033, 10036},
    {FALSE, 0, 0, hierarchy_ids::kDontAffectChildren, false, 10033, 10036},
    {TRUE, 1, 0, hierarchy_ids::kAffectPivotOnly, true, 10033, 10036},
    {TRUE, 2, 0, hierarchy_ids::kAffectObjectOnly, true, 10032, 10035},
    {FALSE, 3, 1, hierarchy_ids::kAffectHierarchyOnly, false, 10033, 10036},
};
// Must equal the number of rows above, since SetPivotPanelMode uses it as the bound before
// indexing the table.
constexpr int kPivotModeCount = 5;
constexpr int kObjectOnlyMode = 3;
// The four check buttons, in the order the panel keeps them.
const int kPivotCheckButtons[4] = {hierarchy_ids::kAffectPivotOnly, hierarchy_ids::kAffectObjectOnly,
                                   hierarchy_ids::kDontAffectChildren, hierarchy_ids::kAffectHierarchyOnly};

// The open states of the sub-panel's pages, kept for the run.
RollupStateMemory& PivotRollupMemory()
{
    static RollupStateMemory memory;
    return memory;
}

BaseNode* PivotBaseNode(INode* node)
{
    return dynamic_cast<BaseNode*>(node);
}

bool IsPivotClosedGroupMember(INode* node)
{
    BaseNode* base = PivotBaseNode(node);
    return base && (base->m_flags & NODE_GROUP_MEMBER) && !(base->m_flags & NODE_GROUP_MEMBER_OPEN);
}

bool IsClosedGroupHeadNode(INode* node)
{
    BaseNode* base = PivotBaseNode(node);
    // One comparison tests two things: the head flag is set and the open flag is clear. An open
    // head leaves both bits after the mask and fails, as does a node without either.
    return base && (base->m_flags & (NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN)) == NODE_GROUP_HEAD;
}

// What the views need after the pivot display changed.
void RedrawForPivotMode()
{
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        if (Viewport* viewport = GetLayoutViewport(i))
            InvalidateViewport(viewport, 0);
    }
    if (Scene* scene = GetScene()) {
        SceneRedrawHandler* handler = scene->redrawHandler;
        // Null and the marker values fail this test as well, so only a real pointer is called
        // through.
        if (reinterpret_cast<UINT_PTR>(handler) > kPivotLastRedrawMarker)
            handler->HandlerInvalidate();
    }
    ResetNodeDisplayCaches();
    RedrawViews(CmdGetTime(), kPivotRedrawAll);
}

// Centre, align and align to world: one step over the selection, closed
// group members left out, animate mode off meanwhile.
void RunPivotTool(void (INode::*tool)(TimeValue, BOOL), BOOL moveObject)
{
    // The swap returns the old mode, which the second swap puts back. A return added between the
    // two would leave animate mode off and the hold open.
    const int animate = GetAppShellServices().SwapAppAnimateMode(0);
    theHold.Begin();
    const TimeValue t = CmdGetTime();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] && !IsPivotClosedGroupMember(nodes[i]))
            (nodes[i]->*tool)(t, moveObject);
    }
    theHold.Accept(kPivotPanelName);
    GetAppShellServices().SwapAppAnimateMode(animate);
    RedrawViews(t, kPivotRedrawAll);
}

} // namespace

BOOL SetPivotEditActive(BOOL on)
{
    // The old value is returned so that a caller can change the flag for a while and then restore
    // it.
    const BOOL previous = s_pivotEditActive;
    s_pivotEditActive = on;
    return previous;
}

BOOL PivotEditActive()
{
    return s_pivotEditActive;
}

// ---- commands ----

void PivotCenterCommand(BOOL moveObject)
{
    RunPivotTool(&INode::CenterPivot, moveObject);
}

void PivotAlignCommand(BOOL moveObject)
{
    RunPivotTool(&INode::AlignPivot, moveObject);
}

void PivotAlignWorldCommand(BOOL moveObject)
{
    RunPivotTool(&INode::WorldAlignPivot, moveObject);
}

// A node whose ancestor is selected moves with that ancestor's reset.
void ResetPivotCommand()
{
    // Begin and Accept bracket the whole loop, so the resets of all the nodes are undone as a
    // single entry.
    theHold.Begin();
    const TimeValue t = CmdGetTime();
    NodeSelection* selection = GetSelectionSet();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] && !IsAncestorSelected(selection, nodes[i]) && !IsPivotClosedGroupMember(nodes[i]))
            nodes[i]->ResetPivot(t);
    }
    theHold.Accept(kResetPivotLabel);
    RedrawViews(t, kPivotRedrawAll);
}

// A group head turns to its parent without its children; other nodes
// give their transform (or its scale only) to their object.
void ResetTransformCommand(BOOL scaleOnly)
{
    theHold.Begin();
    const TimeValue t = CmdGetTime();
    NodeSelection* selection = GetSelectionSet();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        if (!node || IsAncestorSelected(selection, node))
            continue;
        if (IsClosedGroupHeadNode(node)) {
            // Children are left out for this one AlignToParent call only. The previous setting is
            // put back at once, so the next node in the loop is handled under the user's own mode.
            const int previous = GetModeServices().SetAffectChildren(0);
            node->AlignToParent(t);
            GetModeServices().SetAffectChildren(previous);
        } else {
            node->ResetTransform(t, scaleOnly);
        }
    }
    theHold.Accept(kResetTransformLabel);
    RedrawViews(t, kPivotRedrawAll);
}

// ---- the sub-panel ----

HierarchyPivotPanel::~HierarchyPivotPanel()
{
    // ReleaseButtons sets each pointer to null, so running it here after End does not release the
    // same button twice.
    ReleaseButtons();
}

const char* HierarchyPivotPanel::Name()
{
    return getResMgr()->getString(kPivotPanelName);
}

void HierarchyPivotPanel::Begin()
{
    m_pivotPage = m_task->AddTaskRollupPage(hierarchy_ids::kPivotPage, kPivotPageTitle, this);
    m_resetPage = m_task->AddTaskRollupPage(hierarchy_ids::kPivotResetPage, kPivotResetPageTitle, this);
    for (int i = 0; i < 4; ++i) {
        // Index 2 is the button for kDontAffectChildren, which sits on the reset page; the other
        // three are on the pivot page. A change to the order of kPivotCheckButtons must be
        // followed here.
        HWND page = i == 2 ? m_resetPage : m_pivotPage;
        // A missing page or control leaves a null entry, which the loops in SetPivotPanelMode
        // skip.
        HWND control = page ? GetDlgItem(page, kPivotCheckButtons[i]) : nullptr;
        m_buttons[i] = control ? GetICustButton(control) : nullptr;
        if (m_buttons[i]) {
            m_buttons[i]->SetType(CBT_CHECK);
            m_buttons[i]->SetHighlightColor(GetColorManager()->GetColor(ColorId(kPivotPressedColor)));
        }
    }
    if (RollupContainer* rollups = m_task->Rollups())
        PivotRollupMemory().RestoreRollupStates(rollups);
    // The current mode again: pressing the active mode switches it off.
    SetPivotPanelMode(m_mode);
}

void HierarchyPivotPanel::End()
{
    // Mode 0 gives 0 whether or not it is already current, so this cannot toggle anything on. It
    // resets the mode services and the pivot edit flag while the captions and buttons can still be
    // reached.
    SetPivotPanelMode(0);
    // Saved before the pages are deleted, because the states are read from the container itself.
    if (RollupContainer* rollups = m_task->Rollups())
        PivotRollupMemory().SaveRollupStates(rollups);
    m_task->DeleteTaskRollupPage(m_resetPage);
    m_task->DeleteTaskRollupPage(m_pivotPage);
    m_resetPage = m_pivotPage = nullptr;
    ReleaseButtons();
}

void HierarchyPivotPanel::ReleaseButtons()
{
    // The loop variable is a reference to the pointer, so the null lands in m_buttons and not in a
    // copy.
    for (ICustButton*& button : m_buttons) {
        ReleaseICustButton(button);
        button = nullptr;
    }
}

void HierarchyPivotPanel::SetPivotPanelMode(int mode)
{
    // A mode outside the table is ignored and the current one stays in force.
    if (mode < 0 || mode >= kPivotModeCount)
        return;
    // Asking for the current mode turns it off: with 2 active, 2 gives 0 while 3 gives 3. The rest
    // of the method must therefore use m_mode, not the argument.
    m_mode = mode == m_mode ? 0 : mode;
    const PivotModeRow& row = kPivotModes[m_mode];
    // All buttons are cleared first and only the row's own is checked afterwards, so at most one
    // stays pressed, whatever the click itself did to it.
    for (ICustButton* button : m_buttons) {
        if (button)
            button->SetCheck(FALSE);
    }
    SetPivotEditActive(row.pivotEdit);
    GetModeServices().SetPivotMode(row.pivotMode);
    GetModeServices().SetAffectChildren(row.affectChildren);
    const TimeValue t = CmdGetTime();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        if (BaseNode* node = PivotBaseNode(nodes[i]))
            node->InvalidateNodeRect(t, row.pivotEdit ? FALSE : TRUE, kAllViewportsMask);
    }
    for (int i = 0; i < 4; ++i) {
        if (m_buttons[i] && kPivotCheckButtons[i] == row.button)
            m_buttons[i]->SetCheck(TRUE);
    }
    if (m_pivotPage) {
        const struct {
            int id;
            int text;
        } captions[] = {{hierarchy_ids::kCenterButton, row.centerText},
                        {hierarchy_ids::kAlignButton, row.alignText},
                        {hierarchy_ids::kAlignWorldButton, 0}};
        for (const auto& caption : captions) {
            HWND button = GetDlgItem(m_pivotPage, caption.id);
            // A text of 0 keeps the caption the button already has; the align to world button uses
            // this because its wording is the same in every mode.
            if (caption.text)
                SetWindowTextA(button, getResMgr()->getString(caption.text));
            EnableWindow(button, row.alignEnabled);
            InvalidateRect(button, nullptr, TRUE);
        }
    }
    // Comes last, so the views are redrawn after the services and the edit flag hold the new mode.
    RedrawForPivotMode();
}

INT_PTR HierarchyPivotPanel::PageProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return 0;
    // In object mode the centre and align commands get moveObject TRUE, in any other mode FALSE.
    // This matches the captions, which change in row 3 only.
    const BOOL objectMode = m_mode == kObjectOnlyMode;
    switch (LOWORD(wParam)) {
    case hierarchy_ids::kAffectObjectOnly:
        SetPivotPanelMode(3);
        break;
    case hierarchy_ids::kAffectPivotOnly:
        SetPivotPanelMode(2);
        break;
    case hierarchy_ids::kDontAffectChildren:
        SetPivotPanelMode(1);
        break;
    case hierarchy_ids::kAffectHierarchyOnly:
        SetPivotPanelMode(4);
        break;
    case hierarchy_ids::kCenterButton:
        PivotCenterCommand(objectMode);
        break;
    case hierarchy_ids::kAlignButton:
        PivotAlignCommand(objectMode);
        break;
    case hierarchy_ids::kAlignWorldButton:
        PivotAlignWorldCommand(objectMode);
        break;
    case hierarchy_ids::kResetPivotButton:
        ResetPivotCommand();
        break;
    case hierarchy_ids::kResetTransformButton:
        ResetTransformCommand(FALSE);
        break;
    case hierarchy_ids::kResetScaleButton:
        ResetTransformCommand(TRUE);
        break;
    default:
        break;
    }
    return 0;
}

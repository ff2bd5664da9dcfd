// The Hierarchy task's construction, destruction, windows, layout, show
// and hide, the switch between its sub-panels, and what it hears from the
// selection.
#include <cmdpanel/intern/HierarchyTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <scene/SceneServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <new>

namespace {

// Owns the task window, its header dialog, the rollup container and the sub-panels, and switches
// between those sub-panels. SelectSubPanel ends the current one and begins the next; showing,
// hiding, destruction and the header buttons go through it. m_current is the sub-panel in use and
// m_saved the one TaskShow opens again. Changes of the selection arrive through NotifyRefChanged,
// which refreshes the header and updates the current sub-panel. Construction can stop early when a
// window cannot be made, which leaves a task without a header.
constexpr const char* kHierarchyTaskClass = "HierarchyTask";
constexpr DWORD kHierarchyHelpId = 6500;
constexpr ULONG kHierarchyShownClassA = 0x5d6c08d4;
constexpr ULONG kHierarchyShownClassB = 0x7e5e2c2b;
constexpr int kHierarchyRedrawAll = 2;
// The header's place: left of the column by five pixels, one pixel up.
constexpr int kHierarchyHeaderInset = 5;
// The last index SubPanel accepts, so m_panels needs at least four entries.
constexpr int kEmptyPanel = 3;

} // namespace

HierarchyTask::HierarchyTask(HWND parent)
{
    m_panels[hierarchy_ids::kPivotPanel] = new HierarchyPivotPanel(this);
    m_panels[hierarchy_ids::kLinkInfoPanel] = new HierarchyLinkInfoPanel(this);
    m_panels[hierarchy_ids::kIKPanel] = new HierarchyIKPanel(this);
    m_panels[kEmptyPanel] = new HierarchyEmptyPanel(this);
    // IKPanel() casts an entry of m_panels, so the sub-panels must exist by now. The range read
    // from a scene while there was no task is handed over once; taking it resets the store to
    // defaults.
    IKPanel()->KeepRange(TakeIKRangeWithoutTask());
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The reference is what makes changes of the selection reach NotifyRefChanged.
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, 0, selection);
    RegisterTaskWindowClass(instance, kHierarchyTaskClass);
    m_window = CreateWindowExA(0, kHierarchyTaskClass, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                               instance, nullptr);
    if (!m_window)
        return;
    // The pointer is converted to CommandPanelTask* before it becomes an integer. Code that reads
    // it back must cast to that same type, since a base class may lie at a different address
    // within the object.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<CommandPanelTask*>(this)));
    SetWindowContextHelpId(m_window, kHierarchyHelpId);
    m_rollups = NewRollupContainer(this, m_window, instance);
    m_header = ModelessDialogA(instance, MAKEINTRESOURCEA(hierarchy_ids::kHeader), m_window,
                               TaskHeader::HeaderProc<HierarchyTask>, reinterpret_cast<LPARAM>(this));
    if (!m_header) {
        DebugPrint("Hierarchy task: dialog %d is missing\n", hierarchy_ids::kHeader);
        return;
    }
    for (int id : {hierarchy_ids::kPivotButton, hierarchy_ids::kLinkInfoButton, hierarchy_ids::kIKButton})
        SendDlgItemMessageA(m_header, id, CC_COMMAND, CC_CMD_SET_TYPE, CBT_CHECK);
    SetWindowLongPtrA(m_header, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_nameEdit = GetICustEdit(GetDlgItem(m_header, hierarchy_ids::kNameEdit));
    if (m_nameEdit)
        m_nameEdit->Disable();
    if (Interface* core = GetCOREInterface()) {
        if (HFONT font = core->GetMainFont())
            SetDlgFont(m_header, font);
    }
    if (m_rollups)
        m_rollups->Layout(false);
    ShowWindow(m_header, SW_SHOW);
}

HierarchyTask::~HierarchyTask()
{
    // At exit the main window may have taken the pages with it.
    if (m_header && !IsWindow(m_header)) {
        // The edit field was a child of the header and went with it, so its pointer is dropped
        // here and not released below.
        m_header = nullptr;
        m_nameEdit = nullptr;
    }
    // The sub-panel's End uses the rollup container and its own pages, so it has to run before
    // either is deleted.
    if (m_current != hierarchy_ids::kNoSubPanel && m_header)
        SelectSubPanel(hierarchy_ids::kNoSubPanel);
    ReleaseICustEdit(m_nameEdit);
    m_nameEdit = nullptr;
    delete m_rollups;
    m_rollups = nullptr;
    for (HierarchySubPanel*& panel : m_panels) {
        delete panel;
        panel = nullptr;
    }
    if (m_editInterface)
        DeleteTaskInterface(m_editInterface);
    // The selection must stop referring to this object before it is gone, or later notifications
    // would go to freed memory.
    DeleteAllRefsFromMe();
    if (m_header)
        DestroyWindow(m_header);
    if (m_window) {
        // DestroyWindow still sends messages to the window; with the user data cleared they no
        // longer find this half-destroyed object.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

CommandPanelTask* NewHierarchyTask(HWND parent)
{
    // Only running out of memory becomes null; any other exception passes on to the caller.
    try {
        return new HierarchyTask(parent);
    } catch (const std::bad_alloc&) {
        DebugPrint("Hierarchy task: out of memory\n");
        return nullptr;
    }
}

HierarchySubPanel* HierarchyTask::SubPanel(int index) const
{
    return index >= 0 && index <= kEmptyPanel ? m_panels[index] : nullptr;
}

Interface* HierarchyTask::EditInterface()
{
    // Made on first use. If that fails, the core interface stands in, and the next call tries
    // again.
    if (!m_editInterface)
        m_editInterface = NewTaskInterface(nullptr);
    return m_editInterface ? m_editInterface : GetCOREInterface();
}

void HierarchyTask::TaskMove(int x, int y, int width, int height)
{
    if (width == 0 || height == 0)
        return;
    // The last argument holds edges, not a size: x 100 with width 200 gives a right edge of 300.
    TaskHeader::LayOutTask(m_window, m_header, m_rollups, TaskGetDockedExtraWidth() - kHierarchyHeaderInset,
                           {x, y, x + width, y + height});
}

void HierarchyTask::TaskShow()
{
    SelectSubPanel(m_saved);
    UpdateHeader();
    ShowWindow(m_window, SW_SHOW);
}

void HierarchyTask::TaskHide()
{
    // Must come before SelectSubPanel, which overwrites m_current.
    m_saved = m_current;
    SelectSubPanel(hierarchy_ids::kNoSubPanel);
    if (m_nameEdit) {
        m_nameEdit->SetText("");
        m_nameEdit->Disable();
    }
    ShowWindow(m_window, SW_HIDE);
}

void HierarchyTask::TaskReset()
{
    for (int index : {hierarchy_ids::kPivotPanel, hierarchy_ids::kIKPanel, hierarchy_ids::kLinkInfoPanel})
        m_panels[index]->Reset();
    // Affects only the next TaskShow; the sub-panel in use is not switched here.
    m_saved = hierarchy_ids::kPivotPanel;
}

BOOL HierarchyTask::TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId)
{
    superClassId = 0;
    classId = Class_ID(kHierarchyShownClassA, kHierarchyShownClassB);
    return TRUE;
}

void HierarchyTask::SelectSubPanel(int index)
{
    // The old sub-panel ends before the new one begins, so their pages are not in the container
    // together. Choosing the current index again ends and begins the same sub-panel.
    if (HierarchySubPanel* current = SubPanel(m_current))
        current->End();
    m_current =
        index >= hierarchy_ids::kPivotPanel && index <= hierarchy_ids::kIKPanel ? index : hierarchy_ids::kNoSubPanel;
    if (HierarchySubPanel* next = SubPanel(m_current))
        next->Begin();
    if (m_rollups)
        m_rollups->Layout(false);
    if (m_header) {
        const int buttons[hierarchy_ids::kHeaderButtons] = {hierarchy_ids::kPivotButton, hierarchy_ids::kLinkInfoButton,
                                                            hierarchy_ids::kIKButton};
        // Comparing i with m_current works because the buttons are listed in the order of the
        // sub-panel indices.
        for (int i = 0; i < hierarchy_ids::kHeaderButtons; ++i)
            SendDlgItemMessageA(m_header, buttons[i], CC_COMMAND, CC_CMD_SET_STATE, i == m_current);
    }
    RedrawViews(CmdGetTime(), kHierarchyRedrawAll);
}

void HierarchyTask::OnSelectionChanged()
{
    UpdateHeader();
    HierarchySubPanel* current = SubPanel(m_current);
    if (!current)
        return;
    // Update may remove and add several pages; with layout suspended, they are laid out once at
    // the end.
    if (m_rollups)
        m_rollups->SetLayoutSuspended(true);
    current->Update();
    if (m_rollups) {
        m_rollups->SetLayoutSuspended(false);
        m_rollups->Layout(false);
    }
}

RefResult HierarchyTask::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    // A change counts only when it comes from the selection itself, while a name or colour refresh
    // from any target redraws the header alone.
    if (message == REFMSG_CHANGE && target && target == m_selection)
        OnSelectionChanged();
    else if (message == REFMSG_NAME_COLOR_REFRESH)
        UpdateHeader();
    return REF_SUCCEED;
}

void HierarchyTask::HierarchyToggleIKTerminator()
{
    IKPanel()->ToggleIKTerminator();
}

void HierarchyTask::HierarchyBindFollowObject(INode* node)
{
    IKPanel()->BindIKFollowObject(node);
}

void HierarchyTask::HierarchySetInteractiveIK(BOOL on)
{
    IKPanel()->SetInteractiveIK(on);
}

BOOL HierarchyTask::HierarchyIsInteractiveIK()
{
    return IKPanel()->IsInteractiveIK();
}

HierarchyIKPanel* HierarchyTask::IKPanel() const
{
    // The unchecked cast holds because the constructor puts a HierarchyIKPanel at this index.
    return static_cast<HierarchyIKPanel*>(m_panels[hierarchy_ids::kIKPanel]);
}

HierarchyTask* TheHierarchyTask()
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    return frame ? dynamic_cast<HierarchyTask*>(frame->GetHierarchyTask()) : nullptr;
}

HierarchyTask* HierarchyTaskIfMade()
{
    return dynamic_cast<HierarchyTask*>(MadeTaskOfFrame(kHierarchyTaskId));
}

// The Display task's construction, destruction, windows, layout, show and
// hide, and its header (the name field and the colour swatch).
#include <cmdpanel/intern/DisplayTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/DisplayAttributes.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

using namespace display_ids;

namespace {

// Builds and runs the Display panel: a child window that holds a header dialog and a rollup
// container with the pages of kDisplayPages. The constructor makes the windows first and then
// attaches the control objects, and both TaskRefresh and the destructor release those objects
// before their pages go. TaskShow and TaskHide switch the task between active and inactive, and a
// change of the selection set arrives through NotifyRefChanged and repeats that switch. Code that
// needs a control finds the dialog holding it through PageOfControl, so it need not know on which
// page the control sits.
constexpr const char* kDisplayTaskClass = "DisplayTask";
constexpr DWORD kDisplayHelpId = 6700;
constexpr int kPageCategory = 2000;
constexpr int kPickHighlightColor = 4;
constexpr int kPickMode = 710;
constexpr int kStandardMode = 1;
constexpr int kResourceModule1 = 1;
constexpr ULONG kShownClassA = 0x12d45445;
constexpr ULONG kShownClassB = 0x3a5779a2;
// The header's place: left of the column by five pixels, one pixel up.
constexpr int kHeaderInset = 5;

// One rollup page: its template, module, title and whether it opens closed.
struct DisplayPageRow {
    int dialog;
    int module;
    int title;
    bool closed;
};
// A row's position is also its index in m_pages. The freeze and link pages start closed.
const DisplayPageRow kDisplayPages[kPageCount] = {
    {kColorPage, kResourceModule1, 10057, false},
    {kCategoryPage, 0, 20075, false},
    {kHidePage, 0, 20080, false},
    {kFreezePage, 0, 20084, true},
    {kPropertiesPage, 0, 20089, false},
    {kLinkPage, 0, 20327, true},
};

// The page templates live in the program (the tests' own executable), the
// display colour page in resource module 1.
HINSTANCE PageInstance(int module)
{
    return module == 0 ? GetModuleHandleA(nullptr) : getResMgr()->getHInst(module);
}

} // namespace

DisplayTask::DisplayTask(HWND parent) : m_summary(TakeSummaryWithoutTask())
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterTaskWindowClass(instance, kDisplayTaskClass);
    m_window = CreateWindowExA(0, kDisplayTaskClass, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                               instance, nullptr);
    if (!m_window)
        return;
    // Stored as a CommandPanelTask pointer, so whoever reads this window's user data must cast
    // back to that base. The header and the pages store a DisplayTask pointer instead, which is
    // what DisplayTaskDlgProc expects.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<CommandPanelTask*>(this)));
    SetWindowContextHelpId(m_window, kDisplayHelpId);
    // Holding the selection set as reference 0 is what brings its change messages to
    // NotifyRefChanged.
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, 0, selection);
    m_rollups = NewRollupContainer(this, m_window, instance);
    AppendPages();
    m_header = ModelessDialogA(instance, MAKEINTRESOURCEA(kHeader), m_window, DisplayTaskDlgProc,
                               reinterpret_cast<LPARAM>(this));
    // The pointer is set only after the dialog exists. Messages sent while it is being created
    // find null user data, and DisplayTaskDlgProc does not pass them on.
    if (m_header)
        SetWindowLongPtrA(m_header, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    else
        DebugPrint("Display task: dialog %d is missing\n", kHeader);
    // Needs the header and the pages in place, because PageOfControl searches both.
    SetUpPageControls();
    if (Interface* core = GetCOREInterface()) {
        if (HFONT font = core->GetMainFont(); font && m_header)
            SetDlgFont(m_header, font);
    }
    if (m_rollups)
        m_rollups->Show();
    if (m_header)
        ShowWindow(m_header, SW_SHOW);
}

DisplayTask::~DisplayTask()
{
    // At exit the main window may have taken the pages and their controls
    // with it: their control objects went with their windows.
    if (m_header && !IsWindow(m_header)) {
        // With these pointers null, the steps below neither release control objects that are
        // already gone nor destroy the header twice.
        m_header = nullptr;
        m_nameEdit = nullptr;
        m_hideByHit = m_freezeByHit = m_unfreezeByHit = nullptr;
    }
    // Must come before the controls are released, since Deactivate still writes to the name field.
    if (m_active)
        Deactivate();
    ReleasePageControls();
    delete m_rollups;
    m_rollups = nullptr;
    DeleteAllRefsFromMe();
    if (m_header)
        DestroyWindow(m_header);
    if (m_window) {
        // Cleared before DestroyWindow, which sends messages of its own, so that none of them
        // finds a pointer to a task being destroyed.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

CommandPanelTask* NewDisplayTask(HWND parent)
{
    // Only running out of memory becomes a null result; other exceptions pass through to the
    // caller.
    try {
        return new DisplayTask(parent);
    } catch (const std::bad_alloc&) {
        DebugPrint("Display task: out of memory\n");
        return nullptr;
    }
}

RefTargetHandle DisplayTask::GetReference(int i)
{
    return i == 0 ? m_selection : i == 1 ? m_secondSelection : nullptr;
}

void DisplayTask::SetReference(int i, RefTargetHandle target)
{
    if (i == 0)
        m_selection = target;
    else if (i == 1)
        m_secondSelection = target;
}

void DisplayTask::AppendPages()
{
    if (!m_rollups)
        return;
    for (int i = 0; i < kPageCount; ++i) {
        const DisplayPageRow& row = kDisplayPages[i];
        const std::string title = getResMgr()->getString(row.title);
        const int index = m_rollups->AppendRollup(PageInstance(row.module), MAKEINTRESOURCEA(row.dialog),
                                                  DisplayTaskDlgProc, title.c_str(), reinterpret_cast<LPARAM>(this),
                                                  row.closed ? APPENDROLL_CLOSED : 0, kPageCategory);
        // A page that could not be made leaves null in its own slot, so the other pages keep their
        // indexes and later loops can skip it.
        m_pages[i] = index >= 0 ? m_rollups->GetPanelDlg(index) : nullptr;
        if (m_pages[i])
            SetWindowLongPtrA(m_pages[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        else
            DebugPrint("Display task: page %d is missing\n", row.dialog);
    }
}

// The summary and enabling updates look up every control's page at each
// selection change, and each look at a page's children is a request to the
// window system: the page found for a control is answered again while the
// control is still there, on a page the task holds.
HWND DisplayTask::PageOfControl(int id) const
{
    // A kept entry counts only if its page is still the header or one of m_pages, and the control
    // still exists, is a child of that page and has the same id. Window handles can be reused
    // after TaskRefresh, so IsWindow alone would not be enough.
    auto kept = m_controlPages.find(id);
    if (kept != m_controlPages.end()) {
        const HWND page = kept->second.first;
        const HWND control = kept->second.second;
        const bool held =
            page == m_header || std::find(std::begin(m_pages), std::end(m_pages), page) != std::end(m_pages);
        if (page && held && IsWindow(control) && GetParent(control) == page && GetDlgCtrlID(control) == id)
            return page;
        // A stale entry is dropped and the search below starts afresh.
        m_controlPages.erase(kept);
    }
    // Remembers only successful lookups. A control that is missing now is searched for again next
    // time, so it is found once its page exists.
    auto holds = [this, id](HWND page) {
        HWND control = page ? GetDlgItem(page, id) : nullptr;
        if (control)
            m_controlPages[id] = {page, control};
        return control != nullptr;
    };
    if (holds(m_header))
        return m_header;
    for (HWND page : m_pages) {
        if (holds(page))
            return page;
    }
    return nullptr;
}

// The pick buttons become check buttons lit in the highlight colour; the
// name field starts disabled.
void DisplayTask::SetUpPageControls()
{
    // The two arrays run in parallel: entry i of ids names the control whose object is stored
    // through entry i of buttons.
    ICustButton** buttons[] = {&m_hideByHit, &m_freezeByHit, &m_unfreezeByHit};
    const int ids[] = {kHideByHit, kFreezeByHit, kUnfreezeByHit};
    for (int i = 0; i < 3; ++i) {
        HWND control = nullptr;
        if (HWND page = PageOfControl(ids[i]))
            control = GetDlgItem(page, ids[i]);
        // A missing button leaves its member unset, and the remaining buttons are still set up.
        if (!control)
            continue;
        SendMessageA(control, CC_COMMAND, CC_CMD_SET_TYPE, CBT_CHECK);
        SendMessageA(control, CC_COMMAND, CC_CMD_HILITE_COLOR,
                     static_cast<LPARAM>(GetColorManager()->GetColor(ColorId(kPickHighlightColor))));
        *buttons[i] = GetICustButton(control);
    }
    if (m_header)
        m_nameEdit = GetICustEdit(GetDlgItem(m_header, kNameEdit));
    if (m_nameEdit)
        m_nameEdit->Disable();
}

void DisplayTask::ReleasePageControls()
{
    ReleaseICustEdit(m_nameEdit);
    // Set to null after the release, so that Deactivate and a later release do not use the old
    // object.
    m_nameEdit = nullptr;
    for (ICustButton** button : {&m_hideByHit, &m_freezeByHit, &m_unfreezeByHit}) {
        ReleaseICustButton(*button);
        *button = nullptr;
    }
}

void DisplayTask::TaskMove(int x, int y, int width, int height)
{
    // An empty size leaves the previous layout as it is.
    if (width == 0 || height == 0)
        return;
    MoveWindow(m_window, x, y, width, height, TRUE);
    int headerHeight = 0;
    if (m_header) {
        RECT own = {};
        GetWindowRect(m_header, &own);
        headerHeight = own.bottom - own.top;
        // The header keeps its own size; only its position follows the panel.
        MoveWindow(m_header, TaskGetDockedExtraWidth() - kHeaderInset, -1, own.right - own.left, headerHeight, TRUE);
    }
    RECT client = {};
    GetClientRect(m_window, &client);
    // The rollups fill what the header leaves. With a header 40 high in a client area of 500, the
    // header spans -1 to 39, and the columns start at 39 and are 461 high, ending exactly at 500.
    if (m_rollups)
        m_rollups->MoveColumns(0, headerHeight - 1, client.right, client.bottom - headerHeight + 1, -1, TRUE);
}

void DisplayTask::TaskShow()
{
    // Updates the controls before the window appears, so it does not come up showing an old
    // selection.
    Activate();
    ShowWindow(m_window, SW_SHOW);
}

void DisplayTask::TaskHide()
{
    Deactivate();
    ShowWindow(m_window, SW_HIDE);
}

void DisplayTask::Activate()
{
    m_active = true;
    UpdateHeader();
    UpdateControls();
    const bool any = NodeSelGetCount(GetSelectionSet()) > 0;
    // Hiding and freezing the selection need at least one selected node and no open group among
    // the selection.
    const bool canHide = any && DisplayAttrib::NoOpenGroupSelected();
    for (int id : {kHideSelected, kFreezeSelected}) {
        if (HWND page = PageOfControl(id))
            EnableWindow(GetDlgItem(page, id), canHide);
    }
    // These boxes need a shape or geometry in the selection, while the boxes in the last loop need
    // only some selected node.
    const bool geometry = any && SelectionHasShapeOrGeometry() != FALSE;
    for (int id :
         {kDisplayAsBox, kFrozenInGray, kBackfaceCull, kEdgesOnly, kVertexTicks, kVertexColors, kShaded, kSeeThrough}) {
        if (HWND page = PageOfControl(id))
            EnableWindow(GetDlgItem(page, id), geometry);
    }
    for (int id : {kTrajectory, kIgnoreExtents, kDisplayLinks, kLinkReplaces}) {
        if (HWND page = PageOfControl(id))
            EnableWindow(GetDlgItem(page, id), any);
    }
}

void DisplayTask::Deactivate()
{
    if (m_nameEdit) {
        m_nameEdit->SetText("");
        m_nameEdit->Disable();
    }
    // Leaves pick mode only if it is on top of the mode stack. RefreshIfActive passes through here
    // as well, so a selection change ends it too.
    if (ModeStackGetTopID() == kPickMode)
        ModeStackSetStd(kStandardMode);
    m_active = false;
}

void DisplayTask::RefreshIfActive()
{
    // An inactive task can skip this, since TaskShow runs Activate anyway.
    if (!m_active)
        return;
    Deactivate();
    Activate();
}

void DisplayTask::TaskReset()
{
    if (Scene* scene = GetScene())
        scene->SetHideByCategoryFlags(0);
    // By the meaning these bits have in OnColorRadio, wireframe goes back to object colour and
    // shaded to material colour.
    SetDisplayColorBit(1, FALSE);
    SetDisplayColorBit(2, TRUE);
    SetDisplayTaskHideFrozen(FALSE);
    if (Scene* scene = GetScene()) {
        for (DisplayFilterCallback* filter : scene->displayFilters)
            filter->on = FALSE;
    }
}

BOOL DisplayTask::TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId)
{
    superClassId = 0;
    classId = Class_ID(kShownClassA, kShownClassB);
    return TRUE;
}

// Rebuilds the pages in a fixed order: control objects are released, the rollups deleted and the
// page handles cleared before new pages are appended. Clearing the handles also makes
// PageOfControl reject what it remembered about the old pages. The header dialog itself is kept,
// but its name field object was released with the others and is fetched again by
// SetUpPageControls.
void DisplayTask::TaskRefresh()
{
    Deactivate();
    ReleasePageControls();
    if (m_rollups)
        m_rollups->DeleteRollup(0, kPageCount);
    for (HWND& page : m_pages)
        page = nullptr;
    AppendPages();
    SetUpPageControls();
    if (m_rollups)
        m_rollups->Show();
    if (m_header)
        ShowWindow(m_header, SW_SHOW);
    Activate();
}

void DisplayTask::UpdateHeader()
{
    TaskHeader::ShowSelectionName(m_nameEdit);
    // Invalidating the swatch makes the system ask for it again through WM_DRAWITEM, which ends in
    // DrawSwatch.
    if (HWND swatch = m_header ? GetDlgItem(m_header, kSwatch) : nullptr)
        InvalidateRect(swatch, nullptr, TRUE);
}

void DisplayTask::SetPickButtonState(int id, BOOL pressed)
{
    if (HWND page = PageOfControl(id))
        SendMessageA(GetDlgItem(page, id), CC_COMMAND, CC_CMD_SET_STATE, pressed);
}

RefResult DisplayTask::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    // Only a change of reference 0 refreshes the panel; changes of the second reference are
    // accepted without action.
    if (message == REFMSG_CHANGE && target && target == m_selection)
        RefreshIfActive();
    return REF_SUCCEED;
}

DisplayTask* TheDisplayTask()
{
    CommandPanelFrame* frame = GetCommandPanelFrame();
    return frame ? dynamic_cast<DisplayTask*>(frame->GetDisplayTask()) : nullptr;
}

// Looks the task up by its id through MadeTaskOfFrame, where TheDisplayTask asks the frame's
// GetDisplayTask. Callers must be ready for null.
DisplayTask* DisplayTaskIfMade()
{
    return dynamic_cast<DisplayTask*>(MadeTaskOfFrame(kDisplayTaskId));
}

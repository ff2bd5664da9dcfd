// The Hierarchy task's header (name field, colour swatch, the three
// sub-panel buttons), the pages its sub-panels add and delete, and the
// memory of which of their pages were closed.
#include <cmdpanel/intern/HierarchyTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/TaskHeader.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <string>

namespace {

constexpr int kHierarchyTooltipNotice = -520;
constexpr int kTaskPageCategory = 2000;
constexpr int kMostRememberedPages = 32;

bool IsRollupMouseMessage(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

} // namespace

void HierarchyTask::UpdateHeader()
{
    TaskHeader::ShowSelectionName(m_nameEdit);
    if (HWND swatch = m_header ? GetDlgItem(m_header, hierarchy_ids::kSwatch) : nullptr)
        InvalidateRect(swatch, nullptr, TRUE);
}

void HierarchyTask::OnHeaderCommand(int id, int code)
{
    switch (id) {
    case hierarchy_ids::kNameEdit:
        if (code == EN_CHANGE)
            TaskHeader::RenameSelection(m_nameEdit);
        break;
    case hierarchy_ids::kSwatch:
        TaskHeader::ClickSwatch(m_header, hierarchy_ids::kSwatch);
        break;
    case hierarchy_ids::kPivotButton:
    case hierarchy_ids::kLinkInfoButton:
    case hierarchy_ids::kIKButton:
        if (code == BN_CLICKED)
            SelectSubPanel(id - hierarchy_ids::kPivotButton);
        break;
    default:
        break;
    }
}

INT_PTR HierarchyTask::OnHeaderMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnHeaderCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY: {
        auto* notice = reinterpret_cast<NMHDR*>(lParam);
        if (notice && static_cast<int>(notice->code) == kHierarchyTooltipNotice)
            TaskHeader::AnswerTooltip(lParam);
        return FALSE;
    }
    case WM_DRAWITEM:
        if (wParam == hierarchy_ids::kSwatch && lParam) {
            TaskHeader::DrawSelectionSwatch(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case CC_EDIT_ENTER:
        if (static_cast<int>(wParam) == hierarchy_ids::kNameEdit) {
            if (Interface* core = GetCOREInterface())
                SetFocus(core->GetMainWindow());
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK HierarchyHeaderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    auto* task = reinterpret_cast<HierarchyTask*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!task)
        return FALSE;
    try {
        return task->OnHeaderMessage(dialog, message, wParam, lParam);
    } catch (...) {
        DebugPrint("Hierarchy task: header message %u failed\n", message);
        return FALSE;
    }
}

// ---- the sub-panels' pages ----

HWND HierarchyTask::AddTaskRollupPage(int dialog, int titleId, HierarchySubPanel* owner)
{
    if (!m_rollups)
        return nullptr;
    const std::string title = getResMgr()->getString(titleId);
    const int index = m_rollups->AppendRollup(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog), TaskRollupPageProc,
                                              title.c_str(), 0, 0, kTaskPageCategory);
    HWND page = index >= 0 ? m_rollups->GetPanelDlg(index) : nullptr;
    if (!page) {
        DebugPrint("Hierarchy task: page %d is missing\n", dialog);
        return nullptr;
    }
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(page);
    SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return page;
}

// The page leaves the main loop's dialog list with its window, so that
// the list does not grow with every switch and a recycled handle never
// gets another dialog's keys.
void HierarchyTask::DeleteTaskRollupPage(HWND page)
{
    if (!page || !m_rollups)
        return;
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(page);
    SetWindowLongPtrA(page, GWLP_USERDATA, 0);
    const int index = m_rollups->GetPanelIndex(page);
    if (index != ROLLUP_NO_PAGE)
        m_rollups->DeleteRollup(index, 1);
}

INT_PTR CALLBACK TaskRollupPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    auto* owner = reinterpret_cast<HierarchySubPanel*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    if (!owner)
        return FALSE;
    if (IsRollupMouseMessage(message)) {
        if (RollupContainer* rollups = owner->Task()->Rollups())
            rollups->DlgMouseMessage(page, message, wParam, lParam);
    }
    try {
        return owner->PageProc(page, message, wParam, lParam);
    } catch (...) {
        DebugPrint("Hierarchy task: page message %u failed\n", message);
        return FALSE;
    }
}

// ---- which pages were closed ----

void RollupStateMemory::SaveRollupStates(IRollupWindow* rollups)
{
    closed = 0;
    count = rollups->GetNumPanels();
    for (int i = 0; i < kMostRememberedPages && first + i < count; ++i) {
        if (!rollups->IsPanelOpen(first + i))
            closed |= 1u << i;
    }
    scroll = rollups->GetScrollPos();
}

void RollupStateMemory::RestoreRollupStates(IRollupWindow* rollups)
{
    if (rollups->GetNumPanels() != count)
        return;
    for (int i = 0; i < kMostRememberedPages && first + i < count; ++i)
        rollups->SetPanelOpen(first + i, (closed & (1u << i)) == 0);
    rollups->SetScrollPos(scroll);
}

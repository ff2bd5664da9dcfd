// The Hierarchy task's header (name field, colour swatch, the three
// sub-panel buttons), the pages its sub-panels add and delete, and the
// memory of which of their pages were closed.
#include <cmdpanel/intern/HierarchyTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/TaskHeader.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <string>

namespace {

// Ties the header's controls to the selection and the sub-panels, passes page requests on to
// TaskHeader, and remembers page states. Commands run from OnHeaderMessage to OnHeaderCommand;
// other messages go to the shared header code. Saving and restoring work as a pair, and a restore
// acts only if the container holds as many pages as at the save.
constexpr int kMostRememberedPages = 32;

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
        // The subtraction turns a button id into a sub-panel index, so the three ids must be
        // consecutive and in sub-panel order.
        if (code == BN_CLICKED)
            SelectSubPanel(id - hierarchy_ids::kPivotButton);
        break;
    default:
        break;
    }
}

INT_PTR HierarchyTask::OnHeaderMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        OnHeaderCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    INT_PTR result = FALSE;
    TaskHeader::AnswerHeaderMessage({hierarchy_ids::kNameEdit, hierarchy_ids::kSwatch}, message, wParam, lParam,
                                    &result);
    return result;
}

// ---- the sub-panels' pages ----

HWND HierarchyTask::AddTaskRollupPage(int dialog, int titleId, HierarchySubPanel* owner)
{
    return TaskHeader::AddTaskPage(m_rollups, dialog, titleId, TaskHeader::PageProc<HierarchySubPanel>, owner,
                                   kLogName);
}

void HierarchyTask::DeleteTaskRollupPage(HWND page)
{
    TaskHeader::DeleteTaskPage(m_rollups, page);
}

// ---- which pages were closed ----

void RollupStateMemory::SaveRollupStates(IRollupWindow* rollups)
{
    closed = 0;
    count = rollups->GetNumPanels();
    // Each page takes one bit of closed, hence the limit of 32. With first 1 and count 4, i runs
    // from 0 to 2 for pages 1 to 3, and a closed page 2 sets bit 1.
    for (int i = 0; i < kMostRememberedPages && first + i < count; ++i) {
        if (!rollups->IsPanelOpen(first + i))
            closed |= 1u << i;
    }
    scroll = rollups->GetScrollPos();
}

void RollupStateMemory::RestoreRollupStates(IRollupWindow* rollups)
{
    // Pages are matched by position alone, so with a different count the bits could fall on the
    // wrong pages.
    if (rollups->GetNumPanels() != count)
        return;
    for (int i = 0; i < kMostRememberedPages && first + i < count; ++i)
        rollups->SetPanelOpen(first + i, (closed & (1u << i)) == 0);
    // Comes after the pages are opened or closed, since that changes the height the position
    // refers to.
    rollups->SetScrollPos(scroll);
}

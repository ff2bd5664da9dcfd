// The Motion task's header (name field, colour swatch, "Sub-Object" with
// the level list, the two sub-panel buttons) and the pages its sub-panels
// add and delete.
#include <cmdpanel/intern/MotionTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/TaskHeader.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <string>

// Keeps the header's controls in step with the task and turns the user's actions there into level
// changes and sub-panel switches. Messages enter at OnHeaderMessage, which hands mouse messages to
// the rollups and commands to OnHeaderCommand, and leaves the rest to the shared TaskHeader code.
// The small setters do nothing without a header, so the task can call them even when the dialog is
// missing.
void MotionTask::UpdateHeader()
{
    TaskHeader::ShowSelectionName(m_nameEdit);
    if (HWND swatch = m_header ? GetDlgItem(m_header, motion_ids::kSwatch) : nullptr)
        InvalidateRect(swatch, nullptr, TRUE);
}

bool MotionTask::HeaderButtonPressed(int id) const
{
    ICustButton* button = m_header ? GetICustButton(GetDlgItem(m_header, id)) : nullptr;
    // Read before the release below, after which the button must not be used.
    const bool pressed = button && button->IsChecked();
    ReleaseICustButton(button);
    return pressed;
}

void MotionTask::SetHeaderButton(int id, bool pressed)
{
    if (m_header)
        SendDlgItemMessageA(m_header, id, CC_COMMAND, CC_CMD_SET_STATE, pressed);
}

void MotionTask::EnableSubObjectButton(bool on)
{
    if (m_header)
        EnableWindow(GetDlgItem(m_header, motion_ids::kSubObjectButton), on);
}

void MotionTask::ClearLevelList()
{
    if (!m_header)
        return;
    HWND list = GetDlgItem(m_header, motion_ids::kLevelList);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    // The list is empty here, so no row is selected and CB_GETCURSEL answers -1.
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    EnableWindow(list, FALSE);
}

void MotionTask::OnHeaderCommand(int id, int code)
{
    HWND list = GetDlgItem(m_header, motion_ids::kLevelList);
    // Row 2 leads to level 3, as the cases below add 1. With no row selected the answer is -1,
    // which becomes level 0.
    const int chosen = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
    switch (id) {
    case motion_ids::kNameEdit:
        // Other notifications of the field, such as focus changes, must not rename anything.
        if (code == EN_CHANGE)
            TaskHeader::RenameSelection(m_nameEdit);
        break;
    case motion_ids::kSwatch:
        TaskHeader::ClickSwatch(m_header, motion_ids::kSwatch);
        break;
    case motion_ids::kLevelList:
        if (code == CBN_SELCHANGE)
            SetMotionSubObjectLevel(chosen + 1, TRUE, TRUE);
        break;
    case motion_ids::kSubObjectButton:
        // The check button has already taken its new state when its command arrives: pressed means
        // enter the chosen level, released means return to level 0.
        if (HeaderButtonPressed(id)) {
            EnableWindow(list, TRUE);
            SetMotionSubObjectLevel(chosen + 1, TRUE, TRUE);
        } else {
            EnableWindow(list, FALSE);
            SetMotionSubObjectLevel(0, TRUE, TRUE);
        }
        break;
    case motion_ids::kParametersButton:
        SelectSubPanel(motion_ids::kParametersPanel);
        break;
    case motion_ids::kTrajectoriesButton:
        SelectSubPanel(motion_ids::kTrajectoriesPanel);
        break;
    default:
        break;
    }
}

INT_PTR MotionTask::OnHeaderMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (TaskHeader::IsRollupMouseMessage(message)) {
        if (m_rollups)
            m_rollups->DlgMouseMessage(dialog, message, wParam, lParam);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        OnHeaderCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    INT_PTR result = FALSE;
    TaskHeader::AnswerHeaderMessage({motion_ids::kNameEdit, motion_ids::kSwatch}, message, wParam, lParam, &result);
    return result;
}

// ---- the sub-panels' pages ----

HWND MotionTask::AddTaskRollupPage(int dialog, int titleId, MotionSubPanel* owner)
{
    // The sub-panel goes along as the page's owner, for the page procedure shared by both
    // sub-panels.
    return TaskHeader::AddTaskPage(m_rollups, dialog, titleId, TaskHeader::PageProc<MotionSubPanel>, owner, kLogName);
}

void MotionTask::DeleteTaskRollupPage(HWND page)
{
    TaskHeader::DeleteTaskPage(m_rollups, page);
}

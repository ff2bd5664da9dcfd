// The Modify task's operations: show and hide, the reference part, the
// deferred rebuild, the edit-notify switch and the obsolete sub-object
// registration.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/ModStackTable.h>
#include <cmdpanel/intern/ModifyTaskIds.h>
#include <modal/ModalQuestion.h>
#include <services/AnimationServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/BaseObject.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/CustCtrl.h>

#include <algorithm>

using namespace modify_ids;

namespace {

// Whether the obsolete-call warning may still open in this run.
bool s_warnObsoleteCall = true;
// Guards the selection-changed broadcast against nesting.
bool s_broadcasting = false;

// Dialog 453: centred on the desktop, the text of 60227, the box unchecked.
// Closing it answers the button id, plus 2 when the box is checked.
INT_PTR CALLBACK ObsoleteCallDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Added to the button id when the box is checked. IDOK is 1 and IDCANCEL is 2, so the dialog
    // answers 1 or 2 with the box clear and 3 or 4 with it checked. TaskRegisterSubObjectTypes has
    // its own copy of this value, and the two must agree.
    constexpr INT_PTR kBoxCheckedAnswer = 2;
    switch (message) {
    case WM_INITDIALOG: {
        RECT rect = {};
        GetWindowRect(dialog, &rect);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetDlgItemTextA(dialog, kObsoleteCallText, getResMgr()->getString(kObsoleteCallMessage));
        CheckDlgButton(dialog, kObsoleteCallDontShow, BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The check box sends WM_COMMAND as well; only the two closing ids may end the dialog.
        if (id != IDOK && id != IDCANCEL)
            return FALSE;
        const bool checked = IsDlgButtonChecked(dialog, kObsoleteCallDontShow) == BST_CHECKED;
        EndDialog(dialog, id + (checked ? kBoxCheckedAnswer : 0));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

bool IsModifyCurrent()
{
    return GetCurrentTaskId() == kTaskId;
}

} // namespace

// Lets the tests of the obsolete-call warning start from a fresh run.
void ResetObsoleteCallWarning()
{
    s_warnObsoleteCall = true;
}

// The interval is the single instant t, and without an object the call does nothing.
void ModifyRedrawCallback::RedrawAt(TimeValue t)
{
    if (m_object)
        m_object->NotifyDependents(Interval(t, t), PART_GEOM, kMsgEditNotify);
}

// ---- the reference part ----

// As many node references as the shown table has nodes on level 0, or as
// are still held from the table before it.
int ModifyTaskRefs::NumRefs()
{
    ModStackTable& table = m_task.Table();
    // Level 0 is asked for only when the table shows levels and has one. With 3 nodes shown and 5
    // slots still held the answer is kFirstNodeRef + 5, so slots beyond the shown nodes stay
    // within the reference count.
    const int shown = table.ShownLevels() > 0 && table.NumLevels() > 0 ? table.Level(0)->Count() : 0;
    return kFirstNodeRef + std::max(shown, static_cast<int>(m_nodes.size()));
}

RefTargetHandle ModifyTaskRefs::GetReference(int i)
{
    if (i == 0)
        return m_selection;
    if (i == 1)
        return m_edited;
    // An index below kFirstNodeRef wraps to a huge value here; the test of i on the next line
    // turns it away before m_nodes is read.
    const size_t node = static_cast<size_t>(i - kFirstNodeRef);
    return i >= kFirstNodeRef && node < m_nodes.size() ? m_nodes[node] : nullptr;
}

void ModifyTaskRefs::SetReference(int i, RefTargetHandle target)
{
    if (i == 0) {
        m_selection = target;
    } else if (i == 1) {
        m_edited = target;
    } else if (i >= kFirstNodeRef) {
        // Grows the list with null slots up to the index asked for, then drops null slots from the
        // end only. Clearing slot 1 of A, B, C leaves A, null, C, so C keeps its index; clearing
        // slot 2 after that leaves just A.
        const size_t node = static_cast<size_t>(i - kFirstNodeRef);
        if (node >= m_nodes.size())
            m_nodes.resize(node + 1, nullptr);
        m_nodes[node] = target;
        while (!m_nodes.empty() && !m_nodes.back())
            m_nodes.pop_back();
    }
}

RefResult ModifyTaskRefs::NotifyRefChanged(Interval, RefTargetHandle target, PartID& partID, RefMessage message)
{
    // A failure in the handler goes no further than the debug output: the sender gets REF_SUCCEED
    // either way.
    try {
        m_task.NotifyRefChangedImpl(target, partID, message);
    } catch (...) {
        DebugPrint("Modify task: reference message %u failed\n", message);
    }
    return REF_SUCCEED;
}

void ModifyTask::NotifyRefChangedImpl(RefTargetHandle target, PartID partID, RefMessage message)
{
    switch (message) {
    case kMsgTargetDeleted:
        // Unpins the stack but leaves the button enabled or disabled as it was.
        SetPinStack(FALSE, IsPinStackEnabled());
        // A shown node tells of its deletion while the selection may still
        // hold it: the stack is built again once it has gone.
        if (dynamic_cast<INode*>(target))
            TaskRequestStackRebuild();
        else
            TaskRebuildStack();
        break;
    case kMsgRebuild:
        TaskRebuildStack();
        break;
    case kMsgChange:
        // Changes told by the edited object or by a shown node are passed over; only the
        // selection's own change rebuilds the stack here.
        if (target != m_refs.m_selection)
            break;
        TaskRebuildStack();
        UpdateXRefDialogButtons();
        if (IsModifyCurrent() && !m_hiding)
            BroadcastSelectionChanged();
        break;
    case kMsgNodeName:
    case kMsgListRefresh:
        RebuildStackList(FALSE, TRUE);
        break;
    case kMsgRefDeleted:
        // Editing ends only if the message is about the edited object itself and a single
        // dependent is left on it.
        if (target && target == m_refs.m_edited && target->NumDependents() == 1)
            EndStackEditing();
        break;
    case kMsgStackChanged: {
        // For this message the part id carries an object pointer, not part bits. An object other
        // than the edited one needs the full rebuild; null or the edited object only has the table
        // expanded and the list filled again.
        ReferenceTarget* carried = reinterpret_cast<ReferenceTarget*>(partID);
        if (carried && carried != m_refs.m_edited) {
            TaskRebuildStack();
        } else {
            m_table.ExpandStackTable();
            BuildStackList();
        }
        break;
    }
    case kMsgStructureChanged:
        // Undo and redo put modifiers back or take them out behind the
        // task's back: the list follows once the step is over.
        if (theHold.Restoring() || theHold.Redoing())
            TaskRequestStackRebuild();
        break;
    case kMsgNameColor:
        RefreshNameAndColor();
        break;
    case kMsgEndParamEdit:
        m_table.EndEditCurrentLevel();
        break;
    case kMsgBeginParamEdit:
        m_table.BeginEditCurrentLevel();
        break;
    default:
        break;
    }
}

void ModifyTask::BroadcastSelectionChanged()
{
    // A listener may change the selection and so come back here through kMsgChange; the inner call
    // returns without a second broadcast.
    if (s_broadcasting)
        return;
    s_broadcasting = true;
    BroadcastNotification(kModPanelSelChanged);
    s_broadcasting = false;
}

// ---- show and hide ----

void ModifyTask::TaskShow()
{
    // The stack is rebuilt and editing has begun before the broadcast, so listeners meet the new
    // state. The window is shown last.
    TaskBeginEditing();
    BroadcastSelectionChanged();
    if (m_window)
        ShowWindow(m_window, SW_SHOW);
}

void ModifyTask::TaskHide()
{
    TaskEndEditing();
    if (m_window)
        ShowWindow(m_window, SW_HIDE);
}

// Going through both halves ends editing and clears the table before the stack is built anew.
void ModifyTask::TaskRefresh()
{
    TaskHide();
    TaskShow();
}

void ModifyTask::TaskBeginEditing()
{
    // Cleared before the rebuild, because the kMsgChange handler stays silent towards listeners
    // while it is set.
    m_hiding = FALSE;
    TaskRebuildStack();
    EnterModifyStack();
    if (m_table.EditingActive())
        SetPinStack(IsPinStackChecked(), TRUE);
}

void ModifyTask::TaskEndEditing()
{
    // Set first, so that change messages raised by the steps below don't broadcast a selection
    // change from a task on its way out.
    m_hiding = TRUE;
    // The sub-object level is left while the stack table still exists; ClearStackTable comes
    // further down.
    if (m_subObjectLevel != 0)
        ModifySetSubObjectLevel(0, TRUE, FALSE);
    LeaveModifyStack();
    SetPinStack(FALSE, IsPinStackEnabled());
    ClearStackTable();
    RedrawAllTrackViews(0, 1);
}

void ModifyTask::TaskRebuildStack()
{
    RebuildStack(TRUE);
}

// ---- the deferred rebuild ----

void ModifyTask::TaskRequestStackRebuild()
{
    // The rebuild itself waits for the posted message, so it runs after the current notification
    // has returned. Unpinning and ending the edit are done at once.
    m_rebuildRequested = 1;
    if (m_stackRollup)
        PostMessageA(m_stackRollup, kRebuildMessage, 0, 0);
    SetPinStack(FALSE, IsPinStackEnabled());
    EndStackEditing();
}

void ModifyTask::OnRebuildMessage()
{
    // Several requests may post several messages. The first one handled rebuilds and clears the
    // flag, and those after it find zero and return.
    if (!m_rebuildRequested)
        return;
    TaskRebuildStack();
    RedrawViews();
    m_rebuildRequested = 0;
}

// ---- Pin Stack ----

BOOL ModifyTask::IsPinStackChecked()
{
    // Without the button the stack counts as unpinned and disabled, and SetPinStack does nothing.
    return m_pinStackButton && m_pinStackButton->IsChecked();
}

BOOL ModifyTask::IsPinStackEnabled()
{
    return m_pinStackButton && m_pinStackButton->IsEnabled();
}

void ModifyTask::SetPinStack(BOOL checked, BOOL enabled)
{
    if (!m_pinStackButton)
        return;
    m_pinStackButton->SetCheck(checked);
    m_pinStackButton->Enable(enabled);
}

// ---- edit notify and dependency tests ----

void ModifyTask::TaskSetEditNotify(int on)
{
    // Compares on with off, not the numbers: going from 1 to 2 stores 2 but notifies nobody.
    const bool changed = (on != 0) != (m_editNotify != 0);
    m_editNotify = on;
    if (!changed || !IsModifyCurrent() || !m_table.EditingActive())
        return;
    const int current = m_table.CurrentLevel();
    // Level 0 holds the nodes and is left out. With 3 levels shown, only levels 1 and 2 pass.
    if (current < 1 || current >= m_table.ShownLevels())
        return;
    BaseObject* object = CurrentLevelObject();
    if (!object)
        return;
    const TimeValue now = GetCOREInterface()->GetTime();
    object->NotifyDependents(Interval(now, now), on ? kEditNotifyOn : kEditNotifyOff, kMsgEditNotify);
    RedrawViews();
}

void ModifyTask::TaskObjectChanged(ReferenceTarget* object)
{
    // The test matters only for a pinned stack under edit.
    if (!object || !m_table.EditingActive() || !m_refs.m_edited || !IsPinStackChecked())
        return;
    // Cleared first, so a mark left by an earlier test can't pass for an answer. If the flag is
    // set once the edited object's dependents have been notified, the object counts as depending
    // on it and the stack is rebuilt later.
    object->ClearAFlag(kDependencyTestFlag);
    m_refs.m_edited->NotifyDependents(FOREVER, PART_ALL, kMsgTestDependency);
    if (object->TestAFlag(kDependencyTestFlag))
        TaskRequestStackRebuild();
}

// ---- simple answers ----

void ModifyTask::TaskSetButtonLayout(int layout)
{
    if (layout == m_buttonLayout)
        return;
    m_buttonLayout = layout;
    LayoutModifierButtons();
    UpdateModifierButtons();
}

BOOL ModifyTask::TaskIsEditedObject(BaseObject* object)
{
    // The null test keeps a null object from matching when nothing is edited.
    return object && static_cast<ReferenceTarget*>(object) == m_refs.m_edited;
}

BaseObject* ModifyTask::TaskGetEditedObject()
{
    return dynamic_cast<BaseObject*>(m_refs.m_edited);
}

BOOL ModifyTask::TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId)
{
    // On FALSE both output ids are left as the caller had them.
    if (!m_refs.m_edited)
        return FALSE;
    superClassId = m_refs.m_edited->SuperClassID();
    classId = m_refs.m_edited->ClassID();
    return TRUE;
}

void ModifyTask::TaskToggleSubObjectMode()
{
    OnStackSelectionChanged(StackListWindow());
}

// ---- the obsolete sub-object registration ----

int ModifyTask::TaskRegisterSubObjectTypes(const char**, int count, int)
{
    // Of the arguments only the count is used, and only to tell zero from the rest; the names are
    // never read.
    if (count == 0)
        return 0;
    if (BaseObject* edited = TaskGetEditedObject()) {
        // An edited object with sub-object types of its own answers with their number, and no
        // warning opens.
        if (const int types = edited->NumSubObjTypes())
            return types;
    }
    if (!s_warnObsoleteCall)
        return 0;
    Interface* ip = GetCOREInterface();
    // In batch mode no dialog may wait for an answer, so the nonzero mode value is returned and
    // the warning stays armed.
    if (ip && ip->IsBatchMode())
        return ip->IsBatchMode();
    const INT_PTR answer = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kObsoleteCallDialog),
                                           ip ? ip->GetMainWindow() : nullptr, ObsoleteCallDlgProc, 0);
    constexpr INT_PTR kBoxCheckedAnswer = 2;
    // OK with the box checked answers 3 and silences later calls, which then return 0. A plain
    // Cancel answers 2, which is not above the limit, so the warning can open again.
    if (answer > kBoxCheckedAnswer)
        s_warnObsoleteCall = false;
    return static_cast<int>(answer);
}

// ---- helpers ----

NodeSelection* ModifyTask::Selection()
{
    return m_refs.m_selection ? GetSelectionSet() : nullptr;
}

BaseObject* ModifyTask::CurrentLevelObject()
{
    const int current = m_table.CurrentLevel();
    // Level 0 or no current level gives null, which callers must test for.
    return current >= 1 ? m_table.LevelObject(current) : nullptr;
}

void ModifyTask::RedrawViews()
{
    if (Interface* ip = GetCOREInterface())
        ip->RedrawViewsAt(ip->GetTime(), kRedrawInteractive, nullptr);
}

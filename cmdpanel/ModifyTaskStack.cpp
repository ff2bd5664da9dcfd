// The Modify task around its stack table: rebuilding the stack for the
// selection, entering and leaving it, the name and colour rollup, and what
// the table asks of the task (ModStackHost).
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/ModifyTaskIds.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/BaseObject.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/controls/CustCtrl.h>

using namespace modify_ids;

namespace {

// The tooltip control's request for a text (TTN_GETDISPINFOA).
constexpr int kToolTipTextNotice = -520;

// The name field's own changes (the task filling or clearing it) tell the
// dialog of a change as typing does; while this is set they rename nothing.
class NameFieldFilling {
  public:
    // Keeps the flag's earlier value instead of assuming 0, so a fill inside another fill puts
    // back 1 and the outer one stays protected until its own end.
    explicit NameFieldFilling(int& flag) : m_flag(flag), m_was(flag) { m_flag = 1; }
    ~NameFieldFilling() { m_flag = m_was; }
    NameFieldFilling(const NameFieldFilling&) = delete;
    NameFieldFilling& operator=(const NameFieldFilling&) = delete;

  private:
    // A reference to the task's own flag, so the guard must not outlive the task.
    int& m_flag;
    int m_was;
};

// One rebuild at a time: a rebuild's own notifications must not start
// another.
bool s_rebuilding = false;

// Suspends the hold for the references the task makes and drops: they are
// the panel's view of the scene, not an edit.
class ModifyTaskStackHoldSuspended {
  public:
    // Suspend and Resume are paired by scope, so an exception while references change cannot leave
    // the hold suspended.
    ModifyTaskStackHoldSuspended() { theHold.Suspend(); }
    ~ModifyTaskStackHoldSuspended() { theHold.Resume(); }
    ModifyTaskStackHoldSuspended(const ModifyTaskStackHoldSuspended&) = delete;
    ModifyTaskStackHoldSuspended& operator=(const ModifyTaskStackHoldSuspended&) = delete;
};

} // namespace

// ---- rebuilding ----

void ModifyTask::RebuildStack(BOOL enter)
{
    // Comes before the test below, so it runs even when the rebuild itself is skipped.
    UpdateGroupHead();
    // A rebuild asked for while one is running is dropped, not queued. The same holds while
    // another task is current or this one is hiding.
    if (GetCurrentTaskId() != kTaskId || m_hiding || s_rebuilding)
        return;
    s_rebuilding = true;
    try {
        if (IsPinStackChecked()) {
            // The stack stays on the pinned nodes.
            RefreshNameAndColor();
            // Pinned nodes keep their stack, but a sub-object level that may no longer be edited
            // is set back to 0.
            if (!SubObjectEditingAllowed() && m_subObjectLevel > 0)
                ModifySetSubObjectLevel(0, TRUE, FALSE);
        } else {
            {
                // The inner block ends the suspension before LeaveModifyStack runs; only the
                // dropping of references is kept from the hold.
                ModifyTaskStackHoldSuspended suspended;
                // Counts down so that removing a reference cannot make the loop skip one that
                // follows. References below kFirstNodeRef are left alone.
                for (int i = m_refs.NumRefs() - 1; i >= ModifyTaskRefs::kFirstNodeRef; --i)
                    m_refs.DeleteReference(i);
            }
            // Leaving works on the current and shown levels of the old stack, so it has to come
            // before the table is built again.
            LeaveModifyStack();
            // With nothing selected this stays empty, and the table is still built from it, which
            // replaces the old stack.
            INodeTab nodes;
            if (NodeSelection* selection = Selection()) {
                const int count = NodeSelGetCount(selection);
                for (int i = 0; i < count; ++i) {
                    INode* node = NodeSelGetNode(selection, i);
                    nodes.Append(1, &node);
                }
            }
            m_table.BuildStackTable(nodes);
            m_table.ExpandStackTable();
            BuildStackList();
            // Without enter, the table and list are rebuilt but no level is made current here.
            if (enter)
                EnterModifyStack();
            if (m_table.EditingActive())
                SetPinStack(IsPinStackChecked(), TRUE);
            else
                SetPinStack(FALSE, FALSE);
            ModifyTaskStackHoldSuspended suspended;
            if (m_table.ShownLevels() > 0 && m_table.NumLevels() > 0) {
                ModStackLevel* level = m_table.Level(0);
                // Level 0 holds the nodes themselves. Entry i goes to reference kFirstNodeRef + i,
                // so the slots are filled without gaps, in the entries' order.
                for (int i = 0; i < level->Count(); ++i)
                    m_refs.MakeRefByID(FOREVER, ModifyTaskRefs::kFirstNodeRef + i, level->Entry(i).node);
            }
        }
    } catch (...) {
        // A failure stops here, so the line after the handler still clears s_rebuilding. If the
        // flag stayed set, each later rebuild would be refused.
        DebugPrint("Modify task: the stack rebuild failed\n");
    }
    s_rebuilding = false;
}

// Empties the table without leaving the stack or refilling the list. The node references go first,
// then the table is built from no nodes.
void ModifyTask::ClearStackTable()
{
    {
        ModifyTaskStackHoldSuspended suspended;
        for (int i = m_refs.NumRefs() - 1; i >= ModifyTaskRefs::kFirstNodeRef; --i)
            m_refs.DeleteReference(i);
    }
    INodeTab none;
    m_table.BuildStackTable(none);
}

// Makes level 1 current, the first level below the nodes. The rollups are held meanwhile, so the
// pages that come and go cost one layout at the end.
void ModifyTask::EnterModifyStack()
{
    StackHoldRollupRedraw(true);
    m_table.SetCurrentStackLevel(1, false, true);
    RefreshNameAndColor();
    StackHoldRollupRedraw(false);
}

// Undoes the entering: clears and disables the name field, ends the editing, then updates the
// modifiers' enables.
void ModifyTask::LeaveModifyStack()
{
    if (m_nameEdit) {
        NameFieldFilling filling(m_fillingNameField);
        m_nameEdit->SetText("");
        m_nameEdit->Disable();
    }
    EndStackEditing();
    // At level 1 no modifier lies above the current one, so there is nothing to update. With level
    // 3 current and 6 shown, the call covers levels 1 to 5.
    if (!m_table.GetShowEndResult() && m_table.CurrentLevel() >= 2)
        m_table.UpdateModifierEnables(1, m_table.ShownLevels() - 1, true);
    RedrawViews();
}

void ModifyTask::EndStackEditing()
{
    m_table.EndStackEditing();
}

// ---- name and colour ----

void ModifyTask::RefreshNameAndColor()
{
    // The field takes typing only when m_groupHead is set, and shows that node's name. Otherwise
    // it is disabled, with the several-objects text or nothing in it.
    if (m_nameEdit) {
        NameFieldFilling filling(m_fillingNameField);
        if (m_groupHead) {
            m_nameEdit->SetText(m_groupHead->GetNodeName());
            m_nameEdit->Enable();
            Tab<INode*> nodes;
            if (NodeSelection* selection = Selection()) {
                for (int i = 0; i < NodeSelGetCount(selection); ++i) {
                    INode* node = NodeSelGetNode(selection, i);
                    nodes.Append(1, &node);
                }
            }
            // The option depends on the whole selection, not just on the node whose name is shown.
            m_nameEdit->SetOption(FindTopGroupHead(nodes) ? 1 : 0);
        } else {
            m_nameEdit->SetOption(0);
            m_nameEdit->SetText(m_severalNodes ? getResMgr()->getString(kSeveralObjectsText) : "");
            m_nameEdit->Disable();
        }
    }
    // All three tests are needed before Entry(0) is read: an empty selection can leave no levels,
    // or a level without entries. The first node alone decides the colour.
    if (m_table.ShownLevels() > 0 && m_table.NumLevels() > 0 && m_table.Level(0)->Count() > 0) {
        m_colorKnown = 1;
        INode* node = m_table.Level(0)->Entry(0).node;
        const TimeValue now = GetCOREInterface() ? GetCOREInterface()->GetTime() : 0;
        Object* object = node ? node->EvalWorldState(now).obj : nullptr;
        // The condition covers both tests, and an object exists only where node was not null, so
        // GetWireColour has a node to work on.
        m_swatchColor = object && object->UsesWireColor() ? node->GetWireColour() : kUnknownWireColor;
    } else {
        m_colorKnown = 0;
        m_swatchColor = GetActiveObjectColor();
    }
    // Only marks the swatch for painting. DrawColorSwatch later paints from the stored colour and
    // flag, so both must be set by now.
    if (HWND swatch = m_nameRollup ? GetDlgItem(m_nameRollup, kColorSwatch) : nullptr)
        InvalidateRect(swatch, nullptr, TRUE);
}

void ModifyTask::DrawColorSwatch(const DRAWITEMSTRUCT* draw)
{
    if (draw && static_cast<int>(draw->CtlID) == kColorSwatch)
        TaskHeader::DrawSwatch(draw->hDC, draw->rcItem, m_swatchColor, m_colorKnown != 0);
}

// Only the first node's object is asked whether it accepts a new colour. With an empty stack or no
// object the choice goes ahead.
void ModifyTask::OnColorSwatch()
{
    const bool shown = m_table.ShownLevels() > 0 && m_table.NumLevels() > 0 && m_table.Level(0)->Count() > 0;
    if (shown) {
        INode* node = m_table.Level(0)->Entry(0).node;
        const TimeValue now = GetCOREInterface() ? GetCOREInterface()->GetTime() : 0;
        Object* object = node ? node->EvalWorldState(now).obj : nullptr;
        if (object && !object->AcceptsWireColorChange())
            return;
    }
    SetSelectionWireColor(m_nameRollup);
    RefreshNameAndColor();
}

BOOL ModifyTask::AnswerToolTip(NMHDR* notice)
{
    // Any other notification is refused, so the caller can handle it; the cast below holds for
    // this code alone.
    if (!notice || static_cast<int>(notice->code) != kToolTipTextNotice)
        return FALSE;
    // The toolbar's tips name their tool by its window.
    auto* tip = reinterpret_cast<NMTTDISPINFOA*>(notice);
    HWND tool = reinterpret_cast<HWND>(notice->idFrom);
    // idFrom holds either a window handle or a plain control id. A live window is asked for its
    // id, anything else is taken as the id.
    const int id = IsWindow(tool) ? GetDlgCtrlID(tool) : static_cast<int>(notice->idFrom);
    // Emptied first, because a failed load must leave an empty text: the return value is read from
    // this buffer.
    tip->szText[0] = '\0';
    LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), tip->szText, sizeof tip->szText);
    // The text lies inside the notice itself, so nothing has to be freed. The instance is null
    // because lpszText is a string and not a resource id.
    tip->lpszText = tip->szText;
    tip->hinst = nullptr;
    return tip->szText[0] != '\0';
}

// ---- ModStackHost ----

IRollupWindow* ModifyTask::StackRollups()
{
    return m_rollups;
}

BOOL ModifyTask::StackTaskIsCurrent()
{
    return GetCurrentTaskId() == kTaskId;
}

// Reference 1 is the edited object's slot. A null object empties it, but only when m_edited shows
// that it is filled.
void ModifyTask::StackReferenceEditedObject(BaseObject* object)
{
    if (object)
        m_refs.MakeRefByID(FOREVER, 1, object);
    else if (m_refs.m_edited)
        m_refs.DeleteReference(1);
}

void ModifyTask::StackSetRedrawObject(BaseObject* object)
{
    // The object may be null, which detaches the callback. The flag is cleared just for a new
    // object, so that no earlier state carries over.
    m_redrawCallback.m_object = object;
    if (object)
        m_redrawCallback.ClearFlag();
}

void ModifyTask::StackLevelChanged()
{
    UpdateModifierButtons();
    RebuildStackList(FALSE, FALSE);
}

// Each hold needs its release: the layout put off in between is made up for only by the call with
// false.
void ModifyTask::StackHoldRollupRedraw(bool hold)
{
    if (!m_rollups)
        return;
    m_rollups->SetLayoutSuspended(hold);
    if (!hold)
        m_rollups->Layout(false);
}

// Paints what is already invalid at once, without waiting for the message loop.
void ModifyTask::StackUpdateTaskWindow()
{
    if (m_window)
        UpdateWindow(m_window);
}

void ModifyTask::StackShowEndResultButton(BOOL checked, BOOL pushButton)
{
    if (!m_showEndResultButton)
        return;
    m_showEndResultButton->SetType(pushButton ? CBT_PUSH : CBT_CHECK);
    m_showEndResultButton->SetButtonDownNotify(pushButton);
    m_showEndResultButton->SetCheck(checked);
}

// Made at the first request and kept. If that fails the core interface stands in, and the next
// call tries again.
Interface* ModifyTask::EditInterface()
{
    if (!m_editInterface)
        m_editInterface = NewTaskInterface(&m_redrawCallback);
    return m_editInterface ? m_editInterface : GetCOREInterface();
}

// ---- the stack table's operations the task forwards ----

void ModifyTask::EnableShowEndResult(BOOL available)
{
    m_table.EnableShowEndResult(available);
}

void ModifyTask::SetShowEndResult(BOOL on)
{
    m_table.SetShowEndResult(on);
}

// Up means towards level 1, down towards ShownLevels() - 1. At either end the level stays, though
// the views are still redrawn.
void ModifyTask::TaskStepStackLevel(BOOL up)
{
    const int current = m_table.CurrentLevel();
    if (up && current > 1) {
        m_table.SetCurrentStackLevel(current - 1, true, false);
        // The level is read again after the step, and the range covers the two levels stepped
        // between. Going up from 3 makes 2 current and updates 2 to 3; going down from 3 updates 3
        // to 4.
        if (!m_table.GetShowEndResult())
            m_table.UpdateModifierEnables(m_table.CurrentLevel(), m_table.CurrentLevel() + 1, false);
    } else if (!up && current < m_table.ShownLevels() - 1) {
        m_table.SetCurrentStackLevel(current + 1, true, true);
        if (!m_table.GetShowEndResult())
            m_table.UpdateModifierEnables(m_table.CurrentLevel() - 1, m_table.CurrentLevel(), false);
    }
    RedrawViews();
}

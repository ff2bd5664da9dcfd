// The Edit Named Selections dialogs (templates 335 to 338 in
// NamedSelSetEditDialog.rc).
#include <select/NamedSelSetEdit.h>

#include <select/NamedSelSets.h>
#include <select/SelectByName.h>

#include <services/CmdPanelServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/HitByNameDlg.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace NamedSelEdit {
namespace {

// A null name gives the module of the executable itself, so the dialog templates must be among its
// resources.
HINSTANCE ProgramInstance()
{
    return GetModuleHandleA(nullptr);
}

void Enable(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

HWND SetList(HWND dialog)
{
    return GetDlgItem(dialog, Ids::kSets);
}

HWND ObjectList(HWND dialog)
{
    return GetDlgItem(dialog, Ids::kObjects);
}

void WantReturn(HWND dialog, int id)
{
    // The interface taken from the control has to be given back with ReleaseICustEdit. The
    // CC_EDIT_ENTER handlers below rely on the Return key being wanted here.
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, id))) {
        edit->WantReturn(TRUE);
        ReleaseICustEdit(edit);
    }
}

// The item data of the selected entries of a list box, in list-box order.
std::vector<LRESULT> SelectedData(HWND list)
{
    std::vector<LRESULT> data;
    const LRESULT count = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    // Covers both an empty selection and LB_ERR, which is negative and would otherwise become a
    // huge vector size.
    if (count <= 0)
        return data;
    std::vector<int> rows(static_cast<size_t>(count));
    const LRESULT got =
        SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rows.data()));
    // If LB_GETSELITEMS fails, `got` is negative and the loop does not run.
    for (LRESULT i = 0; i < got; ++i)
        data.push_back(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(rows[static_cast<size_t>(i)]), 0));
    return data;
}

// The item data of the sets list is the index of the set in its owner, not the row, so the two may
// differ. The order follows the rows, which decides which set counts as A and which as B in a
// subtraction.
std::vector<int> SelectedIndexes(HWND dialog)
{
    std::vector<int> indexes;
    for (LRESULT data : SelectedData(SetList(dialog)))
        indexes.push_back(static_cast<int>(data));
    return indexes;
}

// Adds an entry with its item data; answers its row.
LRESULT AddRow(HWND list, const char* text, LPARAM data)
{
    const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Negative answers are LB_ERR and LB_ERRSPACE. The data goes to the answered row because a
    // sorted list box may insert the text anywhere, not just at the end.
    if (row >= 0)
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), data);
    return row;
}

// The shared rule of both dialogs for the name field and buttons
// 1391-1396 over the selected sets.
void EnableForSelection(HWND dialog, int selected, const char* onlyName)
{
    // With one set selected, the name field, Delete and Add are on. With two, the name field goes
    // blank and off, and both subtractions, Combine and Intersect come on. With three, the
    // subtractions go off again, since they need exactly an A and a B.
    Enable(dialog, Ids::kName, selected == 1);
    SetDlgItemTextA(dialog, Ids::kName, selected == 1 && onlyName ? onlyName : "");
    Enable(dialog, Ids::kDelete, selected >= 1);
    Enable(dialog, Ids::kAdd, selected >= 1);
    Enable(dialog, Ids::kSubtractAB, selected == 2);
    Enable(dialog, Ids::kSubtractBA, selected == 2);
    Enable(dialog, Ids::kCombine, selected >= 2);
    Enable(dialog, Ids::kIntersect, selected >= 2);
}

std::string NameFieldText(HWND dialog)
{
    char text[kNameMax + 1] = {};
    // The count includes the terminator, so longer text is cut to kNameMax characters.
    GetDlgItemTextA(dialog, Ids::kName, text, kNameMax + 1);
    return text;
}

// ---- the object level (dialog 335) ----

NamedSelSetList* ListOf(HWND dialog)
{
    // Null until WM_INITDIALOG has stored the list pointer, which is why ObjectLevelProc tests it
    // before handling other messages.
    return reinterpret_cast<NamedSelSetList*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

NodeNamedSelSet* SetAt(NamedSelSetList* list, int i)
{
    // Answers null both for an index out of range and for an empty slot in m_sets, so callers test
    // the result rather than the index.
    return i >= 0 && i < list->m_sets.Count() ? list->m_sets[i] : nullptr;
}

// The nodes common to every selected set, in the first set's order.
Tab<INode*> CommonNodes(NamedSelSetList* list, const std::vector<int>& indexes)
{
    Tab<INode*> nodes;
    if (indexes.empty() || !SetAt(list, indexes[0]))
        return nodes;
    SetAt(list, indexes[0])->LiveNodes(nodes);
    for (size_t k = 1; k < indexes.size(); ++k) {
        NodeNamedSelSet* set = SetAt(list, indexes[k]);
        // Runs backwards so that deleting entry i does not move the entries still to be checked.
        // Sets {a, b, c} and {c, a} leave a, c. A set that is missing matches nothing and so
        // empties the result.
        for (int i = nodes.Count() - 1; i >= 0; --i) {
            if (!set || set->FindNode(nodes[i]) < 0)
                nodes.Delete(i, 1);
        }
    }
    return nodes;
}

// Rebuilds everything that depends on the selected sets: the objects they share, the name field
// and the buttons. The handlers call it after changing sets or the selection.
void UpdateObjectLevel(HWND dialog)
{
    NamedSelSetList* list = ListOf(dialog);
    const std::vector<int> indexes = SelectedIndexes(dialog);
    HWND objects = ObjectList(dialog);
    SendMessageA(objects, LB_RESETCONTENT, 0, 0);
    const Tab<INode*> common = CommonNodes(list, indexes);
    // The rows carry the node pointers themselves, which OnRemove and the picker's Filter cast
    // back.
    for (int i = 0; i < common.Count(); ++i)
        AddRow(objects, common[i]->GetNodeName(), reinterpret_cast<LPARAM>(common[i]));
    // Resetting the list also dropped its selection, so Remove goes off until the user picks
    // objects again.
    Enable(dialog, Ids::kRemove, SendMessageA(objects, LB_GETSELCOUNT, 0, 0) > 0);
    NodeNamedSelSet* only = indexes.size() == 1 ? SetAt(list, indexes[0]) : nullptr;
    EnableForSelection(dialog, static_cast<int>(indexes.size()), only ? only->m_name.data() : nullptr);
}

void FillSets(HWND dialog)
{
    NamedSelSetList* list = ListOf(dialog);
    HWND sets = SetList(dialog);
    SendMessageA(sets, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < list->m_sets.Count(); ++i) {
        // Empty slots get no row, and the row stores i so that it still leads to the right slot.
        if (list->m_sets[i])
            AddRow(sets, list->m_sets[i]->m_name.data(), i);
    }
    // The refill left no set selected, so this also clears the objects list and the name field.
    UpdateObjectLevel(dialog);
}

void OnRename(HWND dialog)
{
    NamedSelSetList* list = ListOf(dialog);
    // Read once up front, because UpdateObjectLevel overwrites the field at the end.
    const std::string name = NameFieldText(dialog);
    HWND sets = SetList(dialog);
    for (int index : SelectedIndexes(dialog)) {
        NodeNamedSelSet* set = SetAt(list, index);
        if (!set)
            continue;
        set->Rename(name.c_str());
        // A list box cannot change the text of a row, so the row is found by its set index,
        // deleted and added again with the same index. It may land elsewhere in a sorted list.
        for (LRESULT row = 0; row < SendMessageA(sets, LB_GETCOUNT, 0, 0); ++row) {
            if (SendMessageA(sets, LB_GETITEMDATA, static_cast<WPARAM>(row), 0) == index) {
                SendMessageA(sets, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
                break;
            }
        }
        const LRESULT row = AddRow(sets, name.c_str(), index);
        // The deleted row took its selection with it, so the new one is selected in its place.
        SendMessageA(sets, LB_SETSEL, TRUE, row);
    }
    // LB_SETSEL sends no LBN_SELCHANGE to the dialog, so the refresh has to be called directly.
    UpdateObjectLevel(dialog);
}

void OnDelete(HWND dialog)
{
    NamedSelSetList* list = ListOf(dialog);
    std::vector<int> indexes = SelectedIndexes(dialog);
    // Highest index first: with 1 and 4 selected, deleting 4 cannot shift 1, whereas deleting 1
    // first could leave 4 pointing at another set.
    std::sort(indexes.rbegin(), indexes.rend());
    for (int index : indexes) {
        if (SetAt(list, index))
            list->DeleteSetAt(index);
    }
    // The remaining sets may have new indexes, so the rows are rebuilt with fresh item data.
    FillSets(dialog);
}

// The union of the selected sets' nodes, in list-box order then node order.
Tab<INode*> UnionNodes(NamedSelSetList* list, const std::vector<int>& indexes)
{
    Tab<INode*> nodes;
    std::unordered_set<INode*> seen;
    for (int index : indexes) {
        NodeNamedSelSet* set = SetAt(list, index);
        if (!set)
            continue;
        Tab<INode*> live;
        set->LiveNodes(live);
        for (int i = 0; i < live.Count(); ++i) {
            // insert answers true in `second` just the first time a node is seen, so {a, b} and
            // {b, c} give a, b, c.
            if (seen.insert(live[i]).second)
                nodes.Append(1, &live[i]);
        }
    }
    return nodes;
}

void OnMakeSet(HWND dialog, bool intersect)
{
    std::string name;
    // Cancelling the name dialog leaves the sets untouched. The dialog passed here is also the one
    // whose list is searched for duplicate names.
    if (!AskNewSetName(dialog, intersect ? Ids::kIntersectNameTemplate : Ids::kMergeNameTemplate, name))
        return;
    NamedSelSetList* list = ListOf(dialog);
    const std::vector<int> indexes = SelectedIndexes(dialog);
    const Tab<INode*> nodes = intersect ? CommonNodes(list, indexes) : UnionNodes(list, indexes);
    list->AppendSet(new NodeNamedSelSet(nodes, name.c_str()));
    FillSets(dialog);
}

// Removes every node of `nodes` from the set.
void RemoveNodes(NodeNamedSelSet* set, const Tab<INode*>& nodes)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        const int entry = set->FindNode(nodes[i]);
        // FindNode answers a negative number for nodes the set does not hold; those are skipped.
        if (entry >= 0)
            set->RemoveEntry(entry);
    }
    // Done once after the whole batch rather than after each removal.
    set->m_nodes.Shrink();
}

void OnSubtract(HWND dialog, bool aMinusB)
{
    NamedSelSetList* list = ListOf(dialog);
    const std::vector<int> indexes = SelectedIndexes(dialog);
    if (indexes.size() != 2)
        return; // the buttons are disabled otherwise
    // A is the upper of the two selected rows and B the lower.
    NodeNamedSelSet* a = SetAt(list, indexes[0]);
    NodeNamedSelSet* b = SetAt(list, indexes[1]);
    if (!a || !b)
        return;
    // The target is changed in place and the other set keeps its nodes. With A {a, b, c} and B {b,
    // d}, A minus B leaves A as {a, c}, and B minus A leaves B as {d}.
    NodeNamedSelSet* target = aMinusB ? a : b;
    Tab<INode*> taken;
    (aMinusB ? b : a)->LiveNodes(taken);
    RemoveNodes(target, taken);
    // A subtraction can take the last node from the target, so `a`, `b` and `target` must not be
    // used after this call.
    list->RemoveEmptySets();
    FillSets(dialog);
}

void OnRemove(HWND dialog)
{
    NamedSelSetList* list = ListOf(dialog);
    // The nodes are gathered before any set changes, because the refresh below resets the list
    // they are read from.
    Tab<INode*> nodes;
    for (LRESULT data : SelectedData(ObjectList(dialog))) {
        auto* node = reinterpret_cast<INode*>(data);
        nodes.Append(1, &node);
    }
    for (int index : SelectedIndexes(dialog)) {
        if (NodeNamedSelSet* set = SetAt(list, index))
            RemoveNodes(set, nodes);
    }
    // When empty sets were removed, the stored indexes may be out of date and the sets list is
    // rebuilt, which drops its selection. Otherwise the selection stays and just the objects are
    // refreshed.
    if (list->RemoveEmptySets())
        FillSets(dialog);
    else
        UpdateObjectLevel(dialog);
}

// Select Objects as the Add button's picker: nodes not shown in list 1105,
// appended to every selected set.
class AddObjectsCallback : public HitByNameDlgCallback {
  public:
    const char* Title() override { return "Add to Named Selection"; }
    const char* ButtonText() override { return "Add"; }
    BOOL UseFilter() override { return TRUE; }
    // The objects list shows what all the selected sets share, so a node held by some of them is
    // still offered. With {a, b} and {b} selected, b is hidden and a can be picked.
    BOOL Filter(INode* node) override
    {
        HWND objects = ObjectList(m_dialog);
        const LRESULT count = SendMessageA(objects, LB_GETCOUNT, 0, 0);
        for (LRESULT row = 0; row < count; ++row) {
            if (SendMessageA(objects, LB_GETITEMDATA, static_cast<WPARAM>(row), 0) == reinterpret_cast<LRESULT>(node))
                return FALSE;
        }
        return TRUE;
    }
    BOOL UseProcedure() override { return TRUE; }
    void Procedure(Tab<INode*>& nodes) override
    {
        NamedSelSetList* list = ListOf(m_dialog);
        for (int index : SelectedIndexes(m_dialog)) {
            NodeNamedSelSet* set = SetAt(list, index);
            for (int i = 0; set && i < nodes.Count(); ++i) {
                // A picked node may already be in some of the selected sets, so each set is asked
                // first and no set gets a node twice.
                if (set->FindNode(nodes[i]) < 0)
                    set->AppendNode(nodes[i]);
            }
        }
    }

    HWND m_dialog = nullptr;
};

void OnAdd(HWND dialog)
{
    AddObjectsCallback callback;
    // Must be set before the picker runs, since Filter and Procedure read both lists through this
    // handle.
    callback.m_dialog = dialog;
    SelectByName::RunSelectObjectsDialog(dialog, ProgramInstance(), &callback);
    UpdateObjectLevel(dialog);
}

void EndObjectLevel(HWND dialog, bool accept)
{
    NamedSelSetList* list = ListOf(dialog);
    // The list must not keep the handle of a dialog that is about to be destroyed.
    list->m_dialog = nullptr;
    // EndDialog marks the dialog for closing; the window goes after the procedure returns, so the
    // steps below still run.
    EndDialog(dialog, accept ? IDOK : IDCANCEL);
    if (accept) {
        // Closes the undo step that OnOpen began: Accept turns the whole session into one undo
        // entry, and Cancel takes back the edits made since the dialog opened. Either one must
        // follow each Begin.
        theHold.Accept(kUndoLabel);
        list->RefreshNamedSelSetList();
    } else {
        theHold.Cancel();
    }
}

bool OnObjectLevelCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case IDOK:
    case IDCANCEL:
        EndObjectLevel(dialog, id == IDOK);
        return true;
    case Ids::kSets:
        // Other notifications from the list also count as handled but change nothing.
        if (code == LBN_SELCHANGE)
            UpdateObjectLevel(dialog);
        return true;
    case Ids::kObjects:
        if (code == LBN_SELCHANGE)
            Enable(dialog, Ids::kRemove, SendMessageA(ObjectList(dialog), LB_GETSELCOUNT, 0, 0) > 0);
        return true;
    case Ids::kDelete:
        OnDelete(dialog);
        return true;
    case Ids::kCombine:
    case Ids::kIntersect:
        OnMakeSet(dialog, id == Ids::kIntersect);
        return true;
    case Ids::kSubtractAB:
    case Ids::kSubtractBA:
        OnSubtract(dialog, id == Ids::kSubtractAB);
        return true;
    case Ids::kAdd:
        OnAdd(dialog);
        return true;
    case Ids::kRemove:
        OnRemove(dialog);
        return true;
    default:
        return false;
    }
}

// ---- the sub-object level (dialog 338) ----

std::string TaskSetName(int index)
{
    // Zero-filled, so a name the task does not write reads as an empty string.
    char name[kNameMax + 1] = {};
    TaskGetSubObjectNamedSetName(index, name, kNameMax + 1);
    return name;
}

void UpdateSubObjectLevel(HWND dialog)
{
    const std::vector<int> indexes = SelectedIndexes(dialog);
    // Kept in a local string so that the pointer given to EnableForSelection stays valid during
    // the call.
    const std::string only = indexes.size() == 1 ? TaskSetName(indexes[0]) : std::string();
    EnableForSelection(dialog, static_cast<int>(indexes.size()), only.c_str());
}

void FillTaskSets(HWND dialog)
{
    HWND sets = SetList(dialog);
    SendMessageA(sets, LB_RESETCONTENT, 0, 0);
    const int count = TaskGetNumSubObjectNamedSets();
    // The row stores the task's own set number, which the rename and combine calls need.
    for (int i = 0; i < count; ++i)
        AddRow(sets, TaskSetName(i).c_str(), i);
    UpdateSubObjectLevel(dialog);
}

void OnTaskRename(HWND dialog)
{
    const std::vector<int> indexes = SelectedIndexes(dialog);
    if (indexes.empty())
        return;
    const std::string name = NameFieldText(dialog);
    // The name field is enabled for a single selected set, so the first index is the one meant.
    TaskRenameSubObjectNamedSet(indexes[0], name.c_str());
    FillTaskSets(dialog);
    // The refill dropped the selection, so the renamed set is looked up by its text. The start
    // value -1 makes the search cover the whole list; the match ignores case.
    const LRESULT row = SendMessageA(SetList(dialog), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name.c_str()));
    if (row >= 0)
        SendMessageA(SetList(dialog), LB_SETSEL, TRUE, row);
    // Needed a second time, because FillTaskSets ran its own refresh while nothing was selected.
    UpdateSubObjectLevel(dialog);
}

void OnTaskDelete(HWND dialog)
{
    // Names are collected before the first removal, since a removal may renumber the sets and the
    // indexes would then give the wrong names.
    std::vector<std::string> names;
    for (int index : SelectedIndexes(dialog))
        names.push_back(TaskSetName(index));
    for (const std::string& name : names)
        TaskRemoveNamedSubSel(name.c_str());
    FillTaskSets(dialog);
}

// The task's combine modes.
constexpr int kTaskCombine = 1;
constexpr int kTaskIntersect = 2;
constexpr int kTaskSubtract = 3;

void OnTaskMakeSet(HWND dialog, bool intersect)
{
    std::string name;
    if (!AskNewSetName(dialog, intersect ? Ids::kIntersectNameTemplate : Ids::kMergeNameTemplate, name))
        return;
    const std::vector<int> indexes = SelectedIndexes(dialog);
    // The task builds the new set from the indexes, so they have to be read while the list still
    // matches the task's numbering, before the refill.
    TaskCombineSubObjectNamedSets(name.c_str(), indexes.data(), static_cast<int>(indexes.size()),
                                  intersect ? kTaskIntersect : kTaskCombine);
    FillTaskSets(dialog);
}

// The result takes the name of the set subtracted from; deleting by that
// name then removes the first entry of it, the operand itself.
void OnTaskSubtract(HWND dialog, bool aMinusB)
{
    std::vector<int> indexes = SelectedIndexes(dialog);
    if (indexes.size() != 2)
        return;
    // The first index is the set subtracted from. If the rows hold 3 and 1, A minus B passes {3,
    // 1} and B minus A passes {1, 3}, with the name taken from set 1.
    if (!aMinusB)
        std::swap(indexes[0], indexes[1]);
    const std::string name = TaskSetName(indexes[0]);
    // Combining comes before removing, because the operand must still exist and both indexes must
    // still be right.
    TaskCombineSubObjectNamedSets(name.c_str(), indexes.data(), static_cast<int>(indexes.size()), kTaskSubtract);
    TaskRemoveNamedSubSel(name.c_str());
    FillTaskSets(dialog);
}

void EndSubObjectLevel(HWND dialog, bool accept)
{
    // Ends in the same way as the object level, but the task is told of the change instead of the
    // list.
    EndDialog(dialog, accept ? IDOK : IDCANCEL);
    if (accept) {
        theHold.Accept(kUndoLabel);
        TaskSubObjectNamedSetsChanged();
    } else {
        theHold.Cancel();
    }
}

bool OnSubObjectLevelCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case IDOK:
    case IDCANCEL:
        EndSubObjectLevel(dialog, id == IDOK);
        return true;
    case Ids::kSets:
        if (code == LBN_SELCHANGE)
            UpdateSubObjectLevel(dialog);
        return true;
    case Ids::kDelete:
        OnTaskDelete(dialog);
        return true;
    case Ids::kCombine:
    case Ids::kIntersect:
        OnTaskMakeSet(dialog, id == Ids::kIntersect);
        return true;
    case Ids::kSubtractAB:
    case Ids::kSubtractBA:
        OnTaskSubtract(dialog, id == Ids::kSubtractAB);
        return true;
    default:
        return false;
    }
}

// ---- the name dialogs (336, 337) ----

INT_PTR CALLBACK NameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The user data points to the caller's string, which supplies the first text and receives the
    // result. It is null for messages that arrive before WM_INITDIALOG, and those are left to the
    // default handling.
    auto* name = reinterpret_cast<std::string*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        name = reinterpret_cast<std::string*>(lParam);
        SetDlgItemTextA(dialog, Ids::kName, name->c_str());
        WantReturn(dialog, Ids::kName);
        SetFocus(GetDlgItem(dialog, Ids::kName));
        // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move
        // the focus to its own choice.
        return FALSE;
    }
    if (!name)
        return FALSE;
    // The OK button and the Return key in the name field both confirm.
    const bool ok = (message == WM_COMMAND && LOWORD(wParam) == IDOK) || message == CC_EDIT_ENTER;
    if (ok) {
        *name = NameFieldText(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if ((message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE) {
        // The caller's string is not written on this path.
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

bool NameIsListed(HWND parent, const std::string& name)
{
    HWND sets = SetList(parent);
    const LRESULT count = SendMessageA(sets, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        const LRESULT length = SendMessageA(sets, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
        if (length < 0)
            continue;
        // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes. For "Left" the length is
        // 4, the buffer holds 5, and the resize cuts it back to 4; without that, the extra null
        // character would make the comparison fail.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(sets, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length));
        if (text == name)
            return true;
    }
    return false;
}

// Both procedures begin their undo step when the dialog opens.
void OnOpen(HWND dialog)
{
    // The matching Accept or Cancel is in EndObjectLevel and EndSubObjectLevel.
    theHold.Begin();
    WantReturn(dialog, Ids::kName);
}

} // namespace

INT_PTR CALLBACK ObjectLevelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* list = reinterpret_cast<NamedSelSetList*>(lParam);
        // Stored before FillSets, which reaches the list through ListOf.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        OnOpen(dialog);
        list->m_dialog = dialog;
        FillSets(dialog);
        return TRUE;
    }
    if (!ListOf(dialog))
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return OnObjectLevelCommand(dialog, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case CC_EDIT_ENTER:
        // The low word names the control, so Return in the name field renames the selected set.
        if (LOWORD(wParam) == Ids::kName)
            OnRename(dialog);
        return TRUE;
    case WM_CLOSE:
        // Closing the window counts as Cancel and takes back the edits.
        EndObjectLevel(dialog, false);
        return TRUE;
    default:
        return FALSE;
    }
}

// Keeps no user data: the sets belong to the task and are asked for through its functions, so no
// test for a stored pointer is needed.
INT_PTR CALLBACK SubObjectLevelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        OnOpen(dialog);
        FillTaskSets(dialog);
        return TRUE;
    case WM_COMMAND:
        return OnSubObjectLevelCommand(dialog, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case CC_EDIT_ENTER:
        if (LOWORD(wParam) == Ids::kName)
            OnTaskRename(dialog);
        return TRUE;
    case WM_CLOSE:
        EndSubObjectLevel(dialog, false);
        return TRUE;
    default:
        return FALSE;
    }
}

bool AskNewSetName(HWND parent, int templateId, std::string& name)
{
    // Asks again until the name is unused or the user cancels. `name` keeps the refused text, so
    // it shows up again for editing. The parent must be a dialog with the sets list, because
    // NameIsListed reads its rows.
    for (;;) {
        if (ModalDialogBoxA(ProgramInstance(), MAKEINTRESOURCEA(templateId), parent, NameProc,
                            reinterpret_cast<LPARAM>(&name)) != IDOK)
            return false;
        if (!NameIsListed(parent, name))
            return true;
        ModalMessageBoxA(parent, kDuplicateNameText, kDuplicateNameCaption, MB_OK | MB_ICONWARNING);
    }
}

void ShowEditNamedSelections(HWND owner)
{
    // The custom control classes must be registered before a template that uses them can be
    // created.
    InitCustomControls(ProgramInstance());
    // Above level 0 the task's own sub-object sets are edited; at level 0 it is the named sets of
    // nodes.
    if (TaskGetSubObjectLevel() > 0) {
        ModalDialogBoxA(ProgramInstance(), MAKEINTRESOURCEA(Ids::kSubObjectTemplate), owner, SubObjectLevelProc, 0);
        return;
    }
    NamedSelSetList* list = Selection::GetNamedSelSetList();
    if (!list)
        return;
    ModalDialogBoxA(ProgramInstance(), MAKEINTRESOURCEA(Ids::kObjectTemplate), owner, ObjectLevelProc,
                    reinterpret_cast<LPARAM>(list));
}

} // namespace NamedSelEdit

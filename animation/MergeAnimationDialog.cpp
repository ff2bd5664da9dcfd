// Merge Animation's dialog (218 of resource module 3): the merged nodes to
// take the animation from, what to transfer, the method and, for pasted
// keys, the placement, the source range and the target time.  Every choice
// goes into the options at once; Cancel puts them back.
#include <animation/MergeAnimation.h>

#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/INode.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <lexari/ResourceManager.h>

#include <climits>

namespace {

// Runs a modal dialog that edits the program-wide merge options in place and hands back one chosen
// node. MergeAnimationDialog keeps a state struct on its stack and passes its address with the
// init message; the procedure stores it in the dialog's user slot and passes it on to the
// handlers. Setup takes a snapshot of the options and fills the list before the range, because the
// range depends on the selected line. Check boxes and radio buttons write to the options when
// clicked, while the spinners are read only on OK. Cancel copies the snapshot back.
constexpr int kMergeResourceModule = 3;
constexpr int kMergeDialog = 218;
constexpr int kNodeList = 1652;
constexpr int kTargetName = 1658;
constexpr int kGetRange = 1659;
constexpr int kStartSpinner = 1649;
constexpr int kStartEdit = 1648;
constexpr int kEndSpinner = 1651;
constexpr int kEndEdit = 1650;
constexpr int kTargetTimeSpinner = 1657;
constexpr int kTargetTimeEdit = 1656;
// The controls that only pasted keys use (besides the spinners and the
// placement buttons).
constexpr int kFirstPasteControl = 1659;
// The enabling loop includes both ends, so it covers the five ids 1659 to 1663, the first being
// the button that fetches the range.
constexpr int kLastPasteControl = 1663;
constexpr TimeValue kTargetTimeStep = 10;
constexpr float kRangeSpinnerScale = 10.0f;

// Ties a check box to the option it sets through a pointer to member, so one table serves both the
// initial state and the clicks.
struct MergeCheck {
    int id;
    BOOL MergeAnimationOptions::*option;
};
const MergeCheck kMergeChecks[] = {
    {1653, &MergeAnimationOptions::includeChildren}, {1643, &MergeAnimationOptions::transform},
    {1644, &MergeAnimationOptions::modifiers},       {1646, &MergeAnimationOptions::materials},
    {1645, &MergeAnimationOptions::objects},         {1647, &MergeAnimationOptions::visibility}};
const int kMergeSpinners[] = {kStartSpinner, kEndSpinner, kTargetTimeSpinner};

// Lives on the stack of MergeAnimationDialog for the length of the modal call. The node pointers
// are borrowed, and `source` stays null until OK is pressed.
struct MergeDialogState {
    INode* mergedRoot;
    INode* target;
    INode* source;
    MergeAnimationOptions saved;
};

// Hands back the spinner interface still held, so the caller has to release it; null when the
// dialog has no such control.
ISpinnerControl* SetUpMergeSpinner(HWND dialog, int spinner, int edit, int low, int high, TimeValue value, float scale)
{
    ISpinnerControl* control = GetISpinner(GetDlgItem(dialog, spinner));
    if (!control)
        return nullptr;
    control->SetScale(scale);
    control->SetLimits(low, high, FALSE);
    control->LinkToEdit(GetDlgItem(dialog, edit), EDITTYPE_TIME);
    control->SetValue(static_cast<int>(value), FALSE);
    return control;
}

// Callers pass the option's current value as `fallback`, so a missing spinner leaves that option
// as it was.
TimeValue SpinnerTime(HWND dialog, int spinner, TimeValue fallback)
{
    ISpinnerControl* control = GetISpinner(GetDlgItem(dialog, spinner));
    if (!control)
        return fallback;
    const TimeValue value = control->GetIVal();
    ReleaseISpinner(control);
    return value;
}

void SetSpinnerTime(HWND dialog, int spinner, TimeValue value)
{
    if (ISpinnerControl* control = GetISpinner(GetDlgItem(dialog, spinner))) {
        control->SetValue(static_cast<int>(value), FALSE);
        ReleaseISpinner(control);
    }
}

INode* ChosenNode(HWND dialog)
{
    const LRESULT line = SendDlgItemMessageA(dialog, kNodeList, LB_GETCURSEL, 0, 0);
    // LB_ERR means no line is selected; callers then get null and decide themselves what stands in
    // for it.
    if (line == LB_ERR)
        return nullptr;
    return reinterpret_cast<INode*>(SendDlgItemMessageA(dialog, kNodeList, LB_GETITEMDATA, line, 0));
}

// The key range of the chosen line's node (of the merged root when none is
// chosen) into the range spinners; the animation range when it has none.
void ShowSourceRange(HWND dialog, const MergeDialogState& state)
{
    INode* node = ChosenNode(dialog);
    // Uses the include flags as they stand at this moment. Ticking a check box afterwards does not
    // refresh the spinners; the range button does.
    Interval range = GetMergeSourceKeyRange(MergeOptions(), node ? node : state.mergedRoot);
    if (range.Empty())
        range = Interval(CmdGetAnimStart(), CmdGetAnimEnd());
    SetSpinnerTime(dialog, kStartSpinner, range.Start());
    SetSpinnerTime(dialog, kEndSpinner, range.End());
}

// Called on opening and whenever the method changes, so the paste-only controls follow the method.
// The spinners are switched through their own interface, their edit fields as plain windows.
void EnableMergeCopyControls(HWND dialog, bool on)
{
    const BOOL enable = on ? TRUE : FALSE;
    for (int id = kFirstPasteControl; id <= kLastPasteControl; ++id)
        EnableWindow(GetDlgItem(dialog, id), enable);
    for (int id : {kMergeRelative, kMergeAbsolute, kStartEdit, kEndEdit, kTargetTimeEdit})
        EnableWindow(GetDlgItem(dialog, id), enable);
    for (int spinner : kMergeSpinners) {
        if (ISpinnerControl* control = GetISpinner(GetDlgItem(dialog, spinner))) {
            control->Enable(enable);
            ReleaseISpinner(control);
        }
    }
}

void FillNodeList(HWND dialog, const MergeDialogState& state)
{
    Tab<INode*> nodes;
    CollectMergeNodes(state.mergedRoot, nodes);
    HWND list = GetDlgItem(dialog, kNodeList);
    for (int i = 0; i < nodes.Count(); ++i) {
        // The list box answers with the line it really used, which differs from `i` if the list is
        // sorted. The node pointer is therefore stored under the returned line; a negative answer
        // means the string was not added.
        const LRESULT line = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(nodes[i]->GetNodeName()));
        if (line >= 0)
            SendMessageA(list, LB_SETITEMDATA, line, reinterpret_cast<LPARAM>(nodes[i]));
    }
    const char* targetName = state.target ? state.target->GetNodeName() : "";
    // LB_FINDSTRING matches prefixes without regard to case, and -1 starts at the top. For a
    // target named "Arm" a line "arm01" is selected if it comes before "Arm".
    const LRESULT match =
        SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(targetName));
    if (match != LB_ERR)
        SendMessageA(list, LB_SETCURSEL, match, 0);
    SetDlgItemTextA(dialog, kTargetName, targetName);
}

void OpenMergeDialog(HWND dialog, MergeDialogState& state)
{
    MergeAnimationOptions& options = MergeOptions();
    state.saved = options;
    FillNodeList(dialog, state);
    // The zero is only a placeholder: ShowSourceRange overwrites both range spinners below. The
    // range of an earlier run is not shown again, whereas the target time is.
    ReleaseISpinner(SetUpMergeSpinner(dialog, kStartSpinner, kStartEdit, INT_MIN, INT_MAX, 0, kRangeSpinnerScale));
    ReleaseISpinner(SetUpMergeSpinner(dialog, kEndSpinner, kEndEdit, INT_MIN, INT_MAX, 0, kRangeSpinnerScale));
    ShowSourceRange(dialog, state);
    ISpinnerControl* target = SetUpMergeSpinner(dialog, kTargetTimeSpinner, kTargetTimeEdit, INT_MIN, INT_MAX,
                                                options.targetTime, static_cast<float>(kTargetTimeStep));
    ReleaseISpinner(target);
    for (const MergeCheck& check : kMergeChecks)
        CheckDlgButton(dialog, check.id, options.*check.option ? BST_CHECKED : BST_UNCHECKED);
    // The stored method and placement are themselves control ids, so they can be passed directly
    // as the button to check. The first two ids bound the group in which the other button is
    // cleared.
    CheckRadioButton(dialog, kMergeReplaceControllers, kMergePasteKeys, options.method);
    CheckRadioButton(dialog, kMergeRelative, kMergeAbsolute, options.placement);
    EnableMergeCopyControls(dialog, options.method == kMergePasteKeys);
    CenterWindow(dialog, GetParent(dialog));
}

// Answers false for an id that is not in the table, which lets the command handler report the
// message as not handled.
bool TakeCheck(HWND dialog, int id)
{
    for (const MergeCheck& check : kMergeChecks) {
        if (check.id == id) {
            MergeOptions().*check.option = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? TRUE : FALSE;
            return true;
        }
    }
    return false;
}

// Everything is read before EndDialog, while the controls still exist. The chosen node goes into
// the state, the times into the shared options.
void FinishMergeDialog(HWND dialog, MergeDialogState& state)
{
    MergeAnimationOptions& options = MergeOptions();
    state.source = ChosenNode(dialog);
    options.rangeStart = SpinnerTime(dialog, kStartSpinner, options.rangeStart);
    options.rangeEnd = SpinnerTime(dialog, kEndSpinner, options.rangeEnd);
    options.targetTime = SpinnerTime(dialog, kTargetTimeSpinner, options.targetTime);
    EndDialog(dialog, 1);
}

INT_PTR OnMergeCommand(HWND dialog, MergeDialogState& state, int id)
{
    MergeAnimationOptions& options = MergeOptions();
    switch (id) {
    case kMergeReplaceControllers:
    case kMergePasteKeys:
        options.method = id;
        EnableMergeCopyControls(dialog, id == kMergePasteKeys);
        return TRUE;
    case kMergeRelative:
    case kMergeAbsolute:
        options.placement = id;
        return TRUE;
    case kGetRange:
        ShowSourceRange(dialog, state);
        return TRUE;
    case IDOK:
        FinishMergeDialog(dialog, state);
        return TRUE;
    case IDCANCEL:
        // Restores the whole struct, which undoes all check box and radio clicks at once. The
        // spinners need no undoing, as they have not been read on this path.
        options = state.saved;
        EndDialog(dialog, 0);
        return TRUE;
    // List box notifications end up here as well and find no table row, so picking another line
    // changes neither the options nor the range spinners.
    default:
        return TakeCheck(dialog, id) ? TRUE : FALSE;
    }
}

INT_PTR CALLBACK MergeAnimationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<MergeDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        OpenMergeDialog(dialog, *reinterpret_cast<MergeDialogState*>(lParam));
        return TRUE;
    }
    // Messages that arrive before WM_INITDIALOG find the user slot still null and are left to the
    // default handling.
    if (message != WM_COMMAND || !state)
        return FALSE;
    return OnMergeCommand(dialog, *state, LOWORD(wParam));
}

} // namespace

// Any answer other than 1 counts as Cancel, so a dialog that ends in another way also gives 0 and
// a null source. `source` itself may be null if the caller does not want the node.
int MergeAnimationDialog(HWND parent, INode* mergedRoot, INode* target, INode** source)
{
    MergeDialogState state = {mergedRoot, target, nullptr, MergeOptions()};
    const INT_PTR answer = ModalDialogBoxA(getResMgr()->getHInst(kMergeResourceModule), MAKEINTRESOURCEA(kMergeDialog),
                                           parent, MergeAnimationDialogProc, reinterpret_cast<LPARAM>(&state));
    if (source)
        *source = answer == 1 ? state.source : nullptr;
    return answer == 1 ? 1 : 0;
}

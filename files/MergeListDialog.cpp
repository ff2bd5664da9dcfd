// Dialog 124 of resource module 1: the object list of an interactive merge
// or replace.  The list's content and order come from BuildMergeList; this
// file keeps the controls and the loader's options in step.
#include <files/MergeList.h>
#include <files/intern/FileStrings.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <commctrl.h>

namespace merge {
namespace {

// The ids below up to kSelectSubtreeCheck are controls of dialog 124; the sort radios stand in
// ListSort order, so a radio's position is the sort mode stored in the options.
constexpr int kListDialogModule = 1;
constexpr int kListDialog = 124;
constexpr int kSortRadios[] = {1000, 1001, 1002, 1003};
// Indexed by TypeFilter, so position i is the switch of options.filters[i]: 1101 is geometry, 1112
// space warps and 1015 groups. FilterOfControl searches the same array from id to position, so a
// new filter needs its entry here in enum order.
constexpr int kFilterChecks[kTypeFilterCount] = {1101, 1102, 1103, 1104, 1105, 1112, 1015};
constexpr int kCaseSensitiveCheck = 1004;
// The same control as the last entry of kFilterChecks, named separately because InitListDialog
// hides it in replace mode.
constexpr int kGroupFilterCheck = 1015;
constexpr int kItemList = 1107;
constexpr int kSelectAll = 1108;
constexpr int kSelectNone = 1109;
constexpr int kFiltersOn = 1110;
constexpr int kFiltersOff = 1111;
constexpr int kSubtreeCheck = 1113;
constexpr int kInvertSelection = 1114;
constexpr int kInvertFilters = 1115;
constexpr int kIndentSlider = 1120;
constexpr int kReplaceCheck = 1155;
constexpr int kPatternEdit = 1227;
constexpr int kSelectSubtreeCheck = 1385;
constexpr int kMaxIndentation = 6;
constexpr int kHorizontalExtent = 512;
constexpr DWORD kMergeHelp = 9110;
constexpr DWORD kReplaceHelp = 9115;
constexpr int IDS_MERGE_LIST_TITLE = 10214;
constexpr int IDS_REPLACE_LIST_TITLE = 10215;
constexpr int IDS_INTO_OBJECT_TITLE = 31126;

// The dialog's data: the loader and the items in list order.
struct ListState {
    MergeLoader* loader;
    // An item's index here is also its position in the list box; TakeChosen, SetSelection and
    // CurrentSelection rely on that. The list box must therefore keep strings in the order they
    // are added, and FillMergeList has to change both together.
    std::vector<ListItem> items;
};

// Null until InitListDialog has stored the pointer, so callers have to test it.
ListState* StateOf(HWND dialog)
{
    return reinterpret_cast<ListState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

HWND ListOf(HWND dialog)
{
    return GetDlgItem(dialog, kItemList);
}

void SetTabStop(HWND dialog, int indentation)
{
    // Tab stops are measured in dialog units, four to an average character. Indentation 6 gives a
    // stop of 12 units, or three characters, and a single stop is repeated across the row, so two
    // tabs indent twice as far.
    int stop = indentation * 2;
    SendMessageA(ListOf(dialog), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

// Rebuilds the items and the list box from the options and returns how many are listed. The
// selection survives a change of sort or filter because it is restored from the records' chosen
// flags, not from the old rows. A chosen record that a filter hides keeps its flag until the next
// TakeChosen.
int FillMergeList(HWND dialog, ListState& state)
{
    MergeLoader& loader = *state.loader;
    MergeListOptions& options = loader.ListOptions();
    state.items = BuildMergeList(loader.Merge(), options, [&loader](const MergeRecord& record) {
        return loader.FindSceneNodeForRecord(record.name.c_str(), record.type);
    });
    HWND list = ListOf(dialog);
    // Drawing stays off while rows are added; the InvalidateRect at the end paints the finished
    // list once.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const ListItem& item : state.items) {
        const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
        SendMessageA(list, LB_SETITEMDATA, at, item.record);
        // LB_SETSEL sends no LBN_SELCHANGE, so restoring the selection does not run
        // OnSelectionChanged on a half-filled list.
        if (loader.Merge()[item.record].chosen)
            SendMessageA(list, LB_SETSEL, TRUE, at);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    options.listedCount = static_cast<int>(state.items.size());
    SetTabStop(dialog, options.indentation);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, kHorizontalExtent, 0);
    InvalidateRect(list, nullptr, TRUE);
    return options.listedCount;
}

// The chosen flags from the list's selection.
void TakeChosen(HWND dialog, ListState& state)
{
    std::vector<MergeRecord>& records = state.loader->Merge();
    // The flags are cleared on all records, also those a filter keeps out of the list, so
    // afterwards the chosen records are exactly the selected rows.
    for (MergeRecord& record : records)
        record.chosen = false;
    int chosen = 0;
    HWND list = ListOf(dialog);
    for (size_t i = 0; i < state.items.size(); ++i) {
        // LB_GETSEL answers a bad index with the negative LB_ERR, hence the test for more than
        // zero.
        if (SendMessageA(list, LB_GETSEL, i, 0) > 0) {
            records[state.items[i].record].chosen = true;
            ++chosen;
        }
    }
    state.loader->ListOptions().chosenCount = chosen;
}

// Sets and clears rows by list position, so the old selection is replaced, not added to. No
// notification follows; callers run TakeChosen themselves to bring the flags into step.
void SetSelection(HWND dialog, const std::vector<bool>& selected)
{
    HWND list = ListOf(dialog);
    for (size_t i = 0; i < selected.size(); ++i)
        SendMessageA(list, LB_SETSEL, selected[i] ? TRUE : FALSE, static_cast<LPARAM>(i));
}

std::vector<bool> CurrentSelection(HWND dialog, size_t count)
{
    std::vector<bool> selected(count, false);
    for (size_t i = 0; i < count; ++i)
        selected[i] = SendMessageA(ListOf(dialog), LB_GETSEL, i, 0) > 0;
    return selected;
}

void RefreshControls(HWND dialog, const MergeListOptions& options)
{
    for (int i = 0; i < kTypeFilterCount; ++i)
        CheckDlgButton(dialog, kFilterChecks[i], options.filters[i] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kSubtreeCheck, options.subtree ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kCaseSensitiveCheck, options.caseSensitive ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kSelectSubtreeCheck, options.selectSubtree ? BST_CHECKED : BST_UNCHECKED);
    // The mask keeps the index inside the four radios: a stored mode of 5 would select position 1.
    CheckRadioButton(dialog, kSortRadios[0], kSortRadios[3], kSortRadios[options.sortMode & 3]);
    for (int radio : kSortRadios)
        EnableWindow(GetDlgItem(dialog, radio), !options.subtree);
}

std::string TitleOf(const MergeListOptions& options)
{
    // The into-object title wins when both modes are set.
    const int title = options.intoObjectMode ? IDS_INTO_OBJECT_TITLE
                      : options.replaceMode  ? IDS_REPLACE_LIST_TITLE
                                             : IDS_MERGE_LIST_TITLE;
    return std::string(FileString(title)) + " - " + options.fileName;
}

BOOL InitListDialog(HWND dialog, ListState* state)
{
    // Has to come first: the control calls below can send WM_COMMAND back into the dialog
    // procedure, which finds its state here.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    CenterWindow(dialog, GetParent(dialog));
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, kPatternEdit))) {
        // With these two settings Return in the pattern field arrives as CC_EDIT_ENTER, which
        // confirms the dialog, and does not move the focus on.
        edit->WantReturn(TRUE);
        edit->SetNextOnEnter(FALSE);
        ReleaseICustEdit(edit);
    }
    // Flags left from an earlier run would otherwise come back as selected rows in FillMergeList.
    for (MergeRecord& record : state->loader->Merge())
        record.chosen = false;
    MergeListOptions& options = state->loader->ListOptions();
    // An empty list ends the dialog before it is shown; the listed count of 0 lets the caller tell
    // this from a cancel.
    if (FillMergeList(dialog, *state) == 0) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    HWND slider = GetDlgItem(dialog, kIndentSlider);
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxIndentation));
    SendMessageA(slider, TBM_SETPOS, TRUE, options.indentation);
    CheckDlgButton(dialog, kReplaceCheck, options.replaceMode ? BST_CHECKED : BST_UNCHECKED);
    ShowWindow(GetDlgItem(dialog, kGroupFilterCheck), options.replaceMode ? SW_HIDE : SW_SHOW);
    SetWindowContextHelpId(dialog, options.replaceMode ? kReplaceHelp : kMergeHelp);
    RefreshControls(dialog, options);
    SetWindowTextA(dialog, TitleOf(options).c_str());
    SetFocus(GetDlgItem(dialog, kPatternEdit));
    // FALSE keeps the focus on the pattern field; TRUE would let the dialog manager move it to the
    // first control.
    return FALSE;
}

void OnPatternChanged(HWND dialog, ListState& state)
{
    // One byte more than the limit for the terminator; longer input is cut at 256 characters.
    char text[kPatternLimit + 1] = {};
    GetDlgItemTextA(dialog, kPatternEdit, text, sizeof text);
    SetSelection(dialog, SelectByPattern(state.items, text, state.loader->ListOptions().caseSensitive));
    TakeChosen(dialog, state);
}

void OnSelectionChanged(HWND dialog, ListState& state)
{
    // The extension adds rows and removes none, so deselecting a child of a row that is still
    // selected selects the child again.
    if (state.loader->ListOptions().selectSubtree) {
        std::vector<bool> selected = CurrentSelection(dialog, state.items.size());
        ExtendSelectionToSubtrees(state.loader->Merge(), state.items, selected);
        SetSelection(dialog, selected);
    }
    TakeChosen(dialog, state);
}

void ActOnEveryItem(HWND dialog, ListState& state, int button)
{
    std::vector<bool> selected = CurrentSelection(dialog, state.items.size());
    for (size_t i = 0; i < selected.size(); ++i)
        selected[i] = button == kSelectAll ? true : button == kSelectNone ? false : !selected[i];
    SetSelection(dialog, selected);
    TakeChosen(dialog, state);
}

// CheckDlgButton raises no click, so refreshing the seven switches does not refill the list seven
// times; the single fill comes afterwards.
void SetEveryFilter(HWND dialog, ListState& state, int button)
{
    MergeListOptions& options = state.loader->ListOptions();
    for (bool& filter : options.filters)
        filter = button == kFiltersOn ? true : button == kFiltersOff ? false : !filter;
    RefreshControls(dialog, options);
    FillMergeList(dialog, state);
}

// The filter switch of a control, -1 when it is none.
int FilterOfControl(int control)
{
    for (int i = 0; i < kTypeFilterCount; ++i) {
        if (kFilterChecks[i] == control)
            return i;
    }
    return -1;
}

bool OnListCommand(HWND dialog, ListState& state, int control, int code)
{
    MergeListOptions& options = state.loader->ListOptions();
    switch (control) {
    case IDOK:
        TakeChosen(dialog, state);
        EndDialog(dialog, 1);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case kItemList:
        // Posted, not called, so that the list box finishes its double click before the dialog
        // ends.
        if (code == LBN_DBLCLK)
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        else if (code == LBN_SELCHANGE)
            OnSelectionChanged(dialog, state);
        else
            TakeChosen(dialog, state);
        return true;
    case kPatternEdit:
        if (code == EN_CHANGE)
            OnPatternChanged(dialog, state);
        return true;
    case kSubtreeCheck:
    case kCaseSensitiveCheck:
        // Both switches are read whichever was clicked. Leaving or entering subtree mode also
        // changes whether the sort radios are enabled, hence the refresh.
        options.subtree = IsDlgButtonChecked(dialog, kSubtreeCheck) == BST_CHECKED;
        options.caseSensitive = IsDlgButtonChecked(dialog, kCaseSensitiveCheck) == BST_CHECKED;
        FillMergeList(dialog, state);
        RefreshControls(dialog, options);
        return true;
    case kSelectSubtreeCheck:
        // The present selection stays as it is; the switch takes effect at the next selection
        // change.
        options.selectSubtree = IsDlgButtonChecked(dialog, kSelectSubtreeCheck) == BST_CHECKED;
        return true;
    case kSelectAll:
    case kSelectNone:
    case kInvertSelection:
        ActOnEveryItem(dialog, state, control);
        return true;
    case kFiltersOn:
    case kFiltersOff:
    case kInvertFilters:
        SetEveryFilter(dialog, state, control);
        return true;
    default:
        break;
    }
    for (int mode = 0; mode < 4; ++mode) {
        if (control == kSortRadios[mode]) {
            options.sortMode = mode;
            FillMergeList(dialog, state);
            RefreshControls(dialog, options);
            return true;
        }
    }
    // Whatever is left is either a type filter or a control this dialog does not handle.
    const int filter = FilterOfControl(control);
    if (filter < 0)
        return false;
    options.filters[filter] = IsDlgButtonChecked(dialog, control) == BST_CHECKED;
    FillMergeList(dialog, state);
    return true;
}

void OnSlider(HWND dialog, ListState& state, int code)
{
    // Other codes, such as the one for the end of a drag, change nothing.
    if (code != TB_PAGEUP && code != TB_PAGEDOWN && code != TB_THUMBTRACK)
        return;
    MergeListOptions& options = state.loader->ListOptions();
    options.indentation = static_cast<int>(SendMessageA(GetDlgItem(dialog, kIndentSlider), TBM_GETPOS, 0, 0));
    // Indentation is a matter of the tab stop, so a repaint is enough and the items are not
    // rebuilt.
    SetTabStop(dialog, options.indentation);
    InvalidateRect(ListOf(dialog), nullptr, TRUE);
}

} // namespace

INT_PTR CALLBACK MergeListDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return InitListDialog(dialog, reinterpret_cast<ListState*>(lParam));
    ListState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return OnListCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case CC_EDIT_ENTER:
        if (static_cast<int>(wParam) == kPatternEdit)
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kIndentSlider))
            OnSlider(dialog, *state, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

bool RunMergeListDialog(MergeLoader& loader)
{
    // The dialog keeps a pointer to this local, which is valid because the call below returns
    // after the dialog has closed.
    ListState state{&loader, {}};
    loader.ListOptions().listedCount = 0;
    const INT_PTR answer = ModalDialogBox(getResMgr()->getHInst(kListDialogModule), MAKEINTRESOURCEW(kListDialog),
                                          FilesMainWindow(), MergeListDlgProc, reinterpret_cast<LPARAM>(&state));
    // Cancel and an empty list give 0, so both return false.
    return answer == 1;
}

} // namespace merge

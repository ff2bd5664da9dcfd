// The Select Objects dialog's procedure, shared by the modal dialog and the
// selection floater, and the modal run.
#include <select/SelectByName.h>

#include <select/NamedSelSets.h>
#include <select/NodeSelection.h>
#include <select/intern/NamePickDialog.h>

#include <scene/Scene.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>
#include <orvane/HitByNameDlg.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>

#include <baskel/StrUtil.h>

#include <unordered_set>
#include <vector>

namespace SelectByName {

namespace {

using NodeSet = std::unordered_set<INode*>;

// Resource string that names the undo step OnSelect records.
constexpr int kSelectUndoLabel = 10007;
constexpr int kListExtent = 1024;
// Indent for one level in subtree display. RowTexts writes one tab per level, so a node at depth 2
// starts two stops in.
constexpr int kTabStopDialogUnits = 7;
constexpr int kPatternMax = 256;

// Ties a type check box to its bit in the type filter. ShowOptions goes from bit to box and
// OnOption from box to bit.
struct TypeCheck {
    int id;
    int bit;
};
constexpr TypeCheck kTypeChecks[] = {
    {Ids::kGeometry, kTypeGeometry}, {Ids::kShapes, kTypeShapes},   {Ids::kLights, kTypeLights},
    {Ids::kCameras, kTypeCameras},   {Ids::kHelpers, kTypeHelpers}, {Ids::kSpaceWarps, kTypeSpaceWarps},
    {Ids::kGroups, kTypeGroups},     {Ids::kXRefs, kTypeXRefs},
};

// Drops repeated nodes and gives SetHighlight a quick membership test per row.
NodeSet SetOf(const Tab<INode*>& nodes)
{
    NodeSet set;
    for (int i = 0; i < nodes.Count(); ++i)
        set.insert(nodes[i]);
    return set;
}

// Without a callback the dialog allows a multiple choice.
bool Single(const State& state)
{
    return state.callback && state.callback->SingleSelection();
}

void Check(HWND dialog, int id, int on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

using NamePickDialog::Checked;
using NamePickDialog::Enable;

// ---- the highlight ----

Tab<INode*> HighlightedInOrder(const State& state)
{
    Tab<INode*> nodes;
    const int count = state.listed.Count();
    for (int i = 0; i < count; ++i) {
        // Row i of the box stands for state.listed[i]. LB_GETSEL gives a positive value for a
        // highlighted row, 0 for a plain one and LB_ERR (-1) for a row that doesn't exist, so a
        // test for non-zero would count missing rows as highlighted.
        if (SendMessageA(state.list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
            INode* node = state.listed[i];
            nodes.Append(1, &node);
        }
    }
    return nodes;
}

// Replaces the highlight with the rows whose node is in the set. Nodes without a row are ignored,
// so callers may pass nodes that the filters keep out of the list.
void SetHighlight(State& state, const NodeSet& nodes)
{
    const int count = state.listed.Count();
    if (Single(state)) {
        int first = -1;
        for (int i = 0; i < count && first < 0; ++i) {
            if (nodes.count(state.listed[i]))
                first = i;
        }
        // With no match `first` is still -1, which clears the choice. LB_SETSEL works on
        // multiple-selection boxes only, hence the separate path.
        SendMessageA(state.list, LB_SETCURSEL, static_cast<WPARAM>(first), 0);
        return;
    }
    // Index -1 addresses the whole box. The loop below only turns rows on, so the old highlight
    // has to go first.
    SendMessageA(state.list, LB_SETSEL, FALSE, -1);
    for (int i = 0; i < count; ++i) {
        if (nodes.count(state.listed[i]))
            SendMessageA(state.list, LB_SETSEL, TRUE, i);
    }
}

NodeSet SelectionNodes()
{
    NodeSet nodes;
    const int count = Selection::NodeSelGetCount();
    for (int i = 0; i < count; ++i)
        nodes.insert(Selection::NodeSelGetNode(i));
    return nodes;
}

// Needs a callback, which StartHighlight checks, and a filled list, since it asks about the listed
// nodes alone.
NodeSet CustomHighlight(const State& state)
{
    NodeSet nodes;
    for (int i = 0; i < state.listed.Count(); ++i) {
        if (state.callback->Highlight(state.listed[i]))
            nodes.insert(state.listed[i]);
    }
    return nodes;
}

NodeSet StartHighlight(const State& state)
{
    if (state.callback && state.callback->CustomHighlight())
        return CustomHighlight(state);
    return SelectionNodes();
}

// Adds the descendants at every depth but not the node itself; ExtendHighlight has already put the
// picked nodes in the set.
void AddSubtree(INode* node, NodeSet& nodes)
{
    const int count = node->NumberOfChildren();
    for (int i = 0; i < count; ++i) {
        INode* child = node->GetChildNode(i);
        nodes.insert(child);
        AddSubtree(child, nodes);
    }
}

// Parents come before their children, and the node passed in is left out.
void CollectAll(INode* parent, std::vector<INode*>& out)
{
    for (int i = 0; i < parent->NumberOfChildren(); ++i) {
        out.push_back(parent->GetChildNode(i));
        CollectAll(parent->GetChildNode(i), out);
    }
}

// Marks the nodes that depend on the node's object or on anything in its
// chain of modifiers.
void MarkDependents(INode* node)
{
    Object* object = node->GetObjectRef();
    // Goes down from the outermost object: notify it, then its modifiers, then move to the object
    // beneath, stopping after the first one that isn't a DerivedObject. A base object under one
    // derived object with two modifiers gives four notifications.
    while (object) {
        object->NotifyDependents(FOREVER, 0, REFMSG_TEST_DEPENDENCY);
        DerivedObject* derived = dynamic_cast<DerivedObject*>(object);
        if (!derived)
            break;
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            if (Modifier* modifier = derived->GetModifier(i))
                modifier->NotifyDependents(FOREVER, 0, REFMSG_TEST_DEPENDENCY);
        }
        object = derived->GetObjRef();
    }
}

// Uses A_DEPENDENCY_TEST as a scratch mark on the scene's nodes: clear it, send the test message
// from the picked nodes, then collect the nodes that carry it.
void AddDependents(const std::vector<INode*>& picked, NodeSet& nodes)
{
    Scene* scene = GetScene();
    INode* root = scene ? scene->rootNode : nullptr;
    if (!root)
        return;
    std::vector<INode*> all;
    CollectAll(root, all);
    // A mark left from an earlier test would pass for a dependent, so the whole scene is cleared
    // before the first message goes out.
    for (INode* node : all)
        node->ClearAFlag(A_DEPENDENCY_TEST);
    for (INode* node : picked)
        MarkDependents(node);
    for (INode* node : all) {
        if (node->TestAFlag(A_DEPENDENCY_TEST)) {
            nodes.insert(node);
            node->ClearAFlag(A_DEPENDENCY_TEST);
        }
    }
}

// Select Subtree and Select Dependents widen the highlight.
void ExtendHighlight(State& state)
{
    if (!state.options.selectSubtree && !state.options.selectDependents)
        return;
    const Tab<INode*> picked = HighlightedInOrder(state);
    std::vector<INode*> nodes;
    for (int i = 0; i < picked.Count(); ++i)
        nodes.push_back(picked[i]);
    // The picked nodes stay in their own vector while this set grows, because inserting into an
    // unordered_set during a loop over it can invalidate the iterator.
    NodeSet all(nodes.begin(), nodes.end());
    if (state.options.selectSubtree) {
        for (INode* node : nodes)
            AddSubtree(node, all);
    }
    // Looks for dependents of the picked nodes, not of the subtree nodes added above.
    if (state.options.selectDependents)
        AddDependents(nodes, all);
    // Highlighting by message raises no LBN_SELCHANGE, so this doesn't lead back here through
    // OnCommand.
    SetHighlight(state, all);
}

void HighlightByPattern(HWND dialog, State& state)
{
    state.updating = 1;
    std::vector<std::string> texts;
    RowTexts(state, texts);
    const bool ignoreCase = !state.options.caseSensitive;
    NodeSet matched;
    // RowTexts gives one text per listed node in the same order, so i indexes both.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (MatchPattern(texts[i].c_str(), state.pattern.c_str(), ignoreCase))
            matched.insert(state.listed[static_cast<int>(i)]);
    }
    SetHighlight(state, matched);
    // Reads the highlight back from the box, so it has to follow SetHighlight.
    ExtendHighlight(state);
    UpdateWindow(dialog);
    state.updating = 0;
}

// ---- the list ----

void Rebuild(HWND dialog, State& state, bool patternGiven, bool refresh)
{
    // Taken before the box is emptied and CollectRows refills state.listed; after either step the
    // old highlight can't be read any more.
    const Tab<INode*> remembered = HighlightedInOrder(state);
    state.remembered = remembered;
    int tabStop = kTabStopDialogUnits;
    // A single tab stop is repeated at equal distances, which covers any depth.
    SendMessageA(state.list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    // Keeps the box from repainting for each added row. Nothing is painted until redraw is turned
    // on again, so the box is then invalidated as a whole.
    SendMessageA(state.list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(state.list, LB_RESETCONTENT, 0, 0);
    CollectRows(state);
    std::vector<std::string> texts;
    RowTexts(state, texts);
    for (const std::string& text : texts)
        SendMessageA(state.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A list box doesn't work out its own scroll width. Indented rows get a fixed one, and 0
    // removes the scrolling in flat display.
    SendMessageA(state.list, LB_SETHORIZONTALEXTENT, state.options.displaySubtree ? kListExtent : 0, 0);
    SendMessageA(state.list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(state.list, nullptr, TRUE);
    // Callers that pass false set the highlight themselves afterwards.
    if (!refresh)
        return;
    // A given pattern wins over the earlier highlight, which wins over the starting one.
    // Remembered nodes that no longer have a row drop out.
    if (patternGiven)
        HighlightByPattern(dialog, state);
    else if (remembered.Count() > 0)
        SetHighlight(state, SetOf(remembered));
    else
        SetHighlight(state, StartHighlight(state));
}

void FillSetCombo(HWND dialog)
{
    NamePickDialog::FillNamedSetCombo(GetDlgItem(dialog, Ids::kSetCombo));
}

void ShowOptions(HWND dialog, const State& state)
{
    const Options& options = state.options;
    for (const TypeCheck& check : kTypeChecks)
        Check(dialog, check.id, options.typeFilter & check.bit);
    for (int id = Ids::kSortFirst; id <= Ids::kSortLast; ++id) {
        // A sort button's distance from kSortFirst is the sortOrder value it stands for, as in
        // OnOption.
        Check(dialog, id, id - Ids::kSortFirst == options.sortOrder);
        // Subtree display is ordered by name whatever sortOrder says, so the sort buttons are
        // disabled there.
        Enable(dialog, id, !options.displaySubtree);
    }
    Check(dialog, Ids::kCaseSensitive, options.caseSensitive);
    Check(dialog, Ids::kDisplaySubtree, options.displaySubtree);
    Check(dialog, Ids::kSelectSubtree, options.selectSubtree);
    Check(dialog, Ids::kSelectDependents, options.selectDependents);
}

// The template holds two list boxes because the selection style of a list box is fixed at
// creation. This sets state.list, which the highlight functions and Rebuild send to, so it must
// run before them.
void ChooseList(HWND dialog, State& state)
{
    const bool single = Single(state);
    state.list = GetDlgItem(dialog, single ? Ids::kSingleList : Ids::kList);
    ShowWindow(GetDlgItem(dialog, single ? Ids::kList : Ids::kSingleList), SW_HIDE);
    ShowWindow(state.list, SW_SHOW);
    for (int id :
         {Ids::kSetCombo, Ids::kListAll, Ids::kListNone, Ids::kListInvert, Ids::kSelectSubtree, Ids::kSelectDependents})
        Enable(dialog, id, !single);
    if (single) {
        // A single choice can't be widened; with both at 0 ExtendHighlight returns at once. OnInit
        // calls ShowOptions later, so the check boxes show the cleared values.
        state.options.selectSubtree = 0;
        state.options.selectDependents = 0;
    }
    SendMessageA(state.list, LB_SETHORIZONTALEXTENT, kListExtent, 0);
}

void OnInit(HWND dialog, State& state)
{
    if (!state.floater)
        CentreOverOwner(dialog);
    NamePickDialog::EditWantsEnter(dialog, Ids::kPattern);
    if (state.callback) {
        SetWindowTextA(dialog, state.callback->Title());
        SetDlgItemTextA(dialog, IDOK, state.callback->ButtonText());
    }
    ChooseList(dialog, state);
    FillSetCombo(dialog);
    // Cleared before the edit box, so that an EN_CHANGE from the next line finds the text equal to
    // the stored pattern and OnPatternChange returns without a rebuild.
    state.pattern.clear();
    SetDlgItemTextA(dialog, Ids::kPattern, "");
    ShowOptions(dialog, state);
    state.remembered.SetCount(0);
    // With the box empty, LB_GETSEL fails for entries still in state.listed, so Rebuild remembers
    // nothing from an earlier showing.
    SendMessageA(state.list, LB_RESETCONTENT, 0, 0);
    Rebuild(dialog, state, false, false);
    SetHighlight(state, StartHighlight(state));
    SetFocus(GetDlgItem(dialog, Ids::kPattern));
}

// ---- the commands ----

void EndModal(HWND dialog, const State& state, INT_PTR result)
{
    if (!state.floater)
        EndDialog(dialog, result);
}

// Hands the highlighted nodes to the callback's procedure if it has one, and otherwise makes them
// the scene's selection.
void OnSelect(HWND dialog, State& state)
{
    Tab<INode*> nodes = HighlightedInOrder(state);
    if (state.callback && state.callback->UseProcedure()) {
        state.callback->Procedure(nodes);
    } else {
        // One hold spans the clear and the select, so a single undo brings the earlier selection
        // back.
        theHold.Begin();
        Selection::ClearSelection(FALSE, FALSE, TRUE);
        Selection::SelectNodes(nodes, TRUE, FALSE, TRUE, TRUE);
        // With nothing highlighted the command just clears the selection, and the viewports are
        // redrawn explicitly.
        if (nodes.Count() == 0)
            GetAppShellServices().RedrawAllViewports();
        theHold.Accept(getResMgr()->getString(kSelectUndoLabel));
    }
    EndModal(dialog, state, 1);
}

// Completes the typed text to a prefix pattern and rebuilds the list. Typing "box" gives "box*",
// which is stored and written back with the caret at 3, in front of the star, so typing carries on
// before it. Empty text stays empty.
void OnPatternChange(HWND dialog, State& state)
{
    char text[kPatternMax + 1] = {};
    GetDlgItemTextA(dialog, Ids::kPattern, text, kPatternMax);
    std::string pattern = text;
    if (!pattern.empty() && pattern.back() != '*')
        pattern += '*';
    if (pattern == state.pattern && pattern == text)
        return; // our own write-back
    // Stored before the write-back: SetWindowTextA sends EN_CHANGE during the call, and the nested
    // call returns early only if it finds the completed pattern here.
    state.pattern = pattern;
    if (pattern != text) {
        HWND edit = GetDlgItem(dialog, Ids::kPattern);
        SetWindowTextA(edit, pattern.c_str());
        const int caret = static_cast<int>(pattern.size()) - 1;
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(caret), caret);
    }
    // Emptying the box and state.listed leaves Rebuild nothing to remember, so an emptied pattern
    // falls back to the starting highlight.
    SendMessageA(state.list, LB_RESETCONTENT, 0, 0);
    state.listed.SetCount(0);
    Rebuild(dialog, state, !pattern.empty(), true);
}

void OnSetPicked(State& state, HWND combo)
{
    Tab<INode*> nodes;
    if (NamePickDialog::ChosenNamedSetNodes(combo, nodes))
        SetHighlight(state, SetOf(nodes));
}

void OnListButton(State& state, int id)
{
    // The buttons are disabled for a single choice, and LB_SETSEL would fail on that box.
    if (Single(state))
        return;
    if (id == Ids::kListInvert) {
        for (int i = 0; i < state.listed.Count(); ++i) {
            const bool on = SendMessageA(state.list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
            SendMessageA(state.list, LB_SETSEL, on ? FALSE : TRUE, i);
        }
        return;
    }
    SendMessageA(state.list, LB_SETSEL, id == Ids::kListAll ? TRUE : FALSE, -1);
}

// Maps a check box to the option it stores, or null for an id that isn't a plain on/off option,
// which sends OnOption to its next case.
int* OptionOf(State& state, int id)
{
    switch (id) {
    case Ids::kCaseSensitive:
        return &state.options.caseSensitive;
    case Ids::kDisplaySubtree:
        return &state.options.displaySubtree;
    case Ids::kSelectSubtree:
        return &state.options.selectSubtree;
    case Ids::kSelectDependents:
        return &state.options.selectDependents;
    default:
        return nullptr;
    }
}

// The options' controls: store the value and rebuild the list.
bool OnOption(HWND dialog, State& state, int id)
{
    Options& options = state.options;
    if (id >= Ids::kSortFirst && id <= Ids::kSortLast) {
        options.sortOrder = id - Ids::kSortFirst;
    } else if (int* option = OptionOf(state, id)) {
        *option = Checked(dialog, id) ? 1 : 0;
        if (id == Ids::kDisplaySubtree) {
            for (int sort = Ids::kSortFirst; sort <= Ids::kSortLast; ++sort)
                Enable(dialog, sort, !options.displaySubtree);
        }
    } else if (id == Ids::kTypeAll || id == Ids::kTypeNone || id == Ids::kTypeInvert) {
        // Inverting also flips bits that belong to no type. ShowOptions and PassesType test single
        // type bits, so the extra ones don't show.
        options.typeFilter = id == Ids::kTypeAll ? kTypeEvery : id == Ids::kTypeNone ? 0 : ~options.typeFilter;
        ShowOptions(dialog, state);
    } else {
        const TypeCheck* found = nullptr;
        for (const TypeCheck& check : kTypeChecks)
            found = check.id == id ? &check : found;
        // An id that matches no control here is reported as not handled.
        if (!found)
            return false;
        options.typeFilter =
            Checked(dialog, id) ? (options.typeFilter | found->bit) : (options.typeFilter & ~found->bit);
    }
    // No pattern is passed, so the highlight is carried over to the new rows rather than matched
    // again.
    Rebuild(dialog, state, false, true);
    return true;
}

void OnRefresh(HWND dialog, State& state)
{
    FillSetCombo(dialog);
    Rebuild(dialog, state, false, false);
    // Follows the scene's current selection, not the remembered highlight or the callback's own.
    SetHighlight(state, SelectionNodes());
}

bool OnCommand(HWND dialog, State& state, int id, int code, HWND control)
{
    switch (id) {
    case IDOK:
        OnSelect(dialog, state);
        return true;
    case IDCANCEL:
        EndModal(dialog, state, 0);
        return true;
    case Ids::kPattern:
        if (code == EN_CHANGE)
            OnPatternChange(dialog, state);
        return true;
    case Ids::kList:
    case Ids::kSingleList:
        // A double click acts as OK; a plain change of choice only widens the highlight.
        if (code == LBN_DBLCLK)
            OnSelect(dialog, state);
        else if (code == LBN_SELCHANGE)
            ExtendHighlight(state);
        return true;
    case Ids::kSetCombo:
        if (code == CBN_SELCHANGE)
            OnSetPicked(state, control);
        return true;
    case Ids::kListAll:
    case Ids::kListNone:
    case Ids::kListInvert:
        OnListButton(state, id);
        return true;
    case Ids::kRefreshCommand:
        OnRefresh(dialog, state);
        return true;
    default:
        return OnOption(dialog, state, id);
    }
}

// The procedure's handlers.
struct SelectObjectsDialog {
    using State = SelectByName::State;
    static void OnInit(HWND dialog, State& state) { SelectByName::OnInit(dialog, state); }
    static bool OnCommand(HWND dialog, State& state, int id, int code, HWND control)
    {
        return SelectByName::OnCommand(dialog, state, id, code, control);
    }
    // Enter in an edit box acts as OK.
    static void OnEnter(HWND dialog, State& state, int) { OnSelect(dialog, state); }
    static void OnClose(HWND dialog, State& state) { EndModal(dialog, state, 1); }
};

} // namespace

// Centres on the owner window, or on the work area if there is none. For an owner from x 100 to
// 900 and a dialog 300 wide, x is 100 + (800 - 300) / 2 = 350. A dialog larger than its owner
// sticks out equally on both sides.
void CentreOverOwner(HWND dialog)
{
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT area{};
    if (owner)
        GetWindowRect(owner, &area);
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT own{};
    GetWindowRect(dialog, &own);
    const int x = area.left + ((area.right - area.left) - (own.right - own.left)) / 2;
    const int y = area.top + ((area.bottom - area.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Options& SharedOptions()
{
    static Options shared;
    return shared;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return NamePickDialog::DialogProc<SelectObjectsDialog>(dialog, message, wParam, lParam);
}

int RunSelectObjectsDialog(HWND owner, HINSTANCE instance, HitByNameDlgCallback* callback)
{
    // Kept between runs so that the options last. The shared options are copied in on the first
    // run only.
    static State working;
    static bool started = false;
    if (!started) {
        working.options = SharedOptions();
        started = true;
    }
    CmdStopAnimPlayback();
    InitCustomControls(instance);
    // Snapshot for undoing option changes, since the controls write straight into working.options.
    const Options before = working.options;
    working.callback = callback;
    working.floater = nullptr;
    working.listed.SetCount(0);
    working.remembered.SetCount(0);
    const INT_PTR result = ModalDialogBoxA(instance, MAKEINTRESOURCEA(Ids::kTemplate), owner, DialogProc,
                                           reinterpret_cast<LPARAM>(&working));
    SharedOptions() = before;
    // A cancelled run, or one that failed to open, ends with something other than 1 and loses its
    // option changes.
    if (result != 1)
        working.options = before;
    // The state outlives the run, so the caller's callback, the node pointers and the window
    // handle are dropped rather than left to go stale.
    working.callback = nullptr;
    working.listed.SetCount(0);
    working.remembered.SetCount(0);
    working.list = nullptr;
    return result == 1 ? 1 : 0;
}

} // namespace SelectByName

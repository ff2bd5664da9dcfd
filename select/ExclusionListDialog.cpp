// The include/exclude list dialog.
#include <select/ExclusionListDialog.h>

#include <select/Groups.h>
#include <select/NamedSelSets.h>
#include <select/SelectByName.h>
#include <select/intern/NamePickDialog.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>

#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <baskel/StrUtil.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ExclusionList {
namespace {

// Lets the user edit an include/exclude list in a modal dialog with two list boxes: scene nodes
// that may be added, and nodes already listed. RunExclusionListDialog puts a copy of the caller's
// list into a State, and the dialog's handlers change only that copy until the dialog ends with 1.
// Each row carries its node as item data, so adding and removing go from highlighted rows to nodes
// and then refill the boxes. The pattern field and the named-set combo only change which
// candidates are highlighted.
constexpr int kPatternMax = 256;
constexpr int kTabStopDialogUnits = 8;
constexpr int kListExtent = 512;

using NamePickDialog::Checked;
using NamePickDialog::Enable;

std::string NodeName(INode* node)
{
    const char* name = node->GetNodeName();
    return name ? name : "";
}

// A group head shows in brackets, "[Group01]"; BareRowName takes them off again.
std::string RowText(INode* node)
{
    return Selection::IsGroupHead(node) ? "[" + NodeName(node) + "]" : NodeName(node);
}

// A node inside a group whose head (an ancestor) is in the list.
bool UnderListedHead(const State& state, INode* node)
{
    // The climb starts at the parent and stops before the root node, so a listed head does not
    // count as being under itself.
    for (INode* up = node->GetParentNode(); up && !up->IsRootNode(); up = up->GetParentNode()) {
        if (Selection::IsGroupHead(up) && state.copy.FindNode(up) >= 0)
            return true;
    }
    return false;
}

// Refuses what the list already covers: members of a closed group, nodes below a listed head and
// nodes listed themselves. A group head passes without a look at its object; any other node is
// evaluated at the current time and needs an object that calls itself a candidate.
bool IsCandidate(const State& state, INode* node)
{
    if (Selection::IsClosedGroupMember(node) || UnderListedHead(state, node) || state.copy.FindNode(node) >= 0)
        return false;
    if (Selection::IsGroupHead(node))
        return true;
    Object* object = node->EvalWorldState(CmdGetTime()).obj;
    return object && object->IsExclusionCandidate();
}

// Puts each parent before its children. The tree display relies on that order, as it indents the
// rows but does not sort them.
void Walk(INode* parent, std::vector<INode*>& out)
{
    for (int i = 0; i < parent->NumberOfChildren(); ++i) {
        if (INode* child = parent->GetChildNode(i)) {
            out.push_back(child);
            Walk(child, out);
        }
    }
}

// A direct child of the root has depth 0, its child 1. Ancestors count even when they have no row
// of their own.
int Depth(INode* node)
{
    int depth = 0;
    for (INode* up = node->GetParentNode(); up && !up->IsRootNode(); up = up->GetParentNode())
        ++depth;
    return depth;
}

void FillCandidates(HWND dialog, State& state)
{
    std::vector<INode*> all;
    Scene* scene = GetScene();
    if (scene && scene->rootNode)
        Walk(scene->rootNode, all);
    std::vector<INode*> rows;
    for (INode* node : all) {
        if (IsCandidate(state, node))
            rows.push_back(node);
    }
    // Only the flat list is sorted, since sorting would tear the tree apart. With case ignored,
    // names equal but for case are settled by the second comparison, and fully equal names keep
    // their scene order.
    if (!state.displaySubtree) {
        const bool caseSensitive = state.caseSensitive != 0;
        std::stable_sort(rows.begin(), rows.end(), [caseSensitive](INode* a, INode* b) {
            const std::string na = NodeName(a);
            const std::string nb = NodeName(b);
            int order = caseSensitive ? 0 : KivAlphaNumCompI(na.c_str(), nb.c_str());
            if (order == 0)
                order = KivAlphaNumComp(na.c_str(), nb.c_str());
            return order < 0;
        });
    }
    HWND list = GetDlgItem(dialog, Ids::kCandidates);
    // Drawing is off while the rows are rebuilt, to avoid flicker. Turning it back on does not
    // repaint by itself, hence the InvalidateRect at the end.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int tabStop = kTabStopDialogUnits;
    // A single stop sets the spacing for all tabs: a node at depth 3 starts 24 dialog units in.
    SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    state.candidates.SetCount(0);
    for (INode* node : rows) {
        const std::string text =
            (state.displaySubtree ? std::string(static_cast<size_t>(Depth(node)), '\t') : "") + RowText(node);
        const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The node goes to the row the list box returned, which need not be the last one if the
        // box sorts.
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(node));
        state.candidates.Append(1, &node);
    }
    SendMessageA(list, LB_SETHORIZONTALEXTENT, kListExtent, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Null entries get no row, so a row number is not an index into the copy; the item data is what
// leads back to the node.
void FillListed(HWND dialog, const State& state)
{
    HWND list = GetDlgItem(dialog, Ids::kListed);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < state.copy.Count(); ++i) {
        INode* node = state.copy[i];
        if (!node)
            continue;
        const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(node).c_str()));
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(node));
    }
}

// Both boxes are refilled after a change, because listing a group head also removes the nodes
// below it from the candidates, and unlisting it can bring them back.
void FillBoth(HWND dialog, State& state)
{
    FillCandidates(dialog, state);
    FillListed(dialog, state);
}

// The nodes of the highlighted rows of a list, in list order.
std::vector<INode*> Highlighted(HWND list)
{
    std::vector<INode*> nodes;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        // LB_GETSEL returns -1 on error, so the test is for more than 0 and not just for nonzero.
        if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0)
            nodes.push_back(reinterpret_cast<INode*>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0)));
    }
    return nodes;
}

void AddHighlighted(HWND dialog, State& state)
{
    // The nodes are gathered before the first change, and the boxes are refilled only after the
    // last one, which also clears the highlights.
    for (INode* node : Highlighted(GetDlgItem(dialog, Ids::kCandidates)))
        state.copy.AddNode(node);
    FillBoth(dialog, state);
}

void RemoveHighlighted(HWND dialog, State& state)
{
    for (INode* node : Highlighted(GetDlgItem(dialog, Ids::kListed))) {
        // Looked up afresh for each node, as every removal can shift the entries behind it.
        const int at = state.copy.FindNode(node);
        if (at >= 0)
            state.copy.RemoveNode(at);
    }
    FillBoth(dialog, state);
}

// Without shadow options the dialog shows illumination and greys the other two choices; the copy's
// flags are not changed by that. CheckRadioButton clears the whole range, so the ids from
// kIllumination to kBoth must stay consecutive.
void ShowAffects(HWND dialog, const State& state)
{
    const bool illum = state.copy.TestFlag(NT_AFFECT_ILLUM) != FALSE;
    const bool shadow = state.copy.TestFlag(NT_AFFECT_SHADOWCAST) != FALSE;
    int checked = Ids::kIllumination;
    if (state.shadowOptions)
        checked = illum && shadow ? Ids::kBoth : shadow ? Ids::kShadowCasting : Ids::kIllumination;
    Enable(dialog, Ids::kShadowCasting, state.shadowOptions != 0);
    Enable(dialog, Ids::kBoth, state.shadowOptions != 0);
    CheckRadioButton(dialog, Ids::kIllumination, Ids::kBoth, checked);
}

// The box is greyed while the tree is shown, because the tree is not sorted. The setting itself is
// kept for the return to the flat list.
void ShowCaseSensitive(HWND dialog, const State& state)
{
    Enable(dialog, Ids::kCaseSensitive, !state.displaySubtree);
    if (!state.displaySubtree)
        CheckDlgButton(dialog, Ids::kCaseSensitive, state.caseSensitive ? BST_CHECKED : BST_UNCHECKED);
}

void OnInit(HWND dialog, State& state)
{
    SelectByName::CentreOverOwner(dialog);
    FillBoth(dialog, state);
    CheckRadioButton(dialog, Ids::kExclude, Ids::kInclude,
                     state.copy.TestFlag(NT_INCLUDE) ? Ids::kInclude : Ids::kExclude);
    ShowAffects(dialog, state);
    SetWindowContextHelpId(dialog, kHelpContext);
    CheckDlgButton(dialog, Ids::kDisplaySubtree, state.displaySubtree ? BST_CHECKED : BST_UNCHECKED);
    ShowCaseSensitive(dialog, state);
    NamePickDialog::EditWantsEnter(dialog, Ids::kPattern);
    NamePickDialog::FillNamedSetCombo(GetDlgItem(dialog, Ids::kSetCombo));
    SetFocus(GetDlgItem(dialog, Ids::kPattern));
}

std::string RowTextAt(HWND list, LRESULT row)
{
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    // A length of -1 (LB_ERR) is taken as 0, giving an empty text. The extra character is for the
    // terminator LB_GETTEXT writes: "Box1" needs 5, and the resize below trims it to 4.
    std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    return text;
}

void OnPattern(HWND dialog, const State& state)
{
    char text[kPatternMax + 1] = {};
    GetDlgItemTextA(dialog, Ids::kPattern, text, kPatternMax + 1);
    std::string pattern = text;
    // The pattern matches from the start of a row: "box" becomes "box*". An empty field becomes
    // "*" and highlights every candidate.
    if (pattern.empty() || pattern.back() != '*')
        pattern += '*';
    HWND list = GetDlgItem(dialog, Ids::kCandidates);
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        const std::string rowText = RowTextAt(list, row);
        const bool match = MatchPattern(rowText.c_str(), pattern.c_str(), !state.caseSensitive);
        // Rows that do not match lose their highlight, so each keystroke replaces the previous
        // selection.
        SendMessageA(list, LB_SETSEL, match ? TRUE : FALSE, row);
    }
}

// The row's name: leading tabs and a group head's brackets taken off.
std::string BareRowName(std::string text)
{
    // A text of nothing but tabs becomes empty. "\t\t[Group01]" loses its tabs here and its
    // brackets below, leaving "Group01".
    text.erase(0, text.find_first_not_of('\t') == std::string::npos ? text.size() : text.find_first_not_of('\t'));
    if (!text.empty() && text.front() == '[') {
        text.erase(0, 1);
        if (!text.empty() && text.back() == ']')
            text.pop_back();
    }
    return text;
}

// Compares by name, so every candidate sharing a name with a node of the set is highlighted, and
// all others lose their highlight. When no set is chosen the highlights stay as they were.
void OnSetPicked(HWND dialog)
{
    Tab<INode*> nodes;
    if (!NamePickDialog::ChosenNamedSetNodes(GetDlgItem(dialog, Ids::kSetCombo), nodes))
        return;
    HWND list = GetDlgItem(dialog, Ids::kCandidates);
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        const std::string bare = BareRowName(RowTextAt(list, row));
        bool inSet = false;
        for (int i = 0; i < nodes.Count() && !inSet; ++i)
            inSet = nodes[i] && NodeName(nodes[i]) == bare;
        SendMessageA(list, LB_SETSEL, inSet ? TRUE : FALSE, row);
    }
}

// Returns true for each id it knows, even when the notification code asks for no action. Changes
// go to the copy in the state, never straight to the caller's list.
bool OnCommand(HWND dialog, State& state, int id, int code)
{
    switch (id) {
    case IDOK:
        // The dialog's result decides the copy's fate: 1 has RunExclusionListDialog write it back,
        // the 0 of Cancel discards it.
        EndDialog(dialog, 1);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case Ids::kCandidates:
        if (code == LBN_DBLCLK)
            AddHighlighted(dialog, state);
        return true;
    case Ids::kListed:
        if (code == LBN_DBLCLK)
            RemoveHighlighted(dialog, state);
        return true;
    case Ids::kAdd:
        AddHighlighted(dialog, state);
        return true;
    case Ids::kRemove:
        RemoveHighlighted(dialog, state);
        return true;
    case Ids::kClear:
        state.copy.SetSize(0);
        FillBoth(dialog, state);
        return true;
    case Ids::kExclude:
    case Ids::kInclude:
        state.copy.SetFlag(NT_INCLUDE, id == Ids::kInclude);
        return true;
    case Ids::kIllumination:
    case Ids::kShadowCasting:
    case Ids::kBoth: {
        // Clears the two affect bits first and leaves the others, such as NT_INCLUDE, untouched;
        // then one or both are set to match the button.
        ULONG flags = state.copy.Flags() & ~(NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST);
        flags |= id == Ids::kIllumination    ? NT_AFFECT_ILLUM
                 : id == Ids::kShadowCasting ? NT_AFFECT_SHADOWCAST
                                             : NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST;
        state.copy.SetFlags(flags);
        return true;
    }
    case Ids::kDisplaySubtree:
        state.displaySubtree = Checked(dialog, id) ? 1 : 0;
        ShowCaseSensitive(dialog, state);
        // Only the candidates depend on the display mode, so the listed box is left alone.
        FillCandidates(dialog, state);
        return true;
    case Ids::kCaseSensitive:
        state.caseSensitive = Checked(dialog, id) ? 1 : 0;
        FillCandidates(dialog, state);
        return true;
    case Ids::kPattern:
        if (code == EN_CHANGE)
            OnPattern(dialog, state);
        return true;
    case Ids::kSetCombo:
        if (code == CBN_SELCHANGE)
            OnSetPicked(dialog);
        return true;
    default:
        return false;
    }
}

// The procedure's handlers.
struct ExclusionDialog {
    using State = ExclusionList::State;
    static void OnInit(HWND dialog, State& state) { ExclusionList::OnInit(dialog, state); }
    static bool OnCommand(HWND dialog, State& state, int id, int code, HWND)
    {
        return ExclusionList::OnCommand(dialog, state, id, code);
    }
    // Typing a pattern highlights its matches, and Enter in that field then adds them all at once.
    static void OnEnter(HWND dialog, State& state, int id)
    {
        if (id == Ids::kPattern)
            AddHighlighted(dialog, state);
    }
    // Closing the window gives the same result as OK, so the edits are kept.
    static void OnClose(HWND dialog, State&) { EndDialog(dialog, 1); }
};

} // namespace

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return NamePickDialog::DialogProc<ExclusionDialog>(dialog, message, wParam, lParam);
}

// Returns 1 when the edited list was written back, and 0 for a null list, a cancel or a dialog
// that could not be opened.
int RunExclusionListDialog(ExclList* list, int shadowOptions, HWND owner)
{
    if (!list)
        return 0;
    // A list that affects neither illumination nor shadows is set to affect both. This is done on
    // the caller's list before the copy is made, so it holds after a cancel too.
    if (!list->TestFlag(NT_AFFECT_ILLUM) && !list->TestFlag(NT_AFFECT_SHADOWCAST))
        list->SetFlag(NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST);
    // Lives on this stack frame, which is long enough because the modal call returns only once the
    // dialog is gone.
    State state;
    state.copy = *list;
    state.copy.RemoveNullEntries();
    state.shadowOptions = shadowOptions;
    HINSTANCE module = getResMgr()->getHInst(Ids::kResourceModule);
    InitCustomControls(module);
    // Anything but 1 counts as a cancel, including the -1 of a dialog box that failed to open.
    if (ModalDialogBoxA(module, MAKEINTRESOURCEA(Ids::kTemplate), owner, DialogProc,
                        reinterpret_cast<LPARAM>(&state)) != 1)
        return 0;
    *list = state.copy;
    return 1;
}

} // namespace ExclusionList

// The button set configuration dialog (see intern/ButtonSetsDialog.h).
#include <cmdpanel/intern/ButtonSetsDialog.h>

#include <modal/CallbackBoundary.h>
#include <modal/ModalQuestion.h>

#include <aidra/HelpSys.h>
#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>

#include <windowsx.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int kSetsResourceModule = 3;

constexpr int kClassList = 1255;
// Slot controls have consecutive ids, so the k-th slot on screen is control 1256 + k. The
// two-column dialog shows 16 of them, up to 1271.
constexpr int kFirstSlot = 1256;
constexpr int kSetNames = 1275;
constexpr int kDeleteSet = 1276;
constexpr int kCountEdit = 1277;
constexpr int kCountSpinner = 1278;
constexpr int kSaveSet = 1285;
constexpr int kSlotScroll = 1577;
constexpr DWORD kHelpTopic = 11210;
// The drag's cursors, of the same module: nothing to drop on, and a slot
// (or, from a slot, the class list) under the pointer.
constexpr int kSetsNoDropCursor = 225;
constexpr int kSetsDropCursor = 226;

// The slot area's height in rows. Together with the column count it decides how many slot controls
// are used and how far the bar can scroll.
constexpr int kVisibleRows = 8;
// Counted in rows like m_scroll. A page may overshoot either end, since Layout brings the position
// back into range.
constexpr int kPageRows = 16;
constexpr int kFrameOutset = 2;
constexpr int kSelectedFrameColour = 13;
constexpr int kFrameColour = 15;

// Category names of classes that give none, and the shorter names some
// categories are shown under.
constexpr int kWorldSpaceCategory = 30916;
constexpr int kObjectSpaceCategory = 30917;
constexpr int kUtilitiesCategory = 30918;
constexpr int kModifiersCategory = 30271;
constexpr int kSpaceWarpsCategory = 30298;
constexpr int kShownModifiers = 31228;
constexpr int kShownSpaceWarps = 31229;
constexpr int kShownObjectSpace = 31230;
constexpr int kShownUtilities = 31231;

// SelectClassByLetter skips leading spaces and asterisks to reach the class name, so a prefix
// using other characters would break the search by letter.
constexpr char kClassIndent[] = "    ";
constexpr char kSpaceWarpIndent[] = "    * ";

// Gives an empty string when the resource manager has no text for the id, so callers can compare
// and join results without a null test.
std::string Text(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

// Finds the heading a class is listed under in two steps: its own category, or one chosen by
// superclass when it gives none, and then the shorter name if that category has one. An
// OSM_CLASS_ID class without a category gets text 30917 first and ends up under text 31230.
std::string CategoryName(ClassDesc* cd)
{
    const char* own = cd->Category();
    std::string name = own ? own : "";
    if (name.empty()) {
        switch (cd->SuperClassID()) {
        case OSM_CLASS_ID:
            name = Text(kObjectSpaceCategory);
            break;
        case WSM_CLASS_ID:
            name = Text(kWorldSpaceCategory);
            break;
        case UTILITY_CLASS_ID:
            name = Text(kUtilitiesCategory);
            break;
        default:
            break;
        }
    }
    // The match is by text and not by id, so a class that spells out one of these names itself is
    // folded like one that got it from the switch above. The world space category is not in the
    // table and keeps its name.
    const std::pair<int, int> folds[] = {{kUtilitiesCategory, kShownUtilities},
                                         {kObjectSpaceCategory, kShownObjectSpace},
                                         {kModifiersCategory, kShownModifiers},
                                         {kSpaceWarpsCategory, kShownSpaceWarps}};
    for (const auto& fold : folds)
        if (name == Text(fold.first))
            return Text(fold.second);
    return name;
}

// Adds the usable public classes of one list to the categories, which stay in the order they are
// first met. Calling it for a second list extends categories that already exist. A null list adds
// nothing.
void AddClasses(std::vector<SetsCategory>& categories, SubClassList* list)
{
    if (!list)
        return;
    for (int i = list->GetFirst(ACC_PUBLIC); i >= 0; i = list->GetNext(ACC_PUBLIC)) {
        ClassEntry& entry = (*list)[i];
        if (!entry.CD() || !entry.IsPublic() || !entry.IsUsable())
            continue;
        const std::string name = CategoryName(entry.CD());
        auto found = std::find_if(categories.begin(), categories.end(),
                                  [&](const SetsCategory& category) { return category.name == name; });
        if (found == categories.end()) {
            categories.push_back({name, {}});
            // The iterator held the old end, and push_back may have moved the storage, so it is
            // taken again from the vector.
            found = categories.end() - 1;
        }
        // The address of the list's entry is kept, and it later travels through list box item data
        // into the button slots, so the entries have to outlive the dialog.
        found->entries.push_back(&entry);
    }
}

// Ignores case and treats a missing name as empty, which puts nameless classes first and keeps the
// order consistent for the sort.
bool NameBefore(const ClassEntry* a, const ClassEntry* b)
{
    const char* first = a->ClassName();
    const char* second = b->ClassName();
    return _stricmp(first ? first : "", second ? second : "") < 0;
}

HWND Item(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

// Loaded once per run.
HCURSOR SetsDragCursor(int id)
{
    static HCURSOR noDrop = nullptr;
    static HCURSOR drop = nullptr;
    HCURSOR& cursor = id == kSetsDropCursor ? drop : noDrop;
    if (!cursor)
        cursor = LoadCursorA(getResMgr()->getHInst(kSetsResourceModule), MAKEINTRESOURCEA(id));
    // A failed load leaves the cached handle null, so the arrow serves this time and the next call
    // tries again.
    return cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
}

// Reads the control's own style bit. IsWindowVisible would also require its parents to be visible
// and would answer no while the dialog is still hidden.
bool SetsControlShown(HWND control)
{
    // The dialog itself shows only once its message loop first idles.
    return (GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

} // namespace

// Headings follow the primary list and then whatever new categories the secondary one brings. Only
// the classes inside a category are sorted, and the stable sort leaves equal names in list order.
std::vector<SetsCategory> BuildSetsCategories(SubClassList* primary, SubClassList* secondary)
{
    std::vector<SetsCategory> categories;
    AddClasses(categories, primary);
    AddClasses(categories, secondary);
    for (SetsCategory& category : categories)
        std::stable_sort(category.entries.begin(), category.entries.end(), NameBefore);
    return categories;
}

// The dialog edits the caller's sets in place, so a copy is taken beforehand. Any answer but IDOK,
// including a dialog that could not be created, puts the copy back and returns FALSE. This also
// undoes sets saved or deleted inside the dialog, because SaveSets runs only after OK.
BOOL ConfigureButtonSets(SubClassList* primary, SubClassList* secondary, ModifierSets& sets, const char* section)
{
    const ModifierSets before = sets;
    ButtonSetsDialog dialog(sets, BuildSetsCategories(primary, secondary));
    Interface* core = GetCOREInterface();
    // The template has to agree with Columns(), which reads the same flag to decide how many slot
    // controls to look for.
    const int id = sets.IsSingleColumn() ? kSingleColumnSetsDialog : kTwoColumnSetsDialog;
    const INT_PTR answer = ModalDialogBoxA(getResMgr()->getHInst(kSetsResourceModule), MAKEINTRESOURCEA(id),
                                           core ? core->GetMainWindow() : nullptr, ButtonSetsDialog::Proc,
                                           reinterpret_cast<LPARAM>(&dialog));
    if (answer == IDOK) {
        sets.SaveSets(section);
        return TRUE;
    }
    sets = before;
    return FALSE;
}

// ---- the dialog ----

INT_PTR CALLBACK ButtonSetsDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The dialog object arrives in lParam and is stored in the window. Messages sent before this
    // one, such as WM_SETFONT, find no object and are left to the default handling below.
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        reinterpret_cast<ButtonSetsDialog*>(lParam)->m_dialog = dialog;
    }
    auto* self = reinterpret_cast<ButtonSetsDialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!self)
        return FALSE;
    // An exception must not unwind through the system's window code that called this procedure, so
    // it ends here and the message counts as unhandled.
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (...) {
        DebugPrint("Button sets dialog: message %u failed\n", message);
        return FALSE;
    }
}

INT_PTR ButtonSetsDialog::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        // FALSE tells the dialog manager to leave the focus alone, because OnInit has already
        // given it to the class list.
        return FALSE;
    case WM_DESTROY:
        OnDestroy();
        return FALSE;
    case WM_HELP:
        OnHelp();
        return TRUE;
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case CC_SPINNER_CHANGE:
        OnCountChanged();
        return TRUE;
    case WM_VSCROLL:
        OnScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return TRUE;
    // Sent by OnControlMessage when a drag ends over a target: the low word is the source's index
    // and the high word the target's.
    case kSetsDropMessage:
        OnDrop(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return TRUE;
    default:
        return FALSE;
    }
}

void ButtonSetsDialog::OnInit()
{
    SetWindowContextHelpId(m_dialog, kHelpTopic);
    m_spinner = GetISpinner(Item(m_dialog, kCountSpinner));
    if (m_spinner) {
        m_spinner->SetLimits(0, kMaxSetButtons, FALSE);
        m_spinner->SetScale(0.1f);
        m_spinner->LinkToEdit(Item(m_dialog, kCountEdit), EDITTYPE_INT);
    }
    SubclassControls();
    FillClassList();
    m_selected = 0;
    Refresh();
    RECT own = {};
    RECT parent = {};
    HWND owner = GetParent(m_dialog);
    GetWindowRect(m_dialog, &own);
    // Centres the dialog on its owner. With an owner from x = 100 to 900 and a dialog 300 wide,
    // the left edge is (100 + 900 - 300) / 2 = 350, leaving 250 on each side. Without an owner the
    // dialog stays where it was created.
    if (owner && GetWindowRect(owner, &parent))
        SetWindowPos(m_dialog, nullptr, (parent.left + parent.right - (own.right - own.left)) / 2,
                     (parent.top + parent.bottom - (own.bottom - own.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetFocus(Item(m_dialog, kClassList));
}

// WM_DESTROY reaches the dialog before its children are destroyed, so the controls still exist and
// can get their own procedures back.
void ButtonSetsDialog::OnDestroy()
{
    RestoreControls();
    if (m_spinner)
        ReleaseISpinner(m_spinner);
    m_spinner = nullptr;
}

BOOL ButtonSetsDialog::OnCommand(int id, int code)
{
    if (id >= kFirstSlot && id < kFirstSlot + VisibleSlots()) {
        if (code == BN_CLICKED) {
            // Turns a control id into a button index of the set: with slot 4 shown first, control
            // 1258 is button 4 + 1258 - 1256 = 6.
            m_selected = FirstShownSlot() + id - kFirstSlot;
            InvalidateRect(m_dialog, nullptr, TRUE);
        }
        return TRUE;
    }
    switch (id) {
    case kClassList:
        if (code == LBN_DBLCLK) {
            OnClassesChosen();
        } else if (code == LBN_SELCHANGE) {
            // Category rows are headings, never chosen.
            HWND list = Item(m_dialog, kClassList);
            // Selecting a range can take in headings, which are recognised by item data 0 and
            // deselected one by one. LB_SETSEL sends no LBN_SELCHANGE, so this does not call
            // itself again.
            const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int row = 0; row < count; ++row)
                if (SendMessageA(list, LB_GETITEMDATA, row, 0) == 0 && SendMessageA(list, LB_GETSEL, row, 0) > 0)
                    SendMessageA(list, LB_SETSEL, FALSE, row);
        }
        return TRUE;
    case kSetNames:
        if (code == CBN_SELCHANGE)
            OnSetChosen();
        return TRUE;
    case kSaveSet:
        OnSave();
        return TRUE;
    case IDOK:
        // OK saves under the name in the combo box first. With no name there, OnSave does nothing
        // and the edits remain in the unnamed set 0, which is still part of what the caller
        // stores.
        OnSave();
        EndDialog(m_dialog, IDOK);
        return TRUE;
    case kDeleteSet:
        OnDelete();
        return TRUE;
    case IDCANCEL:
        EndDialog(m_dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// Fills the list one heading at a time, each followed by its classes. The item data is the
// contract with the rest of the dialog: 0 marks a heading, anything else is the row's ClassEntry
// pointer. Selecting, dragging and the search by letter all depend on it.
void ButtonSetsDialog::FillClassList()
{
    HWND list = Item(m_dialog, kClassList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const SetsCategory& category : m_categories) {
        const LRESULT heading = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(category.name.c_str()));
        SendMessageA(list, LB_SETITEMDATA, heading, 0);
        for (ClassEntry* entry : category.entries) {
            const bool spaceWarp = entry->CD() && entry->CD()->SuperClassID() == WSM_CLASS_ID;
            const char* name = entry->ClassName();
            const std::string row = std::string(spaceWarp ? kSpaceWarpIndent : kClassIndent) + (name ? name : "");
            const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
            SendMessageA(list, LB_SETITEMDATA, at, reinterpret_cast<LPARAM>(entry));
        }
    }
}

int ButtonSetsDialog::Columns() const
{
    return m_sets.IsSingleColumn() ? 1 : 2;
}

int ButtonSetsDialog::VisibleSlots() const
{
    return kVisibleRows * Columns();
}

// Brings every control in line with m_sets. It is needed after sets are chosen, saved or deleted;
// a change to the buttons of the working set needs only Layout.
void ButtonSetsDialog::Refresh()
{
    HWND names = Item(m_dialog, kSetNames);
    SendMessageA(names, CB_RESETCONTENT, 0, 0);
    // Set 0 is the unnamed working set, so the names offered start at 1.
    for (int i = 1; i < m_sets.NumSets(); ++i)
        SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_sets.GetSetName(i)));
    if (m_spinner)
        m_spinner->SetValue(m_sets.GetButtonCount(), FALSE);
    const int current = m_sets.GetCurrentSet();
    // Only a named set has a positive index. For the working set or no set at all the name is
    // blank and Delete is disabled.
    SetWindowTextA(names, current > 0 ? m_sets.GetSetName(current) : "");
    EnableWindow(Item(m_dialog, kDeleteSet), current > 0);
    Layout();
}

// Shows the part of the current set that fits the slot controls. Callers may change m_scroll or
// the button count freely and rely on this method to correct the position.
void ButtonSetsDialog::Layout()
{
    const int columns = Columns();
    const int count = m_sets.GetButtonCount();
    // Rounds up so that a partly filled row counts: 11 buttons in two columns make (11 + 1) / 2 =
    // 6 rows.
    const int rows = (count + columns - 1) / columns;
    // The furthest scroll position still fills the view: 20 buttons in two columns make 10 rows,
    // so the position runs from 0 to 2. Sets of up to 8 rows do not scroll.
    const int last = std::max(0, rows - kVisibleRows);
    m_scroll = std::max(0, std::min(m_scroll, last));
    HWND scroll = Item(m_dialog, kSlotScroll);
    SetScrollRange(scroll, SB_CTL, 0, last, FALSE);
    SetScrollPos(scroll, SB_CTL, m_scroll, TRUE);
    for (int k = 0; k < VisibleSlots(); ++k) {
        HWND control = Item(m_dialog, kFirstSlot + k);
        const int slot = FirstShownSlot() + k;
        if (slot >= count) {
            // Hiding a slot past the end also takes it out of the drop targets, since DropTargetAt
            // tests the visible style.
            ShowWindow(control, SW_HIDE);
            continue;
        }
        SetWindowTextA(control, m_sets.GetButtonText(slot).c_str());
        ShowWindow(control, SW_SHOW);
    }
    InvalidateRect(m_dialog, nullptr, TRUE);
}

// Edits go to set 0, never directly to a named set, and each editing method calls this first. A
// named current set is copied into set 0 without its name, and with no current set an empty one is
// started. If set 0 is already current its contents stay, so repeated calls keep earlier edits.
void ButtonSetsDialog::MakeWorkingSet()
{
    const int current = m_sets.GetCurrentSet();
    if (m_sets.NumSets() == 0)
        m_sets.InsertSet(0, ModifierSet());
    if (current < 0) {
        m_sets.GetSet(0) = ModifierSet();
    } else if (current > 0) {
        m_sets.GetSet(0) = m_sets.GetSet(current);
        m_sets.GetSet(0).name[0] = '\0';
    }
    m_sets.SetCurrentSet(0);
    EnableWindow(Item(m_dialog, kDeleteSet), FALSE);
    // This empties the name field, so a caller that needs the typed name has to read it
    // beforehand.
    SetWindowTextA(Item(m_dialog, kSetNames), "");
}

// Puts the chosen classes into consecutive slots from the selected one on, wrapping at the end.
// With 5 buttons, slot 3 selected and three classes chosen, they go to slots 3, 4 and 0, and slot
// 1 is selected next.
void ButtonSetsDialog::OnClassesChosen()
{
    MakeWorkingSet();
    ModifierSet& working = m_sets.GetSet(0);
    // An empty set has no slot to fill, and the modulo below needs a count above zero.
    if (working.count <= 0)
        return;
    HWND list = Item(m_dialog, kClassList);
    const int rows = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    std::vector<int> chosen(static_cast<size_t>(std::max(rows, 0)));
    if (rows > 0)
        SendMessageA(list, LB_GETSELITEMS, rows, reinterpret_cast<LPARAM>(chosen.data()));
    const int start = std::min(m_selected, working.count - 1);
    int slot = start;
    for (int row : chosen) {
        auto* entry = reinterpret_cast<ClassEntry*>(SendMessageA(list, LB_GETITEMDATA, row, 0));
        if (!entry || reinterpret_cast<LRESULT>(entry) == LB_ERR)
            continue;
        working.buttons[slot] = entry;
        slot = (slot + 1) % working.count;
        // Back at the starting slot, every slot has been filled once. Further classes are dropped
        // so that they do not overwrite the first ones.
        if (slot == start)
            break;
    }
    m_selected = slot;
    Layout();
}

void ButtonSetsDialog::OnCountChanged()
{
    MakeWorkingSet();
    const int count = m_spinner ? m_spinner->GetIVal() : m_sets.GetButtonCount();
    m_sets.SetButtonCount(std::max(0, std::min(count, kMaxSetButtons)));
    Layout();
    // The selection may now lie past a shortened set. With no buttons left the inner minimum is -1
    // and the outer maximum makes it 0. Layout only requested a repaint, so the frames are drawn
    // with this corrected value.
    m_selected = std::max(0, std::min(m_selected, m_sets.GetButtonCount() - 1));
}

// Moves the position without checking bounds; Layout clamps it. A page up from row 1 gives -15,
// which becomes 0. Codes that carry no movement, such as SB_ENDSCROLL, return without a new
// layout.
void ButtonSetsDialog::OnScroll(int code, int thumb)
{
    switch (code) {
    case SB_LINEUP:
        --m_scroll;
        break;
    case SB_LINEDOWN:
        ++m_scroll;
        break;
    case SB_PAGEUP:
        m_scroll -= kPageRows;
        break;
    case SB_PAGEDOWN:
        m_scroll += kPageRows;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        m_scroll = thumb;
        break;
    default:
        return;
    }
    Layout();
}

void ButtonSetsDialog::OnSetChosen()
{
    HWND names = Item(m_dialog, kSetNames);
    const LRESULT row = SendMessageA(names, CB_GETCURSEL, 0, 0);
    char name[kSetNameLength] = {};
    // CB_GETLBTEXT takes no buffer size, so the length is checked first. It has to be below
    // kSetNameLength to leave room for the terminator.
    if (row < 0 || SendMessageA(names, CB_GETLBTEXTLEN, row, 0) >= kSetNameLength)
        return;
    SendMessageA(names, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(name));
    const int found = m_sets.FindSet(name);
    if (found < 0 || found == m_sets.GetCurrentSet())
        return;
    // Only the current index changes here. The set's buttons are copied into set 0 when an edit
    // begins.
    m_sets.SetCurrentSet(found);
    m_selected = 0;
    Refresh();
}

void ButtonSetsDialog::OnSave()
{
    char name[kSetNameLength] = {};
    // Read before MakeWorkingSet, which clears this field.
    GetWindowTextA(Item(m_dialog, kSetNames), name, sizeof name);
    if (!name[0])
        return;
    // The working set is refreshed only when an edit begins: a named set
    // chosen and saved unedited is copied into it first, so the save keeps
    // that set's buttons rather than older ones.
    MakeWorkingSet();
    const int found = m_sets.FindSet(name);
    // A name already in use has its buttons and count replaced and keeps its position. A new name
    // is inserted at 1, directly behind the working set.
    if (found > 0) {
        ModifierSet& named = m_sets.GetSet(found);
        std::copy(std::begin(m_sets.GetSet(0).buttons), std::end(m_sets.GetSet(0).buttons), std::begin(named.buttons));
        named.count = m_sets.GetSet(0).count;
        m_sets.SetCurrentSet(found);
    } else {
        // A separate copy is named and inserted, so set 0 keeps its empty name.
        ModifierSet copy = m_sets.GetSet(0);
        std::strncpy(copy.name, name, kSetNameLength - 1);
        copy.name[kSetNameLength - 1] = '\0';
        m_sets.InsertSet(1, copy);
        m_sets.SetCurrentSet(1);
    }
    Refresh();
}

// Delete is enabled only while a named set is current: Refresh enables it and MakeWorkingSet
// disables it, which keeps the working set from being removed here.
void ButtonSetsDialog::OnDelete()
{
    m_sets.DeleteSet(m_sets.GetCurrentSet());
    m_selected = 0;
    Refresh();
}

// Carries out a finished drag on the working set. Class list to slot replaces the slot's class,
// slot to class list empties the slot without closing the gap, and slot to slot moves the button
// and shifts those between.
void ButtonSetsDialog::OnDrop(WORD source, WORD target)
{
    MakeWorkingSet();
    ModifierSet& working = m_sets.GetSet(0);
    const int first = FirstShownSlot();
    // Indices from the controls count from the first shown slot, so the scroll position is added.
    // The class list becomes -1.
    const int from = source == kSetsDropClassList ? -1 : first + source;
    const int to = target == kSetsDropClassList ? -1 : first + target;
    if ((from >= working.count) || (to >= working.count) || (from < 0 && to < 0))
        return;
    if (from < 0) {
        HWND list = Item(m_dialog, kClassList);
        // The press that began the drag put the caret on the dragged row, so the caret identifies
        // the class.
        const LRESULT row = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
        const LRESULT data = row >= 0 ? SendMessageA(list, LB_GETITEMDATA, row, 0) : 0;
        if (data == 0 || data == LB_ERR)
            return;
        working.buttons[to] = reinterpret_cast<ClassEntry*>(data);
    } else if (to < 0) {
        working.buttons[from] = nullptr;
    } else {
        ClassEntry* moving = working.buttons[from];
        // The ranges overlap, so the copying direction matters. Moving A in A B C D from 0 to 2
        // shifts B and C left and gives B C A D; moving D from 3 to 1 shifts them right, from the
        // back, and gives A D B C.
        if (from < to)
            std::copy(working.buttons + from + 1, working.buttons + to + 1, working.buttons + from);
        else
            std::copy_backward(working.buttons + to, working.buttons + from, working.buttons + from + 1);
        working.buttons[to] = moving;
    }
    m_selected = to >= 0 ? to : from;
    Layout();
}

void ButtonSetsDialog::OnPaint()
{
    // The frames are drawn after the background is erased: drawn before
    // the dialog's own painting, they were erased with it.
    PAINTSTRUCT paint = {};
    HDC dc = BeginPaint(m_dialog, &paint);
    if (dc)
        DrawFrames(dc);
    EndPaint(m_dialog, &paint);
}

void ButtonSetsDialog::DrawFrames(HDC dc)
{
    // Neighbouring slots' frames share a row: the selected slot's is drawn
    // last, so that no other frame covers an edge of it.
    const int count = std::min(VisibleSlots(), m_sets.GetButtonCount() - FirstShownSlot());
    // Relative to the first shown slot. A selected slot that is scrolled out of view falls outside
    // 0 to count - 1, so the second pass draws nothing.
    const int selected = m_selected - FirstShownSlot();
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < count; ++k) {
            if ((k == selected) != (pass == 1))
                continue;
            RECT rect = {};
            GetWindowRect(Item(m_dialog, kFirstSlot + k), &rect);
            MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&rect), 2);
            InflateRect(&rect, kFrameOutset, kFrameOutset);
            HBRUSH brush =
                CreateSolidBrush(GetColorManager()->GetSysColor(pass == 1 ? kSelectedFrameColour : kFrameColour));
            FrameRect(dc, &rect, brush);
            DeleteObject(brush);
        }
    }
}

void ButtonSetsDialog::OnHelp()
{
    if (HelpSys* help = getHelpSys())
        help->help(HELP_TYPE_CONTEXT, kHelpTopic);
}

// ---- the controls' own messages ----

LRESULT CALLBACK ButtonSetsDialog::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The record links a control to its dialog and its former procedure. Without a complete one
    // the message can only go to the default procedure.
    auto* record = reinterpret_cast<ControlRecord*>(GetWindowLongPtrA(control, GWLP_USERDATA));
    if (!record || !record->owner || !record->original)
        return DefWindowProcA(control, message, wParam, lParam);
    try {
        return record->owner->OnControlMessage(*record, message, wParam, lParam);
    } catch (...) {
        DebugPrint("Button sets dialog: control message %u failed\n", message);
        return 0;
    }
}

void ButtonSetsDialog::SubclassControls()
{
    // Walks the slots and then, at the last index, the class list. The one-column dialog has fewer
    // slot controls, and the records left over keep a null control that other loops skip.
    for (int k = 0; k <= kMaxSlotControls; ++k) {
        const bool list = k == kMaxSlotControls;
        HWND control =
            list ? Item(m_dialog, kClassList) : (k < VisibleSlots() ? Item(m_dialog, kFirstSlot + k) : nullptr);
        if (!control)
            continue;
        ControlRecord& record = m_records[k];
        record.owner = this;
        record.control = control;
        record.index = list ? kSetsDropClassList : static_cast<WORD>(k);
        // The record is attached before the procedure is replaced, so that ControlProc can find
        // it. The window holds its address, so m_records must stay in place until RestoreControls.
        SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&record));
        record.original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<&ButtonSetsDialog::ControlProc>)));
    }
}

void ButtonSetsDialog::RestoreControls()
{
    // The drag points into m_records, so it has to end before the records are cleared.
    EndDrag();
    for (ControlRecord& record : m_records) {
        if (record.control && record.original && IsWindow(record.control)) {
            // The former procedure goes back first, so that ControlProc is not left in charge of a
            // control without a record.
            SetWindowLongPtrA(record.control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record.original));
            SetWindowLongPtrA(record.control, GWLP_USERDATA, 0);
        }
        record = ControlRecord();
    }
}

LRESULT ButtonSetsDialog::OnControlMessage(ControlRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool dragging = m_dragSource == &record;
    switch (message) {
    case WM_LBUTTONDOWN: {
        // The control's own press first: the list selects the row under
        // the pointer, a slot shows itself pressed and takes the mouse.
        const LRESULT result = CallWindowProcA(record.original, record.control, message, wParam, lParam);
        // The press may have run handlers that destroyed the control, so it is checked again
        // before a drag starts.
        if (m_dialog && IsWindow(record.control))
            BeginDrag(record);
        return result;
    }
    case WM_MOUSEMOVE:
        if (!dragging)
            break;
        {
            POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(record.control, &at);
            TrackDrag(at);
        }
        return 0;
    case WM_SETCURSOR:
        if (!m_dragSource)
            break;
        SetCursor(SetsDragCursor(m_dragTarget ? kSetsDropCursor : kSetsNoDropCursor));
        return TRUE;
    case WM_LBUTTONUP: {
        if (!dragging)
            break;
        // EndDrag clears the drag's state, so the target and the source index are taken first. The
        // drop is sent only after the mouse has been let go.
        const ControlRecord* target = m_dragTarget;
        const WORD source = record.index;
        EndDrag();
        // A slot ends its own press: released over itself, that is its
        // click, which selects it.
        const LRESULT result = source == kSetsDropClassList
                                   ? 0
                                   : CallWindowProcA(record.original, record.control, message, wParam, lParam);
        if (target)
            SendMessageA(m_dialog, kSetsDropMessage, MAKEWPARAM(source, target->index), 0);
        return result;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the drag ends without a drop.
        if (dragging && reinterpret_cast<HWND>(lParam) != record.control)
            EndDrag();
        break;
    case WM_CHAR:
        // Letters typed in the class list start the search. Control characters, and typing in a
        // slot, go on to the control itself.
        if (record.index != kSetsDropClassList || wParam < ' ' || wParam > 0xff)
            break;
        SelectClassByLetter(static_cast<char>(wParam));
        return 0;
    default:
        break;
    }
    return CallWindowProcA(record.original, record.control, message, wParam, lParam);
}

void ButtonSetsDialog::BeginDrag(const ControlRecord& source)
{
    if (source.index == kSetsDropClassList) {
        HWND list = source.control;
        const LRESULT row = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
        const LRESULT data = row >= 0 ? SendMessageA(list, LB_GETITEMDATA, row, 0) : 0;
        if (data == 0 || data == LB_ERR)
            return;
        // The list's own tracking of the press ends here, so that the moves
        // that follow belong to the drag and select nothing more.
        CallWindowProcA(source.original, list, WM_LBUTTONUP, 0, 0);
    }
    m_dragSource = &source;
    m_dragTarget = nullptr;
    // The button-up sent above makes the list give up the mouse, so it is captured again here. A
    // slot normally still holds it from its own press.
    if (GetCapture() != source.control)
        SetCapture(source.control);
    SetCursor(SetsDragCursor(kSetsNoDropCursor));
}

void ButtonSetsDialog::TrackDrag(POINT screen)
{
    m_dragTarget = DropTargetAt(screen);
    SetCursor(SetsDragCursor(m_dragTarget ? kSetsDropCursor : kSetsNoDropCursor));
}

const ButtonSetsDialog::ControlRecord* ButtonSetsDialog::DropTargetAt(POINT screen) const
{
    // Every shown slot but the source; the class list only for a slot (it
    // is the source of any other drag).
    for (const ControlRecord& record : m_records) {
        // Skips records without a control, the source itself and slots hidden by Layout.
        if (!record.control || &record == m_dragSource || !SetsControlShown(record.control))
            continue;
        RECT rect = {};
        if (GetWindowRect(record.control, &rect) && PtInRect(&rect, screen))
            return &record;
    }
    return nullptr;
}

void ButtonSetsDialog::EndDrag()
{
    const ControlRecord* source = m_dragSource;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then sees
    // no drag and does not end it a second time.
    m_dragSource = nullptr;
    m_dragTarget = nullptr;
    if (!source)
        return;
    // Only the list's capture is released here. A slot needs to keep it until its own button-up,
    // which ends the press and decides whether it was a click.
    if (source->index == kSetsDropClassList && GetCapture() == source->control)
        ReleaseCapture();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// Selects the next class whose name starts with the letter, ignoring case, so repeating a letter
// steps through the matches.
void ButtonSetsDialog::SelectClassByLetter(char letter)
{
    HWND list = Item(m_dialog, kClassList);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    const int caret = std::max(-1, static_cast<int>(SendMessageA(list, LB_GETCARETINDEX, 0, 0)));
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (int step = 1; step <= count; ++step) {
        // Starts behind the caret, wraps, and ends on the caret row: with 5 rows and the caret on
        // 3 the order is 4, 0, 1, 2, 3. Without a caret, -1 makes row 0 the first.
        const int row = (caret + step) % count;
        // Headings are never chosen.
        const LRESULT data = SendMessageA(list, LB_GETITEMDATA, row, 0);
        const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, row, 0);
        if (data == 0 || data == LB_ERR || length <= 0)
            continue;
        // LB_GETTEXT also writes the terminator, hence one character more than the length.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(&text[0]));
        const size_t first = text.find_first_not_of(" *");
        if (first == std::string::npos || std::toupper(static_cast<unsigned char>(text[first])) != wanted)
            continue;
        // Row -1 means all rows: the list allows several selections, so the old ones have to be
        // cleared first.
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        SendMessageA(list, LB_SETSEL, TRUE, row);
        // The caret follows the selection, so the next letter continues the search from here.
        SendMessageA(list, LB_SETCARETINDEX, row, FALSE);
        return;
    }
}

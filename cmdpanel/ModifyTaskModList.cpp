// The Modify task's modifier list: closed it shows its title; dropped down
// it offers Use Pivot Points, the sets' classes and the other classes the
// current level takes, world-space ones first.  Its rows are drawn here
// (a line for the separator, headings bold).  A typed letter selects the
// next class row of that letter, a right click opens the sets menu, and the
// dropped list is kept clear of the desktop's edges.
#include <cmdpanel/intern/ModifyTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/intern/ModifyTaskIds.h>
#include <services/AnimationServices.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/controls/ColorMan.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace modify_ids;

namespace {

constexpr int kListTitleText = 63108;
constexpr int kUsePivotPointsText = 63301;
constexpr int kWorldSpaceHeading = 30919;
constexpr int kObjectSpaceHeading = 30920;
constexpr int kUnassignedHeading = 63319;
// Only the row's place counts for drawing: the separator line is drawn by row number and this text
// is never painted.
constexpr char kSeparatorRow[] = "____________________";
// Both indents are five characters wide, so names line up. SearchListByLetter skips exactly these
// characters, spaces and the asterisk, so a new mark has to be added there too.
constexpr char kObjectSpaceIndent[] = "     ";
constexpr char kWorldSpaceIndent[] = "   * ";

const char* ListText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

// A row with its item data: a class entry, or 0 for a heading.
void AddRow(HWND list, const std::string& text, ClassEntry* entry)
{
    const LRESULT row = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A failed insertion gives a negative number, and no row then gets the data.
    if (row >= 0)
        SendMessageA(list, CB_SETITEMDATA, row, reinterpret_cast<LPARAM>(entry));
}

std::string RowText(ClassEntry* entry)
{
    const char* name = entry->ClassName();
    const bool world = entry->CD() && entry->CD()->SuperClassID() == WSM_CLASS_ID;
    return std::string(world ? kWorldSpaceIndent : kObjectSpaceIndent) + (name ? name : "");
}

// Ignores case and takes a missing name as empty. Equal names must give false, as sorting
// requires.
bool NameBefore(ClassEntry* a, ClassEntry* b)
{
    const char* left = a->ClassName();
    const char* right = b->ClassName();
    return lstrcmpiA(left ? left : "", right ? right : "") < 0;
}

} // namespace

// Fills the list for one of two states. Closed, it is a single title row. Open, row 0 is Use Pivot
// Points and row 1 the separator, and drawing, measuring and choosing all depend on these two row
// numbers.
void ModifyTask::FillModifierList(bool open)
{
    HWND list = m_stackRollup ? GetDlgItem(m_stackRollup, kModifierList) : nullptr;
    if (!list)
        return;
    m_listDropped = open ? 1 : 0;
    // Asks for one placing of the dropped list. PlaceModifierDropDown clears it when it has done
    // so.
    m_placeDropDown = open ? 1 : 0;
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    if (!open) {
        AddRow(list, ListText(kListTitleText), nullptr);
        SendMessageA(list, CB_SETCURSEL, 0, 0);
        return;
    }
    AddRow(list, std::string(kObjectSpaceIndent) + ListText(kUsePivotPointsText), nullptr);
    AddRow(list, kSeparatorRow, nullptr);
    // Trying the modifiers on the selection sends scene messages that would
    // make every open track view rebuild its rows.
    TrackListRefreshSuspension keepRows;

    // The classes no set offers (every class with the sets' sections off).
    std::vector<ClassEntry*> tables[2];
    // Index 0 is object space and 1 world space, though the rows are added below in the opposite
    // order.
    SubClassList* lists[2] = {m_objectModifiers, m_worldModifiers};
    for (int t = 0; t < 2; ++t) {
        SubClassList* classes = lists[t];
        if (!classes)
            continue;
        for (int i = classes->GetFirst(ACC_PUBLIC); i >= 0; i = classes->GetNext(ACC_PUBLIC)) {
            ClassEntry* entry = &(*classes)[i];
            // With all sets shown, a class in a set gets its row from that set's section and would
            // otherwise appear twice.
            if (m_showAllSets && m_sets.IsEntryInAnySet(entry))
                continue;
            if (CanApplyModifierClass(entry))
                tables[t].push_back(entry);
        }
        std::stable_sort(tables[t].begin(), tables[t].end(), NameBefore);
    }
    if (m_showAllSets) {
        // Starts at 1, so set 0 gets no section.
        for (int set = 1; set < m_sets.NumSets(); ++set)
            AddModifierSetSection(set, list);
    } else if (!m_showButtons && m_sets.GetCurrentSet() >= 0) {
        // The classes of this section come up again in the lists below, because they are left out
        // there only while all sets are shown.
        AddModifierSetSection(m_sets.GetCurrentSet(), list);
    }
    const std::vector<ClassEntry*>& objectSpace = tables[0];
    const std::vector<ClassEntry*>& worldSpace = tables[1];
    // With all sets shown one heading covers both kinds, and the asterisk in the world-space rows
    // tells them apart.
    if (m_showAllSets && (!worldSpace.empty() || !objectSpace.empty()))
        AddRow(list, ListText(kUnassignedHeading), nullptr);
    if (!worldSpace.empty() && !m_showAllSets)
        AddRow(list, ListText(kWorldSpaceHeading), nullptr);
    for (ClassEntry* entry : worldSpace)
        AddRow(list, RowText(entry), entry);
    if (!objectSpace.empty() && !m_showAllSets)
        AddRow(list, ListText(kObjectSpaceHeading), nullptr);
    for (ClassEntry* entry : objectSpace)
        AddRow(list, RowText(entry), entry);
}

// A set number out of range adds nothing. The heading waits for the first class that can be
// applied, so a set with none leaves no empty section.
void ModifyTask::AddModifierSetSection(int set, HWND list)
{
    if (set < 0 || set >= m_sets.NumSets())
        return;
    const ModifierSet& buttons = m_sets.GetSet(set);
    bool headed = false;
    for (int i = 0; i < buttons.count && i < kMaxSetButtons; ++i) {
        ClassEntry* entry = buttons.buttons[i];
        if (!entry || !CanApplyModifierClass(entry))
            continue;
        if (!headed) {
            AddRow(list, buttons.name, nullptr);
            headed = true;
        }
        AddRow(list, RowText(entry), entry);
    }
}

// Acts once for each time the list is dropped. Clearing m_listDropped at once also keeps the
// closed list's title, which is row 0 too, from being taken for Use Pivot Points.
void ModifyTask::ModifierListSelected()
{
    if (!m_listDropped)
        return;
    m_listDropped = 0;
    HWND list = m_stackRollup ? GetDlgItem(m_stackRollup, kModifierList) : nullptr;
    const LRESULT row = list ? SendMessageA(list, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (row == CB_ERR)
        return;
    if (row == 0) {
        NodeSelection* selection = Selection();
        // Use Pivot Points switches only with two or more nodes selected. With fewer, choosing the
        // row changes nothing.
        if (selection && NodeSelGetCount(selection) >= 2)
            m_usePivotPoints = m_usePivotPoints ? 0 : 1;
        return;
    }
    auto* entry = reinterpret_cast<ClassEntry*>(SendMessageA(list, CB_GETITEMDATA, row, 0));
    // Headings and the separator carry 0 as data, so choosing one ends here.
    if (!entry || reinterpret_cast<LRESULT>(entry) == CB_ERR)
        return;
    ApplyModifierClass(entry);
}

// ---- drawing the rows ----

namespace modlist_draw {

// Must match the order in which FillModifierList adds its rows.
constexpr int kSeparatorRowIndex = 1;
constexpr int kSeparatorRowHeight = 8;
constexpr int kRowHeight = 14;
constexpr int kTextLeft = 4;
constexpr int kSelectedRowColor = 4;
constexpr int kGreyedTextColor = 16;
constexpr int kSeparatorLineWidth = 2;
// The stack images' mark of Use Pivot Points while it is on.
constexpr int kPivotPointsImage = 6;

// The dc's font in bold, or null; the caller deletes it.
HFONT BoldFontOf(HDC dc)
{
    LOGFONTA font = {};
    if (!GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font))
        return nullptr;
    font.lfWeight = FW_BOLD;
    return CreateFontIndirectA(&font);
}

} // namespace modlist_draw

// The closed combo box asks for its own field with item -1, which gets the ordinary row height.
void MeasureModifierListItem(MEASUREITEMSTRUCT* measure)
{
    if (measure)
        measure->itemHeight = static_cast<int>(measure->itemID) == modlist_draw::kSeparatorRowIndex
                                  ? modlist_draw::kSeparatorRowHeight
                                  : modlist_draw::kRowHeight;
}

void ModifyTask::DrawModifierListItem(const DRAWITEMSTRUCT* draw)
{
    using namespace modlist_draw;
    if (!draw || draw->itemID == static_cast<UINT>(-1) || !(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    HDC dc = draw->hDC;
    const int row = static_cast<int>(draw->itemID);
    const RECT& rect = draw->rcItem;
    NodeSelection* selection = Selection();
    const bool severalNodes = selection && NodeSelGetCount(selection) > 1;
    // The separator is never highlighted, and row 0 only when several nodes are selected, the same
    // condition under which choosing it has an effect.
    const bool highlighted =
        row != kSeparatorRowIndex && (draw->itemState & ODS_SELECTED) && (row != 0 || severalNodes);

    HBRUSH fill = CreateSolidBrush(highlighted ? GetColorManager()->GetSysColor(kSelectedRowColor) : GetBkColor(dc));
    FillRect(dc, &rect, fill);
    DeleteObject(fill);
    if (row == kSeparatorRowIndex) {
        const int middle = (rect.top + rect.bottom) / 2;
        HPEN pen = CreatePen(PS_SOLID, kSeparatorLineWidth, RGB(0, 0, 0));
        HGDIOBJ previous = SelectObject(dc, pen);
        MoveToEx(dc, rect.left, middle, nullptr);
        LineTo(dc, rect.right, middle);
        SelectObject(dc, previous);
        DeleteObject(pen);
        return;
    }

    HWND combo = draw->hwndItem;
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, row, 0);
    // One character more than the length, for the zero that CB_GETLBTEXT writes. For a text of 5
    // the buffer holds 6 and is cut back to 5 below. A failed query leaves an empty text.
    std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0)
        SendMessageA(combo, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
    // Row 0 counts as a heading too, since its data is 0. The cases below therefore test for it
    // separately.
    const bool heading = SendMessageA(combo, CB_GETITEMDATA, row, 0) == 0;

    bool bold = false;
    const int oldMode = GetBkMode(dc);
    const COLORREF oldColour = GetTextColor(dc);
    if (highlighted) {
        SetBkMode(dc, TRANSPARENT);
        bold = heading && row != 0;
    } else if (row == 0 && m_listDropped && !severalNodes) {
        // Greyed because the row cannot be switched with fewer than two nodes.
        SetTextColor(dc, GetColorManager()->GetSysColor(kGreyedTextColor));
    } else {
        // The closed list's title stays in the plain font. In the dropped list this makes Use
        // Pivot Points bold when it is available.
        bold = heading && m_listDropped;
    }
    HFONT boldFont = bold ? BoldFontOf(dc) : nullptr;
    HGDIOBJ oldFont = boldFont ? SelectObject(dc, boldFont) : nullptr;
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TextOutA(dc, rect.left + kTextLeft, (rect.top + rect.bottom - extent.cy) / 2, text.c_str(),
             static_cast<int>(text.size()));
    if (boldFont) {
        SelectObject(dc, oldFont);
        DeleteObject(boldFont);
    }
    // The dc belongs to the control, so its text colour and background mode are put back as they
    // were found.
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);

    // m_listDropped is tested because row 0 of the closed list is the title, which must not carry
    // the mark.
    if (row == 0 && m_listDropped && m_usePivotPoints && StackListImages())
        ImageList_Draw(StackListImages(), kPivotPointsImage, dc, rect.left + 1,
                       (rect.top + rect.bottom - kStackImageHeight) / 2, ILD_TRANSPARENT);
}

// ---- typing in the list and placing it ----

namespace modlist_input {

// The window property that keeps the procedure replaced. Its presence also tells
// SubclassModifierList that the work is done.
constexpr char kPreviousProcProp[] = "LumoModifierListProc";
// The dropped list keeps this far from the desktop's edges.
constexpr int kDropDownMargin = 50;

LRESULT CALLBACK ModifierListWndProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(combo, kPreviousProcProp));
    if (!previous)
        return DefWindowProcA(combo, message, wParam, lParam);
    // The last message a window gets, so the old procedure is put back and the property removed.
    // The local copy in previous still passes the message on.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(combo, kPreviousProcProp);
        return CallWindowProcA(previous, combo, message, wParam, lParam);
    }
    HWND dialog = GetParent(combo);
    // The task is found through the parent dialog's user data. While that is null, messages go
    // straight to the old procedure.
    auto* task = dialog ? reinterpret_cast<ModifyTask*>(GetWindowLongPtrA(dialog, GWLP_USERDATA)) : nullptr;
    if (!task)
        return CallWindowProcA(previous, combo, message, wParam, lParam);
    // An exception must not run out through the system's message dispatch, so it ends here. The
    // message then counts as handled with 0.
    try {
        return task->OnModifierListMessage(combo, message, wParam, lParam, previous);
    } catch (...) {
        DebugPrint("Modify task: the modifier list's message %u failed\n", message);
        return 0;
    }
}

} // namespace modlist_input

// Works for a list box and a combo box alike by choosing the matching messages first. Returns
// false if no class row starts with the letter, which lets the caller pass the key on.
bool SearchListByLetter(HWND window, char letter, bool isListBox)
{
    const UINT count = isListBox ? LB_GETCOUNT : CB_GETCOUNT;
    const UINT current = isListBox ? LB_GETCURSEL : CB_GETCURSEL;
    const UINT textLength = isListBox ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
    const UINT getText = isListBox ? LB_GETTEXT : CB_GETLBTEXT;
    const UINT getData = isListBox ? LB_GETITEMDATA : CB_GETITEMDATA;
    const UINT select = isListBox ? LB_SETCURSEL : CB_SETCURSEL;
    const int rows = static_cast<int>(SendMessageA(window, count, 0, 0));
    if (rows <= 0)
        return false;
    const int selected = static_cast<int>(SendMessageA(window, current, 0, 0));
    // One character goes through CharUpperA in the pointer's low word.
    const char wanted = static_cast<char>(reinterpret_cast<UINT_PTR>(
        CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<unsigned char>(letter))))));
    std::string text(80, '\0');
    for (int step = 1; step <= rows; ++step) {
        // Begins after the selected row, wraps round and tries the selected row last: with 5 rows
        // and row 3 selected the order is 4, 0, 1, 2, 3. With no selection it begins at row 0.
        const int row = ((selected < 0 ? -1 : selected) + step) % rows;
        const LRESULT data = SendMessageA(window, getData, row, 0);
        // Headings and the separator have data 0 and are passed over, and -1 means the query
        // failed.
        if (data == 0 || data == -1)
            continue;
        const LRESULT length = SendMessageA(window, textLength, row, 0);
        if (length < 0)
            continue;
        if (static_cast<size_t>(length) + 1 > text.size())
            text.resize(static_cast<size_t>(length) + 1);
        SendMessageA(window, getText, row, reinterpret_cast<LPARAM>(&text[0]));
        CharUpperA(&text[0]);
        // The buffer only grows and may hold the rest of an earlier, longer text. A position at or
        // past length is therefore not part of this row.
        const size_t first = text.find_first_not_of(" *");
        if (first == std::string::npos || first >= static_cast<size_t>(length) || text[first] != wanted)
            continue;
        // Setting the selection by message sends the parent no change notice, so typing moves the
        // highlight without applying the modifier.
        SendMessageA(window, select, row, 0);
        return true;
    }
    return false;
}

void ModifyTask::SubclassModifierList()
{
    HWND combo = m_stackRollup ? GetDlgItem(m_stackRollup, kModifierList) : nullptr;
    // A second call must do nothing. It would store the new procedure as the previous one, and
    // that would then call itself without end.
    if (!combo || GetPropA(combo, modlist_input::kPreviousProcProp))
        return;
    const LONG_PTR previous = GetWindowLongPtrA(combo, GWLP_WNDPROC);
    // The property goes in before the procedure is changed, because the new one looks it up at its
    // first message.
    SetPropA(combo, modlist_input::kPreviousProcProp, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrA(combo, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(GuardedWindowProc<modlist_input::ModifierListWndProc>));
}

// Returning 0 swallows a message. Breaking out of the switch passes it on to the replaced
// procedure.
LRESULT ModifyTask::OnModifierListMessage(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous)
{
    switch (message) {
    case WM_CHAR:
        if (SearchListByLetter(combo, static_cast<char>(wParam), false))
            return 0;
        break;
    // The dropped list sends this to the combo box before it paints, with its own handle in
    // lParam, which gives a chance to place it. The message still goes on, since its result is the
    // brush to paint with.
    case WM_CTLCOLORLISTBOX:
        PlaceModifierDropDown(combo, reinterpret_cast<HWND>(lParam));
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        POINT at = {};
        GetCursorPos(&at);
        ModifierSetsMenu(at);
        return 0;
    }
    default:
        break;
    }
    return CallWindowProcA(previous, combo, message, wParam, lParam);
}

void ModifyTask::PlaceModifierDropDown(HWND combo, HWND list)
{
    if (!m_placeDropDown || !combo || !list)
        return;
    // Cleared before the list is moved, since the move repaints it and can bring the same message
    // again.
    m_placeDropDown = 0;
    RECT comboRect = {};
    RECT listRect = {};
    RECT desktop = {};
    GetWindowRect(combo, &comboRect);
    GetWindowRect(list, &listRect);
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int width = listRect.right - listRect.left;
    // The list opened below the box: its top stays and its height is fitted. With the desktop's
    // bottom at 1080 and the list's top at 300 it becomes 1080 - 50 - 300 = 730 high, never less
    // than 0.
    if (listRect.top >= comboRect.bottom) {
        MoveWindow(list, listRect.left, listRect.top, width,
                   std::max(0, static_cast<int>(desktop.bottom - modlist_input::kDropDownMargin - listRect.top)), TRUE);
        return;
    }
    // The list opened above the box, so both top and height are set. With the desktop's top at 0
    // and the box at 800 it starts at 50 and is 800 - 50 - 50 = 700 high, ending at 750.
    const int top = desktop.top + modlist_input::kDropDownMargin;
    MoveWindow(list, listRect.left, top, width,
               std::max(0, static_cast<int>(comboRect.top - modlist_input::kDropDownMargin - top)), TRUE);
}

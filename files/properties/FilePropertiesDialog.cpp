/*
 * Shows and edits a property store in a modal dialog with three pages under a tab control, and
 * converts custom property values to and from text. The frame creates the pages, fills them from
 * the store and shows one at a time. Summary edits stay in their controls and custom edits go into
 * a working copy, so the store changes only when OK runs StoreEdits. One DialogState, owned by
 * ShowFilePropertiesDialog, links the frame with the Custom page. The date, name and value helpers
 * at the end of the file are shared by the list and the input controls.
 */
#include <files/properties/FilePropertiesDialog.h>

#include <modal/CallbackBoundary.h>
#include <files/properties/FilePropertyStore.h>
#include <files/properties/PropVariantOps.h>
#include <files/properties/PropertySet.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fileprops {
namespace {

constexpr int kFrameDialog = 385;
// The position in these arrays identifies a page: 0 is Summary, 1 Contents and 2 Custom. MakePages
// and StoreEdits use the bare indexes, so a new order has to be carried through there too.
constexpr int kPageCount = 3;
constexpr int kPageDialogs[kPageCount] = {384, 387, 388};
constexpr int kPageTitles[kPageCount] = {60066, 60067, 60068};
constexpr DWORD kPropertiesHelp = 11700;
constexpr int kTabMargin = 7;
constexpr int kTabGapAboveButtons = 11;
constexpr int kSummaryTextLimit = 4096;

// The Summary page: control, set (true: document summary), property.
struct SummaryField {
    int control;
    bool docSummary;
    PROPID id;
};
// Drives both directions: FillSummaryPage reads the store through this table and StoreEdits writes
// back through it, so one new row serves loading and saving.
constexpr SummaryField kSummaryFields[] = {
    {1642, false, kPidTitle},  {1643, false, kPidSubject}, {1644, false, kPidAuthor},   {1645, true, kPidManager},
    {1646, true, kPidCompany}, {1647, true, kPidCategory}, {1648, false, kPidKeywords}, {1649, false, kPidComments},
};

constexpr int kContentsList = 1104;

// The Custom page.
constexpr int kCustomName = 1032;
// Control ids need to be unique only within a page. 1104, 1642 and 1649 occur on more than one
// page, so each lookup must go through the right page window.
constexpr int kCustomType = 1650;
constexpr int kCustomYes = 1000;
constexpr int kCustomNo = 1001;
constexpr int kCustomValue = 1002;
constexpr int kCustomYesNoLabel = 1642;
constexpr int kCustomAdd = 1649;
constexpr int kCustomDelete = 1289;
constexpr int kCustomList = 1104;
constexpr int kColumnTitles[] = {60071, 60072, 60073};
constexpr int kColumnWidth = 80;
// The numbers serve as indexes into kTypeTitles, as positions in the type combo box and as the
// item data of its entries, so they must stay consecutive from 0.
enum CustomType { kTypeText = 0, kTypeDate = 1, kTypeNumber = 2, kTypeYesNo = 3 };
constexpr int kTypeTitles[] = {60074, 60075, 60076, 60077};
constexpr int IDS_YES = 60078;
constexpr int IDS_NO = 60079;
// 60069 is the asset browser's name.
constexpr int IDS_ADD = 60080;
constexpr int IDS_UPDATE = 60070;
// The suggested names are consecutive string ids, 60164 to 60188.
constexpr int kFirstStandardName = 60164;
constexpr int kStandardNameCount = 25;
constexpr UINT kJapaneseCodePage = 932;
constexpr size_t kJapaneseNameLimit = 80;
constexpr int kNoonHour = 12;

const char* PropString(int id)
{
    return getResMgr()->getString(id);
}

// The windows hold plain pointers to this structure, so it must live until the modal call has
// returned.
struct DialogState {
    FilePropertyStore* store = nullptr;
    // Receives the additions and deletions made on the Custom page. Cancel just lets it go, which
    // leaves the store's user set unchanged.
    PropertySet working;
    HWND tab = nullptr;
    HWND pages[kPageCount] = {};
    int current = 0;
};

// The buffer starts zeroed, so a control that is missing or empty gives an empty string. Text
// beyond 4096 characters is cut off.
std::string ItemText(HWND page, int control)
{
    char text[kSummaryTextLimit + 1] = {};
    GetDlgItemTextA(page, control, text, sizeof text);
    return text;
}

// ---- Summary and Contents ----

INT_PTR CALLBACK PlainPageProc(HWND, UINT, WPARAM, LPARAM)
{
    // Leaves all messages to the default handling. These pages need no state, because the frame
    // fills them and reads them from outside.
    return FALSE;
}

void FillSummaryPage(HWND page, FilePropertyStore& store)
{
    for (const SummaryField& field : kSummaryFields) {
        const int index = field.docSummary ? store.FindDocSummaryProp(field.id) : store.FindSummaryProp(field.id);
        PROPVARIANT* value = index < 0          ? nullptr
                             : field.docSummary ? store.GetDocSummaryPropValue(index)
                                                : store.GetSummaryPropValue(index);
        // Only narrow strings are shown; an absent property or one of another type leaves its
        // control blank.
        if (value && value->vt == VT_LPSTR && value->pszVal)
            SetDlgItemTextA(page, field.control, value->pszVal);
    }
}

// The list is stored as two vectors. The pairs alternate heading and item count, while the parts
// hold the items of all headings in one run. With pairs {A, 2, B, 1} and parts {x, y, z}, the list
// box shows A, x, y, B, z. If either property is absent or has another type, the page stays empty.
void FillContentsPage(HWND page, FilePropertyStore& store)
{
    const int pairsAt = store.FindDocSummaryProp(kPidHeadingPairs);
    const int partsAt = store.FindDocSummaryProp(kPidDocParts);
    if (pairsAt < 0 || partsAt < 0)
        return;
    const PROPVARIANT* pairs = store.GetDocSummaryPropValue(pairsAt);
    const PROPVARIANT* parts = store.GetDocSummaryPropValue(partsAt);
    if (pairs->vt != (VT_VECTOR | VT_VARIANT) || parts->vt != (VT_VECTOR | VT_LPSTR))
        return;
    // Runs on across the headings and is not reset, since each heading's items begin where the
    // previous ones ended.
    ULONG part = 0;
    // Testing i + 1 ignores a last heading that has no count and also covers an empty vector.
    for (ULONG i = 0; i + 1 < pairs->capropvar.cElems; i += 2) {
        const PROPVARIANT& heading = pairs->capropvar.pElems[i];
        const PROPVARIANT& count = pairs->capropvar.pElems[i + 1];
        if (heading.vt == VT_LPSTR && heading.pszVal)
            SendDlgItemMessageA(page, kContentsList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(heading.pszVal));
        const long items = count.vt == VT_I4 ? count.lVal : 0;
        // The second test keeps a count larger than the stored items from reading past the end of
        // the parts. A count that is not VT_I4, or is negative, adds no lines.
        for (long n = 0; n < items && part < parts->calpstr.cElems; ++n, ++part) {
            const std::string line =
                std::string("\t") + (parts->calpstr.pElems[part] ? parts->calpstr.pElems[part] : "");
            SendDlgItemMessageA(page, kContentsList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
    }
}

// ---- Custom ----

int SelectedType(HWND page)
{
    // Reads the type from the item data rather than from the position. With nothing selected the
    // type is text.
    const LRESULT at = SendDlgItemMessageA(page, kCustomType, CB_GETCURSEL, 0, 0);
    return at < 0 ? kTypeText : static_cast<int>(SendDlgItemMessageA(page, kCustomType, CB_GETITEMDATA, at, 0));
}

// Uses the type as the position, which holds as long as the combo box keeps the order in which
// FillCustomPage adds the entries. CB_SETCURSEL sends no CBN_SELCHANGE, so callers must switch the
// value controls themselves.
void SelectType(HWND page, int type)
{
    SendDlgItemMessageA(page, kCustomType, CB_SETCURSEL, type, 0);
}

void ShowValueControls(HWND page, bool yesNo)
{
    ShowWindow(GetDlgItem(page, kCustomValue), yesNo ? SW_HIDE : SW_SHOW);
    for (int control : {kCustomYes, kCustomNo, kCustomYesNoLabel})
        ShowWindow(GetDlgItem(page, control), yesNo ? SW_SHOW : SW_HIDE);
}

// The search starts before the first row and gives -1 when no row is selected, so callers have to
// check the range.
int SelectedRow(HWND page)
{
    return static_cast<int>(
        SendDlgItemMessageA(page, kCustomList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool ListHasName(HWND page, const std::string& name)
{
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = name.c_str();
    return SendDlgItemMessageA(page, kCustomList, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(&find)) >= 0;
}

// Add needs a name, and a value as well unless the type is yes/no, whose radio buttons always
// supply one. Delete is switched off here because the controls may no longer describe the selected
// row; LoadSelectedRow switches it on again.
void UpdateAddButton(HWND page)
{
    const std::string name = ItemText(page, kCustomName);
    const bool yesNo = SelectedType(page) == kTypeYesNo;
    EnableWindow(GetDlgItem(page, kCustomAdd), !name.empty() && (yesNo || !ItemText(page, kCustomValue).empty()));
    EnableWindow(GetDlgItem(page, kCustomDelete), FALSE);
    SetDlgItemTextA(page, kCustomAdd, PropString(ListHasName(page, name) ? IDS_UPDATE : IDS_ADD));
}

void SetCell(HWND list, int row, int column, const std::string& text)
{
    LVITEMA item = {};
    item.iSubItem = column;
    // The message only reads the text, so casting away const is harmless here.
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

// Rebuilds all rows so that row i shows property i of the working copy. LoadSelectedRow and
// DeleteCustomProperty use the row as an index into that set, so the list must not be sorted on
// its own.
void RefreshCustomList(HWND page, const PropertySet& working)
{
    EnableWindow(GetDlgItem(page, kCustomDelete), FALSE);
    HWND list = GetDlgItem(page, kCustomList);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (int i = 0; i < working.Count(); ++i) {
        const PROPSPEC* spec = working.GetSpec(i);
        char id[16] = {};
        std::snprintf(id, sizeof id, "%ld", static_cast<long>(spec->propid));
        // A property known by number instead of by name shows that number, so id 5 appears as "5".
        std::string name = spec->ulKind == PRSPEC_PROPID ? id : NarrowPropertyName(spec->lpwstr, GetACP());
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = &name[0];
        const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        SetCell(list, row, 1, CustomValueText(*working.GetValue(i)));
        SetCell(list, row, 2, CustomTypeText(*working.GetValue(i)));
    }
}

// Clearing the value box sends EN_CHANGE, and the selection of the list is not looked at here.
// Callers therefore finish with UpdateAddButton to bring the buttons in line.
void ResetCustomControls(HWND page)
{
    SelectType(page, kTypeText);
    CheckRadioButton(page, kCustomYes, kCustomNo, kCustomYes);
    SetDlgItemTextA(page, kCustomValue, "");
    SetDlgItemTextA(page, kCustomName, "");
    ShowValueControls(page, false);
}

// The type entries must exist before ResetCustomControls selects one, and the columns before
// RefreshCustomList fills them. UpdateAddButton comes last because it looks at both the controls
// and the rows.
void FillCustomPage(HWND page, DialogState& state)
{
    HWND list = GetDlgItem(page, kCustomList);
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = kColumnWidth;
        col.pszText = const_cast<char*>(PropString(kColumnTitles[column]));
        SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&col));
    }
    for (int i = 0; i < kStandardNameCount; ++i)
        SendDlgItemMessageA(page, kCustomName, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(PropString(kFirstStandardName + i)));
    for (int type = kTypeText; type <= kTypeYesNo; ++type) {
        const LRESULT at = SendDlgItemMessageA(page, kCustomType, CB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(PropString(kTypeTitles[type])));
        SendDlgItemMessageA(page, kCustomType, CB_SETITEMDATA, at, type);
    }
    ResetCustomControls(page);
    state.working.CopyFrom(state.store->UserSet());
    RefreshCustomList(page, state.working);
    UpdateAddButton(page);
}

// The value the controls describe; false when none can be stored.
bool BuildCustomValue(HWND page, PROPVARIANT* value)
{
    // Initialized first so that the caller can clear the value even when this function returns
    // false.
    PropVariantInit(value);
    const std::string text = ItemText(page, kCustomValue);
    switch (SelectedType(page)) {
    case kTypeText:
        return MakeStringValue(text.c_str(), value);
    case kTypeDate:
        value->vt = VT_FILETIME;
        return ParseLocaleDate(text.c_str(), UserDateLocale(), &value->filetime);
    case kTypeNumber: {
        const double number = std::strtod(text.c_str(), nullptr);
        // Whole numbers up to 2147483647 in size become VT_I4 and the rest VT_R8: "12" and "12.0"
        // are stored as the integer 12, while "1.5" and "3000000000" are stored as doubles.
        if (number == std::floor(number) && std::fabs(number) <= 2147483647.0) {
            value->vt = VT_I4;
            value->lVal = static_cast<LONG>(number);
        } else {
            value->vt = VT_R8;
            value->dblVal = number;
        }
        return true;
    }
    case kTypeYesNo:
        value->vt = VT_BOOL;
        value->boolVal = IsDlgButtonChecked(page, kCustomYes) == BST_CHECKED ? 1 : 0;
        return true;
    default:
        value->vt = VT_NULL;
        return true;
    }
}

void AddCustomProperty(HWND page, DialogState& state)
{
    const std::string name = ItemText(page, kCustomName);
    const int length = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    // The length includes the terminator. If the conversion fails, the single zero element still
    // forms a valid empty string.
    std::vector<wchar_t> wide(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    PROPVARIANT value;
    // A value that cannot be built, such as an unreadable date, leaves the working copy unchanged;
    // the controls are reset in either case.
    if (BuildCustomValue(page, &value))
        state.working.Set(MakeNameSpec(wide.data()), value);
    ClearPropValue(&value);
    ResetCustomControls(page);
    RefreshCustomList(page, state.working);
    UpdateAddButton(page);
}

void DeleteCustomProperty(HWND page, DialogState& state)
{
    const int row = SelectedRow(page);
    if (row >= 0 && row < state.working.Count()) {
        PROPSPEC spec;
        // The spec is copied first because GetSpec points into the set, and Delete should not be
        // given a key that belongs to the entry it is removing.
        if (CopyPropSpec(*state.working.GetSpec(row), &spec)) {
            state.working.Delete(spec);
            FreePropSpec(&spec);
        }
    }
    ResetCustomControls(page);
    RefreshCustomList(page, state.working);
    UpdateAddButton(page);
}

// Copies the clicked property into the input controls so that it can be changed and stored again.
// With no row selected it only switches Delete off.
void LoadSelectedRow(HWND page, DialogState& state)
{
    const int row = SelectedRow(page);
    EnableWindow(GetDlgItem(page, kCustomDelete), row >= 0);
    if (row < 0 || row >= state.working.Count())
        return;
    const PROPSPEC* spec = state.working.GetSpec(row);
    const PROPVARIANT* value = state.working.GetValue(row);
    if (spec->ulKind == PRSPEC_LPWSTR) {
        SetDlgItemTextA(page, kCustomName, NarrowPropertyName(spec->lpwstr, GetACP()).c_str());
        SetDlgItemTextA(page, kCustomAdd, PropString(IDS_UPDATE));
    }
    // Types not listed below are edited as text, and the three numeric types share one entry.
    int type = kTypeText;
    switch (value->vt) {
    case VT_I4:
    case VT_R4:
    case VT_R8:
        type = kTypeNumber;
        break;
    case VT_BOOL:
        type = kTypeYesNo;
        break;
    case VT_FILETIME:
        type = kTypeDate;
        break;
    default:
        break;
    }
    SelectType(page, type);
    ShowValueControls(page, type == kTypeYesNo);
    if (type == kTypeYesNo)
        CheckRadioButton(page, kCustomYes, kCustomNo, value->boolVal ? kCustomYes : kCustomNo);
    else
        SetDlgItemTextA(page, kCustomValue, CustomValueText(*value).c_str());
    // Set after the value text, because that change sends EN_CHANGE and its handler sets this
    // button as well.
    EnableWindow(GetDlgItem(page, kCustomAdd), TRUE);
}

INT_PTR CALLBACK CustomPropsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer; commands and notifications that arrive
    // earlier are ignored.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(page, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(page, DWLP_USER, lParam);
        return TRUE;
    case WM_COMMAND:
        if (!state)
            return FALSE;
        switch (LOWORD(wParam)) {
        case kCustomName:
            if (HIWORD(wParam) == CBN_EDITCHANGE || HIWORD(wParam) == CBN_SELENDOK) {
                // At CBN_SELENDOK the edit field does not show the chosen entry yet, so the text
                // is copied there first; otherwise UpdateAddButton would judge the old name.
                if (HIWORD(wParam) == CBN_SELENDOK) {
                    const LRESULT at = SendDlgItemMessageA(page, kCustomName, CB_GETCURSEL, 0, 0);
                    char text[256] = {};
                    SendDlgItemMessageA(page, kCustomName, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
                    SetDlgItemTextA(page, kCustomName, text);
                }
                UpdateAddButton(page);
            }
            return TRUE;
        case kCustomValue:
            // Sets only the Add button. A call to UpdateAddButton would switch Delete off as soon
            // as LoadSelectedRow puts the value of a selected row into the box.
            if (HIWORD(wParam) == EN_CHANGE)
                EnableWindow(GetDlgItem(page, kCustomAdd),
                             !ItemText(page, kCustomName).empty() && !ItemText(page, kCustomValue).empty());
            return TRUE;
        case kCustomType:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                ShowValueControls(page, SelectedType(page) == kTypeYesNo);
                UpdateAddButton(page);
            }
            return TRUE;
        case kCustomAdd:
            AddCustomProperty(page, *state);
            return TRUE;
        case kCustomDelete:
            DeleteCustomProperty(page, *state);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Focus counts as well as a click, so a row that is already selected is loaded when the
        // user reaches the list by keyboard.
        if (state && header->idFrom == kCustomList && (header->code == NM_CLICK || header->code == NM_SETFOCUS))
            LoadSelectedRow(page, *state);
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// ---- the frame ----

void ShowPage(DialogState& state, int page)
{
    for (int i = 0; i < kPageCount; ++i)
        ShowWindow(state.pages[i], i == page ? SW_SHOW : SW_HIDE);
    state.current = page;
}

// Creates the tab control and the pages and places them from the positions in the dialog template.
// The pages are filled only after all of them exist.
void MakePages(HWND dialog, DialogState& state)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    RECT cancel;
    GetWindowRect(GetDlgItem(dialog, IDCANCEL), &cancel);
    // GetWindowRect gives screen coordinates, while the tab control is placed in the dialog's own.
    // With a client width of 400 and Cancel at 300, the tab is 386 wide and 282 high, so it ends
    // at 289, 11 above the button.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&cancel), 2);
    state.tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, kTabMargin, kTabMargin,
                                client.right - 2 * kTabMargin, cancel.top - kTabGapAboveButtons - kTabMargin, dialog,
                                nullptr, instance, nullptr);
    // A window made with CreateWindowExA does not take over the dialog's font by itself.
    SendMessageA(state.tab, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
    for (int i = 0; i < kPageCount; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(PropString(kPageTitles[i]));
        SendMessageA(state.tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    RECT area;
    GetClientRect(state.tab, &area);
    // Shrinks the rectangle to the area below the tabs. It is then mapped to the dialog, since the
    // dialog and not the tab control is the parent of the pages.
    SendMessageA(state.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(state.tab, dialog, reinterpret_cast<POINT*>(&area), 2);
    for (int i = 0; i < kPageCount; ++i) {
        state.pages[i] =
            ModelessDialogW(instance, MAKEINTRESOURCEW(kPageDialogs[i]), dialog,
                            i == 2 ? CustomPropsPageProc : PlainPageProc, reinterpret_cast<LPARAM>(&state));
        RECT page;
        GetWindowRect(state.pages[i], &page);
        const int width = page.right - page.left;
        // Centers the page across the area and keeps its own size: an area from 10 to 390 and a
        // width of 340 give a left edge of 30. HWND_TOP puts it in front of the tab control, which
        // fills the same space.
        SetWindowPos(state.pages[i], HWND_TOP, area.left + (area.right - area.left - width) / 2, area.top, 0, 0,
                     SWP_NOSIZE);
    }
    FillSummaryPage(state.pages[0], *state.store);
    FillContentsPage(state.pages[1], *state.store);
    FillCustomPage(state.pages[2], state);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the first page has to be shown by hand.
    SendMessageA(state.tab, TCM_SETCURSEL, 0, 0);
    ShowPage(state, 0);
}

// OK: the changed summary texts, then the working copy as the user set.
void StoreEdits(DialogState& state)
{
    HWND summary = state.pages[0];
    for (const SummaryField& field : kSummaryFields) {
        // Untouched fields are skipped. This also keeps a property that FillSummaryPage could not
        // show, such as a wide string, from being replaced by the blank control.
        if (!SendDlgItemMessageA(summary, field.control, EM_GETMODIFY, 0, 0))
            continue;
        PROPVARIANT value;
        if (!MakeStringValue(ItemText(summary, field.control).c_str(), &value))
            continue;
        if (field.docSummary)
            state.store->SetDocSummaryProp(MakeIdSpec(field.id), value);
        else
            state.store->SetSummaryProp(MakeIdSpec(field.id), value);
        ClearPropValue(&value);
    }
    // Emptied first so that properties deleted on the Custom page do not stay behind in the store.
    state.store->UserSet().Clear(true);
    state.store->UserSet().CopyFrom(state.working);
}

INT_PTR CALLBACK FilePropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        CenterWindow(dialog, GetParent(dialog));
        SetWindowContextHelpId(dialog, kPropertiesHelp);
        MakePages(dialog, *state);
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (state && header->hwndFrom == state->tab) {
            if (header->code == TCN_SELCHANGING)
                ShowWindow(state->pages[state->current], SW_HIDE);
            else if (header->code == TCN_SELCHANGE)
                ShowPage(*state, static_cast<int>(SendMessageA(state->tab, TCM_GETCURSEL, 0, 0)));
        }
        // For TCN_SELCHANGING, FALSE permits the change of tab. The old page is already hidden by
        // then, and TCN_SELCHANGE shows the new one.
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            StoreEdits(*state);
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kPropertiesHelp);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// Returns 1 after OK and 0 after Cancel, the values the frame passes to EndDialog. The state can
// sit on the stack because the call is modal.
int ShowFilePropertiesDialog(FilePropertyStore& store, HWND owner)
{
    DialogState state;
    state.store = &store;
    return static_cast<int>(ModalDialogBox(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kFrameDialog), owner,
                                           FilePropertiesDlgProc, reinterpret_cast<LPARAM>(&state)));
}

// Each setting that cannot be read keeps the default of DateLocale. Only the first character of
// the separator is used, as ParseLocaleDate compares a single character.
DateLocale UserDateLocale()
{
    DateLocale locale;
    char text[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, sizeof text) > 0 && text[0])
        locale.separator = text[0];
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, text, sizeof text) > 0)
        locale.order = std::atoi(text);
    return locale;
}

// Expects exactly three numbers with the separator directly after the first two and nothing after
// the third. With order 1 and '/', "24/12/99" becomes 24 December 1999. False is returned for
// anything else, and also for a null argument.
bool ParseLocaleDate(const char* text, const DateLocale& locale, FILETIME* out)
{
    if (!text || !out)
        return false;
    int numbers[3] = {};
    int count = 0;
    const char* at = text;
    for (; count < 3; ++count) {
        char* end = nullptr;
        const long number = std::strtol(at, &end, 10);
        if (end == at)
            return false;
        numbers[count] = static_cast<int>(number);
        if (count < 2) {
            if (*end != locale.separator)
                return false;
            // Stepping over the separator also keeps a '-' from being read as the sign of the next
            // number.
            at = end + 1;
        } else if (*end != '\0') {
            return false;
        }
    }
    int day = 0, month = 0, year = 0;
    switch (locale.order) {
    case 1:
        day = numbers[0], month = numbers[1], year = numbers[2];
        break;
    case 2:
        year = numbers[0], month = numbers[1], day = numbers[2];
        break;
    default:
        month = numbers[0], day = numbers[1], year = numbers[2];
        break;
    }
    // Two-digit years are spread over 1928 to 2027: 27 becomes 2027 and 28 becomes 1928.
    if (year >= 0 && year < 100)
        year += year < 28 ? 2000 : 1900;
    SYSTEMTIME date = {};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    // Noon leaves twelve hours on either side before a shift between time zones would change the
    // day.
    date.wHour = kNoonHour;
    // The conversion also rejects impossible dates, so 31 February makes the function return
    // false.
    return SystemTimeToFileTime(&date, out) != FALSE;
}

// The conversion uses the system's ANSI code page in all cases; the codePage argument decides only
// whether the length limit applies. A null name gives an empty string.
std::string NarrowPropertyName(const wchar_t* name, UINT codePage)
{
    if (!name)
        return "";
    const int length = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(length > 0 ? length : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, name, -1, &narrow[0], static_cast<int>(narrow.size()), nullptr, nullptr);
    // Drops the terminator that the conversion wrote into the string.
    narrow.resize(std::strlen(narrow.c_str()));
    // Under code page 932 a name is held to 79 bytes, which leaves room for a terminator within
    // 80.
    if (codePage == kJapaneseCodePage && narrow.size() > kJapaneseNameLimit - 1)
        narrow.resize(kJapaneseNameLimit - 1);
    return narrow;
}

// Gives the text for the list cell and for the value box. Floating-point values carry six
// decimals, so 1.5 reads "1.500000", and text beyond 63 characters is cut. Types without a case
// give an empty string.
std::string CustomValueText(const PROPVARIANT& value)
{
    char text[64] = {};
    switch (value.vt) {
    case VT_I4:
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(value.lVal));
        return text;
    case VT_R4:
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value.fltVal));
        return text;
    case VT_R8:
        std::snprintf(text, sizeof text, "%lf", value.dblVal);
        return text;
    case VT_BOOL:
        return PropString(value.boolVal ? IDS_YES : IDS_NO);
    case VT_LPSTR:
        return value.pszVal ? value.pszVal : "";
    case VT_LPWSTR:
        return NarrowPropertyName(value.pwszVal, GetACP());
    case VT_FILETIME: {
        SYSTEMTIME date;
        // The stored time is formatted without any time zone shift; if either step fails, the cell
        // stays blank.
        if (!FileTimeToSystemTime(&value.filetime, &date) ||
            !GetDateFormatA(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, sizeof text))
            return "";
        return text;
    }
    default:
        return "";
    }
}

// The grouping follows LoadSelectedRow, so a row's type title agrees with the entry chosen when it
// is loaded. Other types have no title here.
std::string CustomTypeText(const PROPVARIANT& value)
{
    switch (value.vt) {
    case VT_I4:
    case VT_R4:
    case VT_R8:
        return PropString(kTypeTitles[kTypeNumber]);
    case VT_BOOL:
        return PropString(kTypeTitles[kTypeYesNo]);
    case VT_LPSTR:
    case VT_LPWSTR:
        return PropString(kTypeTitles[kTypeText]);
    case VT_FILETIME:
        return PropString(kTypeTitles[kTypeDate]);
    default:
        return "";
    }
}

} // namespace fileprops

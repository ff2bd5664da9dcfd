// The stroke dialogs: Define Stroke with Replace Stroke, Stroke Not Found,
// Object Not Found, Review Strokes, Stroke Preferences with the set box,
// and the axis constraints picker; and the stroke preview two of them
// draw.  Every one is modal and goes through the modal question seam.
#include <status/StatusPanel.h>
#include <status/Strokes.h>

#include <services/StatusServices.h>

#include <holdra/ParamMap.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/UIServices.h>

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// These values have to match the dialog templates in the module that DialogModule returns, because
// they reach Windows as MAKEINTRESOURCE ids.
enum StrokeDialogTemplate : int {
    kDefineStrokeDialog = 101,
    kStrokePrefsDialog = 102,
    kReviewStrokesDialog = 104,
    kReplaceStrokeDialog = 108,
    kObjectNotFoundDialog = 352,
    kStrokeNotFoundDialog = 353,
    kConstraintsDialog = 362,
};

// An id has meaning only within its own dialog. For example, 1047 is the command list in Define
// Stroke, while ShowStrokePreferences uses the same number for a radio button. Ids such as
// kStrokeForCommand and kSetNameText are shared by two dialogs here.
enum StrokeDialogControl : int {
    kPrefsDelete = 3,
    kPrefsSave = 4,
    kReviewChange = 1010,
    kReviewDelete = 1011,
    kPrefsSetBox = 1013,
    kKindNone = 1014,
    kKindSingle = 1015,
    kKindRectangle = 1017,
    kKindCircle = 1019,
    kKindSelection = 1020,
    kWindowChoice = 1021,
    kCrossingChoice = 1022,
    kPreview = 1024,
    kNotFoundDefine = 1029,
    kStrokeNameText = 1032,
    kInfoLabel = 1035,
    kReplaceCode = 1039,
    kCommandText = 1040,
    kOrderByStroke = 1041,
    kOrderByCommand = 1042,
    kSetNameText = 1044,
    kPrefsCount = 1045,
    kCommandList = 1047,
    kDefineCode = 1050,
    kStrokeForCommand = 1051,
    kKindText = 1052,
    kDefineReview = 1617,
    kReviewList = 1618,
    kConstraintsAnchor = 1619,
    kBoundaryGroup = 1620,
    kConstraintList = 1104,
};

// Indexed by stroke kind: the dialogs read kKindButtons[k] and store k as the record's kind.
// Reordering the kinds without reordering this row would tie buttons to the wrong kinds.
constexpr int kKindButtons[kStrokeKindCount] = {kKindNone, kKindSingle, kKindRectangle, kKindCircle, kKindSelection};

// Ids in the string resources. The Format entries go to snprintf, so their text must keep the
// expected placeholders: one string for the review title and for the delete question, one integer
// for the stroke count.
enum StrokeDialogText : int {
    kNoCommandText = 30137,
    kCannotSaveSetText = 30830,
    kInfoLabelText = 30831,
    kSingleKindText = 30832,
    kRectangleKindText = 30833,
    kCrossingWord = 30834,
    kWindowWord = 30835,
    kCircleKindText = 30836,
    kSelectionKindText = 30837,
    kReviewTitleFormat = 30838,
    kEmptySetText = 30839,
    kStrokeCountFormat = 30842,
    kDeleteSetFormat = 30843,
    kDeleteSetCaption = 30844,
    kCannotSaveUnderNameText = 30845,
};

// The set everything falls back to: it is listed when no set file is found, loaded after a Delete,
// and refused by DeleteStrokeSetFile.
constexpr const char* kDialogDefaultSetName = "StrokeSet1";

// What Define Stroke edits, and whether the review was opened by its own
// command (which allows Change and Delete).
StrokeRecord s_staging;
// A row of the command table, not a position in the list box. A negative row means that no usable
// command is chosen, and OK then defines nothing.
int s_selectedRow = kUnchosenStrokeCommandRow;
bool s_reviewFlag = false;

// The review's selection: the set index (-1 once the set is empty).
int s_reviewIndex = 0;
// The preference as it stood when the review opened. The order buttons overwrite the live
// preference, and EndReview puts this value back.
int s_savedReviewOrder = 0;

const char* DialogText(int id)
{
    return getResMgr()->getString(id);
}

HINSTANCE DialogModule()
{
    return getResMgr()->getHInst();
}

// Without a core interface the result is null, and the dialogs and message boxes are then opened
// with no owner window.
HWND MainWindowForStrokes()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetMainWindow() : nullptr;
}

void Warn(int text)
{
    ModalMessageBoxA(MainWindowForStrokes(), DialogText(text), DialogText(kStrokesCaption), MB_OK | MB_ICONWARNING);
}

// Null counts as empty text, so the result is then just the two quote marks.
std::string Quoted(const char* text)
{
    return std::string("\"") + (text ? text : "") + "\"";
}

void SetText(HWND dialog, int id, const std::string& text)
{
    SetDlgItemTextA(dialog, id, text.c_str());
}

void EnableItem(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Writes the strokes in memory to the file of the current set name. The name in the preferences
// and the strokes in memory therefore have to change together; if they drift apart, this call
// writes one set over another's file.
bool SaveCurrentSet()
{
    return SaveStrokeSet(StrokeFilePath(GetStrokePrefs().setName).c_str());
}

// The engine's kept points of the last recognition.
void TakeKeptPoints(StrokeRecord& record)
{
    const StrokeCapture capture = LastStrokeCapture();
    // The clamp keeps the loop inside the record's fixed array. A negative count becomes 0 and
    // copies nothing, and a count above kMaxStrokePoints drops the later points.
    record.pointCount = std::clamp(capture.keptCount, 0, kMaxStrokePoints);
    for (int i = 0; i < record.pointCount; ++i)
        record.points[i] = capture.kept[i];
}

void CopyName(char* target, size_t size, const char* text)
{
    // `size` must be the size of the target array. Longer text is cut and still terminated:
    // "StrokeSet1" into 8 bytes becomes "StrokeS". The "%s" keeps a percent sign in a name from
    // being read as a format.
    std::snprintf(target, size, "%s", text ? text : "");
}

// ---- the operate-on controls ----

void ShowStrokeOperateOn(HWND dialog, int row, const StrokeRecord* record)
{
    // A record's own kind wins. Without one the command's default kind is shown, and a negative
    // row, which has no command to ask, shows no objects.
    const int kind =
        record ? record->kind
               : (row >= 0 ? static_cast<int>(GetStrokeCommand(row).defaultKind) : static_cast<int>(kStrokeNoObjects));
    // Window or crossing applies to an area, so the pair is enabled for the rectangle and circle
    // kinds alone.
    const bool boundary = kind == kStrokeRectangle || kind == kStrokeCircle;
    EnableItem(dialog, kWindowChoice, boundary);
    EnableItem(dialog, kCrossingChoice, boundary);
    if (boundary) {
        // Without a record the choice goes back to window, so picking another command in the list
        // does not carry over an earlier crossing choice.
        const bool crossing = record && record->crossing;
        CheckDlgButton(dialog, kWindowChoice, crossing ? BST_UNCHECKED : BST_CHECKED);
        CheckDlgButton(dialog, kCrossingChoice, crossing ? BST_CHECKED : BST_UNCHECKED);
    }
    // A kind's button is enabled when the command in `row` allows that kind. A negative row
    // disables them all and is tested first, so the command table is not asked about it.
    for (int k = 0; k < kStrokeKindCount; ++k)
        EnableItem(dialog, kKindButtons[k], row >= 0 && StrokeCommandAllows(row, k));
    EnableItem(dialog, kBoundaryGroup,
               row >= 0 && (StrokeCommandAllows(row, kStrokeRectangle) || StrokeCommandAllows(row, kStrokeCircle)));
    // The loop starts at the single object kind, so the kKindNone button is never checked here. A
    // record without objects leaves the other four clear, which OK in Define Stroke reads back as
    // kStrokeNoObjects.
    for (int k = kStrokeSingleObject; k < kStrokeKindCount; ++k)
        CheckDlgButton(dialog, kKindButtons[k], k == kind ? BST_CHECKED : BST_UNCHECKED);
}

// Shows the first stroke in set order that runs `command`; further strokes for the same command
// are not mentioned. A null or empty command matches nothing and gives the no-command text.
void ShowStrokeForCommand(HWND dialog, const char* command)
{
    for (int i = 0; i < StrokeCount(); ++i) {
        const StrokeRecord* record = GetStroke(i);
        if (command && *command && std::strcmp(StrokeCommandName(record), command) == 0) {
            SetText(dialog, kStrokeForCommand, Quoted(record->name));
            return;
        }
    }
    SetText(dialog, kStrokeForCommand, DialogText(kNoCommandText));
}

// ---- Replace Stroke, Stroke Not Found, Object Not Found ----

// A small question placed with one of its buttons under the cursor: one
// button answers IDOK, every other way out 0.
struct StrokeQuestion {
    // The button that PlaceDialogUnderCursor brings to the cursor and that gets the focus. It need
    // not be the yes button: Replace Stroke anchors on IDNO, so a quick Enter or click keeps the
    // old stroke.
    int anchor;
    int yesButton;
    int firstText;
    std::string first;
    // Zero means the dialog has no second text, and `second` is then ignored.
    int secondText;
    std::string second;
};

// The question travels as the init parameter and is kept in DWLP_USER for later messages. It is
// not copied, so the caller's object must outlive the dialog; a temporary in the call does,
// because the dialog is modal.
INT_PTR CALLBACK StrokeQuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* question = reinterpret_cast<const StrokeQuestion*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        PlaceDialogUnderCursor(dialog, question->anchor);
        SetText(dialog, question->firstText, question->first);
        if (question->secondText)
            SetText(dialog, question->secondText, question->second);
        SetFocus(GetDlgItem(dialog, question->anchor));
        // FALSE tells the dialog manager to leave the focus on the anchor, where the line above
        // put it.
        return FALSE;
    }
    case WM_COMMAND: {
        const auto* question = reinterpret_cast<const StrokeQuestion*>(GetWindowLongPtrA(dialog, DWLP_USER));
        const int id = LOWORD(wParam);
        // Tested before the general ids, because the yes button's id differs by dialog. In Stroke
        // Not Found it is kNotFoundDefine, and the button with the id IDOK means no there.
        if (question && id == question->yesButton) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        // Esc and the close box arrive as IDCANCEL, so they count as no as well.
        if (id == IDOK || id == IDCANCEL || id == IDNO) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// Compares the dialog's result with IDOK, so any other result counts as no and the caller goes on
// without a yes.
bool AskStrokeQuestion(int dialogTemplate, const StrokeQuestion& question)
{
    return ModalDialogBoxA(DialogModule(), MAKEINTRESOURCEA(dialogTemplate), MainWindowForStrokes(), StrokeQuestionProc,
                           reinterpret_cast<LPARAM>(&question)) == IDOK;
}

// ---- Define Stroke ----

INT_PTR RunDefineStroke(HWND parent);

// Edits s_staging and ends with 1 when it holds an accepted definition, otherwise with 0. It
// serves both a new stroke from DefineStroke and Change in the review; s_reviewFlag tells the two
// apart. Neither path touches the stroke set here: the caller copies the result out of s_staging.
INT_PTR CALLBACK DefineStrokeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        CenterWindow(dialog, MainWindowForStrokes());
        CheckDlgButton(dialog, kWindowChoice, BST_CHECKED);
        // The operate-on controls stay disabled until a command is known, since the command
        // decides which kinds are allowed.
        for (int id : {kKindNone, kKindSingle, kKindRectangle, kKindCircle, kKindSelection, kWindowChoice,
                       kCrossingChoice, kBoundaryGroup})
            EnableItem(dialog, id, false);
        SetText(dialog, kDefineCode, Quoted(s_staging.name));
        SetText(dialog, kStrokeForCommand, DialogText(kNoCommandText));
        SetText(dialog, kSetNameText, GetStrokePrefs().setName);
        HWND list = GetDlgItem(dialog, kCommandList);
        for (int row = 0; row < StrokeCommandCount(); ++row)
            ListBox_AddString(list, GetStrokeCommand(row).name);
        // The variable is static and still holds the row of the previous dialog, so it is cleared
        // before the staged command is considered.
        s_selectedRow = kUnchosenStrokeCommandRow;
        if (s_staging.commandRow >= 0 && s_staging.commandRow < StrokeCommandCount()) {
            const char* name = GetStrokeCommand(s_staging.commandRow).name;
            // The staged row indexes the command table, which need not match the list's order, so
            // the list position is found through the name.
            const int at = ListBox_FindString(list, -1, name);
            if (at >= 0)
                ListBox_SetCurSel(list, at);
            s_selectedRow = s_staging.commandRow;
            ShowStrokeOperateOn(dialog, s_selectedRow, &s_staging);
            ShowStrokeForCommand(dialog, name);
        }
        // When the review itself opened this dialog, its Review button is hidden so that a second
        // review cannot start on top of the first and reset the shared selection index.
        if (s_reviewFlag)
            ShowWindow(GetDlgItem(dialog, kDefineReview), SW_HIDE);
        return TRUE;
    }
    case WM_DRAWITEM:
        if (wParam == kPreview) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            DrawStrokePreview(item->hDC, item->rcItem, &s_staging);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kCommandList: {
            if (HIWORD(wParam) != LBN_SELCHANGE)
                return FALSE;
            HWND list = GetDlgItem(dialog, kCommandList);
            const int at = ListBox_GetCurSel(list);
            char name[kStrokeCommandNameSize] = {};
            // LB_GETTEXT takes no buffer size, so the length is checked first. The reported length
            // leaves out the terminator, which is why a name exactly as long as the buffer is
            // refused too.
            if (at < 0 || ListBox_GetTextLen(list, at) >= static_cast<int>(sizeof name))
                return TRUE;
            ListBox_GetText(list, at, name);
            // The name is turned back into a table row, because the list position is not a
            // reliable index into the command table.
            s_selectedRow = FindStrokeCommand(name);
            ShowStrokeForCommand(dialog, name);
            // The null record makes the new command start from its default kind and, for an area
            // kind, from window instead of the staged stroke's settings.
            if (s_selectedRow >= 0)
                ShowStrokeOperateOn(dialog, s_selectedRow, nullptr);
            return TRUE;
        }
        case kKindSingle:
        case kKindSelection:
            // Both choices are only disabled, not cleared, so going back to rectangle or circle
            // brings the earlier window or crossing choice back.
            EnableItem(dialog, kWindowChoice, false);
            EnableItem(dialog, kCrossingChoice, false);
            return TRUE;
        case kKindRectangle:
        case kKindCircle:
            EnableItem(dialog, kWindowChoice, true);
            EnableItem(dialog, kCrossingChoice, true);
            return TRUE;
        case kDefineReview:
            // The set is sorted before the review opens, because the review shows its first entry
            // by set index 0.
            SortStrokes();
            ReviewStrokes(false);
            return TRUE;
        case IDOK: {
            // OK without a usable command ends like Cancel, so a stroke is never stored without
            // one. Both tests are needed: the list may have no selection, or the selected name may
            // have no row in the command table.
            if (ListBox_GetCurSel(GetDlgItem(dialog, kCommandList)) < 0 || s_selectedRow < 0) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            s_staging.crossing = Checked(dialog, kCrossingChoice) ? 1 : 0;
            // No objects is the result when none of the four kind buttons is checked; otherwise
            // the first checked one is taken.
            s_staging.kind = kStrokeNoObjects;
            for (int k = kStrokeSingleObject; k < kStrokeKindCount; ++k) {
                if (Checked(dialog, kKindButtons[k])) {
                    s_staging.kind = k;
                    break;
                }
            }
            s_staging.commandRow = s_selectedRow;
            // Under review the staged stroke keeps the points it was stored with. The last capture
            // need not belong to it, so it is read only when a new stroke is being defined.
            if (!s_reviewFlag)
                TakeKeptPoints(s_staging);
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

INT_PTR RunDefineStroke(HWND parent)
{
    return ModalDialogBoxA(DialogModule(), MAKEINTRESOURCEA(kDefineStrokeDialog), parent, DefineStrokeProc, 0);
}

// ---- Review Strokes ----

void FillStrokeList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kReviewList);
    ListBox_ResetContent(list);
    const bool byStroke = Checked(dialog, kOrderByStroke);
    for (int i = 0; i < StrokeCount(); ++i) {
        const StrokeRecord* record = GetStroke(i);
        // Each entry carries its set index as item data, because the position in the list may
        // differ from the position in the set. Code that reads the selection must go through the
        // item data.
        const int at = ListBox_AddString(list, byStroke ? record->name : StrokeCommandName(record));
        if (at >= 0)
            ListBox_SetItemData(list, at, i);
    }
    // Selects the entry of set index 0, wherever it stands. If the set is {C, A} and the list
    // shows A before C, the second entry is selected. Callers that keep another stroke current
    // have to select it again afterwards.
    for (int at = 0; at < ListBox_GetCount(list); ++at) {
        if (ListBox_GetItemData(list, at) == 0 && StrokeCount() > 0)
            ListBox_SetCurSel(list, at);
    }
}

void ShowStrokeInfo(HWND dialog)
{
    const StrokeRecord* record = GetStroke(s_reviewIndex);
    if (!record)
        return;
    SetText(dialog, kStrokeNameText, Quoted(record->name));
    SetText(dialog, kStrokeForCommand, Quoted(StrokeCommandName(record)));
    SetText(dialog, kInfoLabel, DialogText(kInfoLabelText));
    const char* crossingWord = DialogText(record->crossing ? kCrossingWord : kWindowWord);
    char text[256] = {};
    // A kind with an area adds the boundary word in brackets, in the form "kind (word)". A stroke
    // without objects takes the default branch and clears the line.
    switch (record->kind) {
    case kStrokeSingleObject:
        std::snprintf(text, sizeof text, "%s", DialogText(kSingleKindText));
        break;
    case kStrokeRectangle:
        std::snprintf(text, sizeof text, "%s (%s)", DialogText(kRectangleKindText), crossingWord);
        break;
    case kStrokeCircle:
        std::snprintf(text, sizeof text, "%s (%s)", DialogText(kCircleKindText), crossingWord);
        break;
    case kStrokeSelection:
        std::snprintf(text, sizeof text, "%s", DialogText(kSelectionKindText));
        break;
    default:
        break;
    }
    SetText(dialog, kKindText, text);
}

// Leaves the dialog usable only for closing. The index -1 marks that no stroke is current, so the
// preview and the buttons have no set position to work from.
void ShowEmptiedSet(HWND dialog)
{
    for (int id : {kReviewList, kReviewChange, kReviewDelete, kOrderByStroke, kOrderByCommand})
        EnableItem(dialog, id, false);
    for (int id : {kStrokeNameText, kStrokeForCommand, kKindText})
        SetText(dialog, id, "");
    SetText(dialog, kInfoLabel, DialogText(kEmptySetText));
    s_reviewIndex = -1;
}

void RepaintPreview(HWND dialog)
{
    InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, TRUE);
}

// Selects the list entry of a set index.
void SelectReviewEntry(HWND dialog, int index)
{
    HWND list = GetDlgItem(dialog, kReviewList);
    for (int at = 0; at < ListBox_GetCount(list); ++at) {
        if (static_cast<int>(ListBox_GetItemData(list, at)) == index)
            ListBox_SetCurSel(list, at);
    }
}

// Keeps the same stroke current while its index changes. With A, B and C sorted by name and C
// current, the index is 2; if sorting by command puts C first, the index becomes 0 and the
// selection follows.
void ReorderReview(HWND dialog, int order)
{
    const StrokeRecord* kept = GetStroke(s_reviewIndex);
    // The name is copied because the index no longer identifies the stroke after the sort.
    const std::string keptName = kept ? kept->name : "";
    // The preference is set before SortStrokes, which receives no order as an argument.
    GetStrokePrefs().reviewOrder = order;
    SortStrokes();
    FillStrokeList(dialog);
    for (int i = 0; i < StrokeCount(); ++i) {
        if (keptName == GetStroke(i)->name)
            s_reviewIndex = i;
    }
    // FillStrokeList has just selected the entry of index 0, so the kept stroke has to be selected
    // again.
    SelectReviewEntry(dialog, s_reviewIndex);
    ShowStrokeInfo(dialog);
    RepaintPreview(dialog);
    SetFocus(GetDlgItem(dialog, kReviewList));
}

// Both OK and Cancel leave through here. That lifts the type-in suspension made when the dialog
// opened and returns the review order preference to its earlier value, so the order buttons affect
// this review alone.
void EndReview(HWND dialog, INT_PTR result)
{
    GetStrokePrefs().reviewOrder = s_savedReviewOrder;
    if (StatusPanel* panel = StatusPanel::Get())
        panel->SuspendTypeIn(false);
    EndDialog(dialog, result);
}

// Change and Delete act directly on the live stroke set. Cancel undoes nothing here: the result 0
// makes ReviewStrokes rebuild the set from its own copies.
INT_PTR CALLBACK ReviewStrokesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Must be paired with the release in EndReview; a new way out of this dialog that bypasses
        // it would leave the type-in suspended.
        if (StatusPanel* panel = StatusPanel::Get())
            panel->SuspendTypeIn(true);
        CenterWindow(dialog, MainWindowForStrokes());
        s_savedReviewOrder = GetStrokePrefs().reviewOrder;
        CheckRadioButton(dialog, kOrderByStroke, kOrderByCommand,
                         s_savedReviewOrder ? kOrderByCommand : kOrderByStroke);
        char title[256] = {};
        std::snprintf(title, sizeof title, DialogText(kReviewTitleFormat), GetStrokePrefs().setName);
        SetText(dialog, kSetNameText, title);
        s_reviewIndex = 0;
        FillStrokeList(dialog);
        if (StrokeCount() == 0)
            ShowEmptiedSet(dialog);
        else
            ShowStrokeInfo(dialog);
        // Without s_reviewFlag the dialog is for viewing, as when Define Stroke opens it, so the
        // two editing buttons are hidden.
        if (!s_reviewFlag) {
            ShowWindow(GetDlgItem(dialog, kReviewChange), SW_HIDE);
            ShowWindow(GetDlgItem(dialog, kReviewDelete), SW_HIDE);
        }
        SetFocus(GetDlgItem(dialog, kReviewList));
        return FALSE;
    }
    case WM_DRAWITEM:
        if (wParam == kPreview) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            DrawStrokePreview(item->hDC, item->rcItem, GetStroke(s_reviewIndex));
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kReviewList: {
            if (HIWORD(wParam) != LBN_SELCHANGE || StrokeCount() == 0)
                return FALSE;
            HWND list = GetDlgItem(dialog, kReviewList);
            const int at = ListBox_GetCurSel(list);
            // With no list selection the previous stroke stays current.
            if (at >= 0)
                s_reviewIndex = static_cast<int>(ListBox_GetItemData(list, at));
            ShowStrokeInfo(dialog);
            RepaintPreview(dialog);
            return TRUE;
        }
        case kOrderByStroke:
            ReorderReview(dialog, 0);
            return TRUE;
        case kOrderByCommand:
            ReorderReview(dialog, 1);
            return TRUE;
        case kReviewChange: {
            StrokeRecord* selected = GetStroke(s_reviewIndex);
            if (!selected)
                return TRUE;
            // Define Stroke works on this copy, so cancelling it leaves the stored stroke as it
            // was.
            s_staging = *selected;
            if (RunDefineStroke(dialog) == 1) {
                // Only the three fields the dialog can change are copied back; the name and the
                // points stay those of the stored stroke.
                selected->crossing = s_staging.crossing;
                selected->kind = s_staging.kind;
                selected->commandRow = s_staging.commandRow;
            }
            // FillStrokeList selects the entry of index 0, so the index is set to match before the
            // texts and the preview are drawn.
            s_reviewIndex = 0;
            FillStrokeList(dialog);
            ShowStrokeInfo(dialog);
            RepaintPreview(dialog);
            SetFocus(GetDlgItem(dialog, kReviewList));
            return TRUE;
        }
        case kReviewDelete: {
            StrokeRecord* selected = GetStroke(s_reviewIndex);
            if (!selected)
                return TRUE;
            // Read before the removal, since the count afterwards would be 0 for the last stroke.
            // `selected` must not be used once RemoveStroke has taken it.
            const bool last = StrokeCount() == 1;
            RemoveStroke(selected);
            FillStrokeList(dialog);
            if (last) {
                ShowEmptiedSet(dialog);
            } else {
                s_reviewIndex = 0;
                ShowStrokeInfo(dialog);
            }
            RepaintPreview(dialog);
            SetFocus(GetDlgItem(dialog, kReviewList));
            return TRUE;
        }
        case IDOK:
            EndReview(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndReview(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// ---- Stroke Preferences ----

// The four preferences the dialog's controls edit, by index.
class StrokeParamArray final : public IParamArray {
  public:
    // Writes go straight into the live preferences while the dialog is open, so Cancel depends on
    // the copy that ShowStrokePreferences took beforehand.
    BOOL SetValue(int index, TimeValue, int value) override
    {
        if (int* field = Field(index)) {
            *field = value;
            return TRUE;
        }
        return FALSE;
    }
    BOOL GetValue(int index, TimeValue, int& value, Interval&) override
    {
        if (const int* field = Field(index)) {
            value = *field;
            return TRUE;
        }
        return FALSE;
    }

  private:
    // The indices are those of the descriptors in ShowStrokePreferences and must be changed
    // together with them. An unknown index gives null, which SetValue and GetValue report as
    // FALSE.
    static int* Field(int index)
    {
        StrokePrefs& prefs = GetStrokePrefs();
        switch (index) {
        case 0:
            return &prefs.gridTime;
        case 1:
            return &prefs.extentsTime;
        case 2:
            return &prefs.pointSize;
        case 3:
            return &prefs.reviewOrder;
        default:
            return nullptr;
        }
    }
};

void FillStrokeSetBox(HWND dialog)
{
    HWND box = GetDlgItem(dialog, kPrefsSetBox);
    ComboBox_ResetContent(box);
    const std::string pattern = StrokeFilePath("*");
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    int count = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // The last four characters are taken as the extension and cut off, so a 14-character
            // file name gives a 10-character set name. Names of four characters or fewer would
            // leave nothing and are skipped, as are directories.
            if (name.size() > 4 && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                name.resize(name.size() - 4);
                ComboBox_AddString(box, name.c_str());
                ++count;
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // The box is never left empty: with no set file present it offers the default name.
    if (count == 0)
        ComboBox_AddString(box, kDialogDefaultSetName);
}

void ShowSetBoxName(HWND dialog)
{
    SetDlgItemTextA(dialog, kPrefsSetBox, GetStrokePrefs().setName);
}

void ShowStrokeCount(HWND dialog)
{
    char text[128] = {};
    std::snprintf(text, sizeof text, DialogText(kStrokeCountFormat), StrokeCount());
    SetText(dialog, kPrefsCount, text);
}

void SetCurrentSetName(const char* name)
{
    CopyName(GetStrokePrefs().setName, sizeof GetStrokePrefs().setName, name);
}

// Ignores case because Windows file names normally do: "strokeset1" would reach the same file as
// "StrokeSet1" and needs the same protection.
bool IsDefaultSetName(const char* name)
{
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, -1, kDialogDefaultSetName, -1) == CSTR_EQUAL;
}

// "StrokeSet1" from its file, or the built-in set when there is none.
void LoadDefaultSet()
{
    // The name is set first because LoadOrCreateStrokeSet is given none.
    SetCurrentSetName(kDialogDefaultSetName);
    LoadOrCreateStrokeSet();
}

// Text longer than kMaxTypedSetName is cut to fit, and an empty box gives an empty string.
std::string SetBoxText(HWND dialog)
{
    char text[kMaxTypedSetName + 1] = {};
    GetDlgItemTextA(dialog, kPrefsSetBox, text, sizeof text);
    return text;
}

// Handles the set box with its Delete and Save buttons. The number fields and the order buttons do
// not pass through here; the parameter map exchanges them with StrokeParamArray.
class StrokePrefsDlgProc final : public ParamMapUserDlgProc {
  public:
    BOOL DlgProc(TimeValue, IParamMap*, HWND dialog, UINT message, WPARAM wParam, LPARAM) override
    {
        switch (message) {
        case WM_INITDIALOG:
            CenterWindow(dialog, GetParent(dialog));
            SetFocus(GetDlgItem(dialog, IDOK));
            FillStrokeSetBox(dialog);
            ShowSetBoxName(dialog);
            // Puts the strokes in memory on disk before the user can switch sets, so that loading
            // this set again, as Cancel does, finds their current state.
            SaveCurrentSet();
            ShowStrokeCount(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
            case kPrefsDelete:
                DeleteSet(dialog);
                return TRUE;
            case kPrefsSave:
                SaveUnderBoxName(dialog);
                return TRUE;
            case kPrefsSetBox:
                SetBoxChanged(dialog, HIWORD(wParam));
                return TRUE;
            default:
                return FALSE;
            }
        default:
            return FALSE;
        }
    }

  private:
    static void DeleteSet(HWND dialog)
    {
        const std::string name = SetBoxText(dialog);
        // An empty name, the default set and a name IsSafeStrokeSetName refuses are passed over
        // without a message or a question.
        if (name.empty() || IsDefaultSetName(name.c_str()) || !IsSafeStrokeSetName(name.c_str()))
            return;
        char text[256] = {};
        std::snprintf(text, sizeof text, DialogText(kDeleteSetFormat), name.c_str());
        if (ModalMessageBoxA(dialog, text, DialogText(kDeleteSetCaption), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        DeleteStrokeSetFile(name.c_str());
        FillStrokeSetBox(dialog);
        // The default set replaces the strokes in memory, so the next save does not write the
        // deleted set back under its old name.
        LoadDefaultSet();
        ShowSetBoxName(dialog);
        ShowStrokeCount(dialog);
    }

    static void SaveUnderBoxName(HWND dialog)
    {
        const std::string name = SetBoxText(dialog);
        if (name.empty())
            return;
        // The file is written first and the current name changes only if that worked, so the
        // preferences do not name a set that was not saved.
        if (IsSafeStrokeSetName(name.c_str()) && SaveStrokeSet(StrokeFilePath(name.c_str()).c_str()))
            SetCurrentSetName(name.c_str());
        else
            ModalMessageBoxA(dialog, DialogText(kCannotSaveUnderNameText), DialogText(kStrokesCaption),
                             MB_OK | MB_ICONWARNING);
        FillStrokeSetBox(dialog);
        // Shows the name actually in force, which after a failed save is still the old one and not
        // the typed text.
        ShowSetBoxName(dialog);
    }

    static void SetBoxChanged(HWND dialog, int code)
    {
        // Loading another set replaces the strokes in memory, so the current ones are saved under
        // their own name first.
        SaveCurrentSet();
        std::string name;
        // An edit change is read from the box's text. On a selection change the edit part does not
        // hold the new choice yet, so the text comes from the selected list entry.
        if (code == CBN_EDITCHANGE) {
            name = SetBoxText(dialog);
        } else if (code == CBN_SELCHANGE) {
            HWND box = GetDlgItem(dialog, kPrefsSetBox);
            const int at = ComboBox_GetCurSel(box);
            char text[kMaxTypedSetName + 1] = {};
            // CB_GETLBTEXT takes no buffer size. An entry that does not fit is left out and the
            // name stays empty.
            if (at >= 0 && ComboBox_GetLBTextLen(box, at) < static_cast<int>(sizeof text))
                ComboBox_GetLBText(box, at, text);
            name = text;
        } else {
            return;
        }
        if (!IsSafeStrokeSetName(name.c_str()))
            return;
        const std::string path = StrokeFilePath(name.c_str());
        // This runs on every typed character, so partial names are normal. If only StrokeSet1 and
        // StrokeSet2 exist, typing the second name loads nothing until the final 2 completes it.
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return;
        // The name follows only a successful load, so a set that cannot be read does not become
        // the target of the next save.
        if (LoadStrokeSet(path.c_str()))
            SetCurrentSetName(name.c_str());
        ShowStrokeCount(dialog);
    }
};

// ---- Constraints ----

INT_PTR CALLBACK ConstraintsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        PlaceDialogUnderCursor(dialog, kConstraintsAnchor);
        HWND list = GetDlgItem(dialog, kConstraintList);
        for (const char* axes : {"X", "Y", "Z", "XY", "YZ", "ZX"})
            ListBox_AddString(list, axes);
        ListBox_SetCurSel(list, 0);
        SetFocus(list);
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kConstraintList && HIWORD(wParam) == LBN_DBLCLK) {
            // The position is counted from 1 so that 0 can mean cancelled. With the entries in the
            // order they were added, a double-click on XY at position 3 returns 4.
            EndDialog(dialog, ListBox_GetCurSel(GetDlgItem(dialog, kConstraintList)) + 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// ---- the preview ----

void DrawCross(HDC dc, POINT at)
{
    // LineTo leaves out its end point, so each end lies one pixel further on. At (10, 10) the
    // first line runs from (6, 6) towards (15, 15) and its last drawn pixel is (14, 14), which
    // keeps the cross symmetrical.
    constexpr int kHalf = 4;
    MoveToEx(dc, at.x - kHalf, at.y - kHalf, nullptr);
    LineTo(dc, at.x + kHalf + 1, at.y + kHalf + 1);
    MoveToEx(dc, at.x + kHalf, at.y - kHalf, nullptr);
    LineTo(dc, at.x - kHalf - 1, at.y + kHalf + 1);
}

} // namespace

// Draws the stroke scaled into `rect`, with a three by three grid and its letters on top. The
// first point gets a green cross, the last a red one and those between white. A null record or one
// without points gives the grid alone, which is what an emptied review shows.
void DrawStrokePreview(HDC dc, const RECT& rect, const StrokeRecord* record)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const int saved = SaveDC(dc);
    // From here on the coordinates start at 0, 0 in the corner of `rect`; RestoreDC removes the
    // shift at the end.
    SetViewportOrgEx(dc, rect.left, rect.top, nullptr);
    if (record && record->pointCount > 0) {
        const int count = std::min(record->pointCount, kMaxStrokePoints);
        int loX = record->points[0].x, hiX = loX, loY = record->points[0].y, hiY = loY;
        for (int i = 1; i < count; ++i) {
            loX = std::min(loX, record->points[i].x);
            hiX = std::max(hiX, record->points[i].x);
            loY = std::min(loY, record->points[i].y);
            hiY = std::max(hiY, record->points[i].y);
        }
        const int cx = (loX + hiX) / 2;
        const int cy = (loY + hiY) / 2;
        const int width = hiX - loX + 1;
        const int height = hiY - loY + 1;
        double x0 = loX, x1 = hiX, y0 = loY, y1 = hiY;
        // The shorter side is widened to the longer one around its middle, so a flat stroke is not
        // stretched to full height. For x 10 to 109 and y 40 to 59, width is 100 and height 20;
        // the middle is 50, and y0 and y1 become 0 and 100.
        if (width > height) {
            const double m = loY + height / 2;
            y0 = m - width / 2.0;
            y1 = m + width / 2.0;
        } else {
            const double m = loX + width / 2;
            x0 = m - height / 2.0;
            x1 = m + height / 2.0;
        }
        // The factors leave a margin at the edges. In a 104-pixel box an x span of 99 gives about
        // 0.97, which puts the outer points near pixels 4 and 100. A single point has no y span,
        // and the test avoids dividing by zero; the point lands in the centre.
        const double sx = x1 > x0 ? 0.96 * w / (1.04 * (x1 - x0)) : 0.0;
        const double sy = y1 > y0 ? 0.96 * h / (1.04 * (y1 - y0)) : 0.0;
        std::vector<POINT> points(count);
        for (int i = 0; i < count; ++i) {
            points[i].x = static_cast<LONG>(w / 2 + (record->points[i].x - cx) * sx);
            points[i].y = static_cast<LONG>(h / 2 + (record->points[i].y - cy) * sy);
        }
        HPEN green = CreatePen(PS_SOLID, 2, RGB(0, 255, 0));
        HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dc, green);
        // The order matters where points coincide: the red cross is drawn last, so for a stroke of
        // one point it covers the green one.
        DrawCross(dc, points[0]);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        Polyline(dc, points.data(), count);
        for (int i = 1; i + 1 < count; ++i)
            DrawCross(dc, points[i]);
        SelectObject(dc, red);
        DrawCross(dc, points[count - 1]);
        // The previous pen goes back into the device context before the two created pens are
        // deleted, since GDI objects must not be deleted while selected.
        SelectObject(dc, old);
        DeleteObject(green);
        DeleteObject(red);
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // Without the null brush, Rectangle would fill its inside and wipe out the stroke just drawn.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, w, h);
    for (int line : {h / 3, 2 * h / 3}) {
        MoveToEx(dc, 0, line, nullptr);
        LineTo(dc, w, line);
    }
    for (int line : {w / 3, 2 * w / 3}) {
        MoveToEx(dc, line, 0, nullptr);
        LineTo(dc, line, h);
    }
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int cw = metrics.tmAveCharWidth;
    const int th = metrics.tmHeight;
    // The middle of each inner grid segment, in letter order: A to F on the two vertical lines
    // from top to bottom, then G to L on the two horizontal ones. In a 90 by 90 box A is at (30,
    // 15) and L at (75, 60).
    const POINT letters[] = {{w / 3, h / 6},     {2 * w / 3, h / 6},     {w / 3, h / 2},     {2 * w / 3, h / 2},
                             {w / 3, 5 * h / 6}, {2 * w / 3, 5 * h / 6}, {w / 6, h / 3},     {w / 2, h / 3},
                             {5 * w / 6, h / 3}, {w / 6, 2 * h / 3},     {w / 2, 2 * h / 3}, {5 * w / 6, 2 * h / 3}};
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(std::size(letters)); ++i) {
        const char letter = static_cast<char>('A' + i);
        // TextOut places the upper left corner of the letter, so half the average width and half
        // the height are taken off to centre it on the line.
        TextOutA(dc, letters[i].x - cw / 2 - 1, letters[i].y - th / 2, &letter, 1);
    }
    // Brings back the origin, pen, brush and background mode, leaving the caller's device context
    // as it was.
    RestoreDC(dc, saved);
}

void PlaceDialogUnderCursor(HWND dialog, int control)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT window = {};
    GetWindowRect(dialog, &window);
    RECT item = {};
    GetWindowRect(GetDlgItem(dialog, control), &item);
    // Converts the two corners from screen to dialog coordinates, so the control's offset inside
    // the dialog can be taken off the cursor position.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&item), 2);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = cursor.x - item.left - (item.right - item.left) / 2;
    int y = cursor.y - item.bottom - (item.bottom - item.top) / 2;
    x = std::max(x, 0);
    y = std::max(y, 0);
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Applied after the limit at 0, so the right and bottom edges have the last word. With a work
    // area ending at 1920 and a width of 300, an x of 1700 becomes 1620.
    if (x + width > work.right)
        x = work.right - width;
    if (y + height > work.bottom)
        y = work.bottom - height;
    MoveWindow(dialog, x, y, width, height, TRUE);
}

// Asks before replacing a stroke with the same code, fills s_staging, runs the dialog on it and
// stores the result. Until the dialog is accepted the stroke set is not altered here, so refusing
// the question or cancelling keeps the old definition.
void DefineStroke(const char* code)
{
    StrokeRecord* existing = FindStroke(code);
    if (existing && !AskStrokeQuestion(kReplaceStrokeDialog, {IDNO, IDYES, kReplaceCode, Quoted(existing->name),
                                                              kCommandText, Quoted(StrokeCommandName(existing))}))
        return;
    // Assigned from a kept empty record: a temporary's array of points
    // trips the optimiser's use-before-set check.
    static const StrokeRecord kEmptyStroke;
    s_staging = kEmptyStroke;
    CopyName(s_staging.name, sizeof s_staging.name, code);
    // The points are needed before the dialog opens, because its preview draws s_staging.
    TakeKeptPoints(s_staging);
    s_staging.commandRow = kUnchosenStrokeCommandRow;
    // A replacement starts from the old command and operate-on settings, but with the name and
    // points of the new stroke.
    if (existing) {
        s_staging.kind = existing->kind;
        s_staging.crossing = existing->crossing;
        s_staging.commandRow = existing->commandRow;
    }
    s_reviewFlag = false;
    if (RunDefineStroke(MainWindowForStrokes()) != 1)
        return;
    if (existing)
        RemoveStroke(existing);
    auto record = std::make_unique<StrokeRecord>(s_staging);
    record->name[kStrokeNameSize - 1] = '\0';
    // The set receives the raw pointer and owns the record from then on.
    AddStroke(record.release());
    // A failed save only warns; the new stroke stays usable in memory.
    if (!SaveCurrentSet())
        Warn(kCannotSaveSetText);
}

// True when the user chose to define the stroke. The button with the id IDOK only closes the
// dialog and gives false.
bool ShowStrokeNotFound(const char* code)
{
    return AskStrokeQuestion(kStrokeNotFoundDialog, {IDOK, kNotFoundDefine, kStrokeNameText, Quoted(code), 0, ""});
}

// A plain notice: its answer is ignored, so no yes button is named.
void ShowObjectNotFound(const char* commandName)
{
    AskStrokeQuestion(kObjectNotFoundDialog, {IDOK, 0, kCommandText, Quoted(commandName), 0, ""});
}

// Takes full copies of the strokes first, because the dialog edits the live set. OK saves that set
// to its file; any other ending, including a dialog that could not open, rebuilds the set from the
// copies and writes nothing.
void ReviewStrokes(bool allowChanges)
{
    std::vector<StrokeRecord> saved;
    for (int i = 0; i < StrokeCount(); ++i)
        saved.push_back(*GetStroke(i));
    // The flag is shared with Define Stroke, which may be the caller and still be open, so its
    // value is put back once the review ends.
    const bool outerFlag = s_reviewFlag;
    s_reviewFlag = allowChanges;
    const INT_PTR ended = ModalDialogBoxA(DialogModule(), MAKEINTRESOURCEA(kReviewStrokesDialog),
                                          MainWindowForStrokes(), ReviewStrokesProc, 0);
    s_reviewFlag = outerFlag;
    if (ended == 1) {
        if (!SaveCurrentSet())
            Warn(kCannotSaveSetText);
        return;
    }
    ClearStrokes();
    for (const StrokeRecord& record : saved)
        AddStroke(new StrokeRecord(record));
}

void ShowStrokePreferences()
{
    // Covers the set name as well as the values, since the set box changes the name while the
    // dialog is open.
    const StrokePrefs kept = GetStrokePrefs();
    // Values and buttons pair up by position: order 0 belongs to button 1047 and order 1 to button
    // 1046.
    const int reviewValues[] = {0, 1};
    const int reviewButtons[] = {1047, 1046};
    // The first argument of each descriptor is the index StrokeParamArray::Field resolves. The two
    // times are limited to 0 to 2000 and the point size to 3 to 20.
    const ParamUIDesc descriptors[] = {
        ParamUIDesc(0, EDIT_INT, 1000, 1001, 0.0f, 2000.0f, -1.0f),
        ParamUIDesc(1, EDIT_INT, 1003, 1002, 0.0f, 2000.0f, -1.0f),
        ParamUIDesc(2, EDIT_INT, 1004, 1005, 3.0f, 20.0f, -1.0f),
        ParamUIDesc(3, TYPE_RADIO, reviewButtons, 2, reviewValues),
    };
    StrokeParamArray array;
    StrokePrefsDlgProc procedure;
    if (CreateModalParamMap(descriptors, static_cast<int>(std::size(descriptors)), &array, 0, DialogModule(),
                            MAKEINTRESOURCEA(kStrokePrefsDialog), MainWindowForStrokes(), &procedure)) {
        SaveStrokePrefs();
        return;
    }
    // Memory and name agree again: the set of the restored name is loaded,
    // or the default set when its file went with a Delete.
    GetStrokePrefs() = kept;
    if (!LoadStrokeSet(StrokeFilePath(kept.setName).c_str()))
        LoadDefaultSet();
}

// Returns 0 when cancelled, otherwise a number counted from 1 in the order the axes are listed.
int PickStrokeConstraints()
{
    return static_cast<int>(ModalDialogBoxA(DialogModule(), MAKEINTRESOURCEA(kConstraintsDialog),
                                            MainWindowForStrokes(), ConstraintsProc, 0));
}

bool DeleteStrokeSetFile(const char* name)
{
    // Repeats the checks of the preferences dialog, so other callers cannot delete the default set
    // or pass a refused name either. False also means that Windows could not delete the file.
    if (!name || IsDefaultSetName(name) || !IsSafeStrokeSetName(name))
        return false;
    return DeleteFileA(StrokeFilePath(name).c_str()) != FALSE;
}

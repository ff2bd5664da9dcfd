// The undo and redo history list: a right click on the toolbar's Undo or
// Redo button drops down the steps newest first; the selection is always a
// block from the top, and confirming sends the main window that many undo
// (or redo) commands, so the undo manager is driven only by its commands.
#include <modal/CallbackBoundary.h>
#include <status/MainToolbar.h>
#include <status/intern/StatusIntern.h>
#include <status/intern/ToolbarIntern.h>

#include <revoka/UndoManager.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace toolbarids;

// OpenUndoRedoList creates the dialog, whose WM_INITDIALOG records the direction in s_redo, places
// the window by the matching button and fills the list with the undo manager's names. Selection
// changes pass through KeepBlock, and OK counts the block with SelectedFromTop before it closes
// the window. s_redo must be set before placing and filling, since both read it, and it keeps its
// value after the window is gone, when the commands are sent.
constexpr int kListDialog = 349;
constexpr int kStepList = 1406;
constexpr int kRedoCaption = 20878;
constexpr int kUnnamedUndo = 20883;
constexpr int kUnnamedRedo = 20884;
constexpr int kGap = 2;
constexpr POINT kNoButtonPlace = {30, 70};
constexpr WORD kStepAsAccelerator = 1;
const char kResIdPrefix[] = "ResID";
// The character at index 5, between prefix and digits, is not checked: in "ResID:20883" the digits
// begin at index 6 and give 20883.
constexpr size_t kResIdDigitsAt = 6;

bool s_redo = false;
HWND s_listWindow = nullptr;

// A "ResID" name names a resource string by the digits from its seventh
// character; a name too short for that, or without digits there, shows as
// it is.
std::string StepName(const char* name)
{
    // Fill stops at a null name, so from there only an empty one lands here: a step without a name
    // still gets a row.
    if (!name || !name[0])
        return StatusResText(s_redo ? kUnnamedRedo : kUnnamedUndo);
    const size_t length = std::strlen(name);
    if (std::strncmp(name, kResIdPrefix, 5) == 0 && length > kResIdDigitsAt && name[kResIdDigitsAt] >= '0' &&
        name[kResIdDigitsAt] <= '9') {
        const int id = std::atoi(name + kResIdDigitsAt);
        const std::string text = StatusResText(id);
        // The resource manager's text wins; the program's own string table serves the ids it has
        // no text for.
        return text.empty() ? StatusText(id) : text;
    }
    return name;
}

void PlaceUnderButton(HWND dialog)
{
    RECT own{};
    GetWindowRect(dialog, &own);
    const int w = own.right - own.left;
    const int h = own.bottom - own.top;
    MainToolbar* toolbar = MainToolbar::Get();
    HWND button = toolbar ? toolbar->Item(s_redo ? kRedoButton : kUndoButton) : nullptr;
    if (!button) {
        SetWindowPos(dialog, nullptr, kNoButtonPlace.x, kNoButtonPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    RECT place{};
    GetWindowRect(button, &place);
    int x = place.left + kGap;
    int y = place.bottom + kGap;
    RECT main{};
    GetWindowRect(toolbar->MainWindow(), &main);
    // Moves the list up when it would cross the main window's lower edge: with main.bottom 1000, h
    // 300 and y 850 the end, 1150, passes 998, so y becomes 698.
    if (y + h > main.bottom - kGap)
        y = main.bottom - kGap - h;
    if (x + w > main.right - kGap)
        x = main.right - kGap - w;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Fill(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kStepList);
    UndoManager* undo = getUndoMgr();
    // Without an undo manager the loop never runs and the list stays empty.
    for (int i = 0; undo; ++i) {
        const char* name = s_redo ? undo->redoNameStr(i) : undo->undoNameStr(i);
        if (!name)
            break;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StepName(name).c_str()));
    }
    // The top step starts selected, so OK pressed at once runs one command.
    if (SendMessageA(list, LB_GETCOUNT, 0, 0) > 0)
        SendMessageA(list, LB_SETSEL, TRUE, 0);
}

// The selection stays a block from the top.
void KeepBlock(HWND list, bool cancelled)
{
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    if (!cancelled) {
        int last = -1;
        // A click on row 3 alone makes last 3, and rows 0 to 2 are then selected as well.
        // LB_SETSEL sends no LBN_SELCHANGE, so this does not set off another round.
        for (int i = 0; i < count; ++i) {
            if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                last = i;
        }
        for (int i = 0; i < last; ++i)
            SendMessageA(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
        return;
    }
    int first = count - 1;
    for (int i = 0; i < count; ++i) {
        if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) {
            first = i;
            break;
        }
    }
    for (int i = 0; i <= first - 2; ++i)
        SendMessageA(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
}

// Counts up to the first unselected row: rows 0, 1 and 3 would give 2, an empty list gives 0.
int SelectedFromTop(HWND list)
{
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    int n = 0;
    while (n < count && SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(n), 0) > 0)
        ++n;
    return n;
}

void Close(HWND dialog)
{
    // Cleared before the destruction, so UndoRedoListWindow already answers null while the
    // window's last messages run.
    if (s_listWindow == dialog)
        s_listWindow = nullptr;
    DestroyWindow(dialog);
}

INT_PTR CALLBACK UndoRedoListDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        s_redo = lParam != 0;
        if (s_redo)
            SetDlgItemTextA(dialog, IDOK, StatusResText(kRedoCaption).c_str());
        PlaceUnderButton(dialog);
        Fill(dialog);
        return TRUE;
    // Losing the activation closes the list without running a step, just as Cancel does.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            Close(dialog);
        return FALSE;
    case WM_CLOSE:
        Close(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == kStepList) {
            if (HIWORD(wParam) == LBN_SELCHANGE)
                KeepBlock(GetDlgItem(dialog, kStepList), false);
            else if (HIWORD(wParam) == LBN_SELCANCEL)
                KeepBlock(GetDlgItem(dialog, kStepList), true);
            return TRUE;
        }
        if (id == IDOK) {
            // The count and the parent must be read while the dialog still exists, since Close
            // destroys it together with its list box.
            const int n = SelectedFromTop(GetDlgItem(dialog, kStepList));
            HWND main = GetParent(dialog);
            Close(dialog);
            // SendMessageA returns once the main window has handled the command, so one step ends
            // before the next is sent. A high word of 1 with a zero lParam is how a keyboard
            // accelerator arrives.
            for (int i = 0; i < n; ++i)
                SendMessageA(main, WM_COMMAND, MAKEWPARAM(s_redo ? kRedoCommand : kUndoCommand, kStepAsAccelerator), 0);
            return TRUE;
        }
        if (id == IDCANCEL) {
            Close(dialog);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

void OpenUndoRedoList(bool redo)
{
    MainToolbar* toolbar = MainToolbar::Get();
    if (!toolbar)
        return;
    // A list still open from an earlier click goes first, so s_listWindow never has to stand for
    // two windows.
    if (s_listWindow && IsWindow(s_listWindow))
        DestroyWindow(s_listWindow);
    s_listWindow = ModelessDialogA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kListDialog), toolbar->MainWindow(),
                                   UndoRedoListDlgProc, redo ? 1 : 0);
    if (s_listWindow)
        ShowWindow(s_listWindow, SW_SHOW);
}

HWND UndoRedoListWindow()
{
    return s_listWindow && IsWindow(s_listWindow) ? s_listWindow : nullptr;
}

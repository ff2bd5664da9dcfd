/*
 * Shows the command-mode stack as text in a small modeless dialog for debugging.
 * ToggleModeStackWindowOpen creates or destroys the dialog, and s_window, which is null while it
 * is closed, tells the other functions whether there is anything to update. The stack calls
 * FillModeStackList after its changes, and that rebuilds the whole list from GetEntry, formatting
 * each mode from its class and id.
 */
#include <modes/ModeStackWindow.h>

#include <modal/CallbackBoundary.h>
#include <modes/ModeStack.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/interact/CommandMode.h>

#include <cstdio>

namespace {

// Ids without a name are shown counted from this base.
constexpr int kUserIdBase = 65535;
constexpr int kListTop = 20;
constexpr int kListHeightTrim = 19;

struct ModeIdName {
    int id;
    const char* name;
};

constexpr ModeIdName kModeIdNames[] = {
    {1, "CID_OBJMOVE"},    {2, "CID_OBJROTATE"},       {3, "CID_OBJSCALE"},       {4, "CID_OBJUSCALE"},
    {5, "CID_OBJSQUASH"},  {6, "CID_OBJSELECT"},       {100, "CID_LINK"},         {110, "CID_BINDWSM"},
    {200, "CID_ZOOMVIEW"}, {201, "CID_ZOOMREGION"},    {202, "CID_PANVIEW"},      {203, "CID_ROTATEVIEW"},
    {211, "CID_CAMDOLLY"}, {212, "CID_CAMPERSP"},      {213, "CID_CAMTRUCK"},     {214, "CID_CAMROTATE"},
    {215, "CID_CAMROLL"},  {300, "CID_PLAYANIMATION"}, {400, "CID_SIMPLECREATE"}, {500, "CID_MODIFYPARAM"},
    {600, "CID_NULL"},
};

// Classes the stack's own table leaves without a text.
constexpr ModeIdName kExtraClassNames[] = {
    {PICK_COMMAND, "PICK_COMMAND     "},
    {MANIPULATE_COMMAND, "MANIPULATE_COMMAND"},
};

HWND s_window = nullptr;

const char* IdName(int id)
{
    for (const ModeIdName& entry : kModeIdNames) {
        if (entry.id == id)
            return entry.name;
    }
    return nullptr;
}

// Never answers null: the stack's own table is asked first, then the extra names, then a fixed
// text is used.
const char* ClassName(int modeClass)
{
    if (const char* text = CommandModeClassText(modeClass))
        return text;
    for (const ModeIdName& entry : kExtraClassNames) {
        if (entry.id == modeClass)
            return entry.name;
    }
    return "OTHER_COMMAND    ";
}

void CheckMenuItem40071(HWND main, bool on)
{
    HMENU menu = main ? GetMenu(main) : nullptr;
    if (menu)
        CheckMenuItem(menu, kModeStackMenuItem, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

HWND MainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

} // namespace

// An id missing from the table is shown relative to the base, so 65540 reads "CID_USER + 5". The
// buffer must hold kModeStackLineSize characters; longer text is cut.
void FormatModeStackEntry(CommandMode* mode, char* line)
{
    const char* id = IdName(mode->ID());
    if (id)
        std::snprintf(line, kModeStackLineSize, "%s\t%s", ClassName(mode->Class()), id);
    else
        std::snprintf(line, kModeStackLineSize, "%s\tCID_USER + %d", ClassName(mode->Class()),
                      mode->ID() - kUserIdBase);
}

int FillModeStackList()
{
    if (!s_window)
        return 0;
    HWND list = GetDlgItem(s_window, kModeStackList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    CommandModeStack& stack = GetCommandModeStack();
    const int count = stack.GetSize();
    for (int i = 0; i < count; ++i) {
        char line[kModeStackLineSize] = {};
        if (CommandMode* mode = stack.GetEntry(i))
            FormatModeStackEntry(mode, line);
        // A null entry still adds an empty line, so the list always has as many lines as the count
        // returned.
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    return count;
}

void ToggleModeStackWindowOpen()
{
    HWND main = MainWindow();
    if (s_window) {
        DestroyWindow(s_window);
        s_window = nullptr;
        CheckMenuItem40071(main, false);
        return;
    }
    s_window =
        ModelessDialogA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kModeStackDialogId), main, ModeStackWindowProc, 0);
    if (!s_window)
        return;
    // The list is filled here and not in WM_INITDIALOG because s_window is set only once the
    // creating call has returned, and FillModeStackList does nothing before that.
    FillModeStackList();
    CheckMenuItem40071(main, true);
}

HWND GetModeStackWindow()
{
    return s_window;
}

INT_PTR CALLBACK ModeStackWindowProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return 1;
    case WM_SIZE:
        // The list starts below a 20-pixel strip and reaches one pixel past the right and bottom
        // edges. A client area of 300 by 200 gives a list 301 wide and 181 high, ending at 201.
        MoveWindow(GetDlgItem(dialog, kModeStackList), 0, kListTop, LOWORD(lParam) + 1,
                   HIWORD(lParam) - kListHeightTrim, TRUE);
        return 0;
    // The test against s_window matters because the toggle would open a window, not close one, if
    // none were recorded.
    case WM_CLOSE:
        // The close box acts as the menu command does.
        if (dialog == s_window)
            ToggleModeStackWindowOpen();
        return 1;
    default:
        return 0;
    }
}

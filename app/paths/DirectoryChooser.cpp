// The chooser takes the folder the dialog reports to its hook, not the
// process directory: not every file dialog moves the process directory as
// it browses.
#include <app/paths/DirectoryChooser.h>

#include <modal/CallbackBoundary.h>
#include <app/Application.h>
#include <app/StartupScreen.h>
#include <app/resource.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <string>

namespace dirchooser {
namespace {

constexpr int kChooserModule = 1;
constexpr int kOldStyleTemplate = 317;
constexpr int kFolderLabelString = 20520;
constexpr int kNameLabelString = 20521;
constexpr int kOkString = 20522;
constexpr int kDescriptionLabelString = 20523;
constexpr int kCannotEnterString = 20606;
constexpr int kSubdirectoriesString = 60039;
// The check box exists only in the explorer-style dialog, where OnInitDone creates it. The two
// description ids below serve both there and in the old-style template.
constexpr int kCheckBoxId = 1652;
constexpr int kDescriptionLabelId = 1352;
constexpr int kDescriptionEditId = 1004;
// This list, the path label and the command below belong to the old-style template and are handled
// in ChooseDirOldStyleProc.
constexpr int kOldDirectoryList = 1121;
constexpr int kOldPathLabel = 1088;
constexpr int kOldOkCommand = 1286;
constexpr int kRowGap = 30;

// What one call of the chooser works on.
struct ChooserState {
    char directory[kChooserTextMax] = "";
    char description[kChooserTextMax] = "";
    bool hasDescription = false;
    // The caller's own variable, written directly by TakeExtras. Null means that no check box is
    // wanted.
    int* check = nullptr;
    // Set by typing alone, not by text the program puts into the field, so OnFolderChange can tell
    // a typed path from one it showed itself.
    bool typed = false;
    // What the field held after the last character typed into it.
    std::string typedText;
    // Marks that the next folder report is the dialog's opening one. Without it a start folder
    // that matches the field would count as a choice and close the dialog at once.
    bool justInitialised = false;
    // The folder the dialog reported last; empty until it reports one.
    std::string folder;
    // The field's procedure from before subclassing; the replacement passes each message on to it.
    WNDPROC fieldProc = nullptr;
    HWND field = nullptr;
};

// The state of the innermost chooser now running, null when there is none. The hooks find their
// data through it, and ChooseDirectoryDialog saves and restores it so that one chooser can run
// inside another.
ChooserState* s_state = nullptr;

const char* ChooserString(int id)
{
    return getResMgr()->getString(id, kChooserModule);
}

std::string Trimmed(std::string path)
{
    // Three characters are kept so that a drive root stays whole: "C:\Temp\" becomes "C:\Temp",
    // but "C:\" stays as it is.
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

// Compares text alone, without regard to case or closing separators: "C:\Temp\" equals "c:\temp".
// Two different spellings of one folder, such as a short name and a long one, count as different.
bool SamePath(const std::string& a, const std::string& b)
{
    return _stricmp(Trimmed(a).c_str(), Trimmed(b).c_str()) == 0;
}

bool IsDirectory(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Answers an empty string when no name field was found, so callers needn't check for one.
std::string FieldText()
{
    char text[kChooserTextMax] = "";
    if (s_state && s_state->field)
        GetWindowTextA(s_state->field, text, sizeof text);
    return text;
}

LRESULT CALLBACK DirFieldSubclassProc(HWND field, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without a state the original procedure isn't known, so the default one has to do.
    if (!s_state)
        return DefWindowProcA(field, msg, wParam, lParam);
    // The original procedure runs first: only then does the field hold the new character, and
    // typedText has to include it.
    const LRESULT result = CallWindowProcA(s_state->fieldProc, field, msg, wParam, lParam);
    if (msg == WM_CHAR) {
        s_state->typed = true;
        char text[kChooserTextMax] = "";
        GetWindowTextA(field, text, sizeof text);
        s_state->typedText = text;
    }
    return result;
}

// Stops at the first edit control and puts it in `found` (an HWND*).
BOOL CALLBACK TakeEditChild(HWND child, LPARAM found)
{
    // A longer class name is cut to 15 characters, which does no harm as it can't equal "Edit"
    // then either.
    char name[16] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Edit") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The file name field: an edit of its own, or the edit somewhere inside the
// name combo (an extended combo holds a combo that holds it).
HWND NameField(HWND dialog)
{
    if (HWND edit = GetDlgItem(dialog, edt1))
        return edit;
    HWND combo = GetDlgItem(dialog, cmb13);
    HWND edit = nullptr;
    if (combo)
        EnumChildWindows(combo, GuardedEnumProc<TakeEditChild>, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

// The rectangle is in the dialog's client coordinates. A child window takes its id through the
// menu argument, and it starts with the system font, so the dialog's font has to be sent to it.
HWND AddControl(HWND dialog, const char* className, const char* text, DWORD style, DWORD exStyle, const RECT& at,
                int id, HFONT font)
{
    HWND control =
        CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                        at.bottom - at.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleA(nullptr), nullptr);
    if (control)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return control;
}

RECT ClientRectOf(HWND dialog, HWND control)
{
    RECT at{};
    GetWindowRect(control, &at);
    // A null source window stands for the screen, where GetWindowRect measures. The rectangle is
    // converted as two points, its upper left and lower right corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&at), 2);
    return at;
}

void OnInitDone(HWND dialog)
{
    ChooserState& state = *s_state;
    state.justInitialised = true;
    state.typed = false;
    // These are the file type list and its label, which have no meaning when a folder is chosen.
    for (int id : {cmb1, stc2})
        ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    SendMessageA(dialog, CDM_SETCONTROLTEXT, stc4, reinterpret_cast<LPARAM>(ChooserString(kFolderLabelString)));
    SendMessageA(dialog, CDM_SETCONTROLTEXT, stc3, reinterpret_cast<LPARAM>(ChooserString(kNameLabelString)));
    SendMessageA(dialog, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(ChooserString(kOkString)));
    state.field = NameField(dialog);
    // Without a name field there is nothing to subclass and no place to measure from, so the extra
    // controls are left out too. The labels have been changed by then.
    if (!state.field)
        return;
    state.fieldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        state.field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<DirFieldSubclassProc>)));
    SetWindowTextA(state.field, state.directory);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(state.field, WM_GETFONT, 0, 0));
    HWND nameLabel = GetDlgItem(dialog, stc3);
    // When the field sits inside a combo, the combo's outline is used, since the inner edit is
    // smaller than the box the user sees.
    HWND fieldBox = GetDlgItem(dialog, edt1) ? state.field : GetDlgItem(dialog, cmb13);
    const RECT label = nameLabel ? ClientRectOf(dialog, nameLabel) : RECT{10, 10, 60, 24};
    const RECT field = ClientRectOf(dialog, fieldBox);
    if (state.check) {
        // One row below the name label and 220 pixels to its right, 88 wide. With the fallback
        // label (10, 10, 60, 24) the box spans 230 to 318 across and 40 to 54 down.
        const RECT box{label.left + 220, label.top + kRowGap, label.left + 220 + 88, label.bottom + kRowGap};
        AddControl(dialog, "Button", ChooserString(kSubdirectoriesString), BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP,
                   0, box, kCheckBoxId, font);
    }
    if (state.hasDescription) {
        const RECT descLabel{label.left, label.top + kRowGap, label.right, label.bottom + kRowGap};
        AddControl(dialog, "Static", ChooserString(kDescriptionLabelString), 0, 0, descLabel, kDescriptionLabelId,
                   font);
        // Shares the new row with the check box and lines up with the name field above it.
        const RECT edit{field.left, field.top + kRowGap, field.left + 175, field.bottom + kRowGap};
        AddControl(dialog, "Edit", state.description, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, edit,
                   kDescriptionEditId, font);
    }
}

// Reads the added controls, so it has to run while the dialog still exists; each path that accepts
// a folder calls it before closing.
void TakeExtras(HWND dialog)
{
    ChooserState& state = *s_state;
    if (state.check)
        *state.check = IsDlgButtonChecked(dialog, kCheckBoxId) == BST_CHECKED;
    if (state.hasDescription)
        GetDlgItemTextA(dialog, kDescriptionEditId, state.description, sizeof state.description);
}

// Decides whether a reported folder is a step in browsing or the choice itself. Say the field
// shows C:\A and the user opens B: the report C:\A\B differs, so the field is updated and the
// dialog stays. Pressing OK then enters C:\A\B again, the report now equals the field, and the
// dialog closes.
void OnFolderChange(HWND dialog)
{
    ChooserState& state = *s_state;
    // Tests the text kept from the last typed character, not the field, whose text may have
    // changed since.
    const bool enteredTyped = state.typed && IsDirectory(state.typedText.c_str());
    char folder[MAX_PATH] = "";
    SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    state.folder = folder;
    if (enteredTyped && SamePath(state.typedText, folder)) {
        TakeExtras(dialog);
        EndDialog(dialog, IDOK);
        return;
    }
    // The dialog may report its first folder only after the user has begun
    // typing: what was typed stays.
    if (state.justInitialised && state.typed) {
        // The opening report is used up here, so the next one is judged as the user's own.
        state.justInitialised = false;
        return;
    }
    const std::string shown = FieldText();
    // An empty folder must never be accepted: if the field were empty as well, the two would
    // compare as equal and the dialog would close without a choice.
    if (state.justInitialised || !SamePath(shown, folder) || !folder[0]) {
        state.justInitialised = false;
        // The field is about to hold the dialog's text, so earlier typing no longer counts.
        state.typed = false;
        state.typedText.clear();
        if (state.field)
            SetWindowTextA(state.field, folder);
        return;
    }
    TakeExtras(dialog);
    EndDialog(dialog, IDOK);
}

UINT_PTR CALLBACK ChooseDirHookProc(HWND hook, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_NOTIFY || !s_state)
        return 0;
    // In an explorer-style dialog the hook gets a child window of its own; the controls and the
    // dialog to be closed belong to its parent.
    HWND dialog = GetParent(hook);
    switch (reinterpret_cast<NMHDR*>(lParam)->code) {
    case CDN_INITDONE:
        OnInitDone(dialog);
        return 0;
    case CDN_FOLDERCHANGE:
        OnFolderChange(dialog);
        return 0;
    case CDN_FILEOK: {
        TakeExtras(dialog);
        const std::string typed = FieldText();
        // An empty field leaves the directory as it was filled before the dialog opened.
        if (!typed.empty())
            lstrcpynA(s_state->directory, typed.c_str(), sizeof s_state->directory);
        // Zero as the message result lets the dialog accept the name and close.
        SetWindowLongPtrA(hook, DWLP_MSGRESULT, 0);
        return 0;
    }
    default:
        return 0;
    }
}

// Only adapts the return type: a dialog procedure answers a signed value, a file dialog hook an
// unsigned one.
UINT_PTR CALLBACK OldStyleHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return static_cast<UINT_PTR>(ChooseDirOldStyleProc(dialog, msg, wParam, lParam));
}

// One showing of the dialog: the chosen folder, or empty after Cancel.
std::string RunOnce(HWND owner, const char* title, const char* start)
{
    ChooserState& state = *s_state;
    char file[kChooserTextMax] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrTitle = title;
    ofn.lpstrFilter = "Foo\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = start;
    ofn.lCustData = reinterpret_cast<LPARAM>(state.check);
    if (IsExplorerStyleSystem()) {
        // Without validation the dialog lets names through that it would refuse itself;
        // ChooseDirectoryDialog then tests the result by entering the folder.
        ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOVALIDATE | OFN_NOTESTFILECREATE;
        ofn.lpfnHook = ChooseDirHookProc;
    } else {
        ofn.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOVALIDATE | OFN_PATHMUSTEXIST;
        ofn.hInstance = getResMgr()->getHInst(kChooserModule);
        ofn.lpTemplateName = MAKEINTRESOURCEA(kOldStyleTemplate);
        ofn.lpfnHook = OldStyleHook;
    }
    // The state is reused when the chooser opens again after a refused folder, so what the last
    // showing left here must go.
    state.folder.clear();
    state.typed = false;
    // The empty result stands for Cancel, and for a dialog that could not be shown as well.
    if (!ModalGetOpenFileNameA(&ofn))
        return "";
    // The folder the dialog showed last; a scripted answer names it itself.
    std::string result = !state.folder.empty() ? state.folder : std::string(file);
    if (state.typed && IsDirectory(state.directory))
        result = state.directory;
    if (std::strncmp(state.directory, "\\\\", 2) == 0)
        result = state.directory;
    return result.empty() ? std::string(state.directory) : result;
}

} // namespace
} // namespace dirchooser

bool IsExplorerStyleSystem()
{
    OSVERSIONINFOA info{};
    // GetVersionExA fails unless the size is filled in first; a failure is answered as a system
    // with the newer dialog.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info))
        return true;
    // NT 3.51 reports platform NT and major version 3 and so gives false.
    return !(info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion < 4);
}

bool ChooseDirectoryDialog(HWND owner, const char* title, char* directory, char* description, int* check)
{
    using namespace dirchooser;
    ChooserState state;
    ChooserState* outer = s_state;
    // Set before the dialog opens, because the hooks run inside it, and put back at the one exit
    // below.
    s_state = &state;
    // Copied before anything is written back, so a retry after a refused folder opens at the same
    // place as the first time.
    std::string start = directory ? directory : "";
    bool chosen = false;
    for (;;) {
        // Filled anew for each showing, since the hooks write into both buffers. After a refusal
        // the description starts again from the caller's text.
        lstrcpynA(state.directory, start.c_str(), sizeof state.directory);
        state.hasDescription = description != nullptr;
        if (description)
            lstrcpynA(state.description, description, sizeof state.description);
        state.check = check;
        const std::string result = RunOnce(owner, title, start.c_str());
        if (result.empty())
            break;
        // A network path is the user's to vouch for: it may not answer here.
        const bool network = result.compare(0, 2, "\\\\") == 0;
        // Entering the folder is the test, and it has a lasting effect: after a local choice the
        // process directory is the chosen folder. For a network path it stays where it was.
        if (!network && !SetCurrentDirectoryA(result.c_str())) {
            CloseStartupScreen();
            ModalMessageBoxA(owner, ChooserString(kCannotEnterString), AppString(IDS_PRODUCT_NAME),
                             MB_OK | MB_ICONWARNING);
            continue;
        }
        // The copy may fill kChooserTextMax characters, so the buffers handed in for directory and
        // description must be at least that large.
        if (directory)
            lstrcpynA(directory, result.c_str(), kChooserTextMax);
        if (description)
            lstrcpynA(description, state.description, kChooserTextMax);
        chosen = true;
        break;
    }
    // Only the directory is emptied after Cancel; the description keeps the caller's text.
    if (!chosen && directory)
        directory[0] = 0;
    s_state = outer;
    return chosen;
}

INT_PTR CALLBACK ChooseDirOldStyleProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    using namespace dirchooser;
    switch (msg) {
    case WM_INITDIALOG:
        if (s_state) {
            // Emptied so that the folder can come only from the path label, read when the OK
            // command arrives.
            s_state->directory[0] = 0;
            if (s_state->hasDescription) {
                ShowWindow(GetDlgItem(dialog, kDescriptionEditId), SW_SHOW);
                ShowWindow(GetDlgItem(dialog, kDescriptionLabelId), SW_SHOW);
                SetDlgItemTextA(dialog, kDescriptionEditId, s_state->description);
            }
        }
        CenterWindow(dialog, GetParent(dialog));
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOldDirectoryList && HIWORD(wParam) == LBN_SELCHANGE) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kOldDirectoryList, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, kOldDirectoryList)));
            return TRUE;
        }
        if (LOWORD(wParam) == kOldDirectoryList && HIWORD(wParam) == LBN_DBLCLK) {
            // Posted, not sent: returning FALSE lets the dialog's own double-click handling enter
            // the folder first, and the command that reads the path label comes after it.
            PostMessageA(dialog, WM_COMMAND, kOldOkCommand, 0);
            return FALSE;
        }
        if (LOWORD(wParam) == kOldOkCommand) {
            if (s_state) {
                GetDlgItemTextA(dialog, kOldPathLabel, s_state->directory, sizeof s_state->directory);
                // RunOnce looks at the reported folder first. This form gets no folder
                // notifications, so the label's text is stored as one.
                s_state->folder = s_state->directory;
                if (s_state->hasDescription)
                    GetDlgItemTextA(dialog, kDescriptionEditId, s_state->description, sizeof s_state->description);
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

int FitTextWidth(HWND window, char* text, int margin, bool shorten)
{
    RECT client{};
    GetClientRect(window, &client);
    int room = client.right - client.left;
    // In a window narrower than the margin the margin is ignored, or the room would drop to zero
    // or below.
    if (room > margin)
        room -= margin;
    HDC dc = GetDC(window);
    // The window's own font has to be selected, as a new device context measures with the system
    // font.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)));
    const auto width = [dc](const std::string& s) {
        SIZE size{};
        GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    const std::string full = text;
    const int fullWidth = width(full);
    if (shorten && fullWidth > room) {
        // The ellipsis takes the place of at least three characters, so the
        // short form never outgrows the caller's buffer.
        const size_t ellipsis = 3;
        std::string shortForm = full;
        // Each round drops one more character from the left: "C:\Data\Logs" becomes
        // "...Data\Logs", then "...ata\Logs". It ends when the text fits or when just the dots are
        // left. A text under three characters is left as it is.
        for (size_t cut = ellipsis; cut <= full.size() && width(shortForm) > room; ++cut)
            shortForm = "..." + full.substr(cut);
        std::strcpy(text, shortForm.c_str());
    }
    // The window's font must be out of the device context before that is released.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return fullWidth + 10;
}

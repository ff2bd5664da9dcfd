/*
 * Works the dialogs of a running copy from another process, with window messages in place of mouse
 * and keyboard. Menu commands and button presses are posted, because a sent one would not return
 * while a modal dialog it opened stays up; list, text and tab changes are sent, so they are done
 * when the call returns. A typical run opens a dialog with OpenDialog, which polls through
 * WaitForDialog, changes its controls and then presses a button. KeepDialogDriven runs beside this
 * on a thread of its own.
 */
#include <testsupport/ProgramDialogs.h>

#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <commctrl.h>

#include <cwchar>

namespace runtest {
namespace {

constexpr int kFileDialogNameCombo = 0x47c;
constexpr int kFileDialogNameEdit = 0x480;

// The modal seam's message that makes it drive its dialog again.
constexpr const wchar_t* kSeamDriveMessage = L"LumoModalDriveDialog";
constexpr DWORD kDriveAgainMs = 3000;
constexpr DWORD kDriveSleepMs = 100;
constexpr int kClearGap = 4;
// Customize > Preferences in the main menu.
constexpr WORD kPreferencesCommand = 60222;

} // namespace

// By class, as lumotest::FindProcessWindow: only the top-level windows of
// the class are asked for their process, state and title.
HWND FindWindowOfProcess(DWORD process, const wchar_t* className, const wchar_t* title, bool shownOnly)
{
    // Each search resumes behind the window found last. If that window is destroyed meanwhile the
    // walk ends early, which WaitForDialog makes up for by asking again.
    for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window;
         window = FindWindowExW(nullptr, window, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != process || (shownOnly && !IsWindowVisible(window)))
            continue;
        wchar_t name[64] = {};
        wchar_t text[256] = {};
        GetClassNameW(window, name, 64);
        GetWindowTextW(window, text, 256);
        // FindWindowExW ignores case in class names; this comparison does not. A null title
        // accepts any.
        if (wcscmp(name, className) == 0 && (!title || wcscmp(text, title) == 0))
            return window;
    }
    return nullptr;
}

HWND WaitForDialog(const ProgramCopy& program, const wchar_t* title, DWORD timeoutMs)
{
    // Gives up as soon as the copy ends. Only the sleeps are counted, so the real wait can be
    // somewhat longer than `timeoutMs`.
    for (DWORD waited = 0; waited < timeoutMs && program.Running(); waited += kPollMs) {
        if (HWND found = FindWindowOfProcess(program.ProcessId(), L"#32770", title))
            return found;
        Sleep(kPollMs);
    }
    return nullptr;
}

void PressButton(HWND dialog, int button)
{
    // Tells the dialog of a click without involving the button, whose own state therefore plays no
    // part. ClickButton goes through the button itself.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

bool PickListLine(HWND dialog, int list, const wchar_t* part)
{
    HWND box = GetDlgItem(dialog, list);
    const int count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        // LB_GETTEXT takes no buffer size, so a line that would not fit is passed over: 255
        // characters and the null just fit.
        if (SendMessageW(box, LB_GETTEXTLEN, i, 0) >= 256)
            continue;
        SendMessageW(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        if (wcsstr(text, part)) {
            // LB_SETCURSEL works only on single-selection lists, LB_SETSEL only on the others.
            if (GetWindowLongW(box, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
                SendMessageW(box, LB_SETSEL, TRUE, i);
            else
                SendMessageW(box, LB_SETCURSEL, i, 0);
            // A selection made by message sends no LBN_SELCHANGE, so the dialog is told here;
            // otherwise it would not react to the new line.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
            return true;
        }
    }
    return false;
}

void ClickButton(HWND dialog, int button)
{
    PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

bool Settle(HWND window)
{
    DWORD_PTR result = 0;
    // WM_NULL does nothing, so an answer only shows that the window's thread handles messages. A
    // window that is gone or stays silent for kDialogWaitMs gives false.
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kDialogWaitMs, &result) != 0;
}

void MoveClearAbove(HWND dialog, HWND mainWindow)
{
    RECT dialogRect{};
    RECT mainRect{};
    GetWindowRect(dialog, &dialogRect);
    GetWindowRect(mainWindow, &mainRect);
    const int width = dialogRect.right - dialogRect.left;
    int left = 0;
    // With the main window's top at 300 and a dialog 200 high, top is 96. At a top of 100 it would
    // be -104, so the dialog goes to the screen's top edge, right of the main window if it fits
    // there, else to the left corner, where it may overlap.
    int top = mainRect.top - (dialogRect.bottom - dialogRect.top) - kClearGap;
    if (top < 0) {
        top = 0;
        if (mainRect.right + kClearGap + width <= GetSystemMetrics(SM_CXSCREEN))
            left = mainRect.right + kClearGap;
    }
    SetWindowPos(dialog, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

KeepDialogDriven::KeepDialogDriven(HWND dialog)
    : m_thread([this, dialog] {
          // The same name gives the same message number in every process, which is how the copy
          // recognises it. The thread reads m_stop at once, so m_stop must be initialised before
          // m_thread.
          const UINT drive = RegisterWindowMessageW(kSeamDriveMessage);
          while (!m_stop && IsWindow(dialog)) {
              PostMessageW(dialog, drive, 0, 0);
              // Sleeps in short steps, so that the destructor's join waits about 100 ms and not
              // the full three seconds.
              for (DWORD slept = 0; slept < kDriveAgainMs && !m_stop; slept += kDriveSleepMs)
                  Sleep(kDriveSleepMs);
          }
      })
{
}

KeepDialogDriven::~KeepDialogDriven()
{
    m_stop = true;
    m_thread.join();
}

// Unlike GetDlgItem, this looks at descendants of any depth and skips hidden ones, so of several
// controls with one id it finds the one on the shown page.
HWND ShownControl(HWND parent, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) != s->id || !IsWindowVisible(child))
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ShowTabPage(HWND dialog, int index)
{
    HWND tab = FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr);
    DWORD_PTR done = 0;
    // TCM_SETCURFOCUS makes an ordinary tab control notify its dialog of the change, which
    // TCM_SETCURSEL does not.
    return tab && SendMessageTimeoutW(tab, TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0, SMTO_NORMAL, kDialogWaitMs,
                                      &done) != 0;
}

HWND OpenDialog(const ProgramCopy& program, HWND mainWindow, WPARAM command, const wchar_t* title)
{
    PostMessageW(mainWindow, WM_COMMAND, command, 0);
    return WaitForDialog(program, title);
}

HWND OpenPreferences(const ProgramCopy& program, HWND mainWindow)
{
    return OpenDialog(program, mainWindow, kPreferencesCommand, L"Preference Settings");
}

bool ChooseInFileDialog(const ProgramCopy& program, const wchar_t* title, const std::wstring& path)
{
    HWND dialog = WaitForDialog(program, title);
    if (!dialog)
        return false;
    // A field the dialog lacks just makes its call fail. The text is in place before the posted
    // IDOK is handled.
    for (int field : {kFileDialogNameCombo, kFileDialogNameEdit})
        SetDlgItemTextW(dialog, field, path.c_str());
    PressButton(dialog, IDOK);
    return true;
}

} // namespace runtest

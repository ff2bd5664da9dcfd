/*
 * Builds and runs the preferences dialog and passes the frame's messages on to its pages. Run adds
 * one tab for each row of kPages and starts on the requested page or the one last confirmed.
 * FrameProc turns OK into hide, apply and end, and turns Cancel or close into a command that lets
 * pages undo what they changed live. A page's own procedure can hand its messages to RunPageStep,
 * which picks the matching step, and the small control helpers serve those steps.
 */
#include <app/prefs/PreferencesDialog.h>
#include <app/prefs/PrefsPages.h>

#include <services/ModeServices.h>
#include <services/TabbedDialog.h>

#include <scene/SceneServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

namespace prefs {
// Named: the app library compiles in batches with other files' private names.
namespace dialog {
namespace {

constexpr int kFrameTemplate = 159;
constexpr DWORD kFrameHelp = 8000;
constexpr int kHelpType = 1;
constexpr int kButtonMargin = 6;
constexpr int kRedrawAll = 2;
constexpr WPARAM kFirstContextHelpCode = 0xF180;
constexpr WPARAM kLastContextHelpCode = 0xF18F;

struct PageRow {
    int title;
    int dialogTemplate;
    DLGPROC proc;
    DWORD help;
};

// In page order (PreferencesPage).
const PageRow kPages[kPrefsPageCount] = {
    {20033, 164, GeneralPageProc, 8010}, {30169, 215, IKPageProc, 8029},    {30198, 216, AnimationPageProc, 8034},
    {20451, 219, FilesPageProc, 8048},   {20030, 161, GammaPageProc, 8054}, {20461, 160, ViewportsPageProc, 8060},
    {20984, 217, ScriptPageProc, 8066},
};

// Changes only when a run without a requested page ends in OK, or on a reset. It lasts as long as
// the program runs.
int s_lastPage = kPrefsGeneralPage;
// The page current when the user confirmed: the dialog object forgets its
// pages as the frame goes.
int s_confirmedPage = kPrefsGeneralPage;

// A page that has no window is passed over.
void SendToPage(TabbedDialog* tabs, int index, UINT msg, WPARAM wParam)
{
    if (HWND page = tabs->PageWindow(index))
        SendMessageA(page, msg, wParam, 0);
}

void ShowHelp(TabbedDialog* tabs)
{
    const int current = tabs->CurrentPage();
    // The index is checked before it is used on the table; with no valid page the frame's own help
    // topic is shown.
    const DWORD help = current >= 0 && current < kPrefsPageCount ? kPages[current].help : kFrameHelp;
    getHelpSys()->help(kHelpType, help);
}

// The general page puts back the system unit it changed while the dialog
// was open, whichever page is current when the user gives up.
void UndoLiveChanges(TabbedDialog* tabs, bool tellCurrent)
{
    const int current = tabs->CurrentPage();
    if (tellCurrent)
        SendToPage(tabs, current, WM_COMMAND, IDCANCEL);
    // The general page must hear of it exactly once. On Cancel with the files page in view, both
    // pages are told; with the general page in view, the first call was enough.
    if (current != kPrefsGeneralPage || !tellCurrent)
        SendToPage(tabs, kPrefsGeneralPage, WM_COMMAND, IDCANCEL);
}

INT_PTR CALLBACK FrameProc(HWND frame, UINT msg, WPARAM wParam, LPARAM)
{
    TabbedDialog* tabs = TabbedDialog::Of(frame);
    // Messages can arrive while no dialog object belongs to the frame, and they get the default
    // handling.
    if (!tabs)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        tabs->LeaveRoomForButtons(kButtonMargin);
        CenterWindow(frame, GetWindow(frame, GW_OWNER));
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Makes the page in view read its controls back first. Without this, ApplyPages would
            // apply the values it had before the latest edits.
            SendToPage(tabs, tabs->CurrentPage(), kTabbedPageHidden, 0);
            {
                // The pages' keys reach the file in one write.
                ConfigBatch batch(*getCfgMgr());
                tabs->ApplyPages();
            }
            s_confirmedPage = tabs->CurrentPage();
            EndDialog(frame, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            UndoLiveChanges(tabs, true);
            EndDialog(frame, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        // Closing tells only the general page, whichever page is in view.
        UndoLiveChanges(tabs, false);
        EndDialog(frame, 0);
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself, so the whole range of sixteen
        // codes counts as the help button.
        if (wParam < kFirstContextHelpCode || wParam > kLastContextHelpCode)
            return FALSE;
        ShowHelp(tabs);
        return TRUE;
    case WM_HELP:
        ShowHelp(tabs);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int Run(HWND owner)
{
    ResourceManager* resources = getResMgr();
    TabbedDialog tabs;
    tabs.Init(owner, resources->getHInst(kPrefsModule), kFrameTemplate, FrameProc, TRUE, kFrameHelp);
    for (const PageRow& row : kPages)
        tabs.AddPage(resources->getString(row.title), TCIF_TEXT, 0, row.dialogTemplate, row.proc, row.help);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    const int requested = TakePrefsStartPage();
    // A negative number means nobody asked for a certain page. A requested page does not change
    // the remembered one, and its run ends without the redraw below.
    if (requested >= 0) {
        tabs.RunTabbedDialog(requested);
        return 1;
    }
    if (tabs.RunTabbedDialog(s_lastPage) == IDOK) {
        s_lastPage = s_confirmedPage;
        RedrawViews(CmdGetTime(), kRedrawAll);
    }
    return 1;
}

} // namespace dialog

// Turns a dialog message into one of the page's steps. A missing step is skipped but its message
// still counts as handled; messages without a step go to the page's other handler, or are refused
// if it has none.
INT_PTR RunPageStep(const PageSteps& steps, HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    void (*step)(HWND) = nullptr;
    switch (msg) {
    case WM_INITDIALOG:
        // Set-up runs at once and show follows through the common call below, so a page is first
        // prepared and then filled.
        if (steps.setUp)
            steps.setUp(page);
        step = steps.show;
        break;
    case kTabbedPageHidden:
        step = steps.readBack;
        break;
    case kTabbedPageShown:
        step = steps.show;
        break;
    case kTabbedPageApply:
        step = steps.apply;
        break;
    case WM_COMMAND:
        // OK means apply; every other command belongs to the page.
        if (LOWORD(wParam) != IDOK)
            return steps.other ? steps.other(page, msg, wParam, lParam) : FALSE;
        step = steps.apply;
        break;
    default:
        return steps.other ? steps.other(page, msg, wParam, lParam) : FALSE;
    }
    if (step)
        step(page);
    return TRUE;
}

void CheckBox(HWND page, int id, BOOL on)
{
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

BOOL IsChecked(HWND page, int id)
{
    // A box in the third, undecided state counts as not checked.
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

int SpinnerInt(HWND page, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    // A control that is not there reads as 0, and SpinnerFloat does the same.
    const int value = spinner ? spinner->GetIVal() : 0;
    ReleaseISpinner(spinner);
    return value;
}

float SpinnerFloat(HWND page, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    const float value = spinner ? spinner->GetFVal() : 0.0f;
    ReleaseISpinner(spinner);
    return value;
}

void SetSpinner(HWND page, int id, int value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    if (spinner)
        spinner->SetValue(value, FALSE);
    ReleaseISpinner(spinner);
}

void SetSpinner(HWND page, int id, float value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    if (spinner)
        spinner->SetValue(value, FALSE);
    ReleaseISpinner(spinner);
}

} // namespace prefs

int RunPreferencesDialog(HWND owner)
{
    return prefs::dialog::Run(owner);
}

// Gives the page that was in view at the last OK, not the last one looked at; cancelled runs leave
// it alone.
int LastPreferencesPage()
{
    return prefs::dialog::s_lastPage;
}

void ResetLastPreferencesPage()
{
    prefs::dialog::s_lastPage = kPrefsGeneralPage;
}

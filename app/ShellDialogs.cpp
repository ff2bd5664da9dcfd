/*
 * Runs three modal dialogs: the about box with its scrolling credits, the list of additional help
 * files, and the chooser that points the active viewport at a camera or spot light. Each Run
 * function at the end opens a resource template with its own dialog procedure, which fills the
 * controls on WM_INITDIALOG and ends the dialog with the result. The credits keep their page,
 * fonts and scroll position in one file-static record, so one about box at a time is assumed. The
 * two choosers share the list box id and act on the selection before the dialog closes.
 */
#include <app/ShellDialogs.h>

#include <modal/CallbackBoundary.h>
#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/init/PluginIni.h>
#include <app/resource.h>
#include <services/ViewportServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/INode.h>
#include <orvane/controls/UIServices.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace shelldialogs {
namespace {

constexpr int kAboutBox = 497;
constexpr int kCreditsPage = 496;
constexpr int kAdditionalHelp = 258;
constexpr int kCameraPick = 189;
constexpr int kSpotPickTitle = 20497;
constexpr int kVersionText = 1255;
constexpr int kCreditsFrame = 1625;
constexpr int kFirstCreditLabel = 1626;
constexpr int kLastCreditLabel = 1640;
constexpr int kArchiveButton = 1286;
constexpr int kArchiveClose = 3;
constexpr int kChoiceList = 1104;
// Both timers belong to the about dialog and take turns: the pause timer fires once and starts the
// scroll timer, which runs until the page has passed and then starts the pause again.
constexpr UINT_PTR kPauseTimer = 1;
constexpr UINT_PTR kScrollTimer = 2;
constexpr UINT kPauseMs = 15000;
constexpr UINT kScrollMs = 100;
constexpr UINT kArchivePauseMs = 750;
constexpr double kVersion = 4.2;
constexpr int kCreditFontHeight = 18;
constexpr int kCharsetString = 11;
constexpr int kHelpType = 1;
constexpr int kCompiledHelpType = 9;
constexpr DWORD kAboutHelp = 9000;
constexpr DWORD kAdditionalHelpHelp = 9170;
constexpr DWORD kCameraPickHelp = 9010;

struct Credits {
    HFONT normal = nullptr;
    HFONT bold = nullptr;
    HWND page = nullptr;
    // Pixels the page has been moved up so far.
    int counter = 0;
    // Page height plus one, the tick count at which a scroll pass ends.
    int height = 0;
};

Credits s_credits;

// The character set comes from a resource string, so a translation can change it; text that is not
// a number gives 0, ANSI_CHARSET. The caller owns the font and must delete it.
HFONT CreditFont(int weight)
{
    const int charset = std::atoi(AppString(kCharsetString));
    return CreateFontA(kCreditFontHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, static_cast<DWORD>(charset),
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, nullptr);
}

INT_PTR CALLBACK CreditsProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Creates the credits page inside the frame control and starts the first pause. If the page can't
// be created it returns before making fonts or a timer, which EndCredits copes with.
void StartCredits(HWND dialog)
{
    HWND frame = GetDlgItem(dialog, kCreditsFrame);
    s_credits.page = ModelessDialogA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kCreditsPage), frame, CreditsProc, 0);
    if (!s_credits.page)
        return;
    RECT own;
    RECT framed;
    GetWindowRect(s_credits.page, &own);
    GetClientRect(frame, &framed);
    // The extra 1 lets the last step move the page fully out of view. A 300 pixel page stores 301,
    // so the counter reaches 300 before the pass ends; sizing calls subtract the 1 again.
    s_credits.height = own.bottom - own.top + 1;
    SetWindowPos(s_credits.page, nullptr, 0, 0, framed.right, s_credits.height - 1, SWP_NOZORDER | SWP_NOACTIVATE);
    s_credits.normal = CreditFont(FW_NORMAL);
    s_credits.bold = CreditFont(FW_BOLD);
    for (int id = kFirstCreditLabel; id <= kLastCreditLabel; ++id)
        SendDlgItemMessageA(s_credits.page, id, WM_SETFONT, reinterpret_cast<WPARAM>(s_credits.bold), FALSE);
    ShowWindow(s_credits.page, SW_SHOW);
    s_credits.counter = 0;
    SetTimer(dialog, kPauseTimer, kPauseMs, nullptr);
}

// Advances the credits by one timer tick. The dialog procedure passes every WM_TIMER here, and ids
// other than the two credit timers are ignored.
void OnCreditsTimer(HWND dialog, UINT_PTR timer)
{
    if (timer == kPauseTimer) {
        // Windows timers repeat, so the pause timer has to be killed or it would fire again during
        // the scroll.
        KillTimer(dialog, kPauseTimer);
        SetTimer(dialog, kScrollTimer, kScrollMs, nullptr);
        return;
    }
    if (timer != kScrollTimer)
        return;
    HWND frame = GetDlgItem(dialog, kCreditsFrame);
    if (++s_credits.counter < s_credits.height) {
        // One pixel per tick of 100 ms: a 300 pixel page needs about 30 seconds to leave the
        // frame.
        SetWindowPos(s_credits.page, nullptr, 0, -s_credits.counter, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // The pass is over: put the page back at the top, repaint the frame at once and rest for
    // another 15 seconds before the next pass.
    s_credits.counter = 0;
    KillTimer(dialog, kScrollTimer);
    RECT framed;
    GetClientRect(frame, &framed);
    SetWindowPos(s_credits.page, nullptr, 0, 0, framed.right, s_credits.height - 1, SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(frame);
    SetTimer(dialog, kPauseTimer, kPauseMs, nullptr);
}

// Called on WM_DESTROY. Killing a timer that isn't running does no harm, and the null checks cover
// a page that was never created. Resetting the record leaves no old handles for the next about
// box.
void EndCredits(HWND dialog)
{
    KillTimer(dialog, kPauseTimer);
    KillTimer(dialog, kScrollTimer);
    if (s_credits.normal)
        DeleteObject(s_credits.normal);
    if (s_credits.bold)
        DeleteObject(s_credits.bold);
    s_credits = Credits();
}

// The archive button shows the archive's own close button in place of OK;
// the dialog keeps its size.
void OnArchiveButton(HWND dialog)
{
    EnableWindow(GetDlgItem(dialog, kArchiveButton), FALSE);
    ShowWindow(GetDlgItem(dialog, IDOK), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, kArchiveClose), SW_SHOW);
    const Application* app = GetApplication();
    // Setting a timer under an id already in use replaces it, so a pending 15 second pause is cut
    // to 750 ms and the credits start to move almost at once.
    if (app && app->m_archiveArgsAtStartup)
        SetTimer(dialog, kPauseTimer, kArchivePauseMs, nullptr);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char version[64];
        std::snprintf(version, sizeof version, "%.1f %s%s", kVersion, AppString(IDS_PRODUCT_SHORT_NAME), "");
        SetDlgItemTextA(dialog, kVersionText, version);
        CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
        SetWindowContextHelpId(dialog, kAboutHelp);
        StartCredits(dialog);
        return TRUE;
    }
    case WM_TIMER:
        OnCreditsTimer(dialog, wParam);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kArchiveClose) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == kArchiveButton) {
            OnArchiveButton(dialog);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before comparing.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(kHelpType, kAboutHelp);
        return TRUE;
    case WM_DESTROY:
        EndCredits(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}
void DefaultHelpOpener(HWND window, const char* path)
{
    WinHelpA(window, path, HELP_CONTENTS, 0);
}

// Opens help files other than compiled help. SetHelpFileOpener replaces it and it is never null,
// so it is called without a check.
HelpFileOpener s_helpOpener = DefaultHelpOpener;

const PluginIni* HelpEntries()
{
    const Application* app = GetApplication();
    return app ? app->m_pluginIni.get() : nullptr;
}

// Text of the selected row, or an empty string when nothing is selected.
std::string SelectedText(HWND dialog)
{
    const LRESULT at = SendDlgItemMessageA(dialog, kChoiceList, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR)
        return std::string();
    const LRESULT length = SendDlgItemMessageA(dialog, kChoiceList, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::vector<char> buffer(text.size() + 1, '\0');
    SendDlgItemMessageA(dialog, kChoiceList, LB_GETTEXT, static_cast<WPARAM>(at),
                        reinterpret_cast<LPARAM>(buffer.data()));
    // LB_GETTEXTLEN may report more than the real length, so the string is built up to the
    // terminator rather than from the reported size.
    return buffer.data();
}

// Compares from the last dot on, ignoring case: "guide.v2.CHM" matches, while a name without a dot
// does not.
bool EndsWithCompiledHelp(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    return dot != std::string::npos && _stricmp(path.c_str() + dot, ".chm") == 0;
}

// The chosen entry's help file: compiled help through the help system,
// any other through the help viewer.
INT_PTR ShowChosenHelp(HWND dialog)
{
    const std::string chosen = SelectedText(dialog);
    const PluginIni* ini = HelpEntries();
    if (chosen.empty() || !ini)
        return 0;
    // Looks the entry up by its text, so the order of rows in the list box doesn't matter. If two
    // entries share a name, the first one opens.
    for (int i = 0; i < ini->GetHelpEntryCount(); ++i) {
        if (chosen != ini->GetHelpEntryName(i))
            continue;
        // The entry's own text: it outlives the dialog.
        const char* path = ini->GetHelpEntryValue(i);
        if (EndsWithCompiledHelp(path))
            getHelpSys()->help(kCompiledHelpType, reinterpret_cast<DWORD_PTR>(path));
        else
            s_helpOpener(GetAppWindow(), path);
        break;
    }
    return IDOK;
}

INT_PTR CALLBACK AdditionalHelpProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
        if (const PluginIni* ini = HelpEntries()) {
            for (int i = 0; i < ini->GetHelpEntryCount(); ++i)
                SendDlgItemMessageA(dialog, kChoiceList, LB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(ini->GetHelpEntryName(i)));
        }
        SetWindowContextHelpId(dialog, kAdditionalHelpHelp);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kChoiceList && HIWORD(wParam) == LBN_DBLCLK)) {
            EndDialog(dialog, ShowChosenHelp(dialog));
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, ShowChosenHelp(dialog));
        return TRUE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(kHelpType, kAdditionalHelpHelp);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the camera and spot light choosers ----

INode* NthViewNode(BOOL spotLights, int index)
{
    return spotLights ? GetNthSpotLightNode(index) : GetNthCameraNode(index);
}

// Points the active viewport at the selected node. Returns IDOK once the view is set, or 0 when no
// row is selected or the node can't be found. The row number is used as the node index, so the
// list must keep the order in which it was filled.
INT_PTR ShowChosenView(HWND dialog, BOOL spotLights)
{
    const LRESULT at = SendDlgItemMessageA(dialog, kChoiceList, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR)
        return 0;
    INode* node = NthViewNode(spotLights, static_cast<int>(at));
    if (!node)
        return 0;
    if (spotLights)
        SetSpotView(GetActiveViewport(), node);
    else
        SetCameraView(GetActiveViewport(), node);
    return IDOK;
}

INT_PTR CALLBACK ViewPickProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Still 0 while WM_INITDIALOG is handled, since the value is stored there; that case must
    // therefore read lParam instead.
    const BOOL spotLights = static_cast<BOOL>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
        if (lParam)
            SetWindowTextA(dialog, getResMgr()->getString(kSpotPickTitle));
        else
            SetWindowContextHelpId(dialog, kCameraPickHelp);
        // The count of spot lights is in the high word and that of cameras in the low word:
        // 0x00020003 means 2 spot lights and 3 cameras.
        const DWORD counts = FillViewsMenu(nullptr);
        const int count = lParam ? HIWORD(counts) : LOWORD(counts);
        for (int i = 0; i < count; ++i) {
            INode* node = NthViewNode(static_cast<BOOL>(lParam), i);
            // A missing node still gets an empty row, otherwise later rows would no longer match
            // their node index.
            SendDlgItemMessageA(dialog, kChoiceList, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(node ? node->GetNodeName() : ""));
        }
        // Preselects the first row so that OK works at once; an empty list stays without a
        // selection, and OK then yields 0.
        SendDlgItemMessageA(dialog, kChoiceList, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kChoiceList && HIWORD(wParam) == LBN_DBLCLK)) {
            EndDialog(dialog, ShowChosenView(dialog, spotLights));
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, ShowChosenView(dialog, spotLights));
        return TRUE;
    case WM_SYSCOMMAND:
        // The spot light variant has no context help, so its request is left to default handling.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP || spotLights)
            return FALSE;
        getHelpSys()->help(kHelpType, kCameraPickHelp);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace
} // namespace shelldialogs

void RunAboutBox(HWND owner)
{
    ModalDialogBoxA(getResMgr()->getHInst(), MAKEINTRESOURCEA(shelldialogs::kAboutBox), owner, shelldialogs::AboutProc,
                    0);
}

void RunAdditionalHelpDialog(HWND owner)
{
    ModalDialogBoxA(getResMgr()->getHInst(), MAKEINTRESOURCEA(shelldialogs::kAdditionalHelp), owner,
                    shelldialogs::AdditionalHelpProc, 0);
}

// The flag travels as the dialog's init parameter, reduced to 0 or 1. The result is IDOK when a
// view was set and 0 when the user cancelled or nothing was chosen.
INT_PTR RunCameraPickDialog(HWND owner, BOOL spotLights)
{
    return ModalDialogBoxA(getResMgr()->getHInst(), MAKEINTRESOURCEA(shelldialogs::kCameraPick), owner,
                           shelldialogs::ViewPickProc, spotLights ? 1 : 0);
}

// Passing null restores the default WinHelp opener.
void SetHelpFileOpener(HelpFileOpener opener)
{
    shelldialogs::s_helpOpener = opener ? opener : shelldialogs::DefaultHelpOpener;
}

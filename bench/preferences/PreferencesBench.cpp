// Costs of the preference settings.  The dialog's OK with all seven pages
// shown (about seventy keys applied and written), against the baseline of
// the same run given up with Cancel, which builds and shows the same pages
// and applies nothing.  Reading a full "Colors" section of a layout file,
// against the baseline of plain profile reads of as many keys.  Prints
// milliseconds; asserts nothing.
//   preferences_bench [runs]       (default 20)
#include <bench/BenchTiming.h>

#include <app/Application.h>
#include <app/UIColors.h>
#include <app/prefs/PreferencesDialog.h>
#include <services/TabbedDialog.h>

#include <dialma/ColorRows.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultRuns = 20;
constexpr int kColorReads = 50;

std::string TempFile(const char* name)
{
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// As a click on each tab in turn, so that every page applies on OK.
void ShowEveryPage(HWND frame)
{
    TabbedDialog* tabs = TabbedDialog::Of(frame);
    HWND tab = tabs->TabControl();
    for (int i = 0; i < tabs->PageCount(); ++i) {
        NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGING)};
        SendMessageA(frame, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
        header.code = static_cast<UINT>(TCN_SELCHANGE);
        SendMessageA(frame, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
}

void RunDialog(WPARAM ending)
{
    ModalAnswer answer;
    answer.drive = [ending](HWND frame) {
        ShowEveryPage(frame);
        SendMessageA(frame, WM_COMMAND, ending, 0);
    };
    Modal::QueueAnswer(answer);
    RunPreferencesDialog(nullptr);
    Modal::ClearAnswers();
    Modal::TakeTranscript();
}

void Report(const char* what, double baseline, double measured)
{
    std::printf("  %-56s %10.3f  (%.3f x the baseline)\n", what, measured, baseline > 0.0 ? measured / baseline : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    InitCustomControls(GetModuleHandleA(nullptr));
    Modal::SetScripted(true);
    Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
    const std::string ini = TempFile("preferences_bench.ini");
    DeleteFileA(ini.c_str());
    getCfgMgr()->setIniFile(ini.c_str());
    Application app(GetModuleHandleA(nullptr), "", SW_HIDE);
    SetApplication(&app);

    std::printf("preferences (%d runs)\n", runs);
    RunDialog(IDOK);
    const double cancelled = TimeSteps(runs, [](int) { RunDialog(IDCANCEL); });
    const double applied = TimeSteps(runs, [](int) { RunDialog(IDOK); });
    Report("dialog with all pages, OK (baseline: Cancel)", cancelled, applied);
    std::printf("  %-56s %10.3f\n", "the apply alone", applied - cancelled);

    const std::string layout = TempFile("preferences_bench.cui");
    DeleteFileA(layout.c_str());
    for (const ColorRow& row : kColorRows)
        WritePrivateProfileStringA("Colors", row.key, "0.5 0.25 0.125", layout.c_str());
    const double plain = TimeSteps(kColorReads, [&](int) {
        char value[64];
        for (const ColorRow& row : kColorRows)
            GetPrivateProfileStringA("Colors", row.key, "", value, sizeof value, layout.c_str());
    });
    const double colours = TimeSteps(kColorReads, [&](int) { LoadUIColorsFrom(layout.c_str(), ".", false); });
    Report("a full Colors section read (baseline: plain reads)", plain, colours);

    SetApplication(nullptr);
    getCfgMgr()->setIniFile(nullptr);
    DeleteFileA(ini.c_str());
    DeleteFileA(layout.c_str());
    return 0;
}

// A test helper for the screenshot check of the status panel.  Run in the
// build's Wine prefix, it starts a private copy of Lumo with a fresh ini
// file, waits until its status panel shows both rows and prints, in screen
// pixels,
//   panel <left> <top> <right> <bottom>
//   button <command id> <left> <top> <right> <bottom>   (one per button)
//   field <id> <left> <top> <right> <bottom>   (the prompt line 7 and the
//                                               selection text 19)
//   toolbar <left> <top> <right> <bottom>               (the main toolbar)
//   tool <command id> <left> <top> <right> <bottom>     (its buttons)
//   ready
// Then, one line of standard input at a time:
//   angle    posts the angle snap toggle (40074), lets the program handle
//            it and prints "ready";
//   history  right-clicks the toolbar's Undo button, waits for the history
//            list and prints "list <left> <top> <right> <bottom>" and
//            "ready";
//   category opens the Create task's category list, waits for it and
//            prints "list <left> <top> <right> <bottom>" and "ready";
//   floater  posts Tools > Display Floater twice, waits for the floater and
//            prints "floaters <count>", "floater <left> <top> <right>
//            <bottom>", one "floaterbutton <id> <left> <top> <right>
//            <bottom>" per command button of its first page, and "ready";
// any other line closes the program and prints "exit <code>".  Its own exit
// code is 0 when the program started, showed its panel and ended with 0.
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include "../StatusRunWindows.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr WPARAM kAngleSnap = 40074;
const int kFields[] = {7, 19};
const int kButtons[] = {59231, 40716, 30761, 202, 40184, 40072, 40074, 40223, 280};
// Wide enough for the whole lower row, clear of the screen's lower right.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=1260,640\r\nPlace=0,300\r\n";
constexpr int kMinimumPanelWidth = 400;
const int kToolbarButtons[] = {40208, 50034, 50035, 50011, 50036, 50027, 50028, 50029, 50001,
                               50002, 50003, 50009, 50004, 50006, 50007, 50005, 50040, 40210,
                               60120, 50012, 50025, 50061, 50048, 60010, 50031, 50030};
constexpr int kUndoButton = 50034;
constexpr WORD kRightClick = 8183;
constexpr int kCategoryList = 1062;
constexpr WPARAM kDisplayFloater = 40265;
const int kFloaterButtons[] = {1213, 1214, 1218, 1215, 1216, 1206, 1210, 1211, 1207, 1208};

// The panel once it shows both rows at its full width.
HWND WaitForPanel(HWND mainWindow)
{
    HWND panel = nullptr;
    runtest::WaitUntil([&] {
        const std::vector<HWND> panels = StatusRunChildrenOfClass(mainWindow, "StatusPanel");
        panel = panels.size() == 1 ? panels[0] : nullptr;
        RECT place{};
        if (panel)
            GetWindowRect(panel, &place);
        return panel && IsWindowVisible(panel) && place.right - place.left > kMinimumPanelWidth &&
               StatusRunChildrenOfClass(panel, "CustToolbar").size() == 2;
    });
    return panel;
}

void PrintButtons(HWND panel)
{
    for (int id : kButtons) {
        for (HWND row : StatusRunChildrenOfClass(panel, "CustToolbar")) {
            if (HWND button = GetDlgItem(row, id)) {
                RECT r{};
                GetWindowRect(button, &r);
                std::printf("button %d %ld %ld %ld %ld\n", id, r.left, r.top, r.right, r.bottom);
            }
        }
    }
    std::fflush(stdout);
}

void PrintField(HWND panel, int id)
{
    for (HWND row : StatusRunChildrenOfClass(panel, "CustToolbar")) {
        if (HWND field = GetDlgItem(row, id)) {
            RECT r{};
            GetWindowRect(field, &r);
            std::printf("field %d %ld %ld %ld %ld\n", id, r.left, r.top, r.right, r.bottom);
        }
    }
    std::fflush(stdout);
}

// The main toolbar's frame, once its tools are laid out.
HWND WaitForToolbar(HWND mainWindow)
{
    HWND toolbar = nullptr;
    runtest::WaitUntil([&] {
        for (HWND frame : StatusRunChildrenOfClass(mainWindow, "CUIFrame")) {
            char name[64] = {};
            GetWindowTextA(frame, name, sizeof name);
            const std::vector<HWND> bars = StatusRunChildrenOfClass(frame, "CustToolbar");
            if (std::string(name) == "Main Toolbar" && IsWindowVisible(frame) && bars.size() == 1 &&
                GetDlgItem(bars[0], kUndoButton))
                toolbar = bars[0];
        }
        return toolbar != nullptr;
    });
    return toolbar;
}

void PrintTools(HWND toolbar)
{
    probe::PrintWindowRect("toolbar", toolbar);
    for (int id : kToolbarButtons) {
        if (HWND button = GetDlgItem(toolbar, id)) {
            RECT r{};
            GetWindowRect(button, &r);
            std::printf("tool %d %ld %ld %ld %ld\n", id, r.left, r.top, r.right, r.bottom);
        }
    }
    std::fflush(stdout);
}

void ShowHistory(const ProgramCopy& program, HWND toolbar)
{
    HWND undo = GetDlgItem(toolbar, kUndoButton);
    PostMessageA(toolbar, WM_COMMAND, MAKEWPARAM(kUndoButton, kRightClick), reinterpret_cast<LPARAM>(undo));
    HWND list = nullptr;
    runtest::WaitUntil([&] {
        list = runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", nullptr);
        return list != nullptr;
    });
    if (list) {
        runtest::Settle(list);
        probe::PrintWindowRect("list", list);
    }
}

// The category list of the Create task (a drop-down list) opened as its
// arrow opens it; its list is a top-level window of the program.
void ShowCategories(const ProgramCopy& program, HWND mainWindow)
{
    HWND categories = nullptr;
    for (HWND box : StatusRunChildrenOfClass(mainWindow, "ComboBox")) {
        if (GetDlgCtrlID(box) == kCategoryList && IsWindowVisible(box))
            categories = box;
    }
    if (!categories)
        return;
    SendMessageA(categories, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = nullptr;
    runtest::WaitUntil([&] {
        list = runtest::FindWindowOfProcess(program.ProcessId(), L"ComboLBox", nullptr);
        return list != nullptr;
    });
    if (list) {
        runtest::Settle(list);
        probe::PrintWindowRect("list", list);
    }
}

struct FloaterCount {
    DWORD process;
    int count;
};

BOOL CALLBACK CountFloaters(HWND window, LPARAM param)
{
    auto* counting = reinterpret_cast<FloaterCount*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[64] = {};
    if (process == counting->process && IsWindowVisible(window) &&
        SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(title), SMTO_NORMAL, runtest::kWaitMs,
                            nullptr) &&
        std::wstring(title) == L"Display Floater")
        ++counting->count;
    return TRUE;
}

void ShowFloater(const ProgramCopy& program, HWND mainWindow)
{
    PostMessageA(mainWindow, WM_COMMAND, kDisplayFloater, 0);
    PostMessageA(mainWindow, WM_COMMAND, kDisplayFloater, 0);
    HWND floater = runtest::WaitForDialog(program, L"Display Floater");
    if (!floater)
        return;
    runtest::Settle(mainWindow);
    runtest::Settle(floater);
    FloaterCount counting = {program.ProcessId(), 0};
    EnumWindows(CountFloaters, reinterpret_cast<LPARAM>(&counting));
    std::printf("floaters %d\n", counting.count);
    probe::PrintWindowRect("floater", floater);
    for (int id : kFloaterButtons) {
        RECT r{};
        GetWindowRect(GetDlgItem(floater, id), &r);
        std::printf("floaterbutton %d %ld %ld %ld %ld\n", id, r.left, r.top, r.right, r.bottom);
    }
    std::fflush(stdout);
}

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? WaitForPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no status panel with its two rows");
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("panel", panel);
    PrintButtons(panel);
    for (int id : kFields)
        PrintField(panel, id);
    HWND toolbar = WaitForToolbar(mainWindow);
    if (toolbar)
        PrintTools(toolbar);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) &&
           (line == "angle" || line == "category" || line == "floater" || (line == "history" && toolbar))) {
        if (line == "angle") {
            PostMessageA(mainWindow, WM_COMMAND, kAngleSnap, 0);
            runtest::Settle(mainWindow);
        } else if (line == "category") {
            ShowCategories(program, mainWindow);
        } else if (line == "floater") {
            ShowFloater(program, mainWindow);
        } else {
            ShowHistory(program, toolbar);
        }
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

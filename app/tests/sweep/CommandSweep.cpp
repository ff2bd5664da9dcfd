// The driver of tools/command-sweep.sh.  Run in the build's Wine prefix, it
// starts a private copy of the program with every question answered by its
// default at once, sends the main window each command of the main UI action
// table and of the command rows in turn, waits until the window answers
// again, closes any window the command opened and prints what happened, one
// "sweep:" line each:
//   sweep: commands <count>
//   sweep: started <pid>
//   sweep: asked <id> <kind>|<caption>|<text>
//   sweep: opened <id> <window class>[ (stays open)]
//   sweep: log <id> <line of lumo.log>
//   sweep: done <id> ok|opened|asked|hung|ended <code>|crashed <code>
//   sweep: closed <exit code>   (the last copy, closed as a user would)
//   sweep: confirming <count>   (the second pass begins)
//   sweep: menus <popups of the menu bar opened> <viewport menu opened: 1 or 0>
//   sweep: menus hung|ended <code>
//   sweep: error <what>
// The copy's debug output reaches the same stream, so what a command printed
// (its neutral answers) comes before its "done" line.  A crash, a hang or an
// end starts a fresh copy for the next command.
//
// A command whose questions only ask to confirm it (Reset's) stops there
// with the default answer, so what lies behind the question is never run.
// A second pass sends each such command once more, to a fresh copy that
// answers its confirmations Yes (or OK) and every later question with its
// default.
//
// Before its first command, the copy of the first part (or of a whole
// sweep) also opens the menus as a user does: the menu bar from the
// keyboard, each of its popups in turn, then the active viewport's menu by
// a right-click on its label.  The copy runs with LUMO_MENU_TRACE=1, so it
// prints each item's state as it sets it ("menu: ..." lines), after what
// the item's state queries printed.
//
//   command_sweep [--only=id,id,... | --part=K/N] [scene file]
// sweeps only the listed commands (each must be one the sweep knows), or
// the K-th of N runs of consecutive commands (the suite sweeps in parts at
// once, each part in copies of its own); each
// copy opens the scene file at start-up, by default a copy of the fixture
// scene (testsupport/FixtureScene.h), so that the commands find nodes.
// Exit code 0 when every copy started, 1 when one did not.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <app/actions/MainUITable.h>
#include <app/commands/CommandDispatch.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The lower left of the screen, as the screen tests' copies use it.
constexpr const char* kSweepIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";
// Answers every question with its default button, dialogs cancelled.
const wchar_t kAnswers[] = L"DEFAULT";

// The questions that only confirm a command, as the transcript gives them
// ("kind|caption|text"), and the answer that goes on.
struct Confirmation {
    const char* question;
    const wchar_t* answer;
};
const Confirmation kConfirmations[] = {
    {"1||#456", L"OK"}, // File > Reset: the program's own question, dialog 456
};
// The copy prints the state of each menu item it sets.
const wchar_t kCopyEnvironment[] = L"LUMO_MENU_TRACE=1";

// File > Exit ends the program on purpose.
constexpr int kExitCommand = 40013;
// Notification code of a command from an accelerator or an action.
constexpr WORD kActionNotification = 1;

// Loaded under a parallel test suite on two cores, start-up takes seconds.
constexpr DWORD kStartTimeoutMs = 60000;
// A command that keeps the window from answering this long has hung.
constexpr DWORD kHangTimeoutMs = 30000;
constexpr DWORD kIdlePollMs = 10;
// How long an opened window may take to go after it was asked to close.
constexpr DWORD kCloseTimeoutMs = 2000;
constexpr int kLogLinesOnCrash = 5;
// How long a popup menu may take to show after the key or click that opens
// it, and the most popups the menu bar is walked through (it wraps).
constexpr DWORD kMenuShowTimeoutMs = 5000;
constexpr int kMenuBarPopupsMax = 32;
// A point inside the viewport label, in the viewport window's client area.
constexpr int kLabelClickX = 6;
constexpr int kLabelClickY = 6;
constexpr size_t kClassNameLength = 64;
const char kPopupMenuClass[] = "#32768";
const char kOnlyOption[] = "--only=";
const char kPartOption[] = "--part=";

// One running copy; a fresh one replaces it after a crash, a hang or an end.
struct Copy {
    std::unique_ptr<lumotest::TempDir> dir;
    std::unique_ptr<ProgramCopy> program;
    HWND mainWindow = nullptr;
    size_t transcriptSeen = 0;
    // The questions of the command swept last.
    std::vector<std::string> asked;
};

// ---- the commands ----

void AddRows(std::set<int>& ids, const CommandRow* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        for (int id = rows[i].first; id <= rows[i].last; ++id)
            ids.insert(id);
    }
}

std::vector<int> SweptCommands()
{
    std::set<int> ids;
    for (int i = 0; i < kMainUIDescriptionCount; ++i)
        ids.insert(kMainUIDescriptions[i].m_cmd);
    AddRows(ids, kAppCommandRows, kAppCommandRowCount);
    AddRows(ids, kViewCommandRows, kViewCommandRowCount);
    return std::vector<int>(ids.begin(), ids.end());
}

// The swept commands among "id,id,...", in the order given.
std::vector<int> OnlyListed(const std::vector<int>& swept, const char* list)
{
    std::vector<int> listed;
    for (const char* at = list; *at;) {
        char* end = nullptr;
        const int id = static_cast<int>(std::strtol(at, &end, 10));
        if (end == at)
            break;
        if (std::binary_search(swept.begin(), swept.end(), id))
            listed.push_back(id);
        at = *end == ',' ? end + 1 : end;
    }
    return listed;
}

// The K-th of N runs of consecutive commands ("K/N", 1 <= K <= N); all of
// them when the text is not such a part.
std::vector<int> OnlyPart(const std::vector<int>& swept, const char* part)
{
    char* end = nullptr;
    const long k = std::strtol(part, &end, 10);
    const long n = *end == '/' ? std::strtol(end + 1, nullptr, 10) : 0;
    if (k < 1 || n < k)
        return swept;
    const size_t count = swept.size();
    return std::vector<int>(swept.begin() + static_cast<long>(count * (k - 1) / n),
                            swept.begin() + static_cast<long>(count * k / n));
}

// ---- the copy's windows ----

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectShown(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

// The copy's shown top-level windows, in handle order.
std::vector<HWND> ShownWindows(const Copy& copy)
{
    WindowSearch search{copy.program->ProcessId(), {}};
    EnumWindows(CollectShown, reinterpret_cast<LPARAM>(&search));
    std::sort(search.found.begin(), search.found.end());
    return search.found;
}

std::string ClassOf(HWND window)
{
    char name[kClassNameLength] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool Gone(HWND window)
{
    return !IsWindow(window) || !IsWindowVisible(window);
}

bool WaitGone(HWND window)
{
    return probe::WaitForWindow([window] { return Gone(window) ? window : nullptr; }, kCloseTimeoutMs) != nullptr;
}

// A popup menu's loop ends on Escape; a window or dialog closes on WM_CLOSE,
// a dialog that ignores it on Cancel.
bool CloseOpenedWindow(HWND window)
{
    if (ClassOf(window) == kPopupMenuClass) {
        PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
        return WaitGone(window);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitGone(window))
        return true;
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return WaitGone(window);
}

// ---- the copy's life ----

// Posted messages are handled in order, so a mark posted after the command
// shows when the command is done: WM_SETREDRAW FALSE, which the default
// window procedure answers by taking WS_VISIBLE off the window's style
// without hiding it, a change another process reads.  The sweep then sends
// WM_SETREDRAW TRUE and repaints.  (Under Wine the default procedure keeps
// neither another process's icon handle nor a posted UI state.)
class Settle {
  public:
    enum Outcome { kSettled, kEnded, kHung };

    static Outcome Wait(Copy& copy, DWORD timeoutMs)
    {
        if (!IsMarkable(copy.mainWindow))
            return AnswersAtAll(copy.mainWindow, timeoutMs);
        PostMessageA(copy.mainWindow, WM_SETREDRAW, FALSE, 0);
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            if (!IsWindow(copy.mainWindow))
                return kEnded;
            if (!IsMarkable(copy.mainWindow))
                return Restore(copy.mainWindow, timeoutMs);
            Sleep(kIdlePollMs);
        }
        return IsWindow(copy.mainWindow) ? kHung : kEnded;
    }

  private:
    static bool IsMarkable(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

    static Outcome Restore(HWND window, DWORD timeoutMs)
    {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(window, WM_SETREDRAW, TRUE, 0, SMTO_NORMAL, timeoutMs, &result))
            return IsWindow(window) ? kHung : kEnded;
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return kSettled;
    }

    // A window a command hid takes no mark: it must only answer.
    static Outcome AnswersAtAll(HWND window, DWORD timeoutMs)
    {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result))
            return kSettled;
        return IsWindow(window) ? kHung : kEnded;
    }
};

// Answers null once the copy runs and its window answers, else what failed.
const char* StartCopy(Copy& copy, const std::wstring& sceneArgument, const std::wstring& answers = kAnswers)
{
    // The old copy ends before its folder goes.
    copy.program.reset();
    copy = Copy();
    copy.dir = std::make_unique<lumotest::TempDir>();
    copy.program = std::make_unique<ProgramCopy>(*copy.dir);
    // The renderer the program ships, so the render commands reach what a
    // user's do.
    copy.program->AddPlugins(L"plugins", std::wstring(fixture::kPlugins) + L" DefaultRenderer.dlo");
    std::wstring arguments = sceneArgument;
    if (arguments.empty()) {
        const std::wstring scene = fixture::CopyScene(copy.dir->Path());
        if (scene.empty())
            return "the fixture scene could not be made";
        arguments = L"\"" + scene + L"\"";
    }
    if (!lumotest::WriteFileBytes(copy.program->File(L"lumo.ini"), kSweepIni) ||
        !copy.program->Start(arguments, answers, kCopyEnvironment))
        return "the program did not start";
    copy.mainWindow = probe::WaitForShownMainWindow(*copy.program, kStartTimeoutMs);
    if (!copy.mainWindow)
        return "the program showed no main window";
    if (Settle::Wait(copy, kStartTimeoutMs) != Settle::kSettled)
        return "the main window did not answer";
    std::printf("sweep: started %lu\n", static_cast<unsigned long>(copy.program->ProcessId()));
    std::fflush(stdout);
    return nullptr;
}

// ---- reports ----

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool ReportQuestions(Copy& copy, int id)
{
    const std::string transcript = copy.program->Transcript();
    if (transcript.size() <= copy.transcriptSeen)
        return false;
    for (const std::string& line : Lines(transcript.substr(copy.transcriptSeen))) {
        std::printf("sweep: asked %d %s\n", id, line.c_str());
        copy.asked.push_back(line);
    }
    copy.transcriptSeen = transcript.size();
    return true;
}

bool CloseOpened(int id, const std::vector<HWND>& before, const std::vector<HWND>& after)
{
    bool opened = false;
    for (HWND window : after) {
        if (std::binary_search(before.begin(), before.end(), window))
            continue;
        const std::string name = ClassOf(window);
        const bool closed = CloseOpenedWindow(window);
        std::printf("sweep: opened %d %s%s\n", id, name.c_str(), closed ? "" : " (stays open)");
        opened = true;
    }
    return opened;
}

void ReportLogTail(const Copy& copy, int id)
{
    const std::vector<std::string> lines = Lines(lumotest::ReadFileBytes(copy.program->File(L"lumo.log")));
    const size_t first = lines.size() > kLogLinesOnCrash ? lines.size() - kLogLinesOnCrash : 0;
    for (size_t i = first; i < lines.size(); ++i)
        std::printf("sweep: log %d %s\n", id, lines[i].c_str());
}

void PrintDone(int id, const char* status)
{
    std::printf("sweep: done %d %s\n", id, status);
    std::fflush(stdout);
}

// Reports the copy's end after command `id`; answers false (start afresh).
bool ReportEnd(Copy& copy, int id)
{
    const long code = copy.program->Wait(kCloseTimeoutMs);
    ReportQuestions(copy, id);
    const bool expected = id == kExitCommand && code == 0;
    if (!expected)
        ReportLogTail(copy, id);
    char status[64];
    std::snprintf(status, sizeof status, "%s %ld", expected ? "ended" : "crashed", code);
    PrintDone(id, status);
    return false;
}

// ---- the menus ----

std::vector<HWND> ShownPopupMenus(const Copy& copy)
{
    std::vector<HWND> popups;
    for (HWND window : ShownWindows(copy)) {
        if (ClassOf(window) == kPopupMenuClass)
            popups.push_back(window);
    }
    return popups;
}

// The copy's shown popup menu that is not `except`, once one shows.
HWND WaitForPopupMenu(const Copy& copy, HWND except)
{
    return probe::WaitForWindow(
        [&copy, except]() -> HWND {
            for (HWND popup : ShownPopupMenus(copy)) {
                if (popup != except)
                    return popup;
            }
            return nullptr;
        },
        kMenuShowTimeoutMs);
}

LONG LeftOf(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect.left;
}

// Escape closes the open popups; a window that still tracks the bar ends it
// on WM_CANCELMODE.
void CloseMenus(Copy& copy)
{
    for (HWND popup : ShownPopupMenus(copy)) {
        PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        WaitGone(popup);
    }
    PostMessageA(copy.mainWindow, WM_CANCELMODE, 0, 0);
}

// Opens the menu bar from the keyboard (Alt), drops its first popup and
// moves right through the others until the first one shows again.  The
// menu loop takes the keys posted to any window of the copy's thread.
// Answers the popups shown.
int WalkMenuBar(Copy& copy)
{
    PostMessageA(copy.mainWindow, WM_SYSCOMMAND, SC_KEYMENU, 0);
    PostMessageA(copy.mainWindow, WM_KEYDOWN, VK_DOWN, 0);
    HWND popup = WaitForPopupMenu(copy, nullptr);
    if (!popup)
        return 0;
    const LONG first = LeftOf(popup);
    int shown = 1;
    while (shown < kMenuBarPopupsMax) {
        PostMessageA(copy.mainWindow, WM_KEYDOWN, VK_RIGHT, 0);
        HWND next = WaitForPopupMenu(copy, popup);
        if (!next || LeftOf(next) == first)
            break;
        popup = next;
        ++shown;
    }
    return shown;
}

// Right-clicks the label of the copy's first shown viewport; answers
// whether its menu showed.
bool OpenViewportMenu(Copy& copy)
{
    HWND viewport = runtest::FirstShownViewport(copy.mainWindow);
    if (!viewport)
        return false;
    const LPARAM at = MAKELPARAM(kLabelClickX, kLabelClickY);
    PostMessageA(viewport, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageA(viewport, WM_RBUTTONUP, 0, at);
    return WaitForPopupMenu(copy, nullptr) != nullptr;
}

// Opens the menus as a user does, so that the copy prints every item's
// state; answers whether the copy goes on.
bool SweepMenus(Copy& copy)
{
    const int popups = WalkMenuBar(copy);
    CloseMenus(copy);
    Settle::Outcome outcome = Settle::Wait(copy, kHangTimeoutMs);
    bool viewportMenu = false;
    if (outcome == Settle::kSettled) {
        viewportMenu = OpenViewportMenu(copy);
        CloseMenus(copy);
        outcome = Settle::Wait(copy, kHangTimeoutMs);
    }
    if (outcome == Settle::kHung) {
        std::printf("sweep: menus hung\n");
    } else if (outcome == Settle::kEnded) {
        std::printf("sweep: menus ended %ld\n", copy.program->Wait(kCloseTimeoutMs));
    } else {
        ReportQuestions(copy, 0);
        std::printf("sweep: menus %d %d\n", popups, viewportMenu ? 1 : 0);
    }
    std::fflush(stdout);
    return outcome == Settle::kSettled;
}

// Sends one command and reports it; answers whether the copy goes on.
bool SweepCommand(Copy& copy, int id)
{
    copy.asked.clear();
    const std::vector<HWND> before = ShownWindows(copy);
    PostMessageA(copy.mainWindow, WM_COMMAND, MAKEWPARAM(id, kActionNotification), 0);
    const Settle::Outcome outcome = Settle::Wait(copy, kHangTimeoutMs);
    if (outcome == Settle::kEnded)
        return ReportEnd(copy, id);
    // Exit may leave the window answering a while as the program ends: the
    // end belongs to Exit, not to the command swept next.
    if (id == kExitCommand && outcome == Settle::kSettled && copy.program->Wait(kHangTimeoutMs) != -1)
        return ReportEnd(copy, id);
    if (outcome == Settle::kHung) {
        ReportQuestions(copy, id);
        PrintDone(id, "hung");
        return false;
    }
    const bool opened = CloseOpened(id, before, ShownWindows(copy));
    // What the closing ran (a dialog's own Cancel) belongs to this command.
    if (opened && Settle::Wait(copy, kHangTimeoutMs) != Settle::kSettled)
        return ReportEnd(copy, id);
    const bool asked = ReportQuestions(copy, id);
    PrintDone(id, opened ? "opened" : asked ? "asked" : "ok");
    return true;
}

// The answers that confirm each of `asked` and take the default for any
// later question; empty when one of them is no confirmation.
std::wstring ConfirmingAnswers(const std::vector<std::string>& asked)
{
    std::wstring answers;
    for (const std::string& question : asked) {
        const Confirmation* found = nullptr;
        for (const Confirmation& c : kConfirmations) {
            if (question == c.question)
                found = &c;
        }
        if (!found)
            return std::wstring();
        answers += std::wstring(found->answer) + L",";
    }
    return asked.empty() ? std::wstring() : answers + kAnswers;
}

// The second pass: each confirmed command in a fresh copy of its own.
void SweepConfirmed(const std::vector<std::pair<int, std::wstring>>& confirmed, const std::wstring& arguments)
{
    std::printf("sweep: confirming %u\n", static_cast<unsigned>(confirmed.size()));
    std::fflush(stdout);
    for (const auto& [id, answers] : confirmed) {
        Copy copy;
        if (const char* failure = StartCopy(copy, arguments, answers)) {
            std::printf("sweep: error %s before confirming command %d\n", failure, id);
            std::fflush(stdout);
            continue;
        }
        if (!SweepCommand(copy, id))
            continue;
        PostMessageA(copy.mainWindow, WM_CLOSE, 0, 0);
        copy.program->Wait();
    }
}

// Closes the last copy as a user would, so that closing is swept too.
void CloseCopy(Copy& copy)
{
    PostMessageA(copy.mainWindow, WM_CLOSE, 0, 0);
    const long code = copy.program->Wait();
    ReportQuestions(copy, 0);
    std::printf("sweep: closed %ld\n", code);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> commands = SweptCommands();
    // The menus are opened by the copy of the first part only: once is
    // enough, and before its first command a copy prints every neutral
    // answer the menus reach.
    bool menus = true;
    int next = 1;
    if (next < argc && std::strncmp(argv[next], kOnlyOption, std::strlen(kOnlyOption)) == 0) {
        commands = OnlyListed(commands, argv[next++] + std::strlen(kOnlyOption));
        menus = false;
    } else if (next < argc && std::strncmp(argv[next], kPartOption, std::strlen(kPartOption)) == 0) {
        const char* part = argv[next++] + std::strlen(kPartOption);
        commands = OnlyPart(commands, part);
        menus = std::strtol(part, nullptr, 10) <= 1;
    }
    const std::wstring arguments = next < argc ? L"\"" + lumotest::Widen(argv[next]) + L"\"" : L"";
    std::printf("sweep: commands %u\n", static_cast<unsigned>(commands.size()));
    Copy copy;
    bool running = false;
    std::vector<std::pair<int, std::wstring>> confirmed;
    for (int id : commands) {
        const char* failure = running ? nullptr : StartCopy(copy, arguments);
        if (!failure && menus) {
            menus = false;
            // A copy the menus hung or ended is replaced.
            if (!SweepMenus(copy))
                failure = StartCopy(copy, arguments);
        }
        if (failure) {
            std::printf("sweep: error %s before command %d; questions: %s\n", failure, id,
                        copy.program->Transcript().c_str());
            std::fflush(stdout);
            return probe::kFailed;
        }
        running = SweepCommand(copy, id);
        const std::wstring answers = ConfirmingAnswers(copy.asked);
        if (!answers.empty())
            confirmed.emplace_back(id, answers);
    }
    if (running)
        CloseCopy(copy);
    SweepConfirmed(confirmed, arguments);
    return 0;
}

// Shift-drag cloning in the real program: a private copy opens the fixture
// scene, move mode is chosen and Box01 is dragged to the right with Shift
// held, aimed by the fixture plug-in's window point of the node.  The
// Clone Options dialog is answered OK; the saved scene then holds Box01
// where it was and its copy Box03 to its right, and one undo takes the
// copy away again.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCloneRunMoveCommand = 50001;
constexpr int kCloneRunSaveCommand = 40006;
constexpr int kCloneRunUndoCommand = 40015;
constexpr UINT kCloneRunScreenPointMessage = WM_APP + 19;
constexpr UINT kCloneRunReportMessage = WM_APP + 20;
constexpr LPARAM kCloneRunBox01 = 0;
constexpr int kCloneRunDragPixels = 40;
constexpr int kCloneRunDragSteps = 4;
constexpr int kCloneRunCloneCommand = 40213;
constexpr int kCloneRunArrayCommand = 40114;
constexpr int kCloneRunSpacingCommand = 30;
constexpr int kCloneRunPickPoints = 1004;
constexpr int kCloneRunApply = 1026;
constexpr int kCloneRunLinePixels = 80;
constexpr UINT kCloneRunSpacingRefresh = 2662;
constexpr UINT kCloneRunDropMessage = WM_APP + 24;
constexpr UINT kCloneRunDropScriptMessage = WM_APP + 25;
constexpr UINT kCloneRunDragScriptMessage = WM_APP + 26;
constexpr int kCloneRunDeleteCommand = 40020;
constexpr int kCloneRunSelectAllCommand = 40021;

std::wstring CloneRunCaption(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The report line of `node`, or empty.
std::string CloneRunLineOf(const std::string& report, const std::string& node)
{
    const size_t line = report.find(node + " parent=");
    if (line == std::string::npos || (line > 0 && report[line - 1] != '\n'))
        return "";
    return report.substr(line, report.find('\n', line) - line);
}

// The world position (the last row of "tm=") of a report line.
std::vector<float> CloneRunPosition(const std::string& line)
{
    std::vector<float> numbers;
    const size_t at = line.find(" tm=");
    if (at == std::string::npos)
        return numbers;
    std::string list = line.substr(at + 4);
    for (char& c : list) {
        if (c == ',')
            c = ' ';
    }
    std::istringstream in(list);
    float value = 0.0f;
    while (numbers.size() < 12 && in >> value)
        numbers.push_back(value);
    if (numbers.size() != 12)
        return {};
    return {numbers[9], numbers[10], numbers[11]};
}

// While it lives, the calling thread and the programs it starts are on a
// desktop of their own (on the same display): no other program of a
// parallel run then activates or deactivates their windows.  The spacing
// tool ends its point picking whenever it becomes active, and cancels its
// preview whenever it stops being active without a pick running.  Where no
// desktop can be made the test stays on the shared one.
class CloneRunOwnDesktop {
  public:
    CloneRunOwnDesktop() : m_shared(GetThreadDesktop(GetCurrentThreadId()))
    {
        wchar_t name[64];
        swprintf(name, 64, L"LumoCloneRun%lu", GetCurrentProcessId());
        m_desktop = CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (!m_desktop || !SetThreadDesktop(m_desktop)) {
            std::fprintf(stderr, "note: the copy runs on the shared desktop (error %lu)\n", GetLastError());
            return;
        }
        // The desktop's own process starts when a program first needs the
        // desktop window and takes that program's standard handles; on this
        // program's, a reader of its output (the suite) would wait for the
        // desktop's end.
        HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
        HANDLE kept[3] = {};
        for (int i = 0; i < 3; ++i) {
            kept[i] = GetStdHandle(kinds[i]);
            SetStdHandle(kinds[i], nothing);
        }
        GetDesktopWindow();
        for (int i = 0; i < 3; ++i)
            SetStdHandle(kinds[i], kept[i]);
        if (nothing != INVALID_HANDLE_VALUE)
            CloseHandle(nothing);
        m_moved = true;
    }
    ~CloneRunOwnDesktop()
    {
        if (m_moved)
            SetThreadDesktop(m_shared);
        if (m_desktop)
            CloseDesktop(m_desktop);
    }
    CloneRunOwnDesktop(const CloneRunOwnDesktop&) = delete;
    CloneRunOwnDesktop& operator=(const CloneRunOwnDesktop&) = delete;

  private:
    HDESK m_shared;
    HDESK m_desktop = nullptr;
    bool m_moved = false;
};

// The number of report lines naming a node of that base name.
int CloneRunCountOf(const std::string& report, const std::string& base);

class CloneRun : public ::testing::Test {
  protected:
    void Start(const wchar_t* answers = L"OK", const std::wstring& environment = L"")
    {
        std::string error;
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        scene = fixture::CopyScene(dir.Path(), L"clone.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", answers,
                                  L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt") + environment));
        main = program.WaitForMainWindow();
        ASSERT_TRUE(main != nullptr) << program.Transcript();
        ASSERT_TRUE(
            runtest::WaitUntil([&] { return CloneRunCaption(main).find(L"clone.lumo") != std::wstring::npos; }));
        // The views are laid out for good once the program's start-up has
        // ended, which the fixture plug-in marks.
        ASSERT_TRUE(probe::WaitForFixtureStarted(main) != nullptr) << program.Transcript();
        ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = runtest::FirstShownViewport(main)) != nullptr; }));
    }

    // Starts the program on the fixture with a copy of it for the fixture's
    // drop window to drop, once the scene's two boxes are there.
    void StartWithASceneToDrop(std::string& report, HWND& dropper)
    {
        std::string error;
        const std::wstring dropped = fixture::CopyScene(dir.Path(), L"dropped.lumo", &error);
        ASSERT_FALSE(dropped.empty()) << error;
        Start(L"NO", L"\nLUMO_FIXTURE_DROP=" + dropped);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(runtest::WaitUntil([&] { return CloneRunCountOf(report = ReportNow(), "Box") == 2; })) << report;
        dropper = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureDropWindow", nullptr, false);
        ASSERT_TRUE(dropper != nullptr);
    }

    // The questions to the program wait for its answer (SMTO_NORMAL):
    // with SMTO_NORMAL a program that has not read its queue for a
    // few seconds, as one that has just run a drop script on a loaded
    // machine, counts as hung and the question fails at once.
    bool PointOf(LPARAM node, POINT& at)
    {
        HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        DWORD_PTR packed = 0;
        if (!answers || !SendMessageTimeoutW(answers, kCloneRunScreenPointMessage, reinterpret_cast<WPARAM>(viewport),
                                             node, SMTO_NORMAL, runtest::kWaitMs, &packed))
            return false;
        if (static_cast<LRESULT>(packed) == -1)
            return false;
        at = {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
        RECT client{};
        GetClientRect(viewport, &client);
        return at.x > 0 && at.y > 0 && at.x + kCloneRunDragPixels < client.right && at.y < client.bottom;
    }

    // A drop on a viewport finds it as the window under the screen point,
    // as the shell's drop does; another program on the shared display may
    // cover the point.  Raises the main window until the window under the
    // point is one of the program's.
    bool OnTopAt(POINT client)
    {
        POINT screen = client;
        ClientToScreen(viewport, &screen);
        return runtest::WaitUntil([&] {
            DWORD owner = 0;
            GetWindowThreadProcessId(WindowFromPoint(screen), &owner);
            if (owner == program.ProcessId())
                return true;
            SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return false;
        });
    }

    std::string ReportNow()
    {
        HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        DWORD_PTR written = 0;
        if (!answers ||
            !SendMessageTimeoutW(answers, kCloneRunReportMessage, 0, 0, SMTO_NORMAL, runtest::kWaitMs, &written))
            return "";
        return lumotest::ReadFileBytes(dir.File(L"report.txt"));
    }

    lumotest::TempDir dir;
    ProgramCopy program{dir};
    std::wstring scene;
    HWND main = nullptr;
    HWND viewport = nullptr;
};

TEST_F(CloneRun, AShiftDragInMoveModeClonesTheNodeWhereTheDragEnds)
{
    Start();
    POINT box{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return PointOf(kCloneRunBox01, box); }));
    PostMessageW(main, WM_COMMAND, kCloneRunMoveCommand, 0);
    const WPARAM held = MK_LBUTTON | MK_SHIFT;
    PostMessageW(viewport, WM_LBUTTONDOWN, held, MAKELPARAM(box.x, box.y));
    for (int step = 1; step <= kCloneRunDragSteps; ++step)
        PostMessageW(viewport, WM_MOUSEMOVE, held,
                     MAKELPARAM(box.x + kCloneRunDragPixels * step / kCloneRunDragSteps, box.y));
    PostMessageW(viewport, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(box.x + kCloneRunDragPixels, box.y));

    // The copy exists from the press on, sharing Box01's object; once the
    // dialog's OK made it a copy of its own, the clone has ended.
    std::string report;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        const std::string line = CloneRunLineOf(report, "Box03");
        return !line.empty() && line.find(" base-of=") == std::string::npos;
    })) << report
        << program.Transcript();
    const std::vector<float> source = CloneRunPosition(CloneRunLineOf(report, "Box01"));
    const std::vector<float> copy = CloneRunPosition(CloneRunLineOf(report, "Box03"));
    ASSERT_EQ(3u, source.size()) << report;
    ASSERT_EQ(3u, copy.size()) << report;
    EXPECT_FLOAT_EQ(-40.0f, source[0]);
    EXPECT_GT(copy[0], source[0] + 1.0f) << report;
    EXPECT_NEAR(source[1], copy[1], 0.01f) << report;
    EXPECT_NE(std::string::npos, CloneRunLineOf(report, "Box03").find(" parent=- object=Test Box ")) << report;
    // Box01's child stays with Box01 alone.
    EXPECT_NE(std::string::npos, CloneRunLineOf(report, "Box02").find(" parent=Box01 ")) << report;

    // One undo takes the copy away.
    PostMessageW(main, WM_COMMAND, kCloneRunUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return !report.empty() && CloneRunLineOf(report, "Box03").empty();
    })) << report;
    EXPECT_EQ(-40.0f, CloneRunPosition(CloneRunLineOf(report, "Box01")).at(0));

    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(main, WM_COMMAND, kCloneRunSaveCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_NE(std::string::npos, program.Transcript().find("#134")) << program.Transcript();
}

// The number of report lines naming a node of that base name.
int CloneRunCountOf(const std::string& report, const std::string& base)
{
    int count = 0;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line))
        count += line.rfind(base, 0) == 0 ? 1 : 0;
    return count;
}

TEST_F(CloneRun, EditCloneThenArrayCopyTheSelectedNodeInPlace)
{
    Start(L"OK,OK");
    POINT box{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return PointOf(kCloneRunBox01, box); }));
    PostMessageW(main, WM_COMMAND, kCloneRunMoveCommand, 0);
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    // Clone's dialog keeps the kind (copy) and takes the offered name.
    PostMessageW(main, WM_COMMAND, kCloneRunCloneCommand, 0);
    std::string report;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return !CloneRunLineOf(report, "Box03").empty();
    })) << report
        << program.Transcript();
    EXPECT_NE(std::string::npos, CloneRunLineOf(report, "Box03").find(" parent=- object=Test Box ")) << report;
    EXPECT_FLOAT_EQ(-40.0f, CloneRunPosition(CloneRunLineOf(report, "Box03")).at(0));

    // Array with its defaults: ten elements in place, the copy the first.
    PostMessageW(main, WM_COMMAND, kCloneRunArrayCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CloneRunCountOf(report, "Box") == 12;
    })) << report
        << program.Transcript();
    EXPECT_FALSE(CloneRunLineOf(report, "Box12").empty()) << report;
    EXPECT_NE(std::string::npos, program.Transcript().find("#113")) << program.Transcript();
    EXPECT_NE(std::string::npos, program.Transcript().find("#110")) << program.Transcript();

    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(main, WM_COMMAND, kCloneRunSaveCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// The spacing tool: Box01 is selected, the tool opened from the main
// window, two points picked by a drag in the viewport; the dialog's next
// refresh builds the preview, and Apply keeps three copies along the line,
// from its start to its end, with no trace of the line itself.  The pick is
// a posted drag, which a program taking the focus beside this one cuts
// short: the case runs with the pointer-bound ones, while no other program
// runs.
class SpacingToolPointerRun : public CloneRun {};

TEST_F(SpacingToolPointerRun, TheSpacingToolLaysCopiesAlongTwoPickedPoints)
{
    CloneRunOwnDesktop desktop;
    Start();
    POINT box{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return PointOf(kCloneRunBox01, box); }));
    RECT client{};
    GetClientRect(viewport, &client);
    ASSERT_LT(box.x + kCloneRunLinePixels, client.right);
    PostMessageW(main, WM_COMMAND, kCloneRunMoveCommand, 0);
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    const std::string before = ReportNow();

    PostMessageW(main, WM_COMMAND, kCloneRunSpacingCommand, 0);
    HWND tool = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return (tool = runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", L"Spacing Tool")) != nullptr;
    })) << program.Transcript();
    // The tool acts on its buttons only while it is the active window, and a
    // program starting beside this one takes that away: its buttons are
    // clicked as the mouse clicks them, activating the dialog first.
    runtest::ClickButton(tool, kCloneRunPickPoints);
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    for (int step = 1; step <= kCloneRunDragSteps; ++step)
        PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(box.x + kCloneRunLinePixels * step / kCloneRunDragSteps, box.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(box.x + kCloneRunLinePixels, box.y));

    // The dialog's refresh, queued behind the clicks: the preview stands.
    PostMessageW(tool, kCloneRunSpacingRefresh, 0, 0);
    std::string report;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return !CloneRunLineOf(report, "Box05").empty();
    })) << report
        << program.Transcript();
    runtest::ClickButton(tool, kCloneRunApply);
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return std::count(report.begin(), report.end(), '\n') == std::count(before.begin(), before.end(), '\n') + 3;
    })) << report;
    std::vector<float> xs;
    for (const char* name : {"Box03", "Box04", "Box05"}) {
        const std::vector<float> at = CloneRunPosition(CloneRunLineOf(report, name));
        ASSERT_EQ(3u, at.size()) << name << "\n" << report;
        xs.push_back(at[0]);
    }
    EXPECT_NEAR(-40.0f, xs[0], 1.0f) << report;
    EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 0.1f) << report;
    EXPECT_GT(xs[2], xs[0] + 1.0f) << report;

    // Apply left the tool open for the next run.
    EXPECT_TRUE(IsWindow(tool));
    const ULONGLONG saved = runtest::WriteTime(scene);
    PostMessageW(main, WM_COMMAND, kCloneRunSaveCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != saved; }));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// The nodes alive in the copy, from the report's "nodes alive=" line; -1
// when the report has none.
int CloneRunNodesAlive(const std::string& report)
{
    const std::string line = runtest::ReportLine(report, "nodes alive=");
    return line.empty() ? -1 : std::atoi(line.c_str() + std::strlen("nodes alive="));
}

// Select All, Clone (its dialog answered OK) and Delete from the main
// window, again and again past the undo list's levels (six here, two
// cycles): once the list is full, the clones of the oldest cycle leave the
// program with its steps, and the nodes alive stay as many from one cycle
// to the next.  A Clone then undone, and a Delete then undone, each
// dropped from the redo list by the next command, leave the count flat too
// once the steps before them have left the list.
TEST_F(CloneRun, CyclesOfSelectAllCloneDeletePastTheUndoLevelsKeepTheNodesAliveFlat)
{
    constexpr int kUndoLevels = 6;
    constexpr int kCycles = 8;
    constexpr int kUndoneRounds = 10;
    // Where the list holds only steps of the same kind as the next ones.
    constexpr int kCyclesFilled = 4;
    constexpr int kUndoneRoundsFilled = 7;
    ASSERT_TRUE(WritePrivateProfileStringW(L"Performance", L"UndoLevels", std::to_wstring(kUndoLevels).c_str(),
                                           program.File(L"lumo.ini").c_str()));
    std::wstring answers = L"OK";
    for (int i = 1; i < kCycles + kUndoneRounds; ++i)
        answers += L",OK";
    // Closing the copy asks whether to save the changed scene.
    answers += L",NO";
    Start(answers.c_str(), L"\nLUMO_SCENE_REPORT_NODES=1");
    ASSERT_FALSE(HasFatalFailure());
    auto sceneNodes = [](const std::string& report) {
        return CloneRunCountOf(report, "Box") + CloneRunCountOf(report, "Bent") + CloneRunCountOf(report, "Mesh");
    };
    const std::string first = ReportNow();
    ASSERT_LT(0, CloneRunNodesAlive(first)) << first;

    // One command at a time: the Clone dialog's own message loop would
    // take the next posted command before the clones are made.
    auto post = [&](std::initializer_list<int> commands) {
        for (int command : commands) {
            PostMessageW(main, WM_COMMAND, command, 0);
            if (!runtest::WaitForPostedHandled(program))
                return false;
        }
        return true;
    };
    // Runs the rounds, and answers the nodes alive after round `filled`
    // and after the last.
    auto rounds = [&](std::initializer_list<int> commands, int count, int filled) {
        std::pair<int, int> alive{-1, -1};
        for (int round = 1; round <= count; ++round) {
            if (!post(commands))
                return std::make_pair(-2, -2);
            if (round == filled)
                alive.first = CloneRunNodesAlive(ReportNow());
        }
        alive.second = CloneRunNodesAlive(ReportNow());
        return alive;
    };

    auto alive =
        rounds({kCloneRunSelectAllCommand, kCloneRunCloneCommand, kCloneRunDeleteCommand}, kCycles, kCyclesFilled);
    ASSERT_LT(0, alive.first) << program.Transcript();
    EXPECT_EQ(alive.first, alive.second) << "Select All, Clone, Delete";
    std::string report = ReportNow();
    EXPECT_EQ(sceneNodes(first), sceneNodes(report)) << report;

    alive = rounds({kCloneRunSelectAllCommand, kCloneRunCloneCommand, kCloneRunUndoCommand}, kUndoneRounds,
                   kUndoneRoundsFilled);
    ASSERT_LT(0, alive.first) << program.Transcript();
    EXPECT_EQ(alive.first, alive.second) << "Select All, Clone, Undo";
    alive = rounds({kCloneRunSelectAllCommand, kCloneRunDeleteCommand, kCloneRunUndoCommand}, kUndoneRounds,
                   kUndoneRoundsFilled);
    ASSERT_LT(0, alive.first) << program.Transcript();
    EXPECT_EQ(alive.first, alive.second) << "Select All, Delete, Undo";
    report = ReportNow();
    EXPECT_EQ(sceneNodes(first), sceneNodes(report)) << report;
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// A scene file dropped on the main window outside the viewports is merged
// whole: the shell drop (its file list made in the program, as the shell
// makes one) doubles the fixture's boxes, and the program asks nothing.
TEST_F(CloneRun, ASceneFileDroppedOnTheMainWindowIsMerged)
{
    std::string report;
    HWND dropper = nullptr;
    StartWithASceneToDrop(report, dropper);
    ASSERT_FALSE(HasFatalFailure());
    // The top left corner of the main window's client area: no viewport.
    PostMessageW(dropper, kCloneRunDropMessage, 0, MAKELPARAM(1, 1));
    ASSERT_TRUE(runtest::WaitUntil([&] { return CloneRunCountOf(report = ReportNow(), "Box") == 4; }))
        << report << program.Transcript();
    EXPECT_EQ("", program.Transcript());
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// A scene file dropped on a viewport asks with the drop menu (the settings'
// "OnDropFile" left at its default), answered with the keyboard: Merge
// File merges the file, whose nodes then follow the mouse until a click
// puts them down.  The keys reach the menu only while the display's
// pointer stays off it, so the case runs with the pointer-bound ones.
class DropMenuPointerRun : public CloneRun {};

TEST_F(DropMenuPointerRun, ASceneFileDroppedOnAViewportAsksWithTheMenuAndItsMergeItemMerges)
{
    std::string report;
    HWND dropper = nullptr;
    StartWithASceneToDrop(report, dropper);
    ASSERT_FALSE(HasFatalFailure());

    RECT client{};
    GetClientRect(viewport, &client);
    const POINT empty{client.right - kCloneRunDragPixels, client.bottom / 2};
    ASSERT_TRUE(OnTopAt(empty));
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    SetCursorPos(screen.right - 1, screen.bottom - 1);
    POINT at = empty;
    MapWindowPoints(viewport, main, &at, 1);
    PostMessageW(dropper, kCloneRunDropMessage, 0, MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return (menu = runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr)) != nullptr;
    })) << program.Transcript();
    // Open File, Merge File, XRef File: the second.
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return CloneRunCountOf(report = ReportNow(), "Box") == 4; }))
        << report << program.Transcript();
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(empty.x, empty.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(empty.x, empty.y));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// Drop scripts in the real program.  The drag of a file holding one asks
// its "droppable" handler through the question the program installs at
// start-up, which takes a drop outside the viewports ("kiv"): the move
// effect.  A dropped package that carries one asks Yes/No first (answered
// Yes), then its handler runs and the drop is taken; the handler's assert
// fails, and the drop is refused, unless it saw the place "kiv".  The
// "drop" handler copies Box01 under a name of its own.
TEST_F(CloneRun, DropScriptsAnswerTheDragAndAPackagesScriptRunsAfterTheQuestion)
{
    ASSERT_TRUE(CreateDirectoryW(program.File(L"MacroScripts").c_str(), nullptr));
    ASSERT_TRUE(lumotest::WriteFileBytes(program.File(L"MacroScripts\\droptest.ks"),
                                         "macroscript DropTest category:\"LumoTest\"\n"
                                         "on droppable\n  assert(arg1 == #kiv)\n  true\nend\n"
                                         "on drop\n  copy $Box01 name:\"DropCopy\"\n  true\nend\n"));
    Start(L"YES,NO", L"\nLUMO_FIXTURE_DROP=unused.lumo\nLUMO_FIXTURE_DROPSCRIPT=LumoTest/DropTest");
    std::string report;
    ASSERT_TRUE(runtest::WaitUntil([&] { return CloneRunCountOf(report = ReportNow(), "Box") == 2; })) << report;
    HWND dropper = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureDropWindow", nullptr, false);
    ASSERT_TRUE(dropper != nullptr);

    DWORD_PTR effect = 0;
    ASSERT_TRUE(SendMessageTimeoutW(dropper, kCloneRunDragScriptMessage, 0, MAKELPARAM(1, 1), SMTO_NORMAL,
                                    runtest::kWaitMs, &effect));
    EXPECT_EQ(static_cast<DWORD_PTR>(DROPEFFECT_MOVE), effect);
    EXPECT_EQ("", program.Transcript());

    DWORD_PTR taken = 0;
    ASSERT_TRUE(SendMessageTimeoutW(dropper, kCloneRunDropScriptMessage, 0, MAKELPARAM(1, 1), SMTO_NORMAL,
                                    runtest::kWaitMs, &taken));
    EXPECT_EQ(1u, taken) << program.Transcript() << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_NE(std::string::npos, program.Transcript().find("Drag and Drop|The dropped package holds a script"))
        << program.Transcript();
    // The handler's copy of Box01, under the name it gave.
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CloneRunLineOf(report, "DropCopy").find(" parent=- object=Test Box ") != std::string::npos;
    })) << report
        << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// A 2 x 2 24-bit bitmap file.
bool CloneRunWriteBitmap(const std::wstring& path)
{
    const unsigned char pixels[16] = {0x20, 0x60, 0xA0, 0x20, 0x60, 0xA0, 0, 0,
                                      0x20, 0x60, 0xA0, 0x20, 0x60, 0xA0, 0, 0};
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + sizeof pixels;
    info.biSize = sizeof info;
    info.biWidth = 2;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = sizeof pixels;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(reinterpret_cast<const char*>(pixels), sizeof pixels);
    return lumotest::WriteFileBytes(path, bytes);
}

// A bitmap file dropped on a node in a viewport becomes the node's
// material: the shell drop of wood.bmp at Box01's pivot in the first
// viewport gives Box01 a standard material showing the bitmap, Box02 keeps
// none, and one undo takes the material away again.  Nothing is asked.
// The case waits until the program's view is the window at the drop's
// screen point, but another program's window can come over it before the
// drop is handled: it runs with the pointer-bound ones, while no other
// program runs.
class DropBitmapPointerRun : public CloneRun {};

TEST_F(DropBitmapPointerRun, ABitmapDroppedOnANodeBecomesItsMaterialAndOneUndoTakesItAway)
{
    const std::wstring bitmap = dir.File(L"wood.bmp");
    ASSERT_TRUE(CloneRunWriteBitmap(bitmap));
    Start(L"NO", L"\nLUMO_FIXTURE_DROP=" + bitmap + L"\nLUMO_SCENE_REPORT_MTL=1");
    POINT box{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return PointOf(kCloneRunBox01, box); }));
    std::string report = ReportNow();
    ASSERT_NE(std::string::npos, CloneRunLineOf(report, "Box01").find(" mtl=-")) << report;
    HWND dropper = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureDropWindow", nullptr, false);
    ASSERT_TRUE(dropper != nullptr);

    ASSERT_TRUE(OnTopAt(box));
    POINT at = box;
    MapWindowPoints(viewport, main, &at, 1);
    PostMessageW(dropper, kCloneRunDropMessage, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CloneRunLineOf(report, "Box01").find(" map=") != std::string::npos;
    })) << report
        << program.Transcript();
    const std::string line = CloneRunLineOf(report, "Box01");
    EXPECT_NE(std::string::npos, line.find(" mtl=Standard ")) << line;
    EXPECT_NE(std::string::npos, line.find("wood.bmp")) << line;
    EXPECT_NE(std::string::npos, CloneRunLineOf(report, "Box02").find(" mtl=-")) << report;

    PostMessageW(main, WM_COMMAND, kCloneRunUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CloneRunLineOf(report, "Box01").find(" mtl=-") != std::string::npos;
    })) << report;
    EXPECT_EQ("", program.Transcript());
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// The number of " selected" report lines.
int CloneRunSelectedCount(const std::string& report)
{
    int count = 0;
    for (size_t at = report.find(" selected"); at != std::string::npos; at = report.find(" selected", at + 1))
        ++count;
    return count;
}

// A drawing dropped on a viewport with the settings' "OnDropFile" 1 (xref)
// goes to the drawing linker plug-in, quiet, the whole drawing; the node it
// brings in is selected, grouped while placed, and follows the mouse until
// a click puts it down, here on Box01 (at x = -40); it then stands alone
// again, no placement group left.  Nothing is asked.
TEST_F(CloneRun, ADrawingDroppedOnAViewportIsLinkedAndItsNodeFollowsTheMouseUntilAClick)
{
    program.AddPlugins(L"plugins", L"TestDrawingLinker.gup");
    ASSERT_TRUE(lumotest::WriteFileBytes(program.File(L"lumo.ini"), "[Drag And Drop]\r\nOnDropFile=1\r\n"));
    const std::wstring drawing = dir.File(L"model.DRW");
    ASSERT_TRUE(lumotest::WriteFileBytes(drawing, "drawing"));
    const std::wstring linked = dir.File(L"linked.txt");
    Start(L"NO",
          L"\nLUMO_FIXTURE_DROP=" + drawing + L"\nLUMO_TEST_LINKER_LOG=" + linked + L"\nLUMO_SCENE_REPORT_SELECTED=1");
    POINT box{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return PointOf(kCloneRunBox01, box); }));
    HWND dropper = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureDropWindow", nullptr, false);
    ASSERT_TRUE(dropper != nullptr);

    ASSERT_TRUE(OnTopAt(box));
    POINT at = box;
    MapWindowPoints(viewport, main, &at, 1);
    PostMessageW(dropper, kCloneRunDropMessage, 0, MAKELPARAM(at.x, at.y));
    std::string log;
    ASSERT_TRUE(runtest::WaitUntil([&] { return !(log = lumotest::ReadFileBytes(linked)).empty(); }))
        << program.Transcript();
    const std::string drawingName(drawing.begin(), drawing.end());
    EXPECT_EQ("link " + drawingName + " part=-1 quiet=1 flags=1\n", log);

    // The linked node is held in the placement group.
    std::string report;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CloneRunLineOf(report, "Drawing01").find(" parent=DADPLACEGROUP") != std::string::npos;
    })) << report
        << program.Transcript();

    // It follows the mouse (the button up, the drop ended the drag) ...
    const std::vector<float> dropped = CloneRunPosition(CloneRunLineOf(report, "Drawing01"));
    ASSERT_EQ(3u, dropped.size()) << report;
    PostMessageW(viewport, WM_MOUSEMOVE, 0, MAKELPARAM(box.x + kCloneRunDragPixels, box.y));
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        const std::vector<float> now = CloneRunPosition(CloneRunLineOf(report, "Drawing01"));
        return now.size() == 3 && now[0] > dropped[0] + 1.0f;
    })) << report
        << program.Transcript();

    // ... until a click puts it down, here back on Box01.
    PostMessageW(viewport, WM_MOUSEMOVE, 0, MAKELPARAM(box.x, box.y));
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CloneRunLineOf(report, "Drawing01").find(" parent=- ") != std::string::npos;
    })) << report
        << program.Transcript();
    EXPECT_EQ(std::string::npos, report.find("DADPLACEGROUP")) << report;
    EXPECT_NE(std::string::npos, CloneRunLineOf(report, "Drawing01").find(" selected")) << report;
    EXPECT_EQ(1, CloneRunSelectedCount(report)) << report;
    const std::vector<float> placed = CloneRunPosition(CloneRunLineOf(report, "Drawing01"));
    ASSERT_EQ(3u, placed.size()) << report;
    EXPECT_NEAR(-40.0f, placed[0], 10.0f) << report;
    EXPECT_NEAR(0.0f, placed[1], 10.0f) << report;
    EXPECT_EQ("", program.Transcript());
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

} // namespace

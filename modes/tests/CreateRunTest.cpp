// Creation and the right-click menu in the real program: a private copy
// opens the fixture scene, the Create task's Test Box button is pressed
// with posted mouse messages, a drag in a viewport makes a box and File
// Save writes it; a fresh copy reads the saved scene back.  A right-click
// in the active viewport in move mode opens the viewport menu.  In link
// mode a drag from one fixture node to another links the first to the
// second, aimed by the fixture plug-in's window points of the nodes.
// File > New answered with OK (New All) empties the scene and forgets the
// file name; its two keeping choices keep the nodes, with or without their
// hierarchy, and drop their keys.  With the manipulate mode on, a drag on the test manipulator
// of a selected box resizes the box in one undo step.  In bind mode a drag
// from a selected space warp to an object binds the object (it gets the
// warp's own modifier) and leaves the warp selected.  With snapping switched
// on, a box created just beside a node stands on the node's pivot, which the
// test snap offers.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCreateRunTaskCommand = 300;
constexpr int kCreateRunSaveCommand = 40006;
constexpr int kCreateRunMoveCommand = 50001;
constexpr int kCreateRunGroupList = 1062;
constexpr int kCreateRunLinkCommand = 50010;
constexpr int kCreateRunBindCommand = 50036;
constexpr UINT kCreateRunScreenPointMessage = WM_APP + 19;
constexpr UINT kCreateRunReportMessage = WM_APP + 20;
constexpr int kCreateRunNewCommand = 40004;
// The New Scene question's choices.
constexpr int kCreateRunKeepHierarchy = 1000;
constexpr int kCreateRunKeepObjects = 1001;
constexpr int kCreateRunNewAll = 1274;
constexpr int kCreateRunManipulateCommand = 59225;
constexpr int kCreateRunUndoCommand = 40015;
constexpr int kCreateRunSnapCommand = 40072;
constexpr int kCreateRunZoomCommand = 50013;
constexpr int kCreateRunOpenCommand = 40003;
constexpr int kCreateRunSaveAsCommand = 40007;
constexpr int kCreateRunRenderCommand = 40026;
constexpr int kCreateRunRenderButton = 1733;
constexpr int kCreateRunRenderFilesButton = 1318;
// The status line's selection field.
constexpr int kCreateRunSelectionField = 19;
// Indexes of the fixture plug-in's screen-point nodes.
constexpr LPARAM kCreateRunBox01 = 0;
constexpr LPARAM kCreateRunBox02 = 1;
constexpr LPARAM kCreateRunMesh01 = 3;
constexpr LPARAM kCreateRunWarp01 = 5;

std::wstring CreateRunClassName(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring CreateRunText(HWND window)
{
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

// Every visible descendant of `parent` that `match` accepts.
std::vector<HWND> CreateRunFind(HWND parent, const std::function<bool(HWND)>& match)
{
    struct Search {
        const std::function<bool(HWND)>* match;
        std::vector<HWND> found;
    } search{&match, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(child) && (*s->match)(child))
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LPARAM CreateRunPoint(int x, int y)
{
    return MAKELPARAM(x, y);
}

// The group list of the Create task shows `group`: chosen as a user would.
bool CreateRunChooseGroup(HWND main, const wchar_t* group)
{
    std::vector<HWND> lists = CreateRunFind(
        main, [](HWND w) { return GetDlgCtrlID(w) == kCreateRunGroupList && CreateRunClassName(w) == L"ComboBox"; });
    if (lists.empty())
        return false;
    HWND list = lists[0];
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        if (std::wstring(text) != group)
            continue;
        SendMessageW(list, CB_SETCURSEL, i, 0);
        PostMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kCreateRunGroupList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        return true;
    }
    return false;
}

HWND CreateRunFirstViewport(HWND main)
{
    std::vector<HWND> views = CreateRunFind(main, [](HWND w) { return CreateRunClassName(w) == L"Label"; });
    return views.empty() ? nullptr : views[0];
}

void CreateRunClick(HWND window, int x, int y)
{
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, CreateRunPoint(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, CreateRunPoint(x, y));
}

// Lines of a scene report that name none of the fixture's nodes.
std::vector<std::string> CreateRunNewNodes(const std::string& report)
{
    std::vector<std::string> lines;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        bool known = false;
        for (const char* name : fixture::kNodeNames)
            known = known || line.rfind(std::string(name) + " ", 0) == 0;
        if (!known && !line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The twelve numbers of the transform a report line gives its node
// ("tm=<12 numbers>") as written, or empty.
std::vector<std::string> CreateRunTransformOf(const std::string& line)
{
    const size_t at = line.find(" tm=");
    if (at == std::string::npos)
        return {};
    std::istringstream in(line.substr(at + 4));
    std::vector<std::string> numbers(12);
    for (std::string& number : numbers) {
        if (!(in >> number))
            return {};
    }
    return numbers;
}

class CreateRun : public ::testing::Test {
  protected:
    // Starts a copy on a copy of the fixture scene and waits for its caption.
    // With `screen` the fixture plug-in answers the nodes' window points
    // and writes the scene report on request; `answers` answer the
    // program's questions.
    void StartOnFixture(bool screen = false, const std::wstring& answers = L"", const std::wstring& more = L"")
    {
        std::string error;
        program.AddPlugins(L"plugins", screen ? fixture::kReportPlugins : fixture::kPlugins);
        scene = fixture::CopyScene(dir.Path(), L"create.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        std::wstring environment = screen ? L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt") : L"";
        if (!more.empty())
            environment += (environment.empty() ? L"" : L"\n") + more;
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", answers, environment));
        main = program.WaitForMainWindow();
        ASSERT_TRUE(main != nullptr) << program.Transcript();
        ASSERT_TRUE(runtest::WaitUntil([&] { return CreateRunText(main).find(L"create.lumo") != std::wstring::npos; }));
        // The views are laid out for good once the program's start-up has
        // ended, which the fixture plug-in marks.
        if (screen) {
            ASSERT_TRUE(probe::WaitForFixtureStarted(main) != nullptr) << program.Transcript();
        }
        ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = CreateRunFirstViewport(main)) != nullptr; }));
        RECT client{};
        GetClientRect(viewport, &client);
        width = client.right;
        height = client.bottom;
        ASSERT_GT(width, 100);
        ASSERT_GT(height, 100);
        // A click in empty space makes this viewport the active one.
        CreateRunClick(viewport, width * 3 / 4, height * 3 / 4);
    }

    // The Create task's Test Box button pressed as a user would: the task,
    // its test group, the button.
    void PressTestBox()
    {
        PostMessageW(main, WM_COMMAND, kCreateRunTaskCommand, 0);
        ASSERT_TRUE(runtest::WaitUntil([&] { return CreateRunChooseGroup(main, L"Test Objects"); }));
        HWND button = nullptr;
        ASSERT_TRUE(runtest::WaitUntil([&] {
            std::vector<HWND> found = CreateRunFind(main, [](HWND w) { return CreateRunText(w) == L"Test Box"; });
            button = found.empty() ? nullptr : found[0];
            return button != nullptr;
        }));
        CreateRunClick(button, 5, 5);
    }

    // The window point of a fixture node in the first viewport.
    bool PointOf(LPARAM node, POINT& at)
    {
        HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        DWORD_PTR packed = 0;
        if (!answers || !SendMessageTimeoutW(answers, kCreateRunScreenPointMessage, reinterpret_cast<WPARAM>(viewport),
                                             node, SMTO_ABORTIFHUNG, runtest::kWaitMs, &packed))
            return false;
        if (static_cast<LRESULT>(packed) == -1)
            return false;
        at = {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
        return at.x > 0 && at.y > 0 && at.x < width && at.y < height;
    }

    // A left-button drag in the first viewport from `from` to `to` in four
    // moves.
    void Drag(POINT from, POINT to)
    {
        PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, CreateRunPoint(from.x, from.y));
        for (int step = 1; step <= 4; ++step)
            PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON,
                         CreateRunPoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
        PostMessageW(viewport, WM_LBUTTONUP, 0, CreateRunPoint(to.x, to.y));
    }

    // The fixture plug-in's report of the scene open now, "(no answer)"
    // when the plug-in did not answer.
    std::string ReportNow()
    {
        HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        DWORD_PTR written = 0;
        if (!answers ||
            !SendMessageTimeoutW(answers, kCreateRunReportMessage, 0, 0, SMTO_ABORTIFHUNG, runtest::kWaitMs, &written))
            return "";
        return lumotest::ReadFileBytes(dir.File(L"report.txt"));
    }

    // Saves the scene and closes the copy; answers its scene report.
    std::string SaveCloseAndReport()
    {
        const ULONGLONG before = runtest::WriteTime(scene);
        PostMessageW(main, WM_COMMAND, kCreateRunSaveCommand, 0);
        EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
        EXPECT_EQ("", program.Transcript());
        std::string error;
        const std::string report = fixture::SceneReport(scene, &error);
        EXPECT_FALSE(report.empty()) << error;
        return report;
    }

    lumotest::TempDir dir;
    ProgramCopy program{dir};
    std::wstring scene;
    HWND main = nullptr;
    HWND viewport = nullptr;
    int width = 0;
    int height = 0;
};

// The drags are posted, and the program drops a drag when another program
// takes the focus between its press and release, as any program starting
// beside it may: these cases run while no other test starts one.
class CreatePointerRun : public CreateRun {};

TEST_F(CreatePointerRun, ATestBoxPressedInTheCreateTaskAndDraggedInAViewportIsSavedWithTheScene)
{
    StartOnFixture();
    ASSERT_NO_FATAL_FAILURE(PressTestBox());
    const int x = width * 3 / 4;
    const int y = height * 3 / 4;
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, CreateRunPoint(x, y));
    PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, CreateRunPoint(x + 20, y + 10));
    PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, CreateRunPoint(x + 30, y + 20));
    PostMessageW(viewport, WM_LBUTTONUP, 0, CreateRunPoint(x + 30, y + 20));
    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(main, WM_COMMAND, kCreateRunSaveCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_EQ("", program.Transcript());

    std::string error;
    const std::string report = fixture::SceneReport(scene, &error);
    ASSERT_FALSE(report.empty()) << error;
    const std::vector<std::string> added = CreateRunNewNodes(report);
    ASSERT_EQ(1u, added.size()) << report;
    EXPECT_NE(std::string::npos, added[0].find(" parent=- object=Test Box ")) << added[0];
}

// One press of the Test Box button: every drag makes a box of its own
// dragged size, the one after Zoom (left with a right-click) too.
TEST_F(CreatePointerRun, EveryDragOfOneTestBoxRunMakesABoxAlsoAfterAViewMode)
{
    StartOnFixture(true, L"NO", L"LUMO_SCENE_REPORT_SIZE=1");
    ASSERT_NO_FATAL_FAILURE(PressTestBox());
    const int x = width / 4;
    const int y = height * 3 / 4;
    Drag({x, y}, {x + 20, y});
    Drag({x + 60, y}, {x + 100, y});
    PostMessageW(main, WM_COMMAND, kCreateRunZoomCommand, 0);
    PostMessageW(viewport, WM_RBUTTONDOWN, MK_RBUTTON, CreateRunPoint(x, y));
    PostMessageW(viewport, WM_RBUTTONUP, 0, CreateRunPoint(x, y));
    Drag({x + 140, y}, {x + 170, y});
    // The report is sent, so it may come before the posted moves: the wait
    // is for three boxes that each got a size.
    auto sized = [](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            const size_t size = line.find(" size=");
            if (line.find(" object=Test Box ") == std::string::npos || size == std::string::npos ||
                !(std::stof(line.substr(size + 6)) > 0.0f))
                return false;
        }
        return lines.size() == 3u;
    };
    std::string report;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return sized(CreateRunNewNodes(report));
    })) << report;
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

TEST_F(CreatePointerRun, WithSnappingOnABoxCreatedBesideANodeStandsOnItsPivot)
{
    StartOnFixture(true);
    POINT mesh{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return PointOf(kCreateRunMesh01, mesh); }));
    PostMessageW(main, WM_COMMAND, kCreateRunSnapCommand, 0);
    ASSERT_NO_FATAL_FAILURE(PressTestBox());
    // Three pixels beside the pyramid's pivot, within the snap's reach.
    const int x = mesh.x + 3;
    const int y = mesh.y + 3;
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, CreateRunPoint(x, y));
    PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, CreateRunPoint(x + 30, y + 20));
    PostMessageW(viewport, WM_LBUTTONUP, 0, CreateRunPoint(x + 30, y + 20));
    const std::string report = SaveCloseAndReport();
    const std::vector<std::string> added = CreateRunNewNodes(report);
    ASSERT_EQ(1u, added.size()) << report;
    std::string meshLine;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Mesh01 ", 0) == 0)
            meshLine = line;
    }
    const std::vector<std::string> pivot = CreateRunTransformOf(meshLine);
    ASSERT_FALSE(pivot.empty()) << report;
    EXPECT_EQ(pivot, CreateRunTransformOf(added[0])) << report;
}

TEST_F(CreateRun, ARightClickInMoveModeOpensTheViewportMenu)
{
    StartOnFixture();
    PostMessageW(main, WM_COMMAND, kCreateRunMoveCommand, 0);
    const int x = width * 3 / 4;
    const int y = height * 3 / 4;
    PostMessageW(viewport, WM_RBUTTONDOWN, MK_RBUTTON, CreateRunPoint(x, y));
    HWND menu = nullptr;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        menu = runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr);
        return menu != nullptr;
    }));
    // Escape closes it; the program goes on.
    if (menu)
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(viewport, WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil(
        [&] { return runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr) == nullptr; }));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

TEST_F(CreatePointerRun, ADragInLinkModeFromOneNodeToAnotherLinksItAndIsSavedWithTheScene)
{
    StartOnFixture(true);
    POINT child{};
    POINT parent{};
    ASSERT_TRUE(
        runtest::WaitUntil([&] { return PointOf(kCreateRunBox02, child) && PointOf(kCreateRunMesh01, parent); }));
    PostMessageW(main, WM_COMMAND, kCreateRunLinkCommand, 0);
    // The press selects the node under it; the drag goes on to the parent.
    Drag(child, parent);
    const std::string report = SaveCloseAndReport();
    EXPECT_NE(std::string::npos, report.find("Box02 parent=Mesh01 ")) << report;
    EXPECT_NE(std::string::npos, report.find("Mesh01 parent=- ")) << report;
}

// The report line of `node`, or empty.
std::string CreateRunLineOf(const std::string& report, const std::string& node)
{
    const size_t line = report.find(node + " parent=");
    if (line == std::string::npos)
        return "";
    return report.substr(line, report.find('\n', line) - line);
}

bool CreateRunSelected(const std::string& line)
{
    return line.find(" selected") != std::string::npos;
}

// The six numbers of a report line's " world=" box, or none.
std::vector<float> CreateRunWorldBox(const std::string& line)
{
    std::vector<float> box(6);
    const size_t at = line.find(" world=");
    if (at == std::string::npos || sscanf(line.c_str() + at, " world=%f %f %f %f %f %f", &box[0], &box[1], &box[2],
                                          &box[3], &box[4], &box[5]) != 6)
        return {};
    return box;
}

// The box `before` lifted along z by the test warp's binding.
std::vector<float> CreateRunLifted(std::vector<float> before)
{
    constexpr float kLift = 10.0f;
    if (before.size() == 6) {
        before[2] += kLift;
        before[5] += kLift;
    }
    return before;
}

TEST_F(CreatePointerRun, ADragInBindModeFromASpaceWarpToAnObjectBindsTheObjectAndKeepsTheWarpSelected)
{
    StartOnFixture(true, L"NO", L"LUMO_FIXTURE_WARP=1\nLUMO_SCENE_REPORT_SELECTED=1\nLUMO_SCENE_REPORT_WORLD=1");
    POINT warp{};
    POINT object{};
    ASSERT_TRUE(
        runtest::WaitUntil([&] { return PointOf(kCreateRunWarp01, warp) && PointOf(kCreateRunMesh01, object); }));
    const std::vector<float> unbound = CreateRunWorldBox(CreateRunLineOf(ReportNow(), "Mesh01"));
    ASSERT_EQ(6u, unbound.size());
    PostMessageW(main, WM_COMMAND, kCreateRunBindCommand, 0);
    // The press selects the warp; the release over the object binds it to
    // the warp with the object selected, then selects the warp again (the
    // bind itself is the Modify task's).
    Drag(warp, object);
    // The report is sent, so the copy may answer it before it has taken
    // every posted move, and the press alone leaves the warp selected: the
    // wait is for the object carrying the warp's own world-space modifier.
    std::string report;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CreateRunLineOf(report, "Mesh01").find(" bindings=Test Warp Binding ") != std::string::npos &&
               CreateRunSelected(CreateRunLineOf(report, "Warp01")) &&
               !CreateRunSelected(CreateRunLineOf(report, "Mesh01"));
    })) << report;
    // A bind is no link: neither node became the other's child.
    EXPECT_NE(std::string::npos, CreateRunLineOf(report, "Mesh01").find(" parent=- ")) << report;
    EXPECT_NE(std::string::npos, CreateRunLineOf(report, "Warp01").find(" parent=- ")) << report;
    EXPECT_EQ(std::string::npos, CreateRunLineOf(report, "Warp01").find(" bindings=")) << report;
    // The binding lifts the pyramid in the world.
    const std::vector<float> lifted = CreateRunLifted(unbound);
    const std::vector<float> bound = CreateRunWorldBox(CreateRunLineOf(report, "Mesh01"));
    ASSERT_EQ(6u, bound.size()) << report;
    for (size_t i = 0; i < bound.size(); ++i)
        EXPECT_NEAR(lifted[i], bound[i], 0.002f) << i << "\n" << report;
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

// The status line's selection field, or empty.
std::wstring CreateRunSelectionText(HWND main)
{
    std::vector<HWND> fields = CreateRunFind(main, [](HWND w) {
        return GetDlgCtrlID(w) == kCreateRunSelectionField && CreateRunClassName(w) == L"CustStatus";
    });
    return fields.empty() ? L"" : CreateRunText(fields[0]);
}

TEST_F(CreatePointerRun, ARectangleOverTwoBoxesSelectsBothAndTheStatusLineCountsThem)
{
    StartOnFixture(true, L"NO", L"LUMO_SCENE_REPORT_SELECTED=1");
    POINT box01{};
    POINT box02{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return PointOf(kCreateRunBox01, box01) && PointOf(kCreateRunBox02, box02); }));
    // The band starts in empty space left of Box01, two box widths from its
    // pivot (the pivots stand 35 units apart), and ends just past Box02's
    // pivot: crossing, it takes both boxes and nothing else.
    const double perUnit = std::hypot(box02.x - box01.x, box02.y - box01.y) / 35.0;
    const POINT from{box01.x - static_cast<LONG>(40.0 * perUnit), box01.y};
    ASSERT_GT(from.x, 0) << "the view shows no room left of Box01";
    Drag(from, POINT{box02.x + 3, box02.y});
    std::wstring status;
    EXPECT_TRUE(runtest::WaitUntil([&] { return (status = CreateRunSelectionText(main)) == L"2 Objects Selected"; }))
        << "the status line reads \"" << lumotest::Narrow(status) << "\"";
    const std::string report = ReportNow();
    EXPECT_TRUE(CreateRunSelected(CreateRunLineOf(report, "Box01"))) << report;
    EXPECT_TRUE(CreateRunSelected(CreateRunLineOf(report, "Box02"))) << report;
    EXPECT_FALSE(CreateRunSelected(CreateRunLineOf(report, "Bent01"))) << report;
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

// File > New answered with OK takes the question's first choice, New All.
TEST_F(CreateRun, FileNewAnsweredWithOkEmptiesTheSceneAndForgetsTheFile)
{
    StartOnFixture(true, L"OK");
    std::string before;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        before = ReportNow();
        return before.find("Box02 parent=Box01 ") != std::string::npos;
    })) << before;
    PostMessageW(main, WM_COMMAND, kCreateRunNewCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return CreateRunText(main).find(L"create.lumo") == std::wstring::npos; }))
        << program.Transcript();
    EXPECT_EQ("", ReportNow());
    // The new scene counts as unchanged: closing asks nothing.
    EXPECT_EQ(0, runtest::CloseAndWait(program));
    EXPECT_NE(std::string::npos, program.Transcript().find("#254")) << program.Transcript();
}

// File > New's two keeping choices, each chosen in the real question: both
// keep every node and drop the keys; Keep Objects and Hierarchy leaves the
// children under their parents, Keep Objects takes every node to the top.
TEST_F(CreateRun, FileNewKeepsTheObjectsWithOrWithoutTheirHierarchyAndDropsTheKeys)
{
    program.LeaveQuestionsUnscripted();
    StartOnFixture(true, L"", L"LUMO_FIXTURE_KEYS=Box01\nLUMO_SCENE_REPORT_KEYS=1");
    std::string report;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CreateRunLineOf(report, "Box01").find(" keys=") != std::string::npos;
    })) << report;
    const struct {
        int choice;
        const char* box02;
        const char* mesh02;
    } choices[] = {{kCreateRunKeepHierarchy, " parent=Box01 ", " parent=Mesh01 "},
                   {kCreateRunKeepObjects, " parent=- ", " parent=- "}};
    for (const auto& c : choices) {
        PostMessageW(main, WM_COMMAND, kCreateRunNewCommand, 0);
        if (c.choice != choices[0].choice) {
            // The kept scene is a changed one: New first asks to save it.
            HWND save = runtest::WaitForDialog(program, L"lumo");
            ASSERT_TRUE(save != nullptr);
            runtest::PressButton(save, IDNO);
        }
        HWND question = runtest::WaitForDialog(program, L"New Scene");
        ASSERT_TRUE(question != nullptr) << c.choice;
        CheckRadioButton(question, kCreateRunKeepHierarchy, kCreateRunNewAll, c.choice);
        runtest::PressButton(question, IDOK);
        EXPECT_TRUE(runtest::WaitUntil([&] {
            report = ReportNow();
            return report.find(" keys=") == std::string::npos &&
                   CreateRunLineOf(report, "Mesh02").find(c.mesh02) != std::string::npos;
        })) << c.choice
            << "\n"
            << report;
        EXPECT_NE(std::string::npos, CreateRunLineOf(report, "Box02").find(c.box02)) << report;
        for (const char* node : fixture::kNodeNames)
            EXPECT_NE("", CreateRunLineOf(report, node)) << node << "\n" << report;
    }
    // Closing would ask to save the changed scene: the copy ends with the
    // test.
}

// The report's " size=" of a node's test box, or -1.
float CreateRunSizeOf(const std::string& report, const std::string& node)
{
    const size_t line = report.find(node + " parent=");
    const size_t size = line == std::string::npos ? line : report.find(" size=", line);
    const size_t end = line == std::string::npos ? line : report.find('\n', line);
    if (size == std::string::npos || size > end)
        return -1.0f;
    return std::stof(report.substr(size + 6));
}

TEST_F(CreatePointerRun, ADragOnAManipulatorResizesTheBoxInOneUndoStep)
{
    StartOnFixture(true, L"NO", L"LUMO_SCENE_REPORT_SIZE=1"); // no save at the end
    POINT box{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return PointOf(kCreateRunBox02, box); }));
    float before = -1.0f;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (before = CreateRunSizeOf(ReportNow(), "Box02")) > 0.0f; }));
    CreateRunClick(viewport, box.x, box.y); // selects the box
    PostMessageW(main, WM_COMMAND, kCreateRunManipulateCommand, 0);
    PostMessageW(viewport, WM_MOUSEMOVE, 0, CreateRunPoint(box.x, box.y));
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, CreateRunPoint(box.x, box.y));
    PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, CreateRunPoint(box.x + 15, box.y));
    PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, CreateRunPoint(box.x + 30, box.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, CreateRunPoint(box.x + 30, box.y));
    std::string report;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = ReportNow();
        return CreateRunSizeOf(report, "Box02") == before + 30.0f;
    })) << before
        << "\n"
        << report;
    EXPECT_NE(std::string::npos, report.find("Box02 parent=Box01 ")) << "the press did not move the box: " << report;
    PostMessageW(main, WM_COMMAND, kCreateRunUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return CreateRunSizeOf(ReportNow(), "Box02") == before; }));
    PostMessageW(main, WM_COMMAND, kCreateRunManipulateCommand, 0);
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

// A new user's first session: an empty scene, a box made with the Create
// task and the mouse, moved with the mouse and the move undone, saved and
// opened again through the real file dialogs, rendered with the shipped
// renderer, and the program closed.
TEST_F(CreatePointerRun, AFirstSessionMakesMovesUndoesSavesReopensRendersAndCloses)
{
    // The plug-ins the program ships, with the fixture's report.
    program.AddPlugins(L"plugins", L"TestPlugins.dlo DefaultRenderer.dlo FixtureScene.gup");
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"", L"", L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt")));
    main = program.WaitForMainWindow();
    ASSERT_TRUE(main != nullptr) << program.Transcript();
    ASSERT_TRUE(probe::WaitForFixtureStarted(main) != nullptr) << program.Transcript();
    ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = CreateRunFirstViewport(main)) != nullptr; }));
    RECT client{};
    GetClientRect(viewport, &client);
    width = client.right;
    height = client.bottom;
    CreateRunClick(viewport, width / 2, height / 2);

    ASSERT_NO_FATAL_FAILURE(PressTestBox());
    const POINT at{width / 2, height / 2};
    Drag(at, {at.x + 30, at.y});
    std::string made;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        const std::vector<std::string> lines = CreateRunNewNodes(ReportNow());
        made = lines.size() == 1 ? lines[0] : "";
        return made.find(" object=Test Box ") != std::string::npos;
    })) << ReportNow();

    PostMessageW(main, WM_COMMAND, kCreateRunMoveCommand, 0);
    ASSERT_TRUE(runtest::Settle(main));
    Drag(at, {at.x + 60, at.y + 40});
    std::string moved;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        const std::vector<std::string> lines = CreateRunNewNodes(ReportNow());
        moved = lines.size() == 1 ? lines[0] : made;
        return moved != made;
    })) << "the drag moves the box: "
        << made;
    PostMessageW(main, WM_COMMAND, kCreateRunUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        const std::vector<std::string> lines = CreateRunNewNodes(ReportNow());
        return lines.size() == 1 && lines[0] == made;
    })) << "undo puts it back: "
        << moved;

    const std::wstring saved = dir.File(L"first.lumo");
    PostMessageW(main, WM_COMMAND, kCreateRunSaveAsCommand, 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Save File As", saved)) << program.Transcript();
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(saved); }));
    ASSERT_TRUE(runtest::WaitForCaption(main, L"first.lumo"));
    std::string error;
    EXPECT_EQ(made, CreateRunNewNodes(fixture::SceneReport(saved, &error)).at(0)) << error;

    PostMessageW(main, WM_COMMAND, kCreateRunOpenCommand, 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Open File", saved)) << program.Transcript();
    ASSERT_TRUE(runtest::Settle(main));
    EXPECT_TRUE(runtest::WaitUntil([&] {
        const std::vector<std::string> lines = CreateRunNewNodes(ReportNow());
        return lines.size() == 1 && lines[0] == made;
    })) << ReportNow();

    PostMessageW(main, WM_COMMAND, kCreateRunRenderCommand, 0);
    HWND render = runtest::WaitForDialog(program, L"Render Scene");
    ASSERT_TRUE(render != nullptr) << program.Transcript();
    std::vector<HWND> files;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        files = CreateRunFind(render, [](HWND w) { return GetDlgCtrlID(w) == kCreateRunRenderFilesButton; });
        return files.size() == 1;
    }));
    runtest::PressButton(GetParent(files[0]), kCreateRunRenderFilesButton);
    const std::wstring picture = dir.File(L"first.png");
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Render Output File", picture)) << program.Transcript();
    ASSERT_TRUE(runtest::Settle(render));
    runtest::PressButton(render, kCreateRunRenderButton);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(picture); })) << program.Transcript();
    runtest::PressButton(render, IDCANCEL);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(render); }));

    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(program, L"lumo");
    ASSERT_TRUE(question != nullptr) << "the render dialog's commit marks the scene changed";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait());
}

} // namespace

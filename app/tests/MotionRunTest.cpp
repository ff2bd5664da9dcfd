// The Motion task in the real program: a private copy opens the fixture
// scene, selects everything and shows the task; the Trajectories button
// offers the key level (none after Select None, again after Select All),
// the main window's sub-object command switches sub-object mode on and off
// again.  Closing answers No to saving the changed selection.  The
// Trajectories page's Convert To adds one shape node of the selection's
// paths, which a save shows and undo takes back.  At the key level the
// keys of a node the fixture plug-in keyed are dragged, added and
// right-clicked in a viewport, aimed by the plug-in's window points of the
// node's path.  A node with the test plug-ins' controller shows its motion
// page, and the task passes sub-object mode and the selection commands on
// to the controller.  The Assign Controller page replaces the keyed node's
// position controller (one undo brings it back) and makes a class the
// default, which the ini keeps for the next start.
#include <app/tests/RunIds.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>
#include <testsupport/SceneRun.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace runids;

using runtest::WaitUntil;

constexpr int kSubObjectButton = 1248;
constexpr int kParametersButton = 1249;
constexpr int kConvertToButton = 1251; // on the Trajectories page
constexpr int kCollapseButton = 1253;
constexpr int kModeStackCommand = 40071;
constexpr int kModeStackList = 1069;
constexpr int kAddKeyButton = 1250; // on the Trajectories page
constexpr int kSelectNoneCommand = 40043;
// The mode stack window names a mode of the program's own by its offset
// from the first user id: the trajectory modes 74336-74341, Add Key 74342.
constexpr const char* kTrajectoryModePrefix = "CID_USER + 880";
constexpr const char* kAddKeyMode = "CID_USER + 8807";

// The nodes a scene report lists (one " tm=" line each).
size_t ReportedNodes(const std::wstring& scene)
{
    const std::string report = fixture::SceneReport(scene);
    size_t count = 0;
    for (size_t at = report.find(" tm="); at != std::string::npos; at = report.find(" tm=", at + 1))
        ++count;
    return count;
}

bool SaveAndWaitForWrite(HWND window, const std::wstring& scene)
{
    const ULONGLONG before = runtest::WriteTime(scene);
    Sleep(1100); // a later write time than the last save's
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    return WaitUntil([&] { return runtest::WriteTime(scene) != before; });
}

// Each case runs a private copy of the program on its own copy of the
// fixture scene.
class MotionRun : public runtest::SceneRun {};

TEST_F(MotionRun, TrajectoriesOfferTheKeyLevelAndTheSubObjectCommandEntersIt)
{
    ASSERT_TRUE(CopyScene());

    HWND window = StartOnScene(fixture::kPlugins, L"NO");
    ASSERT_TRUE(window != nullptr);
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kMotionTaskCommand, 0);
    HWND trajectories = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (trajectories = runtest::FindTaskControl(window, "MotionTask", kTrajectoriesButton)) != nullptr;
    }));
    HWND subObject = runtest::FindTaskControl(window, "MotionTask", kSubObjectButton);
    HWND levels = runtest::FindTaskControl(window, "MotionTask", kLevelList);
    ASSERT_TRUE(subObject != nullptr && levels != nullptr &&
                runtest::FindTaskControl(window, "MotionTask", kParametersButton) != nullptr);
    // Parameters first: no sub-object levels.
    EXPECT_FALSE(IsWindowEnabled(subObject));

    SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kTrajectoriesButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(trajectories));
    EXPECT_TRUE(IsWindowEnabled(subObject));
    EXPECT_EQ(1, SendMessageW(levels, CB_GETCOUNT, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(levels));
    // The task hears the selection change: Select None leaves no level to
    // offer, Select All brings it back.
    PostMessageW(window, WM_COMMAND, kSelectNoneCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(subObject); }));
    EXPECT_EQ(0, SendMessageW(levels, CB_GETCOUNT, 0, 0));
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(subObject) != FALSE; }));
    EXPECT_EQ(1, SendMessageW(levels, CB_GETCOUNT, 0, 0));

    PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(levels) != FALSE; }));

    PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(levels); }));
    EXPECT_TRUE(IsWindowEnabled(subObject));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
    EXPECT_NE(std::string::npos, m_program.Transcript().find("save your changes"));
}

TEST_F(MotionRun, ConvertToAddsOneShapeNodeThatUndoTakesBack)
{
    ASSERT_TRUE(CopyScene());
    const size_t nodes = ReportedNodes(m_scene);
    ASSERT_EQ(nodes, std::size(fixture::kNodeNames));
    HWND window = StartOnScene(fixture::kPlugins, L"NO");
    ASSERT_TRUE(window != nullptr);
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kMotionTaskCommand, 0);
    HWND trajectories = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (trajectories = runtest::FindTaskControl(window, "MotionTask", kTrajectoriesButton)) != nullptr;
    }));
    SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kTrajectoriesButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(trajectories));
    HWND collapse = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (collapse = runtest::FindTaskControl(window, "MotionTask", kCollapseButton)) != nullptr; }));
    EXPECT_TRUE(IsWindowEnabled(collapse)) << "a selection and Position, Rotation on";
    HWND page = GetParent(collapse);
    HWND convertTo = GetDlgItem(page, kConvertToButton);
    ASSERT_TRUE(convertTo != nullptr);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(kConvertToButton, BN_CLICKED), reinterpret_cast<LPARAM>(convertTo));
    ASSERT_TRUE(SaveAndWaitForWrite(window, m_scene));
    EXPECT_EQ(ReportedNodes(m_scene), nodes + 1);
    PostMessageW(window, WM_COMMAND, kUndoCommand, 0);
    ASSERT_TRUE(SaveAndWaitForWrite(window, m_scene));
    EXPECT_EQ(ReportedNodes(m_scene), nodes);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
}

// The top line of the Command Mode Stack window.
std::string TopMode(HWND stackWindow)
{
    HWND list = GetDlgItem(stackWindow, kModeStackList);
    wchar_t line[256] = {};
    if (SendMessageW(list, LB_GETCOUNT, 0, 0) > 0)
        SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    std::string narrow;
    for (const wchar_t* c = line; *c; ++c)
        narrow += static_cast<char>(*c < 128 ? *c : '?');
    return narrow;
}

// The key level puts the trajectory key modes in place of the toolbar's
// transforms; Add Key's button makes its mode current; level 0 gives the
// standard modes back.
TEST_F(MotionRun, TheKeyLevelPutsTheTrajectoryKeyModesInPlace)
{
    ASSERT_TRUE(CopyScene());
    HWND window = StartOnScene(fixture::kPlugins, L"NO");
    ASSERT_TRUE(window != nullptr);
    PostMessageW(window, WM_COMMAND, kModeStackCommand, 0);
    HWND stack = runtest::WaitForDialog(m_program, L"Command Mode Stack");
    ASSERT_TRUE(stack != nullptr) << m_program.Transcript();
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kMotionTaskCommand, 0);
    HWND trajectories = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (trajectories = runtest::FindTaskControl(window, "MotionTask", kTrajectoriesButton)) != nullptr;
    }));
    SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kTrajectoriesButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(trajectories));
    const std::string standard = TopMode(stack);
    EXPECT_EQ(standard.find(kTrajectoryModePrefix), std::string::npos) << standard;

    PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return TopMode(stack).find(kTrajectoryModePrefix) != std::string::npos; }))
        << TopMode(stack);
    HWND addKey = runtest::FindTaskControl(window, "MotionTask", kAddKeyButton);
    ASSERT_TRUE(addKey != nullptr);
    EXPECT_TRUE(IsWindowEnabled(addKey));
    SendMessageW(GetParent(addKey), WM_COMMAND, MAKEWPARAM(kAddKeyButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(addKey));
    EXPECT_TRUE(WaitUntil([&] { return TopMode(stack).find(kAddKeyMode) != std::string::npos; })) << TopMode(stack);

    PostMessageW(window, WM_COMMAND, kSubObjectCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(addKey); }));
    SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kParametersButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(GetParent(trajectories), kParametersButton)));
    EXPECT_TRUE(WaitUntil([&] { return TopMode(stack).find("CID_USER + 88") == std::string::npos; }))
        << "leaving the sub-panel ends Add Key: " << TopMode(stack);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
}

// ---- the keys of a path in a viewport ----

constexpr UINT kKeysRunScreenReportMessage = WM_APP + 20;
constexpr UINT kKeysRunPathPointMessage = WM_APP + 23;
// The fixture keys Bent01 (no children whose paths would follow) at
// frames 0, 50 and 100; the report gives its place at frames 0, 25, 50 and
// 100 (160 ticks a frame).
constexpr const wchar_t* kKeysRunEnvironment = L"LUMO_FIXTURE_KEYS=Bent01\nLUMO_SCENE_REPORT_KEYS=1"
                                               L"\nLUMO_SCENE_REPORT_TIMES=0,4000,8000,16000";
constexpr int kKeysRunDragPixels = 30;
constexpr int kKeysRunMoveCommand = 50001;
constexpr int kKeysRunDragSteps = 3;

// The Bent01 line of a scene report, or empty.
std::string KeysRunLine(const std::string& report)
{
    const size_t line = report.find("Bent01 parent=");
    if (line == std::string::npos)
        return "";
    return report.substr(line, report.find('\n', line) - line);
}

// The "keys=" list of a report line ("0,50*,100"), or empty.
std::string KeysRunKeys(const std::string& line)
{
    const size_t at = line.find(" keys=");
    return at == std::string::npos ? "" : line.substr(at + 6, line.find(' ', at + 1) - at - 6);
}

// The place " at<ticks>=x y z" of a report line, or empty.
std::string KeysRunPlace(const std::string& line, const std::string& ticks)
{
    const size_t at = line.find(" at" + ticks + "=");
    if (at == std::string::npos)
        return "";
    std::istringstream in(line.substr(at + 4 + ticks.size()));
    std::string x, y, z;
    in >> x >> y >> z;
    return x + " " + y + " " + z;
}

// A copy on the fixture scene with Bent01 keyed and selected, the Motion
// task's Trajectories sub-panel at the key level, the first viewport
// active.
class MotionKeysRun : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"keys.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO",
                                  L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt") + L"\n" + kKeysRunEnvironment));
        main = program.WaitForMainWindow();
        ASSERT_TRUE(main != nullptr) << program.Transcript();
        ASSERT_TRUE(WaitUntil([&] {
            wchar_t caption[MAX_PATH] = {};
            GetWindowTextW(main, caption, MAX_PATH);
            return wcsstr(caption, L"keys.lumo") != nullptr;
        }));
        // The views are laid out for good once the program's start-up has
        // ended, which the fixture plug-in marks.
        ASSERT_TRUE(probe::WaitForFixtureStarted(main) != nullptr) << program.Transcript();
        ASSERT_TRUE(WaitUntil([&] { return (viewport = runtest::FirstShownViewport(main)) != nullptr; }));
        ASSERT_TRUE(WaitUntil([&] { return KeysRunKeys(KeysRunLine(ReportNow())) == "0,50,100"; })) << ReportNow();
        PostMessageW(main, WM_COMMAND, kMotionTaskCommand, 0);
        HWND trajectories = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            return (trajectories = runtest::FindTaskControl(main, "MotionTask", kTrajectoriesButton)) != nullptr;
        }));
        SendMessageW(GetParent(trajectories), WM_COMMAND, MAKEWPARAM(kTrajectoriesButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(trajectories));
        PostMessageW(main, WM_COMMAND, kSubObjectCommand, 0);
        ASSERT_TRUE(WaitUntil([&] {
            addKey = runtest::FindTaskControl(main, "MotionTask", kAddKeyButton);
            return addKey && IsWindowEnabled(addKey);
        })) << "the key level";
        // A left click away from the path makes the viewport active (or, when
        // it was, clears the key selection).
        RECT client{};
        GetClientRect(viewport, &client);
        Click(WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{client.right / 8, client.bottom * 7 / 8});
    }

    void TearDown() override
    {
        if (main) {
            EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
        }
    }

    // The window point of Bent01's pivot at `frame`.
    POINT PathPoint(int frame)
    {
        POINT at{-1, -1};
        WaitUntil([&] {
            HWND answers =
                runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
            DWORD_PTR packed = 0;
            if (!answers ||
                !SendMessageTimeoutW(answers, kKeysRunPathPointMessage, reinterpret_cast<WPARAM>(viewport), frame,
                                     SMTO_ABORTIFHUNG, runtest::kWaitMs, &packed) ||
                static_cast<LRESULT>(packed) == -1)
                return false;
            at = {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
            RECT client{};
            GetClientRect(viewport, &client);
            return at.x > 0 && at.y > 0 && at.x + kKeysRunDragPixels < client.right && at.y < client.bottom;
        });
        return at;
    }

    std::string ReportNow()
    {
        HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        DWORD_PTR written = 0;
        if (!answers || !SendMessageTimeoutW(answers, kKeysRunScreenReportMessage, 0, 0, SMTO_ABORTIFHUNG,
                                             runtest::kWaitMs, &written))
            return "";
        return lumotest::ReadFileBytes(dir.File(L"report.txt"));
    }

    // Waits until Bent01's report line satisfies `wanted`; answers the line.
    std::string WaitForLine(const std::function<bool(const std::string&)>& wanted)
    {
        std::string line;
        WaitUntil([&] { return wanted(line = KeysRunLine(ReportNow())); });
        return line;
    }

    void Click(UINT down, UINT up, POINT at)
    {
        const WPARAM held = down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
        PostMessageW(viewport, down, held, MAKELPARAM(at.x, at.y));
        PostMessageW(viewport, up, 0, MAKELPARAM(at.x, at.y));
    }

    lumotest::TempDir dir;
    ProgramCopy program{dir};
    HWND main = nullptr;
    HWND viewport = nullptr;
    HWND addKey = nullptr;
};

// A click picks the key at frame 50; dragging it moves that key alone, as
// one step that undo takes back.
TEST_F(MotionKeysRun, ADraggedKeyMovesAloneAndUndoPutsItBack)
{
    const std::string before = WaitForLine([](const std::string& line) { return !line.empty(); });
    const POINT key = PathPoint(50);
    ASSERT_GT(key.x, 0) << before;
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, key);
    ASSERT_EQ("0,50*,100",
              KeysRunKeys(WaitForLine([](const std::string& line) { return KeysRunKeys(line) == "0,50*,100"; })));

    // The toolbar's Move: at the key level, the trajectory keys' move.
    PostMessageW(main, WM_COMMAND, kKeysRunMoveCommand, 0);
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(key.x, key.y));
    for (int step = 1; step <= kKeysRunDragSteps; ++step)
        PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(key.x + kKeysRunDragPixels * step / kKeysRunDragSteps, key.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(key.x + kKeysRunDragPixels, key.y));
    const std::string moved = WaitForLine(
        [&](const std::string& line) { return KeysRunPlace(line, "8000") != KeysRunPlace(before, "8000"); });
    EXPECT_NE(KeysRunPlace(moved, "8000"), KeysRunPlace(before, "8000")) << moved;
    EXPECT_EQ(KeysRunPlace(moved, "0"), KeysRunPlace(before, "0")) << moved;
    EXPECT_EQ(KeysRunPlace(moved, "16000"), KeysRunPlace(before, "16000")) << moved;
    EXPECT_EQ("0,50*,100", KeysRunKeys(moved));

    PostMessageW(main, WM_COMMAND, kUndoCommand, 0);
    const std::string undone = WaitForLine(
        [&](const std::string& line) { return KeysRunPlace(line, "8000") == KeysRunPlace(before, "8000"); });
    EXPECT_EQ(KeysRunPlace(undone, "8000"), KeysRunPlace(before, "8000")) << undone;
}

// Add Key, then a click on the path's tick at frame 25, adds a key there,
// on the path where it was.
TEST_F(MotionKeysRun, AddKeyOnAFramesTickAddsAKeyAtThatFrame)
{
    const std::string before = WaitForLine([](const std::string& line) { return !line.empty(); });
    const POINT tick = PathPoint(25);
    ASSERT_GT(tick.x, 0) << before;
    SendMessageW(GetParent(addKey), WM_COMMAND, MAKEWPARAM(kAddKeyButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(addKey));
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, tick);
    const std::string added = WaitForLine([](const std::string& line) {
        const std::string keys = KeysRunKeys(line);
        return keys.rfind("0,25", 0) == 0;
    });
    const std::string keys = KeysRunKeys(added);
    EXPECT_TRUE(keys == "0,25,50,100" || keys == "0,25*,50,100") << added;
    EXPECT_EQ(KeysRunPlace(added, "4000"), KeysRunPlace(before, "4000")) << "the new key keeps the path";
}

// A right click on an unselected key selects it alone and opens the
// viewport's menu (with the key's Key Info entry); Escape closes the menu.
TEST_F(MotionKeysRun, ARightClickOnAKeySelectsItAndOpensTheMenu)
{
    const POINT key = PathPoint(100);
    ASSERT_GT(key.x, 0);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, key);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (menu = runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr)) != nullptr;
    })) << program.Transcript();
    const std::string line = WaitForLine([](const std::string& l) { return KeysRunKeys(l) == "0,50,100*"; });
    EXPECT_EQ("0,50,100*", KeysRunKeys(line)) << line;
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(
        WaitUntil([&] { return runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr) == nullptr; }));
}

// ---- a plug-in controller's motion page and sub-object level ----

constexpr int kControlRunLabel = 7131; // on the Test Control's motion page
constexpr int kSelectInvertCommand = 40044;

std::string ControlRunText(HWND label)
{
    char text[64] = {};
    GetWindowTextA(label, text, 64);
    return text;
}

TEST_F(MotionRun, AControllersLevelAndSelectionCommandsReachItThroughTheParametersPanel)
{
    ASSERT_TRUE(CopyScene(L"control.lumo"));
    const std::wstring reportFile = m_dir.File(L"report.txt");
    HWND window =
        StartOnScene(fixture::kReportPlugins, L"NO",
                     L"LUMO_FIXTURE_CONTROL=Bent01\nLUMO_SCENE_REPORT_SELECTED=1\nLUMO_SCENE_REPORT=" + reportFile);
    ASSERT_TRUE(window != nullptr);
    // The fixture has given Bent01 the controller and selected it.
    ASSERT_TRUE(WaitUntil([&] {
        const std::string report = lumotest::ReadFileBytes(reportFile);
        const size_t line = report.find("Bent01 ");
        return line != std::string::npos && report.find(" selected", line) < report.find('\n', line);
    })) << lumotest::ReadFileBytes(reportFile);
    PostMessageW(window, WM_COMMAND, kMotionTaskCommand, 0);
    HWND label = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (label = runtest::FindTaskControl(window, "MotionTask", kControlRunLabel)) != nullptr;
    })) << "the controller's motion page"
        << m_program.Transcript();
    // The Assign Controller page embeds a track view rooted at the
    // controller, its label pane inside the page's frame.
    constexpr int kTrackViewFrame = 1148;
    HWND trackFrame = runtest::FindTaskControl(window, "MotionTask", kTrackViewFrame, false);
    ASSERT_NE(trackFrame, nullptr);
    EXPECT_NE(probe::FindChild(trackFrame, "TVLabelWindow"), nullptr) << "the embedded track view";
    HWND subObject = runtest::FindTaskControl(window, "MotionTask", kSubObjectButton);
    HWND levels = runtest::FindTaskControl(window, "MotionTask", kLevelList);
    ASSERT_TRUE(subObject != nullptr && levels != nullptr);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(subObject) != FALSE; }));
    EXPECT_EQ(1, SendMessageW(levels, CB_GETCOUNT, 0, 0));

    const struct {
        int command;
        const char* shown;
    } steps[] = {
        {kSubObjectCommand, "level 1"}, {kSelectAllCommand, "all 1"},   {kSelectInvertCommand, "invert 1"},
        {kSelectNoneCommand, "none 1"}, {kSubObjectCommand, "level 0"},
    };
    for (const auto& step : steps) {
        PostMessageW(window, WM_COMMAND, step.command, 0);
        EXPECT_TRUE(WaitUntil([&] { return ControlRunText(label) == step.shown; }))
            << "after " << step.command << ": " << ControlRunText(label);
    }

    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

// The Assign Controller page of a copy on the fixture scene with Box01
// keyed and selected: its embedded view's rows and the page's button.
class MotionAssignRun {
  public:
    explicit MotionAssignRun(lumotest::TempDir& dir) : m_dir(dir), program(dir) {}
    void Start(const std::wstring& scene)
    {
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        program.LeaveQuestionsUnscripted();
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"",
                                  L"LUMO_FIXTURE_KEYS=Box01\nLUMO_SCENE_REPORT_KEYS=1\nLUMO_FIXTURE_SCREEN=" +
                                      m_dir.File(L"report.txt")));
        main = program.WaitForMainWindow();
        ASSERT_TRUE(main != nullptr) << program.Transcript();
        ASSERT_TRUE(WaitUntil([&] { return Keys() == "0,50,100"; })) << Box01();
        PostMessageW(main, WM_COMMAND, kMotionTaskCommand, 0);
        ASSERT_TRUE(WaitUntil([&] {
            return (button = runtest::FindTaskControl(main, "MotionTask", kAssignRunButton, false)) != nullptr;
        }));
        HWND frame = runtest::FindTaskControl(main, "MotionTask", kAssignRunFrame, false);
        ASSERT_TRUE(WaitUntil([&] { return (labels = frame ? probe::FindChild(frame, "TVLabelWindow") : nullptr); }));
    }
    std::string Box01()
    {
        return runtest::ReportLine(runtest::RunningSceneReport(program, m_dir.File(L"report.txt")), "Box01 ");
    }
    std::string Keys()
    {
        const std::string line = Box01();
        const size_t at = line.find(" keys=");
        return at == std::string::npos ? "" : line.substr(at + 6, line.find(' ', at + 1) - at - 6);
    }
    // The page's button, as a press of it sends it.
    void PressAssign() { PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(kAssignRunButton, BN_CLICKED), 0); }
    // Chooses the view's Position row (under the transform's row) by its
    // name.
    void ChoosePositionRow()
    {
        const LPARAM at = MAKELPARAM(kAssignRunNameX, kAssignRunRowHeight + kAssignRunRowHeight / 2);
        SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(labels, WM_LBUTTONUP, 0, at);
    }
    static std::string Text(HWND control)
    {
        char text[128] = {};
        DWORD_PTR answered = 0;
        SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                            &answered);
        return text;
    }
    static constexpr int kAssignRunButton = 1145;
    static constexpr int kAssignRunFrame = 1148;
    // Past the open box and icon of a row one level down.
    static constexpr int kAssignRunNameX = 56;
    static constexpr int kAssignRunRowHeight = 16;

    lumotest::TempDir& m_dir;
    ProgramCopy program;
    HWND main = nullptr;
    HWND button = nullptr;
    HWND labels = nullptr;
};

constexpr const wchar_t* kAssignDialogTitle = L"Position Controllers";
constexpr int kAssignClassList = 1032;
constexpr int kAssignMakeDefault = 1532;
constexpr int kAssignDefaultName = 1533;

TEST_F(MotionRun, AssignControllerReplacesThePositionControllerAndMakesADefaultTheIniKeeps)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"assign.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    std::wstring ini;
    {
        MotionAssignRun run(dir);
        ASSERT_NO_FATAL_FAILURE(run.Start(scene));
        ini = run.program.File(L"lumo.ini");
        // Nothing chosen in the view: the button is off (once the page has
        // set it: it may be found before) and a press opens no dialog.
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.button) == FALSE; }));
        run.PressAssign();
        EXPECT_EQ(runtest::WaitForDialog(run.program, kAssignDialogTitle, 3000), nullptr);

        run.ChoosePositionRow();
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.button) != FALSE; })) << "the view tells the page";
        run.PressAssign();
        HWND dialog = runtest::WaitForDialog(run.program, kAssignDialogTitle);
        ASSERT_NE(dialog, nullptr) << run.program.Transcript();
        ASSERT_TRUE(runtest::PickListLine(dialog, kAssignClassList, L"Test Axis Position"));
        runtest::PressButton(dialog, kAssignMakeDefault);
        HWND question = runtest::WaitForDialog(run.program, L"Assign Controller");
        ASSERT_NE(question, nullptr);
        runtest::PressButton(question, IDYES);
        EXPECT_TRUE(WaitUntil(
            [&] { return MotionAssignRun::Text(GetDlgItem(dialog, kAssignDefaultName)) == "Test Axis Position"; }));
        // Written at once, before the dialog ends: the test axis position's
        // Class_ID.
        const std::string written = "PositionController=" + std::to_string(0x7E570062) + ",0\n";
        EXPECT_EQ(runtest::ConfigParserValues(ini, "DefaultControllers", "PositionController"), written);
        runtest::PressButton(dialog, IDOK);
        EXPECT_TRUE(WaitUntil([&] { return run.Keys().empty(); })) << "the axis position has no keys: " << run.Box01();
        PostMessageW(run.main, WM_COMMAND, kUndoCommand, 0);
        EXPECT_TRUE(WaitUntil([&] { return run.Keys() == "0,50,100"; })) << "one undo: " << run.Box01();

        PostMessageW(run.main, WM_CLOSE, 0, 0);
        if (HWND save = runtest::WaitForDialog(run.program, L"lumo"))
            runtest::PressButton(save, IDNO);
        EXPECT_EQ(run.program.Wait(), 0) << run.program.Transcript();
        EXPECT_EQ(runtest::ConfigParserValues(ini, "DefaultControllers", "PositionController"), written);
    }
    // The next start takes the default from the ini.
    MotionAssignRun again(dir);
    ASSERT_NO_FATAL_FAILURE(again.Start(scene));
    again.ChoosePositionRow();
    again.PressAssign();
    HWND dialog = runtest::WaitForDialog(again.program, kAssignDialogTitle);
    ASSERT_NE(dialog, nullptr) << again.program.Transcript();
    EXPECT_EQ(MotionAssignRun::Text(GetDlgItem(dialog, kAssignDefaultName)), "Test Axis Position");
    runtest::PressButton(dialog, IDCANCEL);
    EXPECT_EQ(again.Keys(), "0,50,100");
    PostMessageW(again.main, WM_CLOSE, 0, 0);
    if (HWND save = runtest::WaitForDialog(again.program, L"lumo"))
        runtest::PressButton(save, IDNO);
    EXPECT_EQ(again.program.Wait(), 0) << again.program.Transcript();
}

} // namespace

// The display commands in the real program: a private copy opens the
// fixture scene, selects everything and hides it through the main
// window's commands, saves, undoes and saves again; fresh copies read
// back what each save holds.  The Display task's own pages do the same
// with their buttons and boxes, as a click on them does.
#include <app/tests/RunIds.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>
#include <testsupport/SceneRun.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace runids;

using runtest::WaitUntil;
using runtest::WriteTime;

constexpr int kHideSelectionCommand = 223;
constexpr int kDisplayTaskCommand = 304;
constexpr int kFreezeSelectedButton = 1206;
constexpr int kDisplayAsBoxBox = 1023;
constexpr int kHideGeometryCommand = 40190;
constexpr int kGeometryBox = 1015;
constexpr int kHideByHitCommand = 345;
constexpr int kHideByNameButton = 1232;
constexpr int kUnhideAllButton = 1204;
constexpr int kFreezeByNameButton = 1211;
constexpr int kUnfreezeAllButton = 1207;
constexpr int kSelectObjectsList = 1164;
constexpr int kFilterList = 1104;
constexpr int kFilterAddButton = 1216;
constexpr int kFilterRemoveButton = 1217;
constexpr int kAddFilterList = 2106;
constexpr int kRemoveFilterList = 2107;
// The grid of clicks laid over a viewport, in pixels.
constexpr int kClickStep = 6;
// How many report lines end in " hidden", and how many lines there are.
std::pair<int, int> HiddenLines(const std::string& report)
{
    std::istringstream lines(report);
    std::string line;
    int hidden = 0;
    int all = 0;
    const std::string mark = " hidden";
    while (std::getline(lines, line)) {
        ++all;
        if (line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
            ++hidden;
    }
    return {hidden, all};
}

void ClickAt(HWND window, int x, int y)
{
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// As a click on the control: its page hears BN_CLICKED.
void ClickControl(HWND control)
{
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// As a click on the control, for a button whose command runs a dialog of
// its own: the page hears BN_CLICKED from its queue.
void PostClickControl(HWND control)
{
    PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// Posts the commands, then File Save, and waits until the file is written.
bool PostAndSave(HWND window, const std::wstring& scene, std::initializer_list<int> commands)
{
    const ULONGLONG before = WriteTime(scene);
    Sleep(1100); // a later write time than the last save's
    for (int command : commands)
        PostMessageW(window, WM_COMMAND, command, 0);
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    return WaitUntil([&] { return WriteTime(scene) != before; });
}

// Each case runs a private copy of the program on its own copy of the
// fixture scene.
class DisplayRun : public runtest::SceneRun {};

TEST_F(DisplayRun, HideSelectedHidesEveryNodeAndUndoShowsThemAgain)
{
    ASSERT_TRUE(CopyScene());
    std::string error;
    HWND window = StartOnScene(fixture::kPlugins);
    ASSERT_TRUE(window != nullptr);

    ASSERT_TRUE(PostAndSave(window, m_scene, {kSelectAllCommand, kHideSelectionCommand}));
    const std::pair<int, int> hidden = HiddenLines(fixture::SceneReport(m_scene, &error));
    EXPECT_GT(hidden.second, 0) << error;
    EXPECT_EQ(hidden.first, hidden.second);

    ASSERT_TRUE(PostAndSave(window, m_scene, {kUndoCommand}));
    const std::pair<int, int> shown = HiddenLines(fixture::SceneReport(m_scene, &error));
    EXPECT_EQ(shown.first, 0) << error;
    EXPECT_EQ(shown.second, hidden.second);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
    EXPECT_EQ("", m_program.Transcript());
}

// Hide by Hit over a grid of clicks in a viewport: the nodes hit are hidden,
// and ending the mode records them as one step that a single undo takes
// back.
TEST_F(DisplayRun, HideByHitHidesTheNodesClickedAsOneStep)
{
    ASSERT_TRUE(CopyScene());
    std::string error;
    HWND window = StartOnScene(fixture::kPlugins);
    ASSERT_TRUE(window != nullptr);
    HWND view = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (view = runtest::FirstShownViewport(window)) != nullptr; }));
    RECT client{};
    GetClientRect(view, &client);
    ASSERT_GT(client.right, 100);
    ClickAt(view, 2, 2); // makes the viewport the active one
    PostMessageW(window, WM_COMMAND, kHideByHitCommand, 0);
    for (int y = kClickStep; y < client.bottom - kClickStep; y += kClickStep) {
        for (int x = kClickStep; x < client.right - kClickStep; x += kClickStep)
            ClickAt(view, x, y);
    }
    // The command again ends the mode when it still runs.
    PostMessageW(window, WM_COMMAND, kHideByHitCommand, 0);
    ASSERT_TRUE(PostAndSave(window, m_scene, {}));
    const std::pair<int, int> hidden = HiddenLines(fixture::SceneReport(m_scene, &error));
    EXPECT_GT(hidden.first, 0) << error;

    ASSERT_TRUE(PostAndSave(window, m_scene, {kUndoCommand}));
    const std::pair<int, int> shown = HiddenLines(fixture::SceneReport(m_scene, &error));
    EXPECT_EQ(shown.first, 0) << error;
    EXPECT_EQ(shown.second, hidden.second);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
    EXPECT_EQ("", m_program.Transcript());
}

TEST_F(DisplayRun, TheDisplayTaskPagesBoxFreezeAndHideByCategory)
{
    ASSERT_TRUE(CopyScene());
    std::string error;
    HWND window = StartOnScene(fixture::kPlugins);
    ASSERT_TRUE(window != nullptr);
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kDisplayTaskCommand, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        box = runtest::FindTaskControl(window, "DisplayTask", kDisplayAsBoxBox, false);
        return box && IsWindowVisible(box) && IsWindowEnabled(box);
    }));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    ClickControl(box);
    EXPECT_EQ(BST_CHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));

    // The main window's category command and its undo reach the task's box.
    HWND geometry = runtest::FindTaskControl(window, "DisplayTask", kGeometryBox, false);
    ASSERT_TRUE(geometry != nullptr);
    PostMessageW(window, WM_COMMAND, kHideGeometryCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(geometry, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    PostMessageW(window, WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(geometry, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));

    HWND freeze = runtest::FindTaskControl(window, "DisplayTask", kFreezeSelectedButton, false);
    ASSERT_TRUE(freeze != nullptr);
    const ULONGLONG before = WriteTime(m_scene);
    Sleep(1100);
    ClickControl(freeze);
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return WriteTime(m_scene) != before; }));
    const std::string report = fixture::SceneReport(m_scene, &error);
    std::istringstream lines(report);
    std::string line;
    int frozen = 0;
    int all = 0;
    while (std::getline(lines, line)) {
        ++all;
        frozen += line.find(" frozen") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(all, 0) << error;
    EXPECT_EQ(frozen, all) << report;

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
    EXPECT_EQ("", m_program.Transcript());
}

// Hide and Freeze by Name take the nodes picked in the real Select Objects
// dialog, the filter dialogs add a class to the page's filter list and take
// it away again, and Unhide All and Unfreeze All give every node back.
TEST_F(DisplayRun, ByNameAndTheFilterDialogsTakeTheirPicksAndTheAllButtonsGiveEveryNodeBack)
{
    ASSERT_TRUE(CopyScene());
    m_program.AddPlugins(L"plugins", fixture::kReportPlugins);
    m_program.LeaveQuestionsUnscripted();
    const std::wstring reportFile = m_dir.File(L"report.txt");
    ASSERT_TRUE(m_program.Start(L"\"" + m_scene + L"\"", L"", L"LUMO_FIXTURE_SCREEN=" + reportFile));
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(probe::WaitForFixtureStarted(window) != nullptr);
    PostMessageW(window, WM_COMMAND, kDisplayTaskCommand, 0);
    const auto lineOf = [](const std::string& report, const std::string& node) {
        const size_t at = report.find(node + " parent=");
        return at == std::string::npos ? std::string() : report.substr(at, report.find('\n', at) - at);
    };

    const struct {
        int button;
        const wchar_t* title;
        const char* node;
        const char* mark;
    } byName[] = {{kHideByNameButton, L"Hide Objects", "Box01", " hidden"},
                  {kFreezeByNameButton, L"Freeze Objects", "Mesh01", " frozen"}};
    std::string report;
    for (const auto& b : byName) {
        HWND button = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            button = runtest::FindTaskControl(window, "DisplayTask", b.button, false);
            return button && IsWindowEnabled(button);
        })) << b.node;
        PostClickControl(button);
        HWND dialog = runtest::WaitForDialog(m_program, b.title);
        ASSERT_TRUE(dialog != nullptr) << b.node;
        std::wstring node(b.node, b.node + std::strlen(b.node));
        ASSERT_TRUE(runtest::PickListLine(dialog, kSelectObjectsList, node.c_str())) << b.node;
        runtest::PressButton(dialog, IDOK);
        EXPECT_TRUE(WaitUntil([&] {
            report = runtest::RunningSceneReport(m_program, reportFile);
            return Contains(lineOf(report, b.node), b.mark);
        })) << report;
        EXPECT_EQ(1u, CountOf(report, b.mark)) << report;
    }

    // The filter dialogs: a Test Box filter added to the page's list, then
    // removed from it.
    HWND filters = runtest::FindTaskControl(window, "DisplayTask", kFilterList, false);
    ASSERT_TRUE(filters != nullptr);
    const struct {
        int button;
        const wchar_t* title;
        int list;
        LRESULT found;
    } filterDialogs[] = {{kFilterAddButton, L"Add Display Filter", kAddFilterList, 0},
                         {kFilterRemoveButton, L"Remove Display Filter", kRemoveFilterList, LB_ERR}};
    for (const auto& f : filterDialogs) {
        PostClickControl(runtest::FindTaskControl(window, "DisplayTask", f.button, false));
        HWND dialog = runtest::WaitForDialog(m_program, f.title);
        ASSERT_TRUE(dialog != nullptr) << f.button;
        ASSERT_TRUE(runtest::PickListLine(dialog, f.list, L"Test Box")) << f.button;
        runtest::PressButton(dialog, IDOK);
        EXPECT_TRUE(WaitUntil([&] {
            const LRESULT line = SendMessageW(filters, LB_FINDSTRING, -1, reinterpret_cast<LPARAM>(L"Test Box"));
            return f.found == LB_ERR ? line == LB_ERR : line != LB_ERR;
        })) << f.button;
    }

    for (int all : {kUnhideAllButton, kUnfreezeAllButton}) {
        HWND button = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            button = runtest::FindTaskControl(window, "DisplayTask", all, false);
            return button && IsWindowEnabled(button);
        })) << all;
        PostClickControl(button);
    }
    EXPECT_TRUE(WaitUntil([&] {
        report = runtest::RunningSceneReport(m_program, reportFile);
        return Contains(report, "Box01 parent=") && !Contains(report, " hidden") && !Contains(report, " frozen");
    })) << report;
    // The changed scene would ask to be saved on closing: the copy ends
    // with the test.
}

} // namespace

// The Hierarchy task in the real program: a private copy opens the fixture
// scene, selects everything, shows the task and centres the pivots with
// the Pivot page's button, saves, undoes and saves again; fresh copies
// read back each save.  The Link Info page's lock boxes answer a click.
// The IK pages show the selection's bindings and bind its orientation, and
// Apply IK asks for a selection when there is none and runs when there is;
// with Clear Keys ticked it takes the old keys of its range away.
#include <app/tests/RunIds.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>
#include <testsupport/SceneRun.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using namespace runids;

using runtest::WaitUntil;
using runtest::WriteTime;

constexpr int kCenterButton = 1190;
constexpr int kAffectPivotOnlyButton = 1001;
constexpr int kLinkInfoButton = 1195;
constexpr int kMoveXLockBox = 1015;
constexpr int kApplyIKCommand = 318;
constexpr int kFollowText = 1209;
constexpr int kBindOrientationBox = 1003;
constexpr int kApplyIKButton = 1212;
// Page 212's and page 214's boxes share the id.
constexpr int kBindPositionBox = 1002;
constexpr int kClearKeysBox = 1002;

std::wstring ControlText(HWND control)
{
    wchar_t text[64] = {};
    GetWindowTextW(control, text, 64);
    return text;
}

// Each node's transform as the report gives it ("tm=..." to the line's end).
std::map<std::string, std::string> Transforms(const std::string& report)
{
    std::map<std::string, std::string> transforms;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(" tm=");
        if (at != std::string::npos)
            transforms[line.substr(0, line.find(' '))] = line.substr(at + 4);
    }
    return transforms;
}

// As a click on the control: its page hears BN_CLICKED.
void ClickHierarchyControl(HWND control)
{
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

bool SaveAndWait(HWND window, const std::wstring& scene)
{
    const ULONGLONG before = WriteTime(scene);
    Sleep(1100); // a later write time than the last save's
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    return WaitUntil([&] { return WriteTime(scene) != before; });
}

// Each case runs a private copy of the program on its own copy of the
// fixture scene.
class HierarchyRun : public runtest::SceneRun {};

TEST_F(HierarchyRun, CenterMovesThePivotsAsOneStepAndTheLockBoxesAnswer)
{
    ASSERT_TRUE(CopyScene());
    std::string error;
    const std::map<std::string, std::string> original = Transforms(fixture::SceneReport(m_scene, &error));
    ASSERT_EQ(original.size(), std::size(fixture::kNodeNames)) << error;

    HWND window = StartOnScene(fixture::kPlugins);
    ASSERT_TRUE(window != nullptr);
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kHierarchyTaskCommand, 0);
    HWND center = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (center = runtest::FindTaskControl(window, "HierarchyTask", kCenterButton)) != nullptr; }));
    // Off until a pivot mode is on.
    EXPECT_FALSE(IsWindowEnabled(center));
    ClickHierarchyControl(runtest::FindTaskControl(window, "HierarchyTask", kAffectPivotOnlyButton));
    EXPECT_TRUE(IsWindowEnabled(center));
    ClickHierarchyControl(center);
    ASSERT_TRUE(SaveAndWait(window, m_scene));
    const std::map<std::string, std::string> centred = Transforms(fixture::SceneReport(m_scene, &error));
    ASSERT_EQ(centred.size(), original.size()) << error;
    EXPECT_NE(centred.at("Box01"), original.at("Box01"));

    PostMessageW(window, WM_COMMAND, kUndoCommand, 0);
    ASSERT_TRUE(SaveAndWait(window, m_scene));
    EXPECT_EQ(Transforms(fixture::SceneReport(m_scene, &error)), original) << error;

    HWND linkInfo = runtest::FindTaskControl(window, "HierarchyTask", kLinkInfoButton);
    ASSERT_TRUE(linkInfo != nullptr);
    ClickHierarchyControl(linkInfo);
    HWND lock = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (lock = runtest::FindTaskControl(window, "HierarchyTask", kMoveXLockBox)) != nullptr; }));
    EXPECT_TRUE(IsWindowEnabled(lock));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(lock, BM_GETCHECK, 0, 0));
    ClickHierarchyControl(lock);
    EXPECT_EQ(BST_CHECKED, SendMessageW(lock, BM_GETCHECK, 0, 0));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
    EXPECT_EQ("", m_program.Transcript());
}

TEST_F(HierarchyRun, IKPagesBindTheSelectionAndApplyIKAsksOnlyWithoutOne)
{
    ASSERT_TRUE(CopyScene());
    // The save question at the end: no.
    HWND window = StartOnScene(fixture::kPlugins, L"OK,NO");
    ASSERT_TRUE(window != nullptr);
    PostMessageW(window, WM_COMMAND, kApplyIKCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return m_program.Transcript().find("Apply IK") != std::string::npos; }))
        << "nothing selected: " << m_program.Transcript();

    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kHierarchyTaskCommand, 0);
    HWND ik = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (ik = runtest::FindTaskControl(window, "HierarchyTask", kIKButton)) != nullptr; }));
    ClickHierarchyControl(ik);
    HWND follow = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (follow = runtest::FindTaskControl(window, "HierarchyTask", kFollowText)) != nullptr; }));
    EXPECT_EQ(ControlText(follow), L"None");
    HWND bindOrientation = runtest::FindTaskControl(window, "HierarchyTask", kBindOrientationBox);
    ASSERT_TRUE(bindOrientation != nullptr);
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(bindOrientation, BM_GETCHECK, 0, 0));
    ClickHierarchyControl(bindOrientation);
    EXPECT_EQ(BST_CHECKED, SendMessageW(bindOrientation, BM_GETCHECK, 0, 0));

    const std::string asked = m_program.Transcript();
    ClickHierarchyControl(runtest::FindTaskControl(window, "HierarchyTask", kApplyIKButton));
    EXPECT_EQ(m_program.Transcript(), asked) << "with a selection Apply IK runs without a question";

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
}

// The page of the Hierarchy task holding the control `id`.
HWND HierarchyPageOf(HWND window, int id)
{
    HWND control = runtest::FindTaskControl(window, "HierarchyTask", id);
    return control ? GetParent(control) : nullptr;
}

// Box02 keyed at frames 0, 50 and 100 binds its position and Apply IK runs
// over the animation range with Clear Keys ticked: its old keys go, and as
// it stays where it was at the start, its goal, the solve keys nothing new.
TEST_F(HierarchyRun, ApplyIKWithClearKeysTakesTheRangesOldKeysAway)
{
    ASSERT_TRUE(CopyScene());
    std::string error;
    HWND window = StartOnScene(fixture::kReportPlugins, L"", L"LUMO_FIXTURE_KEYS=Box02");
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(WaitUntil([&] { return GetPropA(window, fixture::kStartedProperty) != nullptr; }));
    PostMessageW(window, WM_COMMAND, kHierarchyTaskCommand, 0);
    HWND ik = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (ik = runtest::FindTaskControl(window, "HierarchyTask", kIKButton)) != nullptr; }));
    ClickHierarchyControl(ik);
    HWND applyPage = nullptr;
    HWND paramsPage = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        applyPage = HierarchyPageOf(window, kApplyIKButton);
        paramsPage = HierarchyPageOf(window, kBindOrientationBox);
        return applyPage && paramsPage;
    }));
    HWND bindPosition = GetDlgItem(paramsPage, kBindPositionBox);
    ASSERT_TRUE(bindPosition != nullptr);
    ClickHierarchyControl(bindPosition);
    EXPECT_EQ(BST_CHECKED, SendMessageW(bindPosition, BM_GETCHECK, 0, 0));
    HWND clearKeys = GetDlgItem(applyPage, kClearKeysBox);
    ASSERT_TRUE(clearKeys != nullptr);
    SendMessageW(clearKeys, BM_SETCHECK, BST_CHECKED, 0);
    ClickHierarchyControl(GetDlgItem(applyPage, kApplyIKButton));

    ASSERT_TRUE(SaveAndWait(window, m_scene));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, m_program.Wait());
    EXPECT_EQ("", m_program.Transcript());
    const std::string report = fixture::SceneReport(m_scene, &error, L"LUMO_SCENE_REPORT_KEYS=1");
    const size_t box02 = report.find("Box02 parent=");
    ASSERT_NE(std::string::npos, box02) << report << error;
    const std::string line = report.substr(box02, report.find('\n', box02) - box02);
    EXPECT_EQ(std::string::npos, line.find(" keys=")) << line;
}

} // namespace

// The Shape view in the real program: the active viewport, switched to it
// (40215), shows the selected shape, and follows when the selection
// changes.  Which node it shows is read back through its label menu's
// "Select Shape" (40247), which selects that node alone (or nothing when
// the view shows none), and the fixture's report of the selection.  An
// object made of shapes (the fixture's shape group) is shown through the
// shape chosen inside it, which the fixture can change.  Match Camera to
// View (40249) puts the selected camera where the active view looks from.
#include "RunIds.h"

#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace shapeviewrun {

using runtest::WaitUntil;

constexpr int kShapeViewCommand = 40215;
constexpr int kSelectViewedCommand = 40247;
constexpr int kSelectNoneCommand = 40043;
constexpr int kMatchCameraCommand = 40249;
constexpr UINT kReportMessage = WM_APP + 20;
constexpr UINT kActiveViewportMessage = WM_APP + 24;
constexpr UINT kChooseShapeMessage = WM_APP + 28;
constexpr const wchar_t* kScreenWindow = L"LumoFixtureScreenWindow";

// The names of the report's selected nodes, in report order.
std::vector<std::string> SelectedIn(const std::string& report)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(start, end - start);
        if (line.find(" selected") != std::string::npos)
            names.push_back(line.substr(0, line.find(' ')));
        start = end + 1;
    }
    return names;
}

// The numbers after " key=" in a report line.
std::vector<float> NumbersAfter(const std::string& line, const std::string& key, int count)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return {};
    std::istringstream in(line.substr(at + key.size() + 2));
    std::vector<float> numbers(static_cast<size_t>(count));
    for (float& number : numbers) {
        if (!(in >> number))
            return {};
    }
    return numbers;
}

class ShapeViewRun : public ::testing::Test {
  protected:
    // Starts the program on the fixture scene with what `fixtureOptions`
    // adds to it, and waits until `selected` is the selection.
    void StartWith(const std::wstring& fixtureOptions, const std::vector<std::string>& selected)
    {
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"shapes.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO",
                                  fixtureOptions + L"LUMO_SCENE_REPORT_SELECTED=1\nLUMO_FIXTURE_SCREEN=" +
                                      dir.File(L"report.txt")));
        main = program.WaitForMainWindow();
        ASSERT_TRUE(main != nullptr) << program.Transcript();
        ASSERT_TRUE(runtest::WaitForCaption(main, L"shapes.lumo"));
        // The views are laid out for good once the program's start-up has
        // ended, which the fixture plug-in marks.
        ASSERT_TRUE(probe::WaitForFixtureStarted(main) != nullptr) << program.Transcript();
        ASSERT_TRUE(WaitForSelection(selected)) << Report();
    }
    void TearDown() override
    {
        if (main) {
            EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
        }
    }

    HWND ScreenWindow() { return runtest::FindWindowOfProcess(program.ProcessId(), kScreenWindow, nullptr, false); }
    std::string Report()
    {
        HWND answers = ScreenWindow();
        DWORD_PTR written = 0;
        if (!answers ||
            !SendMessageTimeoutW(answers, kReportMessage, 0, 0, SMTO_ABORTIFHUNG, runtest::kWaitMs, &written))
            return "";
        return lumotest::ReadFileBytes(dir.File(L"report.txt"));
    }
    bool WaitForSelection(const std::vector<std::string>& names)
    {
        return WaitUntil([&] { return SelectedIn(Report()) == names; });
    }
    // The viewport window (class "Label") under the active viewport's
    // graphics window, which is what the fixture can name.
    HWND ActiveViewport()
    {
        DWORD_PTR drawn = 0;
        HWND answers = ScreenWindow();
        if (!answers ||
            !SendMessageTimeoutW(answers, kActiveViewportMessage, 0, 0, SMTO_ABORTIFHUNG, runtest::kWaitMs, &drawn) ||
            !drawn)
            return nullptr;
        RECT area{};
        GetWindowRect(reinterpret_cast<HWND>(drawn), &area);
        struct Search {
            POINT centre;
            HWND found;
        } search{{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, nullptr};
        EnumChildWindows(
            main,
            [](HWND child, LPARAM param) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                wchar_t name[16] = {};
                GetClassNameW(child, name, 16);
                RECT r{};
                GetWindowRect(child, &r);
                if (std::wstring(name) != L"Label" || !IsWindowVisible(child) || !PtInRect(&r, s->centre))
                    return TRUE;
                s->found = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // Selects the node the shape view shows, as its label menu does, and
    // answers the selection then: the report is asked for behind the
    // command, in the same queue, so it comes after it.
    std::vector<std::string> SelectViewedShape(HWND view)
    {
        const std::wstring report = dir.File(L"report.txt");
        DeleteFileW(report.c_str());
        PostMessageW(view, WM_COMMAND, kSelectViewedCommand, 0);
        PostMessageW(ScreenWindow(), kReportMessage, 0, 0);
        if (!WaitUntil([&] { return runtest::FileExists(report); }))
            return {"(no report)"};
        return SelectedIn(lumotest::ReadFileBytes(report));
    }

    lumotest::TempDir dir;
    ProgramCopy program{dir};
    HWND main = nullptr;
};

TEST_F(ShapeViewRun, TheShapeViewShowsTheSelectedShapeAndFollowsTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(L"LUMO_FIXTURE_SHAPES=Line01,Line02\n", {"Line02"}));
    PostMessageW(main, WM_COMMAND, kShapeViewCommand, 0);
    HWND view = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (view = ActiveViewport()) != nullptr; }));

    // It shows the one selected shape.
    EXPECT_EQ(std::vector<std::string>{"Line02"}, SelectViewedShape(view));
    // With everything selected it shows the first selected shape.
    PostMessageW(main, WM_COMMAND, runids::kSelectAllCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return SelectedIn(Report()).size() > 2; })) << Report();
    EXPECT_EQ(std::vector<std::string>{"Line01"}, SelectViewedShape(view));
    // With nothing selected it shows nothing.
    PostMessageW(main, WM_COMMAND, kSelectNoneCommand, 0);
    ASSERT_TRUE(WaitForSelection({})) << Report();
    EXPECT_EQ(std::vector<std::string>{}, SelectViewedShape(view));
}

// An object made of shapes is followed through the shape chosen inside it:
// with none chosen the view shows nothing, and when the object's choice
// changes the view follows it.
TEST_F(ShapeViewRun, TheShapeViewFollowsAnObjectMadeOfShapesThroughItsChosenShape)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(L"LUMO_FIXTURE_SHAPE_GROUP=Group01\n", {"Group01"}));
    PostMessageW(main, WM_COMMAND, kShapeViewCommand, 0);
    HWND view = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (view = ActiveViewport()) != nullptr; }));
    const auto choose = [&](int line) {
        DWORD_PTR found = 0;
        return SendMessageTimeoutW(ScreenWindow(), kChooseShapeMessage, 0, line, SMTO_ABORTIFHUNG, runtest::kWaitMs,
                                   &found) &&
               found == 1;
    };

    // The group alone, its second line chosen: the view shows the group.
    EXPECT_EQ(std::vector<std::string>{"Group01"}, SelectViewedShape(view));
    // Still selected alone, now with no line chosen: the view shows none.
    ASSERT_TRUE(choose(-1));
    EXPECT_EQ(std::vector<std::string>{}, SelectViewedShape(view));
    // Among everything selected, the one object with a chosen shape.
    ASSERT_TRUE(choose(2));
    PostMessageW(main, WM_COMMAND, runids::kSelectAllCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return SelectedIn(Report()).size() > 2; })) << Report();
    EXPECT_EQ(std::vector<std::string>{"Group01"}, SelectViewedShape(view));
}

TEST_F(ShapeViewRun, MatchCameraToViewGivesTheCameraTheViewsPlaceFieldOfViewAndFocalDistance)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(L"LUMO_FIXTURE_FREE_CAMERA=1\nLUMO_SCENE_REPORT_CAMERA=1\n", {"Camera02"}));
    const std::string view = runtest::ReportLine(Report(), "view ");
    ASSERT_NE(std::string::npos, view.find(" persp=1")) << view;
    const std::vector<float> fov = NumbersAfter(view, "fov", 1);
    const std::vector<float> focal = NumbersAfter(view, "focal", 1);
    const std::vector<float> place = NumbersAfter(view, "camera", 12);
    ASSERT_FALSE(fov.empty() || focal.empty() || place.empty()) << view;

    const std::string before = runtest::ReportLine(Report(), "Camera02 ");
    PostMessageW(main, WM_COMMAND, kMatchCameraCommand, 0);
    std::string camera;
    ASSERT_TRUE(WaitUntil([&] { return (camera = runtest::ReportLine(Report(), "Camera02 ")) != before; })) << before;
    const std::vector<float> tm = NumbersAfter(camera, "tm", 12);
    const std::vector<float> cameraFov = NumbersAfter(camera, "fov", 1);
    const std::vector<float> distance = NumbersAfter(camera, "tdist", 1);
    ASSERT_FALSE(tm.empty() || cameraFov.empty() || distance.empty()) << camera;
    for (size_t i = 0; i < tm.size(); ++i)
        EXPECT_NEAR(place[i], tm[i], 0.01f) << i << "\n" << camera << "\n" << view;
    EXPECT_NEAR(fov[0], cameraFov[0], 1e-3f) << camera;
    EXPECT_NEAR(focal[0], distance[0], 1e-2f) << camera << "\n" << view;
}

} // namespace shapeviewrun

// Real runs of the program: a panel that can make no graphics window at all
// (the test hook of the graphics window library) must not end the run as a
// success; a plug-in's view window in a slot is kept in the scene file;
// a grid view's zoom step is undone and redone from its label menu, whose
// views and Choose a View pick a camera or a spot light; Viewport
// Configuration's field of view reaches the perspective view; the
// magnifier's commands scale and shift the active viewport's window;
// LiveShade opens floating and in a slot, and its right-click menu, region
// drag and material drop work as a user works them.
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr long kExitNoGraphicsWindow = 3;
constexpr const wchar_t* kFailureEnvironment = L"LUMO_TEST_CREATEGW_FAILURE=1";
constexpr const char* kFailureText = "No graphics window could be created";

TEST(ViewPanelRun, NoGraphicsWindowEndsTheRunWithAFailureCode)
{
    struct Case {
        const wchar_t* plugins;
        const wchar_t* answers;
        bool asks;
    };
    // Batch mode ends silently; an interactive run says why first.
    const Case cases[] = {
        {L"TestPlugins.dlo BatchPlugin.dlu", L"", false},
        {L"TestPlugins.dlo", L"OK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asks);
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", c.plugins);
        ASSERT_TRUE(program.Start(L"", c.answers, kFailureEnvironment));
        EXPECT_EQ(kExitNoGraphicsWindow, program.Wait());
        const std::string transcript = program.Transcript();
        EXPECT_EQ(c.asks, transcript.find(kFailureText) != std::string::npos) << transcript;
    }
}

// The fixture plug-in's view window kind and its windows' class.
constexpr const char* kFixtureViewClass = "LumoFixtureViewWindow";
constexpr WPARAM kViewWindowCommand = 40404; // the first registered kind
constexpr WPARAM kFileSaveCommand = 40006;
constexpr WPARAM kAmbientColourCommand = 40028;
constexpr WPARAM kViewportBackgroundCommand = 40095;
constexpr WPARAM kTopViewCommand = 40059;
constexpr const char* kSlotLabelClass = "Label";

// The fixture view window of the copy's panel once it shows, with its
// rectangle in the panel's client coordinates; null when none shows.
HWND ShownFixtureView(HWND panel, RECT* rect)
{
    HWND view = probe::FindChild(panel, kFixtureViewClass);
    if (!view || !IsWindowVisible(view))
        return nullptr;
    GetWindowRect(view, rect);
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(rect), 2);
    return view;
}

int ShownLabels(HWND panel)
{
    int shown = 0;
    for (HWND label : probe::FindChildren(panel, kSlotLabelClass))
        shown += IsWindowVisible(label) ? 1 : 0;
    return shown;
}

// A plug-in's view window opened in the active slot by its command is
// saved with the scene; a copy that knows the kind and opens the scene
// shows the window again in the same slot, beside three viewports.
TEST(HostedViewRun, AViewWindowInASlotComesBackInItsSlotFromTheSavedScene)
{
    lumotest::TempDir firstDir;
    RECT placed = {};
    std::wstring scene;
    {
        ProgramCopy program(firstDir);
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        std::string error;
        scene = fixture::CopyScene(firstDir.Path(), L"fixture.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO", L"LUMO_FIXTURE_VIEW_WINDOW=1"));
        HWND mainWindow = probe::WaitForShownMainWindow(program);
        ASSERT_TRUE(mainWindow != nullptr) << program.Transcript();
        HWND panel = probe::WaitForViewportPanel(mainWindow);
        ASSERT_TRUE(panel != nullptr);
        // Posted behind the start-up, which registers the kind.
        PostMessageW(mainWindow, WM_COMMAND, kViewWindowCommand, 0);
        // The window shows from its creation (empty, at the corner) until
        // the panel has placed it in the slot.
        EXPECT_TRUE(runtest::WaitUntil(
            [&] { return ShownFixtureView(panel, &placed) && !IsRectEmpty(&placed) && ShownLabels(panel) == 3; }));
        const ULONGLONG before = runtest::WriteTime(scene);
        PostMessageW(mainWindow, WM_COMMAND, kFileSaveCommand, 0);
        EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
    }

    lumotest::TempDir secondDir;
    ProgramCopy program(secondDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(program.Start(L"", L"NO", L"LUMO_FIXTURE_VIEW_WINDOW=1\nLUMO_FIXTURE_OPEN=" + scene));
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    ASSERT_TRUE(mainWindow != nullptr) << program.Transcript();
    HWND panel = probe::WaitForViewportPanel(mainWindow);
    ASSERT_TRUE(panel != nullptr);
    RECT reopened = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        return ShownFixtureView(panel, &reopened) && EqualRect(&placed, &reopened) && ShownLabels(panel) == 3;
    })) << placed.left
        << "," << placed.top << " " << reopened.left << "," << reopened.top << " labels " << ShownLabels(panel);

    // The reopened window has the focus: a view type chosen now replaces
    // it with a viewport in its slot.
    PostMessageW(mainWindow, WM_COMMAND, kTopViewCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return ShownLabels(panel) == 4; }));
    EXPECT_TRUE(probe::FindChild(panel, kFixtureViewClass) == nullptr);
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

// The unit display kept in a scene file: a scene opened by name brings
// its own, the start-up scene leaves the user's as it is.
TEST(UnitsRestoreRun, AnOpenedSceneBringsItsUnitDisplayAndTheStartupSceneLeavesTheUsers)
{
    constexpr const char* kMetricLine = "units 1\n";
    constexpr const char* kGenericLine = "units 0\n";
    lumotest::TempDir firstDir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(firstDir.Path(), L"metric.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    {
        ProgramCopy program(firstDir);
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        ASSERT_TRUE(runtest::WriteAutorun(firstDir, "saveKivFile(" + runtest::ScriptString(scene) + ")\n"));
        const ULONGLONG before = runtest::WriteTime(scene);
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO", L"LUMO_FIXTURE_UNITS=1"));
        EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
    }

    const std::string opened = fixture::SceneReport(scene, &error, L"LUMO_SCENE_REPORT_UNITS=1");
    EXPECT_NE(std::string::npos, opened.find(kMetricLine)) << opened << error;

    lumotest::TempDir startupDir;
    ProgramCopy program(startupDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(CreateDirectoryW(program.File(L"startup").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CopyFileW(scene.c_str(), program.File(L"startup\\startup.lumo").c_str(), FALSE));
    const std::wstring report = startupDir.File(L"report.txt");
    ASSERT_TRUE(program.Start(L"", L"NO", L"LUMO_SCENE_REPORT=" + report + L"\nLUMO_SCENE_REPORT_UNITS=1"));
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(report); })) << program.Transcript();
    const std::string fromStartup = lumotest::ReadFileBytes(report);
    EXPECT_NE(std::string::npos, fromStartup.find(kGenericLine)) << fromStartup;
    // The start-up scene itself was read: its nodes are there.
    EXPECT_NE(std::string::npos, fromStartup.find("Box01 ")) << fromStartup;
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

} // namespace

namespace topviewrun {

constexpr WPARAM kFrontGridCommand = 40319;
constexpr WPARAM kFrontViewCommand = 40060;
constexpr WPARAM kFirstCameraEntry = 160;
constexpr WPARAM kMoreCamerasEntry = 317;
constexpr WPARAM kFirstLightEntry = 228;
constexpr WPARAM kViewportConfigCommand = 40023;
constexpr int kFovEdit = 1005;
constexpr int kChooseViewList = 1104;
constexpr WPARAM kZoomInStepCommand = 298;
constexpr WPARAM kLabelUndoCommand = 40137;
constexpr WPARAM kLabelRedoCommand = 40138;
constexpr WPARAM kToggleMagnifierCommand = 368;
constexpr WPARAM kMagnifyRightCommand = 365;
constexpr WPARAM kMagnifyMoreCommand = 367;
constexpr UINT kScreenPointMessage = WM_APP + 19;
constexpr UINT kMagnifierMessage = WM_APP + 27;
constexpr LPARAM kBox01 = 0;
constexpr LPARAM kBox02 = 1; // off the view's centre in the front plane
constexpr const wchar_t* kScreenWindow = L"LumoFixtureScreenWindow";
constexpr int kIdentityScale = 1000;

// A copy on the fixture scene whose fixture plug-in answers questions
// about the screen, with the top-left view made the active one.
class TopViewRun : public ::testing::Test {
  protected:
    // `unscripted`: dialogs show for real, for the test to drive.
    void Start(const std::wstring& environment, bool unscripted = false)
    {
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        if (unscripted)
            program.LeaveQuestionsUnscripted();
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"topview.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO",
                                  environment + L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt")));
        mainWindow = program.WaitForMainWindow();
        ASSERT_TRUE(mainWindow != nullptr) << program.Transcript();
        ASSERT_TRUE(runtest::WaitForCaption(mainWindow, L"topview.lumo"));
        ASSERT_TRUE(probe::WaitForFixtureStarted(mainWindow) != nullptr) << program.Transcript();
        panel = probe::WaitForViewportPanel(mainWindow);
        ASSERT_TRUE(panel != nullptr);
        view = probe::WaitForCornerViewSlot(panel, probe::SlotCorner::TopLeft);
        ASSERT_TRUE(view != nullptr);
        RECT client{};
        GetClientRect(view, &client);
        // A click in the view makes it the active one.
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 5, client.bottom - 5));
        PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(client.right - 5, client.bottom - 5));
    }
    void TearDown() override
    {
        if (!mainWindow)
            return;
        const std::string transcript = program.Transcript();
        EXPECT_EQ(std::string::npos, transcript.find("Assertion failed")) << transcript;
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
    }
    // The fixture's answer to `message` about a view (the top-left one by
    // default), -1 when there is none.
    LRESULT Ask(UINT message, LPARAM lParam, HWND about = nullptr)
    {
        HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), kScreenWindow, nullptr, false);
        DWORD_PTR answer = 0;
        if (!answers || !SendMessageTimeoutW(answers, message, reinterpret_cast<WPARAM>(about ? about : view), lParam,
                                             SMTO_ABORTIFHUNG, runtest::kWaitMs, &answer))
            return -1;
        return static_cast<LRESULT>(answer);
    }
    // Box02 above Box01 in a view, in pixels; 0 when the two are not one
    // above the other.
    bool Rise(HWND about, int& pixels)
    {
        POINT box01{}, box02{};
        if (!AskPair(kScreenPointMessage, kBox01, box01, about) || !AskPair(kScreenPointMessage, kBox02, box02, about))
            return false;
        pixels = box01.x == box02.x ? box01.y - box02.y : 0;
        return true;
    }
    // The two signed words of an answer, false for -1.
    bool AskPair(UINT message, LPARAM lParam, POINT& out, HWND about = nullptr)
    {
        const LRESULT packed = Ask(message, lParam, about);
        if (packed == -1)
            return false;
        out = {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
        return true;
    }

    lumotest::TempDir dir;
    ProgramCopy program{dir};
    HWND mainWindow = nullptr;
    HWND panel = nullptr;
    HWND view = nullptr;
};

bool SamePoint(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

// A grid view's zoom step goes onto its viewport's own view undo; the
// label menu's Undo puts the grid view back where it was and Redo zooms
// it again.  Box02's window point tells where the view looks.
TEST_F(TopViewRun, TheLabelMenuUndoesAndRedoesAZoomStepOfAGridView)
{
    Start(L"");
    auto pointNow = [&](POINT& at) { return AskPair(kScreenPointMessage, kBox02, at); };
    POINT top{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return pointNow(top); }));
    PostMessageW(mainWindow, WM_COMMAND, kFrontGridCommand, 0);
    POINT grid{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return pointNow(grid) && !SamePoint(grid, top); }))
        << "the top view did not become the front grid view";
    PostMessageW(mainWindow, WM_COMMAND, kZoomInStepCommand, 0);
    POINT zoomed{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return pointNow(zoomed) && !SamePoint(zoomed, grid); }))
        << "the zoom step did not zoom the grid view";

    PostMessageW(view, WM_COMMAND, kLabelUndoCommand, 0);
    POINT now{};
    EXPECT_TRUE(runtest::WaitUntil([&] { return pointNow(now) && SamePoint(now, grid); }))
        << now.x << "," << now.y << " after undo, " << grid.x << "," << grid.y << " before the zoom";
    PostMessageW(view, WM_COMMAND, kLabelRedoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return pointNow(now) && SamePoint(now, zoomed); }))
        << now.x << "," << now.y << " after redo, " << zoomed.x << "," << zoomed.y << " zoomed";
}

// The top-left view in the front view beside the fixture's camera, which
// the perspective view at the bottom right looks through.  Box02 stands 35
// units behind Box01: in the front view both are one point, looking down
// Box02 stands above Box01.  `rise` is that height in the camera view.
class CameraChoiceRun : public TopViewRun {
  protected:
    void StartInFrontView(bool unscripted)
    {
        Start(L"LUMO_FIXTURE_CAMERA=1\n", unscripted);
        HWND throughCamera = probe::WaitForCornerViewSlot(panel, probe::SlotCorner::BottomRight);
        ASSERT_TRUE(throughCamera != nullptr);
        ASSERT_TRUE(runtest::WaitUntil([&] { return Rise(throughCamera, rise) && rise > 0; })) << rise;
        PostMessageW(mainWindow, WM_COMMAND, kFrontViewCommand, 0);
        int now = -1;
        ASSERT_TRUE(runtest::WaitUntil([&] { return Rise(nullptr, now) && now == 0; })) << now;
    }
    // The top-left view shows Box02 above Box01 as the camera view does (the
    // two views' sizes differ by a pixel or so).
    bool LooksThroughTheCamera()
    {
        int now = -1;
        const bool same = runtest::WaitUntil([&] { return Rise(nullptr, now) && std::abs(now - rise) * 30 <= rise; });
        if (!same)
            ADD_FAILURE() << now << " pixels in the view, " << rise << " in the camera view";
        return same;
    }

    int rise = 0;
};

// The views menu's first camera entry (160), chosen from the view's label
// menu, makes the view look through the camera.
TEST_F(CameraChoiceRun, TheViewsMenusCameraEntryLooksThroughTheCamera)
{
    StartInFrontView(false);
    PostMessageW(view, WM_COMMAND, kFirstCameraEntry, 0);
    EXPECT_TRUE(LooksThroughTheCamera());
}

// "More cameras" (317) from the label menu opens Choose a View with the
// scene's camera listed; choosing it and OK make the view look through it.
TEST_F(CameraChoiceRun, ChooseAViewListsTheCameraAndTheChosenOneIsLookedThrough)
{
    StartInFrontView(true);
    PostMessageW(view, WM_COMMAND, kMoreCamerasEntry, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return (dialog = runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", nullptr)) != nullptr;
    })) << "no Choose a View dialog";
    HWND list = GetDlgItem(dialog, kChooseViewList);
    ASSERT_TRUE(list != nullptr);
    EXPECT_TRUE(runtest::WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 1; }));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(LooksThroughTheCamera());
}

// The views menu's first light entry (228) makes the view look along the
// fixture's spot light, which looks straight down: Box02 then stands above
// Box01.
TEST_F(CameraChoiceRun, TheViewsMenusLightEntryLooksAlongTheSpotLight)
{
    Start(L"LUMO_FIXTURE_LIGHT=1,1,1\nLUMO_FIXTURE_SPOT=1\n");
    PostMessageW(mainWindow, WM_COMMAND, kFrontViewCommand, 0);
    int now = -1;
    ASSERT_TRUE(runtest::WaitUntil([&] { return Rise(nullptr, now) && now == 0; })) << now;
    PostMessageW(view, WM_COMMAND, kFirstLightEntry, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return Rise(nullptr, now) && now > 0; })) << now;
}

struct ControlSearch {
    int id;
    HWND found;
};

// A named callback: on i686 a lambda does not convert to the system's
// calling convention.
BOOL CALLBACK MatchControl(HWND child, LPARAM param)
{
    auto* search = reinterpret_cast<ControlSearch*>(param);
    if (GetDlgCtrlID(child) != search->id)
        return TRUE;
    search->found = child;
    return FALSE;
}

// A descendant window of `parent` with the control id, null when none.
HWND FindControl(HWND parent, int id)
{
    ControlSearch search{id, nullptr};
    EnumChildWindows(parent, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Viewport Configuration (40023) on the active perspective view: a field of
// view typed on the Rendering Method page reaches the view on OK, which
// then shows Box02 elsewhere.
TEST_F(TopViewRun, TheRenderingMethodPagesFieldOfViewReachesThePerspectiveView)
{
    Start(L"", true);
    HWND perspective = probe::WaitForCornerViewSlot(panel, probe::SlotCorner::BottomRight);
    ASSERT_TRUE(perspective != nullptr);
    RECT client{};
    GetClientRect(perspective, &client);
    PostMessageW(perspective, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 5, client.bottom - 5));
    PostMessageW(perspective, WM_LBUTTONUP, 0, MAKELPARAM(client.right - 5, client.bottom - 5));
    POINT before{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return AskPair(kScreenPointMessage, kBox02, before, perspective); }));

    PostMessageW(mainWindow, WM_COMMAND, kViewportConfigCommand, 0);
    HWND dialog = nullptr;
    HWND edit = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        dialog = runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", nullptr);
        edit = dialog ? FindControl(dialog, kFovEdit) : nullptr;
        return edit != nullptr && IsWindowEnabled(edit);
    })) << "no Rendering Method page with a field of view to edit";
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"90"));
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    POINT after{};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        return AskPair(kScreenPointMessage, kBox02, after, perspective) && !SamePoint(after, before);
    })) << "Box02 stayed at "
        << before.x << "," << before.y;
}

// With a graphics window that has a magnifier (the fixture makes the
// software one say so), the magnifier's commands scale and shift the active
// viewport window's picture, and turning it off puts it back.  The fixture
// answers the window's world transform: x the scale in thousandths, y the
// shift along x in pixels.
TEST_F(TopViewRun, TheMagnifierCommandsScaleAndShiftTheActiveViewportsWindow)
{
    Start(L"LUMO_FIXTURE_MAGNIFIER=1\n");
    POINT now{};
    auto read = [&] { return AskPair(kMagnifierMessage, 0, now); };
    ASSERT_TRUE(runtest::WaitUntil([&] { return read() && now.x == kIdentityScale && now.y == 0; }))
        << now.x << " " << now.y;

    PostMessageW(mainWindow, WM_COMMAND, kToggleMagnifierCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return read() && now.x > kIdentityScale; })) << now.x;
    const POINT on = now;
    EXPECT_LT(on.y, 0) << "centred: shifted back by half the growth";
    PostMessageW(mainWindow, WM_COMMAND, kMagnifyMoreCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return read() && now.x > on.x; })) << now.x;
    const POINT more = now;
    PostMessageW(mainWindow, WM_COMMAND, kMagnifyRightCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return read() && now.y < more.y; })) << now.y;
    EXPECT_EQ(more.x, now.x);

    PostMessageW(mainWindow, WM_COMMAND, kToggleMagnifierCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return read() && now.x == kIdentityScale && now.y == 0; }))
        << now.x << " " << now.y;
}

} // namespace topviewrun

namespace {

constexpr WPARAM kAddDefaultLightsCommand = 40379;
constexpr WPARAM kSupportPageCommand = 40365;
constexpr WPARAM kPluginInfoPageCommand = 40684;
constexpr WPARAM kBoxModeCommand = 326;
constexpr WPARAM kBufferCachingCommand = 216;
constexpr WPARAM kCrossHairCommand = 376;

} // namespace

// A first start in batch mode asks nothing and names the default driver.
TEST(DisplayRun, ABatchRunWithAnEmptyIniNamesTheDefaultGraphicsDriver)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.LeaveGraphicsDriverUnnamed();
    program.AddPlugins(L"plugins", L"TestPlugins.dlo BatchPlugin.dlu");
    ASSERT_TRUE(program.Start(L""));
    HWND mainWindow = program.WaitForMainWindow();
    ASSERT_TRUE(mainWindow != nullptr) << program.Transcript();
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
    EXPECT_EQ("GFXType=Torva GFXRenderer=SZB7.tvx GFXDevice=GDI7.tvx\n",
              runtest::ConfigParserValues(program.File(L"lumo.ini"), "WindowState", "GFXType GFXRenderer GFXDevice"));
}

// The display dialogs opened by their commands and answered through the
// modal seam; the saved scene keeps what they made, the ini file the
// switches' preferences.  The two help pages go to the browser of HTML
// files: the test prefix names none, so each says so in a box, with the
// registry's code in its caption (where a browser is named, the pages are
// not asked for: a test must not start the machine's browser).
TEST(DisplayRun, TheDisplayDialogsOpenFromTheirCommandsAndTheAddedLightsAreSaved)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    HKEY html = nullptr;
    const bool noBrowser = RegOpenKeyA(HKEY_CLASSES_ROOT, ".htm", &html) != ERROR_SUCCESS;
    if (html)
        RegCloseKey(html);
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", noBrowser ? L"OK,OK,OK,OK,OK" : L"OK,OK,OK"));
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    ASSERT_TRUE(mainWindow != nullptr) << program.Transcript();
    PostMessageW(mainWindow, WM_COMMAND, kAmbientColourCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return program.Transcript().find("#267") != std::string::npos; }));
    runtest::Settle(mainWindow);
    PostMessageW(mainWindow, WM_COMMAND, kViewportBackgroundCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return program.Transcript().find("#255") != std::string::npos; }));
    runtest::Settle(mainWindow);
    PostMessageW(mainWindow, WM_COMMAND, kAddDefaultLightsCommand, 0);
    // The save waits until the dialog has come and gone.
    EXPECT_TRUE(runtest::WaitUntil([&] { return program.Transcript().find("#386") != std::string::npos; }));
    runtest::Settle(mainWindow);
    if (noBrowser) {
        PostMessageW(mainWindow, WM_COMMAND, kSupportPageCommand, 0);
        PostMessageW(mainWindow, WM_COMMAND, kPluginInfoPageCommand, 0);
        const auto boxes = [&] {
            const std::string transcript = program.Transcript();
            const std::string line = "Internet Browser Error 2";
            const size_t first = transcript.find(line);
            return first != std::string::npos && transcript.find(line, first + 1) != std::string::npos;
        };
        EXPECT_TRUE(runtest::WaitUntil(boxes)) << program.Transcript();
        EXPECT_NE(std::string::npos,
                  program.Transcript().find("An unknown error occurred while trying to launch your browser."));
        runtest::Settle(mainWindow);
    }
    // The display switches: box mode, and two that keep their preference.
    PostMessageW(mainWindow, WM_COMMAND, kBoxModeCommand, 0);
    PostMessageW(mainWindow, WM_COMMAND, kBufferCachingCommand, 0);
    PostMessageW(mainWindow, WM_COMMAND, kCrossHairCommand, 0);
    runtest::Settle(mainWindow);
    const ULONGLONG before = runtest::WriteTime(scene);
    PostMessageW(mainWindow, WM_COMMAND, kFileSaveCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; }));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();

    const std::string report = fixture::SceneReport(scene, &error);
    ASSERT_FALSE(report.empty()) << error;
    EXPECT_NE(std::string::npos, report.find("DefaultKeyLight parent=- object=")) << report;
    EXPECT_NE(std::string::npos, report.find("DefaultFillLight parent=- object=")) << report;
    EXPECT_NE(std::string::npos, report.find(" -900.000 -1000.000 1500.000")) << report;
    EXPECT_EQ("BufferCaching=0 CrossHairCursor=1\n",
              runtest::ConfigParserValues(program.File(L"lumo.ini"), "Performance", "BufferCaching CrossHairCursor"));
}

namespace {

constexpr WPARAM kLiveShadeFloatingCommand = 40701;
constexpr WPARAM kLiveShadeInSlotCommand = 40702;
constexpr const char* kViewerClass = "KivBitmapViewer";
constexpr const wchar_t* kInteractiveRenderer = L"LUMO_TESTRENDERER_INTERACTIVE=1";

HWND FloatingViewer(HWND mainWindow)
{
    HWND found = nullptr;
    for (HWND w = FindWindowA(kViewerClass, nullptr); w; w = FindWindowExA(nullptr, w, kViewerClass, nullptr)) {
        if (GetWindow(w, GW_OWNER) == mainWindow && IsWindowVisible(w))
            found = w;
    }
    return found;
}

} // namespace

// A first start's driver dialog; then LiveShade floating and in a slot,
// over the test renderer's interactive interface: the floating window
// closes on WM_CLOSE and keeps its rectangle in the ini file; the slot
// command puts a viewer into the active viewport's slot, whose keys run
// LiveShade's commands, and which closing it gives back.
TEST(DisplayRun, LiveShadeOpensFloatingAndInTheActiveSlotAndClosesAgain)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", std::wstring(fixture::kReportPlugins) + L" TestRenderer.dlo");
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    // A first start: the driver dialog comes first, and its OK names the
    // chosen driver; the second answer is the render action's.
    program.LeaveGraphicsDriverUnnamed();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"OK,OK", kInteractiveRenderer));
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    ASSERT_TRUE(mainWindow != nullptr) << program.Transcript();
    HWND view = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (view = runtest::FirstShownViewport(mainWindow)) != nullptr; }));
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));

    PostMessageW(mainWindow, WM_COMMAND, kLiveShadeFloatingCommand, 0);
    HWND floating = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (floating = FloatingViewer(mainWindow)) != nullptr; }))
        << program.Transcript();
    PostMessageW(floating, WM_CLOSE, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(floating); }));

    runtest::Settle(mainWindow);
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    runtest::Settle(mainWindow);
    PostMessageW(mainWindow, WM_COMMAND, kLiveShadeInSlotCommand, 0);
    HWND hosted = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        hosted = probe::FindChild(mainWindow, kViewerClass);
        return hosted && IsWindowVisible(hosted);
    })) << program.Transcript();
    RECT slot{};
    GetClientRect(hosted, &slot);
    EXPECT_GT(slot.right, 50);
    // The window is active: R reaches the LiveShade command table (the main
    // table is set aside), whose render command runs the render-scene
    // action; with LiveShade's slot active no viewport is there to render.
    PostMessageW(hosted, WM_KEYDOWN, 'R', 1);
    PostMessageW(hosted, WM_KEYUP, 'R', 0xC0000001);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        return program.Transcript().find("There is no view to render") != std::string::npos;
    })) << program.Transcript();
    PostMessageW(hosted, WM_CLOSE, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(hosted); }));
    EXPECT_EQ(0, runtest::CloseAndWait(program))
        << program.Transcript() << lumotest::ReadFileBytes(program.File(L"lumo.log"));

    const std::string saved =
        runtest::ConfigParserValues(program.File(L"lumo.ini"), "FloatingLiveShadeWindowRectangle", "RectangleXYWH");
    EXPECT_EQ(0u, saved.find("RectangleXYWH=")) << saved;
    EXPECT_GT(saved.size(), std::string("RectangleXYWH=\n").size()) << saved;
    EXPECT_NE(std::string::npos, program.Transcript().find("#457")) << program.Transcript();
    EXPECT_EQ("GFXType=Torva GFXRenderer=SZB7.tvx GFXDevice=GDI7.tvx\n",
              runtest::ConfigParserValues(program.File(L"lumo.ini"), "WindowState", "GFXType GFXRenderer GFXDevice"));
}

namespace {

constexpr WPARAM kMaterialEditorCommand = 50048;

// The black pixels of the display inside a box of the window's client
// area (client coordinates, right and bottom excluded).
int BlackPixelsIn(HWND window, const RECT& box)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int width = outer.right - outer.left;
    const std::vector<DWORD> pixels = runtest::ScreenPixelsOf(window);
    if (pixels.empty())
        return -1;
    int black = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const int across = x + origin.x - outer.left;
            const int down = y + origin.y - outer.top;
            if (across >= 0 && across < width && down >= 0 &&
                static_cast<size_t>(down) * width + across < pixels.size() && pixels[down * width + across] == 0)
                ++black;
        }
    }
    return black;
}

// Whether the display shows a colour other than black at a client point of
// the window.
bool ShowsColourAt(HWND window, POINT at)
{
    const RECT one{at.x, at.y, at.x + 1, at.y + 1};
    return BlackPixelsIn(window, one) == 0;
}

} // namespace

// LiveShade as a user works it, floating over the fixture with the test
// renderer's interactive interface, which finds Box01 under every pixel:
// the right-click menu's first entry (Region) makes a drag mark the
// render region, whose dotted frame the display shows over the picture;
// the first slot's material of the material editor, dragged onto the
// picture, becomes Box01's material.
TEST(LiveShadePointerRun, TheMenusRegionModeMarksADraggedRegionAndADroppedMaterialGoesToTheNodeUnderIt)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", std::wstring(fixture::kReportPlugins) + L" TestRenderer.dlo");
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::wstring report = dir.File(L"report.txt");
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"",
                              std::wstring(kInteractiveRenderer) +
                                  L"\nLUMO_TESTRENDERER_NODE=Box01\nLUMO_FIXTURE_SCREEN=" + report +
                                  L"\nLUMO_SCENE_REPORT_MTL=1\nLUMO_SCENE_REPORT_MTL_NAME=1"));
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    ASSERT_TRUE(mainWindow != nullptr) << program.Transcript();
    ASSERT_TRUE(probe::WaitForFixtureStarted(mainWindow) != nullptr) << program.Transcript();
    const auto boxMaterial = [&] {
        const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), "Box01 ");
        const size_t at = line.find(" mtlname=");
        // The name, which may hold blanks, ends the line.
        return at == std::string::npos ? std::string() : line.substr(at + 9);
    };

    PostMessageW(mainWindow, WM_COMMAND, kLiveShadeFloatingCommand, 0);
    HWND viewer = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (viewer = FloatingViewer(mainWindow)) != nullptr; }))
        << program.Transcript();
    // Other programs on the display may come over the viewer: it is raised
    // again before each look at it.
    const auto raised = [viewer] {
        SetWindowPos(viewer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return viewer;
    };
    SetWindowPos(viewer, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(viewer, &client);
    const POINT middle{client.right / 2, client.bottom / 2};
    // The picture is drawn: its middle is grey, not the black of an empty
    // viewer.
    ASSERT_TRUE(runtest::WaitUntil([&] { return ShowsColourAt(raised(), middle); })) << program.Transcript();

    // The display's pointer rests where the drag below ends: the moves it
    // reports while the drag has the capture then say the same as the
    // drag's own.
    const POINT from{client.right / 4, client.bottom / 3};
    const POINT to{client.right * 3 / 4, client.bottom * 2 / 3};
    POINT rest = to;
    ClientToScreen(viewer, &rest);
    SetCursorPos(rest.x, rest.y);

    // The band along the region's top edge.
    const RECT topEdge{from.x + 4, from.y - 2, to.x - 4, from.y + 3};
    const auto chooseRegionAndDrag = [&] {
        PostMessageW(viewer, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(middle.x, middle.y));
        HWND menu = nullptr;
        if (!runtest::WaitUntil([&] {
                return (menu = runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr)) != nullptr;
            }))
            return -1;
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        if (!runtest::WaitUntil(
                [&] { return runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr) == nullptr; }) ||
            !runtest::WaitForPostedHandled(program))
            return -1;
        // Once the menu's place is drawn again, the picture has no black
        // there.
        if (!runtest::WaitUntil([&] { return BlackPixelsIn(raised(), topEdge) == 0; }))
            return -1;
        PostMessageW(viewer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        PostMessageW(viewer, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        PostMessageW(viewer, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        if (!runtest::WaitForPostedHandled(program))
            return -1;
        InvalidateRect(viewer, nullptr, FALSE);
        int black = 0;
        runtest::WaitUntil(
            [&] { return (black = BlackPixelsIn(raised(), topEdge)) >= (topEdge.right - topEdge.left) / 4; }, 5000);
        return black;
    };
    // A program starting beside the test takes the activation, which
    // closes an open menu unchosen: the user opens it again, and the entry
    // turns region mode on or, after a drag that went astray, off and on.
    int blackAfter = 0;
    for (int attempt = 0; attempt < 4 && blackAfter < (topEdge.right - topEdge.left) / 4; ++attempt)
        blackAfter = chooseRegionAndDrag();
    POINT onEdge{(topEdge.left + topEdge.right) / 2, from.y};
    ClientToScreen(viewer, &onEdge);
    char under[64] = {};
    GetClassNameA(WindowFromPoint(onEdge), under, sizeof under);
    EXPECT_GE(blackAfter, (topEdge.right - topEdge.left) / 4)
        << "the region's dotted frame (the window there: " << under << ")";

    const std::string before = boxMaterial();
    PostMessageW(mainWindow, WM_COMMAND, kMaterialEditorCommand, 0);
    HWND editor = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        editor = runtest::FindWindowOfProcess(program.ProcessId(), L"ZirodEditorWindow", nullptr);
        return editor != nullptr;
    })) << program.Transcript();
    RECT viewerOuter{};
    GetWindowRect(viewer, &viewerOuter);
    SetWindowPos(editor, HWND_TOP, viewerOuter.right + 8, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    HWND slots = FindWindowExW(editor, nullptr, L"ZirodSlotArea", nullptr);
    ASSERT_TRUE(slots != nullptr);
    // The first slot's material, as the editor's title names it once the
    // slot is clicked.
    RECT area{};
    GetWindowRect(slots, &area);
    const POINT slot0{(area.right - area.left - 2) / 6, (area.bottom - area.top - 2) / 4};
    PostMessageW(slots, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(slot0.x, slot0.y));
    PostMessageW(slots, WM_LBUTTONUP, 0, MAKELPARAM(slot0.x, slot0.y));
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    wchar_t title[128] = {};
    GetWindowTextW(editor, title, 128);
    const std::wstring prefix = L"Material Editor - ";
    ASSERT_EQ(0u, std::wstring(title).find(prefix)) << lumotest::Narrow(title);
    const std::string material = lumotest::Narrow(std::wstring(title).substr(prefix.size()).c_str());
    ASSERT_NE(before, material) << "the box has another material to begin with";

    POINT drop = middle;
    ClientToScreen(viewer, &drop);
    ASSERT_TRUE(runtest::WaitUntil([&] { return WindowFromPoint(drop) == raised(); }))
        << "the picture lies open to the drop";
    ScreenToClient(slots, &drop);
    // While LiveShade renders (the scene's changes start it again), the
    // input of every other window is thrown away, as the user's clicks
    // elsewhere are: a drag that came then is made again.
    EXPECT_TRUE(runtest::WaitUntil([&] {
        PostMessageW(slots, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(slot0.x, slot0.y));
        PostMessageW(slots, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(drop.x, drop.y));
        PostMessageW(slots, WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
        return runtest::WaitUntil([&] { return boxMaterial() == material; }, 3000);
    })) << boxMaterial();

    PostMessageW(viewer, WM_CLOSE, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(viewer); }));
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(program, L"lumo");
    EXPECT_TRUE(question != nullptr) << "the drop changed the scene";
    if (question)
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait()) << program.Transcript();
}

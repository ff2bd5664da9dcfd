// The main window's panels: what CreateMainPanels makes and reads, the
// layout numbers of RecalcMainLayout, expert mode and the two published
// panel interfaces.  The panels' subsystems are recording doubles that make
// plain child windows, so that visibility is the windows' own.
#include <app/Application.h>
#include <app/PanelsIntern.h>
#include <app/RecentFiles.h>
#include <app/UIExtension.h>

#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <baskel/Assert.h>
#include <listro/Listro.h>
#include <listro/MenuContexts.h>
#include <orvane/AppServices.h>
#include <orvane/CoreInterface.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>
#include <quenta/Quenta.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The rectangles in kLayoutCases are worked out by hand from these three values, so changing one
// of them means recomputing that table. TrackBarGetHeight hands the third to the layout code.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr int kTrackBarHeight = 27;

// Position and size rather than the two corners of a Windows RECT, so a corner pair has to be
// converted before it is compared, as the expert mode test does for the button.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Lets gtest print a mismatch as (x, y, w, h) instead of raw bytes. It is found by argument lookup
// because it shares the unnamed namespace with Rect.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// The neighbours of the panels: each maker records its call and makes a
// plain child window with the style it was given.
class PanelDoubles : public NeutralStatusServices,
                     public NeutralAnimationServices,
                     public NeutralViewportServices,
                     public NeutralCmdPanelServices,
                     public NeutralModeServices,
                     public NeutralSelectServices,
                     public NeutralFileServices {
  public:
    // One log shared by the makers and several setters, so a test can check the order across
    // different services and not just within one.
    std::vector<std::string> calls;
    // Holds the last rectangle given to each panel; an earlier move of the same panel is
    // overwritten. Reading a name that was never moved through operator[] yields an all-zero Rect,
    // which matches none of the expected rectangles, so a missing move still fails.
    std::map<std::string, Rect> moves;
    HWND toolbar = nullptr, commandPanel = nullptr, status = nullptr, timePanel = nullptr, navigation = nullptr;
    // The slider and the trackbar keep visibility as plain flags, set from the creation style and
    // then by the tests. The status panel has no such flag: its visibility is read from its
    // window.
    bool sliderVisible = false, trackBarVisible = false;
    std::vector<BOOL> statusVisibleSet;
    // Each entry is the visible flag, a space and the layout flag, so "0 1" means hide with layout
    // requested.
    std::vector<std::string> sliderVisibleSet;
    int frontEndOps = 0;

    // The log entry is written before the window is made and carries the visibility asked for in
    // the style, for example "status:visible". The window's own state can change later without
    // touching the log.
    HWND Child(HWND parent, DWORD style, const std::string& name)
    {
        calls.push_back(name + (style & WS_VISIBLE ? ":visible" : ":hidden"));
        return CreateWindowA("STATIC", name.c_str(), style, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    }
    // Passes the window handle off as a pointer to the panel type the interface wants. No such
    // object exists behind it, so the pointer may be stored and compared with null but never
    // dereferenced.
    template <class T> T* Token(HWND window) { return reinterpret_cast<T*>(window); }

    MainToolbar* NewMainToolbar(HWND parent, DWORD style) override
    {
        return Token<MainToolbar>(toolbar = Child(parent, style, "toolbar"));
    }
    HWND MainToolbarGetWindow() override { return toolbar; }
    void MainToolbarInitControls() override { calls.push_back("toolbar controls"); }
    CommandPanelFrame* NewCommandPanelFrame(HWND parent, DWORD style) override
    {
        return Token<CommandPanelFrame>(commandPanel = Child(parent, style, "command panel"));
    }
    HWND CommandPanelGetWindow() override { return commandPanel; }
    void CommandPanelFrontEndOp() override { frontEndOps++; }
    StatusPanel* StatusCreateWindows(HWND parent, DWORD style) override
    {
        return Token<StatusPanel>(status = Child(parent, style, "status"));
    }
    HWND StatusGetWindow() override { return status; }
    BOOL StatusSetButtonFlyout(int command, int entry) override
    {
        calls.push_back("flyout " + std::to_string(command) + " " + std::to_string(entry));
        return TRUE;
    }
    void StatusSetRect(int x, int y, int w, int h) override { moves["status"] = {x, y, w, h}; }
    void StatusSetVisible(BOOL visible) override { statusVisibleSet.push_back(visible); }
    // IsWindowVisible also needs each parent to be visible, so this answers TRUE only while the
    // main window is shown too.
    BOOL StatusIsVisible() override { return IsWindowVisible(status); }
    int SnapGetType() override { return 2; }
    ViewPanel* NewViewPanel(HWND parent, DWORD style) override
    {
        return Token<ViewPanel>(Child(parent, style, "viewports"));
    }
    void ViewPanelMove(int x, int y, int w, int h) override { moves["viewports"] = {x, y, w, h}; }
    TimePanel* NewTimePanel(HWND parent, DWORD style) override
    {
        return Token<TimePanel>(timePanel = Child(parent, style, "time panel"));
    }
    HWND TimePanelGetWindow() override { return timePanel; }
    void TimePanelMove(int x, int y, int w, int h) override { moves["time panel"] = {x, y, w, h}; }
    TimeSlider* TimeSliderCreateWindows(HWND parent, DWORD style, TimeValue start, TimeValue end) override
    {
        sliderVisible = (style & WS_VISIBLE) != 0;
        // Logged before Child runs, which is why the range entry precedes the slider entry in the
        // expected creation order.
        calls.push_back("range " + std::to_string(start) + " " + std::to_string(end));
        return Token<TimeSlider>(Child(parent, style, "slider"));
    }
    BOOL TimeSliderIsVisible() override { return sliderVisible; }
    void TimeSliderSetVisible(BOOL visible, BOOL layout) override
    {
        // Only records the request; sliderVisible stays as it was. A test that needs
        // TimeSliderIsVisible to change must set the flag itself.
        sliderVisibleSet.push_back(std::to_string(visible) + " " + std::to_string(layout));
    }
    void TimeSliderMove(int x, int y, int w, int h) override { moves["slider"] = {x, y, w, h}; }
    ViewControlPanel* NewViewControlPanel(HWND parent, DWORD style) override
    {
        return Token<ViewControlPanel>(navigation = Child(parent, style, "navigation"));
    }
    HWND ViewControlPanelGetWindow() override { return navigation; }
    void MoveViewControlPanel(int x, int y, int w, int h) override { moves["navigation"] = {x, y, w, h}; }
    TrackBar* NewTrackBar(HWND parent, DWORD style) override
    {
        trackBarVisible = (style & WS_VISIBLE) != 0;
        return Token<TrackBar>(Child(parent, style, "trackbar"));
    }
    BOOL TrackBarIsVisible() override { return trackBarVisible; }
    int TrackBarGetHeight() override { return kTrackBarHeight; }
    void TrackBarMove(int x, int y, int w, int h) override { moves["trackbar"] = {x, y, w, h}; }
    void ShowAxisTripod() override { calls.push_back("show tripod"); }
    void HideAxisTripod() override { calls.push_back("hide tripod"); }
    void SetDisplayObsoleteMsg(int on) override { calls.push_back("obsolete " + std::to_string(on)); }
};

// A front-end object that asks for the layout flags it is given.
class FakeFrontEnd : public FrontEndController {
  public:
    // Set by the test before a layout runs; GetLayoutFlags returns it unchanged, so several
    // kFrontEnd flags can be combined with a bitwise or.
    DWORD flags = 0;
    IUIExtension* extension = nullptr;
    // Counts the LayoutDone calls, so a test can tell one notification per layout from none or
    // several.
    int layoutsDone = 0;
    void Init(IUIExtension* ext, Interface*) override { extension = ext; }
    DWORD GetLayoutFlags() override { return flags; }
    void LayoutDone() override { layoutsDone++; }
    int ProcessCommand(int, int) override { return 0; }
    int ProcessInitMenu(HMENU) override { return 0; }
};

// Everything goes to the default handling, so the WM_SIZE that SetClientSize causes starts no
// layout from this procedure.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

const char kMainClass[] = "PanelsTestMain";

// Windows sizes a window by its outer rectangle, so the wanted client area is first grown by the
// borders, the caption and, if one is set, the menu bar. The style is read from the window at the
// time of the call, and the position is left alone.
void SetClientSize(HWND window, int width, int height)
{
    RECT rc = {0, 0, width, height};
    AdjustWindowRectEx(&rc, GetWindowLongA(window, GWL_STYLE), GetMenu(window) != nullptr, 0);
    SetWindowPos(window, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
}

// Zero means that no assert has been seen. It is a global because the hook receives only a line
// and a text, with no room for a pointer to the test.
int g_assertLine = 0;
void RecordAssert(int line, const char*)
{
    g_assertLine = line;
}

// Every test gets a fresh window, Application and set of doubles, while the services, the current
// application and the ini path are process-wide and are pointed at them in SetUp. TearDown has to
// undo each of these, or the next test would reach objects that are gone.
class Panels : public ::testing::Test {
  protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PlainWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kMainClass;
        // The class stays registered for the life of the process, so from the second test on this
        // call fails because the name is taken. The result is not checked, since the earlier
        // registration still serves.
        RegisterClassA(&wc);
        // WS_VISIBLE matters here: under a hidden parent IsWindowVisible would be false for each
        // panel, whatever its own style. The outer size is provisional, as MakePanels replaces it.
        m_window = CreateWindowA(kMainClass, "Panels", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
        // Points the configuration at a file in this test's own directory, so settings written by
        // WriteIni do not carry over to another test.
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
        SetApplication(m_app.get());
        // The same object stands in for all seven services, which is what puts their calls into
        // one log. They must be in place before CreateMainPanels, which makes the panels through
        // them.
        InstallStatusServices(&m_doubles);
        InstallAnimationServices(&m_doubles);
        InstallViewportServices(&m_doubles);
        InstallCmdPanelServices(&m_doubles);
        InstallModeServices(&m_doubles);
        InstallSelectServices(&m_doubles);
        InstallFileServices(&m_doubles);
    }
    void TearDown() override
    {
        // The services are detached while m_doubles is still alive; it is destroyed only after
        // TearDown, together with the fixture.
        InstallStatusServices(nullptr);
        InstallAnimationServices(nullptr);
        InstallViewportServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallModeServices(nullptr);
        InstallSelectServices(nullptr);
        InstallFileServices(nullptr);
        quenta::QuentaSetHost(nullptr);
        // The frame manager is one per process; it forgets the test window.
        GetCUIFrameMgr()->SetAppHWnd(nullptr);
        // So is the menu library, which the panels gave the viewports'
        // right-click menu: a later test's right-click must not open it.
        ClearMenuContexts();
        // The global pointer is cleared before the object is deleted, so nothing can pick up a
        // dangling Application in between.
        SetApplication(nullptr);
        m_app.reset();
        getCfgMgr()->setIniFile(nullptr);
        // Destroying the main window takes its child windows along, so the doubles never destroy
        // the panels they made.
        DestroyWindow(m_window);
    }
    // Writes to the ini file chosen in SetUp. Settings meant for the start-up must be written
    // before CreateMainPanels, which reads them while it makes the panels.
    void WriteIni(const char* section, const char* key, const char* value)
    {
        ConfigManager* config = getCfgMgr();
        config->setSection(section);
        config->putString(key, value);
    }

    // Makes the panels and gives the main window a client area of
    // 800 x 600 without a menu bar.
    void MakePanels()
    {
        ASSERT_EQ(m_app->CreateMainPanels(m_window), 1);
        // Removed before the resize because SetClientSize looks at GetMenu: with no bar, the outer
        // size needs no extra height and the client area comes out exactly.
        SetMenu(m_window, nullptr);
        SetClientSize(m_window, kClientWidth, kClientHeight);
        RECT client;
        GetClientRect(m_window, &client);
        // The expected rectangles depend on this size, so a window that could not be made that
        // large stops here instead of showing up as wrong layout numbers. A client rectangle
        // starts at 0, 0, so right and bottom are its width and height.
        ASSERT_EQ(client.right, kClientWidth);
        ASSERT_EQ(client.bottom, kClientHeight);
    }

    lumotest::TempDir m_dir;
    // Kept as a member so that the character pointer given to setIniFile stays valid for the whole
    // test.
    std::string m_ini;
    HWND m_window = nullptr;
    std::unique_ptr<Application> m_app;
    PanelDoubles m_doubles;
};

TEST_F(Panels, CreationMakesEveryPanelOnTheMainWindowInOrderAndSetsTheMenu)
{
    ASSERT_EQ(m_app->CreateMainPanels(m_window), 1);

    // The whole log is compared, so this also checks what is absent: with an empty ini file there
    // is no tripod entry and no obsolete message entry. The toolbar window comes first, but its
    // controls are set up last.
    const std::vector<std::string> expected = {"toolbar:visible",  "command panel:visible", "status:visible",
                                               "flyout 40072 1",   "viewports:visible",     "time panel:visible",
                                               "range 0 16000",    "slider:visible",        "navigation:visible",
                                               "trackbar:visible", "toolbar controls"};
    EXPECT_EQ(m_doubles.calls, expected);
    EXPECT_EQ(GetParent(m_doubles.status), m_window);
    EXPECT_NE(m_app->m_statusPanel, nullptr);
    EXPECT_NE(m_app->m_trackBar, nullptr);

    ASSERT_NE(m_app->m_expertModeButton, nullptr);
    EXPECT_EQ(GetDlgCtrlID(m_app->m_expertModeButton), 40264);
    EXPECT_FALSE(IsWindowVisible(m_app->m_expertModeButton));

    // The menu manager's bar is the main menu.
    ASSERT_NE(m_app->m_mainMenu, nullptr);
    EXPECT_EQ(GetMenu(m_window), m_app->m_mainMenu);
    EXPECT_EQ(GetMenuManager()->GetMainMenuBar()->GetMenu(), m_app->m_mainMenu);
}

TEST_F(Panels, MissingMenuBarIsReportedAndNoMenuIsSet)
{
    MenuManager* menus = GetMenuManager();
    // Takes the menu manager out of the published interfaces so that start-up cannot find it. It
    // is process-wide, so it must be registered again below; the steps in between use no ASSERT
    // that could leave the test early.
    UnregisterCOREInterface(menus);
    AssertHook previous = SetAssertHook(RecordAssert);
    g_assertLine = 0;

    m_app->CreateMainPanels(m_window);

    SetAssertHook(previous);
    RegisterCOREInterface(menus);
    // The line number the assert reports from the code under test, so it changes whenever lines
    // move above that assert.
    EXPECT_EQ(g_assertLine, 2232);
    EXPECT_EQ(GetMenu(m_window), nullptr);
    EXPECT_EQ(m_app->m_mainMenu, nullptr);
}

TEST_F(Panels, CreationReadsTheIniSettingsOfThePanels)
{
    WriteIni("Performance", "TimeSliderVisible", "0");
    WriteIni("Performance", "ShowAxisIcon", "0");
    WriteIni("Performance", "ArchiveProgram", "packer -r");
    WriteIni("Performance", "DisplayObsoleteMsg", "0");
    WriteIni("Filelist", "FileCount", "12");

    m_app->CreateMainPanels(m_window);

    EXPECT_FALSE(m_doubles.sliderVisible);
    // TimeSliderVisible = 0 hides the slider alone; the trackbar is still created visible.
    EXPECT_TRUE(m_doubles.trackBarVisible);
    const std::vector<std::string>& calls = m_doubles.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "slider:hidden"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "hide tripod"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "obsolete 0"), calls.end());
    EXPECT_EQ(m_app->m_archiveProgram, "packer -r");
    // The file asks for 12 and the count comes out as 9, so a larger setting is expected to be cut
    // to 9.
    EXPECT_EQ(GetRecentFileCount(), 9);
}

// The frames the start-up drops: the obsolete one by name, and the main
// toolbar's own frame when the tab panel shows the toolbar in a tab.
TEST_F(Panels, CreationDropsTheObsoleteFrameAndTheToolbarFrameShownInATab)
{
    InitCustomControls(GetModuleHandleA(nullptr));
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    struct {
        // The first name differs from the frame's title "Main Toolbar" in case only, so the match
        // is expected to ignore case. The second matches no frame, and the toolbar frame must
        // survive.
        const char* tabName;
        bool toolbarFrameKept;
    } cases[] = {{"MAIN TOOLBAR", false}, {"Other Tools", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tabName);
        HWND obsolete = frames->CreateCUIFrameWindow(m_window, "Old Main Toolbar", 0, 0, 100, 30);
        HWND toolbarFrame = frames->CreateCUIFrameWindow(m_window, "Main Toolbar", 0, 0, 100, 30);
        HWND tabPanel = frames->CreateCUIFrameWindow(m_window, "Tab Panel", 0, 0, 200, 50);
        ICUIFrame* tabs = GetICUIFrame(tabPanel);
        tabs->SetTabbed(TRUE);
        HWND page = CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD, 0, 0, 200, 30, tabPanel, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        ASSERT_EQ(tabs->AddToolbarTab(page, nullptr, c.tabName), 0);
        // Gives back the interface from GetICUIFrame before the panels are made; the tab panel
        // window itself lives on.
        ReleaseICUIFrame(tabs);

        m_app->CreateMainPanels(m_window);

        EXPECT_FALSE(IsWindow(obsolete));
        EXPECT_EQ(IsWindow(toolbarFrame) != FALSE, c.toolbarFrameKept);
        EXPECT_TRUE(IsWindow(tabPanel));
        // Removes what this round left, so the next one does not start with a second "Main
        // Toolbar" or "Tab Panel". The toolbar frame may already be gone, hence the check.
        for (HWND frame : {toolbarFrame, tabPanel}) {
            if (IsWindow(frame))
                DestroyWindow(frame);
        }
    }
}

// The three flags are the input of a layout and the six rectangles are the moves expected from it.
struct LayoutCase {
    const char* name;
    bool statusVisible, sliderVisible, trackBarVisible;
    // With everything shown the strip takes 50, so it starts at 600 - 50 = 550; the trackbar sits
    // at 550 - 27 = 523 and the slider at 523 - 18 = 505, which is also the viewports' height.
    // Strip panels are one pixel taller than the strip and overlap sideways: the status panel ends
    // at -1 + 528 = 527 and the time panel starts at 526. A hidden status panel gives a strip of
    // 0, so those panels get height 1.
    Rect viewports, slider, trackbar, status, timePanel, navigation;
};

// W = 800, H = 600, a trackbar 27 high, no docked frames.
const LayoutCase kLayoutCases[] = {
    {"everything shown",
     true,
     true,
     true,
     {0, 0, 800, 505},
     {0, 505, 800, 18},
     {0, 523, 800, 27},
     {-1, 550, 528, 51},
     {526, 550, 176, 51},
     {701, 550, 101, 51}},
    {"status panel hidden",
     false,
     true,
     true,
     {0, 0, 800, 555},
     {0, 555, 800, 18},
     {0, 573, 800, 27},
     {-1, 600, 528, 1},
     {526, 600, 176, 1},
     {701, 600, 101, 1}},
    {"slider and trackbar hidden",
     true,
     false,
     false,
     {0, 0, 800, 550},
     {0, 550, 800, 0},
     {0, 550, 800, 0},
     {-1, 550, 528, 51},
     {526, 550, 176, 51},
     {701, 550, 101, 51}},
};

TEST_F(Panels, LayoutPlacesThePanelsForTheClientSize)
{
    MakePanels();
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        // The status panel is switched through its real window and the other two through flags,
        // matching how the doubles answer. All three are set in each round, so no case depends on
        // the one before.
        ShowWindow(m_doubles.status, c.statusVisible ? SW_SHOW : SW_HIDE);
        m_doubles.sliderVisible = c.sliderVisible;
        m_doubles.trackBarVisible = c.trackBarVisible;
        // Without this, a panel the layout failed to move would still show the rectangle of the
        // previous case.
        m_doubles.moves.clear();

        m_app->RecalcMainLayout();

        std::map<std::string, Rect>& moves = m_doubles.moves;
        EXPECT_EQ(moves["viewports"], c.viewports);
        EXPECT_EQ(moves["slider"], c.slider);
        EXPECT_EQ(moves["trackbar"], c.trackbar);
        EXPECT_EQ(moves["status"], c.status);
        EXPECT_EQ(moves["time panel"], c.timePanel);
        EXPECT_EQ(moves["navigation"], c.navigation);
    }
}

TEST_F(Panels, LayoutFollowsTheFrontEndFlags)
{
    MakePanels();
    FakeFrontEnd frontEnd;
    // Both panels were created visible, so finding them hidden afterwards is the work of the two
    // hide flags. The third flag asks for the call counted in frontEndOps.
    frontEnd.flags = kFrontEndHideToolbar | kFrontEndHideCommandPanel | kFrontEndCommandPanelOp;
    m_app->m_frontEnd = &frontEnd;

    m_app->RecalcMainLayout();

    // The front end is a local object, so the application must let go of it before the test ends.
    m_app->m_frontEnd = nullptr;
    EXPECT_FALSE(IsWindowVisible(m_doubles.toolbar));
    EXPECT_FALSE(IsWindowVisible(m_doubles.commandPanel));
    EXPECT_EQ(m_doubles.frontEndOps, 1);
    EXPECT_EQ(frontEnd.layoutsDone, 1);
}

TEST_F(Panels, ExpertModeDropsCaptionAndStripAndBringsThemBack)
{
    MakePanels();
    m_doubles.sliderVisible = m_doubles.trackBarVisible = true;

    m_app->SetExpertMode(1);

    // WS_CAPTION consists of two style bits, so comparing with 0 checks that both are gone, and
    // comparing with WS_CAPTION later checks that both are back.
    EXPECT_EQ(GetWindowLongA(m_window, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_FALSE(IsWindowVisible(m_doubles.status));
    EXPECT_FALSE(IsWindowVisible(m_doubles.timePanel));
    EXPECT_FALSE(IsWindowVisible(m_doubles.navigation));
    EXPECT_TRUE(IsWindowVisible(m_app->m_expertModeButton));
    RECT client;
    // The size is read again because dropping the caption changes the client area; the 800 x 600
    // of MakePanels no longer has to hold.
    GetClientRect(m_window, &client);
    const int w = client.right, h = client.bottom;
    // No strip: the viewports reach the slider, which leaves room for the
    // button that ends expert mode.
    EXPECT_EQ(m_doubles.moves["viewports"], (Rect{0, 0, w, h - kTrackBarHeight - 18}));
    // The test calls no RecalcMainLayout, so these moves have to come from SetExpertMode itself.
    // Slider and trackbar stop 120 short of the right edge, while the viewports keep the full
    // width.
    EXPECT_EQ(m_doubles.moves["slider"], (Rect{0, h - kTrackBarHeight - 18, w - 120, 18}));
    EXPECT_EQ(m_doubles.moves["trackbar"], (Rect{0, h - kTrackBarHeight, w - 120, kTrackBarHeight}));
    RECT button;
    GetWindowRect(m_app->m_expertModeButton, &button);
    // GetWindowRect gives screen coordinates. Treating the RECT as two points converts both
    // corners to the main window's client area, where the expected numbers are.
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&button), 2);
    // The button fills the corner beside both bars: 120 wide and 27 + 18 = 45 high, with its top
    // level with the slider's.
    EXPECT_EQ((Rect{button.left, button.top, button.right - button.left, button.bottom - button.top}),
              (Rect{w - 120, h - kTrackBarHeight - 18, 120, kTrackBarHeight + 18}));
    EXPECT_EQ(m_app->m_scene.sceneActive, 1);

    m_app->SetExpertMode(0);

    EXPECT_EQ(GetWindowLongA(m_window, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(IsWindowVisible(m_doubles.status));
    EXPECT_TRUE(IsWindowVisible(m_doubles.timePanel));
    EXPECT_TRUE(IsWindowVisible(m_doubles.navigation));
    EXPECT_FALSE(IsWindowVisible(m_app->m_expertModeButton));
}

TEST_F(Panels, ExpertModeKeepsAStripHiddenBeforeHidden)
{
    MakePanels();
    // Hidden by hand before expert mode starts, so leaving it must restore the earlier state and
    // not simply show all three.
    for (HWND window : {m_doubles.status, m_doubles.timePanel, m_doubles.navigation})
        ShowWindow(window, SW_HIDE);

    m_app->SetExpertMode(1);
    m_app->SetExpertMode(0);

    EXPECT_EQ(GetWindowLongA(m_window, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    EXPECT_FALSE(IsWindowVisible(m_doubles.status));
    EXPECT_FALSE(IsWindowVisible(m_doubles.timePanel));
    EXPECT_FALSE(IsWindowVisible(m_doubles.navigation));
    // S = 0: nothing is reserved for the strip.
    EXPECT_EQ(m_doubles.moves["status"], (Rect{-1, kClientHeight, 528, 1}));
}

TEST_F(Panels, PublishedVisibilityReachesThePanels)
{
    MakePanels();
    FPInterface* status = FindCOREInterfaceByName("statusPanel");
    FPInterface* slider = FindCOREInterfaceByName("timeSlider");
    ASSERT_NE(status, nullptr);
    ASSERT_NE(slider, nullptr);
    // The name lookup and the construct function must give the same object, not two interfaces for
    // one panel.
    EXPECT_EQ(status, ConstructStatusPanelInterface());

    FPParams hide;
    FPValue no;
    // A single BOOL of 0 is the whole argument list, and both interfaces are invoked with it.
    no.Load(TYPE_BOOL, 0);
    hide.Add(no);
    FPValue result;
    EXPECT_EQ(status->Invoke(kPanelFnSetVisible, result, &hide), FPS_OK);
    EXPECT_EQ(slider->Invoke(kPanelFnSetVisible, result, &hide), FPS_OK);
    EXPECT_EQ(m_doubles.statusVisibleSet, std::vector<BOOL>{FALSE});
    // The caller passed only the visible flag, so the 1 for layout is added on the way to the
    // slider.
    EXPECT_EQ(m_doubles.sliderVisibleSet, std::vector<std::string>{"0 1"});

    // The two panels are put in opposite states, so an interface that asked the wrong panel would
    // return the wrong answer. The recorded hide requests above changed neither of them.
    ShowWindow(m_doubles.status, SW_HIDE);
    m_doubles.sliderVisible = true;
    ASSERT_EQ(status->Invoke(kPanelFnIsVisible, result, nullptr), FPS_OK);
    EXPECT_EQ(result.AsInt(), 0);
    ASSERT_EQ(slider->Invoke(kPanelFnIsVisible, result, nullptr), FPS_OK);
    EXPECT_EQ(result.AsInt(), 1);

    // Function number 7 is one that neither interface offers; it must be refused with a status and
    // not reach a panel.
    for (BaseInterface* iface : {static_cast<BaseInterface*>(status), static_cast<BaseInterface*>(slider)})
        EXPECT_EQ(iface->DispatchFunction(7, 0, result, nullptr), FPS_NO_SUCH_FUNCTION);
}

} // namespace

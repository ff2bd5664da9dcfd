// The navigation panel on a plain main window: its button sets per kind,
// the pressed states carried between camera and light, what each button
// passes on to the main window, the one-step zoom, tooltips and cursors.
#include <viewport/DefaultViews.h>
#include <viewport/ViewControlPanel.h>
#include <viewport/ViewZoom.h>

#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/testing/OrthoViewport.h>

#include <baskel/Assert.h>
#include <lexari/ResourceManager.h>
#include <revoka/UndoManager.h>
#include <orvane/controls/CustCtrl.h>

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// One WM_COMMAND as the main window got it: the low word of wParam is the command id, the high
// word its notification code, and lParam is whatever the panel chose to send along.
struct MainCommand {
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a window procedure has no fixture object to write to. It outlives each test, so
// SetUp and the helpers clear it before anything is counted.
std::vector<MainCommand> g_mainCommands;

// Keeps each command and still hands it to the default procedure. The tests run no message loop of
// their own, so a command posted rather than sent would not be in the list when they look.
LRESULT CALLBACK RecordingMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_mainCommands.push_back({wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeMainWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingMainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "NavigationTestMain";
    // From the second test in a process on, this registration fails because the class already
    // exists. The result is ignored on purpose: CreateWindowExA then finds the class registered
    // the first time.
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// Plays the program's mode settings. The four modes with a field keep what is set and answer it
// again, so a choice made by one click is what the panel reads later; each setter also logs its
// name and value, such as "SetUseOrbit 0".
class NavigationModes : public FixedTimeModeServices {
  public:
    std::vector<std::string> calls;
    BOOL playing = FALSE;
    int dollyMode = 0;
    BOOL useOrbit = TRUE;
    int perspZoomRegion = 0;
    BOOL rotUseSelSet = FALSE;
    void SetDollyMode(int mode) override
    {
        dollyMode = mode;
        calls.push_back("SetDollyMode " + std::to_string(mode));
    }
    void SetUseOrbit(BOOL on) override
    {
        useOrbit = on;
        calls.push_back("SetUseOrbit " + std::to_string(on));
    }
    void SetPerspZoomRegion(int on) override
    {
        perspZoomRegion = on;
        calls.push_back("SetPerspZoomRegion " + std::to_string(on));
    }
    // BOOL is an int, so a value above 1 survives in both the field and the log: the third arc
    // rotate entry arrives as "SetRotUseSelSet 2", not as 1.
    void SetRotUseSelSet(BOOL on) override
    {
        rotUseSelSet = on;
        calls.push_back("SetRotUseSelSet " + std::to_string(on));
    }
    int GetDollyMode() override { return dollyMode; }
    BOOL GetUseOrbit() override { return useOrbit; }
    int GetPerspZoomRegion() override { return perspZoomRegion; }
    BOOL GetRotUseSelSet() override { return rotUseSelSet; }
    // The two extents settings are logged but not kept: their getters answer FALSE whatever was
    // set, so a test can check the call but not a value read back.
    void SetExtUseSelSet(BOOL on) override { calls.push_back("SetExtUseSelSet " + std::to_string(on)); }
    void SetExtAllUseSelSet(BOOL on) override { calls.push_back("SetExtAllUseSelSet " + std::to_string(on)); }
    BOOL GetExtUseSelSet() override { return FALSE; }
    BOOL GetExtAllUseSelSet() override { return FALSE; }
    BOOL CmdIsAnimPlaying() override { return playing; }
    // Clearing the flag lets a test set `playing` beforehand and see afterwards that playback was
    // stopped.
    void CmdStopAnimPlayback() override
    {
        playing = FALSE;
        calls.push_back("CmdStopAnimPlayback");
    }
};

// Logs a prompt as its text, a blank and its duration, so "Plain text" for 0 ms becomes "Plain
// text 0". Removals go into the same list, which keeps the order of showing and removing visible.
class PromptStatus : public NeutralStatusServices {
  public:
    std::vector<std::string> prompts;
    void StatusDisplayTempPrompt(const char* text, int ms) override
    {
        prompts.push_back(std::string(text) + " " + std::to_string(ms));
    }
    void StatusRemoveTempPrompt() override { prompts.push_back("removed"); }
};

// The viewports in redraw order, the first the active one.
class OrderedViewports : public NeutralViewportServices {
  public:
    // Borrowed pointers: the views belong to the test fixture and must outlive their use here. An
    // empty list means no active viewport, answered as index -1 and a null pointer.
    std::vector<Viewport*> viewports;
    size_t next = 0;
    int invalidated = 0;
    BOOL maximized = FALSE;
    int GetActiveViewportIndex() override { return viewports.empty() ? -1 : 0; }
    Viewport* GetActiveViewport() override { return viewports.empty() ? nullptr : viewports[0]; }
    HWND GetViewportWindow(int) override { return nullptr; }
    int GetNumViewports() override { return static_cast<int>(viewports.size()); }
    BOOL IsViewLayoutMaximized() override { return maximized; }
    // Starts a new pass over the views. Without the rewind, a second walk would begin at the end
    // of the list and get null at once.
    void StartRedrawTimer(int) override { next = 0; }
    // Hands out the views one by one, then null from there on, which marks the end of the pass.
    Viewport* NextViewportToRedraw() override { return next < viewports.size() ? viewports[next++] : nullptr; }
    void InvalidateViewport(Viewport*, int) override { ++invalidated; }
};

class ViewControlPanelTest : public ::testing::Test {
  protected:
    // The services go in before the panel is created, so that it finds them from its first call.
    // The command list is cleared last, so nothing the main window received during set-up counts
    // in a test.
    void SetUp() override
    {
        InstallStatusServices(&m_status);
        InstallViewportServices(&m_views);
        m_main = MakeMainWindow();
        ASSERT_TRUE(m_panel.CreateViewControlPanel(m_main, WS_CHILD | WS_VISIBLE));
        m_panel.MoveViewControlPanel(0, 0, 100, 50);
        // SendMessageA returns only after the panel has handled the size, so the tests need not
        // wait for a layout. The 100 by 50 in lParam matches the move above.
        SendMessageA(m_panel.GetWindow(), WM_SIZE, 0, MAKELPARAM(100, 50));
        SetKeys(false, false);
        g_mainCommands.clear();
    }
    // Undoes what would leak into the next test: the thread's key state and the static zoom click
    // mode. The panel goes before its parent window, and the services go last, so that closing the
    // windows can still reach them.
    void TearDown() override
    {
        SetKeys(false, false);
        ViewControlPanel::SetZoomClickMode(0);
        m_panel.DestroyViewControlPanel();
        DestroyWindow(m_main);
        InstallViewportServices(nullptr);
        InstallStatusServices(nullptr);
    }
    // Changes only Ctrl and Alt in the calling thread's key table, where the high bit (0x80) means
    // held down; the other keys stay as read. GetKeyState sees this, GetAsyncKeyState does not.
    // The state lasts until the next call, so each user has to release the keys again.
    static void SetKeys(bool ctrl, bool alt)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // Entries a button's flyout takes: choosing an entry past the last
    // tells nobody, choosing one that exists reaches the main window.
    int FlyoutEntries(int id)
    {
        ICustButton* button = m_panel.GetViewControlButton(id);
        const int was = button->GetCurFlyOff();
        g_mainCommands.clear();
        // Tries entries 0 to 2, so the answer is at most 3 and a longer flyout would count as 3
        // too. Region zoom in a perspective view takes 0 and 1 and refuses 2, which gives 2.
        for (int i = 0; i < 3; ++i)
            button->SetCurFlyOff(i, TRUE);
        const int count = static_cast<int>(g_mainCommands.size());
        // Puts the old entry back with FALSE, so no one is notified.
        button->SetCurFlyOff(was, FALSE);
        g_mainCommands.clear();
        // Trying the entries may also have stored modes. Only the log is wiped; a value that a
        // setter kept in m_modes stays.
        m_modes.calls.clear();
        return count;
    }
    // Sends the panel the message a button sends its parent, with no mouse involved, and returns
    // once it is handled. A failed assertion leaves only this helper, so the calling test goes on.
    void Click(int id, int code)
    {
        ICustButton* button = m_panel.GetViewControlButton(id);
        ASSERT_NE(nullptr, button) << id;
        SendMessageA(m_panel.GetWindow(), WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(button->GetHwnd()));
    }

    // Members are destroyed in reverse order, so the panel, declared last, goes before the
    // services it may still call.
    NavigationModes m_modes;
    PromptStatus m_status;
    OrderedViewports m_views;
    HWND m_main = nullptr;
    ViewControlPanel m_panel;
};

// In button order: the first four make the top row, the last four the bottom one.
constexpr int kOrdinaryIds[] = {kNavZoom,       kNavZoomAll, kNavZoomExtents, kNavZoomExtentsAll,
                                kNavRegionZoom, kNavPan,     kNavArcRotate,   kNavMaximize};
// Camera and light share this set. Zoom extents all and maximize hold the same places, 3 and 7, as
// in the ordinary set.
constexpr int kNodeIds[] = {kNavDolly,       kNavPerspective, kNavRoll,  kNavZoomExtentsAll,
                            kNavFieldOfView, kNavTruck,       kNavOrbit, kNavMaximize};

TEST_F(ViewControlPanelTest, EachKindShowsItsEightButtonsInTwoRows)
{
    const struct {
        int kind;
        const int* ids;
        std::vector<int> absent;
    } cases[] = {
        {kViewControlOrdinary, kOrdinaryIds, {kNavDolly, kNavTruck, kNavOrbit, kNavRoll, kNavPerspective}},
        {kViewControlCamera, kNodeIds, {kNavZoomAll, kNavPan, kNavArcRotate, kNavRegionZoom}},
        {kViewControlLight, kNodeIds, {kNavZoomAll, kNavPan, kNavArcRotate, kNavRegionZoom}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        m_panel.UpdateViewControlButtons(c.kind, kViewPerspective);
        for (int i = 0; i < 8; ++i)
            EXPECT_NE(nullptr, m_panel.GetViewControlButton(c.ids[i])) << c.ids[i];
        for (int id : c.absent)
            EXPECT_EQ(nullptr, m_panel.GetViewControlButton(id)) << id;
        // This id has no button in any of the three kinds; "Pan Camera" is the tooltip of the
        // orbit button's second flyout entry.
        EXPECT_EQ(nullptr, m_panel.GetViewControlButton(kNavPanCamera));
        // Four buttons a row, the first row above the second.
        HWND rows[2] = {GetParent(m_panel.GetViewControlButton(c.ids[0])->GetHwnd()),
                        GetParent(m_panel.GetViewControlButton(c.ids[4])->GetHwnd())};
        ASSERT_NE(rows[0], rows[1]);
        // i / 4 picks the row: buttons 0 to 3 give row 0, buttons 4 to 7 row 1.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(rows[i / 4], GetParent(m_panel.GetViewControlButton(c.ids[i])->GetHwnd()));
        RECT top, bottom;
        GetWindowRect(rows[0], &top);
        GetWindowRect(rows[1], &bottom);
        EXPECT_LT(top.top, bottom.top);
    }
}

TEST_F(ViewControlPanelTest, RegionZoomHasAFlyoutOnlyInPerspectiveViews)
{
    // Asked before any update, so this also fixes what a new panel shows: the ordinary buttons,
    // with the flyout of a perspective view.
    EXPECT_EQ(2, FlyoutEntries(kNavRegionZoom));
    m_panel.UpdateViewControlButtons(kViewControlOrdinary, kViewTop);
    EXPECT_EQ(0, FlyoutEntries(kNavRegionZoom));
    EXPECT_EQ(3, FlyoutEntries(kNavArcRotate));
}

TEST_F(ViewControlPanelTest, KindTransitionsCarryOrClearThePressedButtons)
{
    const int carried[] = {kNavDolly, kNavFieldOfView, kNavTruck, kNavOrbit};
    const struct {
        std::vector<std::pair<int, int>> path; // kind, view type after the first
        bool pressed;
        int line;
    } cases[] = {
        {{{kViewControlLight, 0}}, true, __LINE__},
        {{{kViewControlOrdinary, kViewPerspective}, {kViewControlCamera, 0}}, false, __LINE__},
        {{{kViewControlOrdinary, kViewPerspective}, {kViewControlLight, 0}}, false, __LINE__},
        {{{kViewControlLight, 0}, {kViewControlCamera, 0}}, true, __LINE__},
        {{{kViewControlCamera, 8}}, true, __LINE__}, // same kind: only the flyout
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Going through the ordinary kind first drops the pressed states of the case before; the
        // second and third cases show that this step clears them.
        m_panel.UpdateViewControlButtons(kViewControlOrdinary, kViewPerspective);
        m_panel.UpdateViewControlButtons(kViewControlCamera, 0);
        for (int id : carried)
            m_panel.SetViewControlButtonState(id, 1);
        for (const auto& step : c.path)
            m_panel.UpdateViewControlButtons(step.first, step.second);
        for (int id : carried)
            EXPECT_EQ(c.pressed, m_panel.IsViewControlButtonPressed(id) != FALSE) << id;
    }
}

TEST_F(ViewControlPanelTest, SameNodeKindRefreshesOnlyTheDollyFlyout)
{
    m_panel.UpdateViewControlButtons(kViewControlCamera, 0);
    EXPECT_EQ(1, FlyoutEntries(kNavDolly)); // a camera without a target
    m_panel.UpdateViewControlButtons(kViewControlLight, 0);
    EXPECT_EQ(3, FlyoutEntries(kNavDolly)); // light buttons start with three
    ICustButton* truck = m_panel.GetViewControlButton(kNavTruck);
    m_panel.UpdateViewControlButtons(kViewControlLight, 12);
    // The same pointer as before the update shows that the buttons were kept and not rebuilt,
    // while the dolly flyout still went from three entries to one.
    EXPECT_EQ(truck, m_panel.GetViewControlButton(kNavTruck));
    EXPECT_EQ(1, FlyoutEntries(kNavDolly));
    EXPECT_EQ(12, m_panel.GetViewType());
}

TEST_F(ViewControlPanelTest, MaximizeShowsPressedAfterARebuildWhileMaximized)
{
    // The panel is not told about this change. It has to ask the viewport services while it
    // rebuilds, and both updates here change the kind, so both rebuild.
    m_views.maximized = TRUE;
    m_panel.UpdateViewControlButtons(kViewControlCamera, 0);
    EXPECT_TRUE(m_panel.IsViewControlButtonPressed(kNavMaximize));
    m_views.maximized = FALSE;
    m_panel.UpdateViewControlButtons(kViewControlOrdinary, kViewTop);
    EXPECT_FALSE(m_panel.IsViewControlButtonPressed(kNavMaximize));
}

TEST_F(ViewControlPanelTest, ButtonStatesIgnoreIdsWithoutButtons)
{
    m_panel.SetViewControlButtonState(kNavPanCamera, 1);
    m_panel.SetViewControlButtonState(12345, 1);
    EXPECT_FALSE(m_panel.IsViewControlButtonPressed(kNavPanCamera));
    EXPECT_EQ(nullptr, m_panel.GetViewControlButton(12345));
    // The counter-check: an id that has a button does take the state, so the calls above were
    // ignored because of their ids.
    m_panel.SetViewControlButtonState(kNavPan, 1);
    EXPECT_TRUE(m_panel.IsViewControlButtonPressed(kNavPan));
}

TEST_F(ViewControlPanelTest, ButtonsPassTheirCommandsOnToTheMainWindow)
{
    constexpr LPARAM kButton = -1; // the button's own window
    const struct {
        int kind;
        int id;
        int code;
        int flyEntry;
        bool ctrl;
        // The high word is 1 in each case, whatever notification code the button sent.
        WPARAM wantW;
        // Ctrl turns lParam into 0x8000 for a clicked zoom extents, arc rotate or dolly, and for
        // zoom extents all chosen from its flyout. Zoom extents chosen from its flyout gives 0
        // even with Ctrl, and pan and roll pass their own window regardless.
        LPARAM wantL;
        // The first setter logged, or empty when the click stores nothing. Orbit counts the other
        // way round from the rest: entry 0 stores 1 and entry 1 stores 0.
        const char* stored;
        int line;
    } cases[] = {
        {0, kNavPan, BN_CLICKED, -1, true, MAKEWPARAM(kNavPan, 1), kButton, "", __LINE__},
        {0, kNavZoomExtents, BN_CLICKED, -1, true, MAKEWPARAM(kNavZoomExtents, 1), 0x8000, "", __LINE__},
        {0, kNavZoomExtents, BN_CLICKED, -1, false, MAKEWPARAM(kNavZoomExtents, 1), 0, "", __LINE__},
        {0, kNavZoomExtents, BN_FLYOFF, 1, true, MAKEWPARAM(kNavZoomExtents, 1), 0, "SetExtUseSelSet 1", __LINE__},
        {0, kNavZoomExtentsAll, BN_FLYOFF, 1, true, MAKEWPARAM(kNavZoomExtentsAll, 1), 0x8000, "SetExtAllUseSelSet 1",
         __LINE__},
        {0, kNavArcRotate, BN_FLYOFF, 2, true, MAKEWPARAM(kNavArcRotate, 1), kButton, "SetRotUseSelSet 2", __LINE__},
        {0, kNavArcRotate, BN_CLICKED, -1, true, MAKEWPARAM(kNavArcRotate, 1), 0x8000, "", __LINE__},
        {0, kNavRegionZoom, BN_FLYOFF, 1, false, MAKEWPARAM(kNavRegionZoom, 1), kButton, "SetPerspZoomRegion 1",
         __LINE__},
        {1, kNavOrbit, BN_FLYOFF, 1, false, MAKEWPARAM(kNavOrbit, 1), kButton, "SetUseOrbit 0", __LINE__},
        {1, kNavOrbit, BN_FLYOFF, 0, false, MAKEWPARAM(kNavOrbit, 1), kButton, "SetUseOrbit 1", __LINE__},
        {1, kNavDolly, BN_CLICKED, -1, true, MAKEWPARAM(kNavDolly, 1), 0x8000, "", __LINE__},
        {2, kNavRoll, BN_CLICKED, -1, true, MAKEWPARAM(kNavRoll, 1), kButton, "", __LINE__},
        // A right-click opens the viewport configuration, never a mode.
        {0, kNavPan, BN_RIGHTCLICK, -1, false, MAKEWPARAM(kViewportConfigCommand, 1), 0, "", __LINE__},
        {0, kNavZoom, BN_RIGHTCLICK, -1, false, MAKEWPARAM(kViewportConfigCommand, 1), 0, "", __LINE__},
        {1, kNavDolly, BN_RIGHTCLICK, -1, true, MAKEWPARAM(kViewportConfigCommand, 1), 0, "", __LINE__},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        m_panel.UpdateViewControlButtons(c.kind, kViewPerspective);
        ICustButton* button = m_panel.GetViewControlButton(c.id);
        ASSERT_NE(nullptr, button);
        // Chosen silently, so that only the click below reports it; the panel has to read the
        // entry from the button when BN_FLYOFF arrives.
        if (c.flyEntry >= 0)
            button->SetCurFlyOff(c.flyEntry, FALSE);
        m_modes.calls.clear();
        g_mainCommands.clear();
        SetKeys(c.ctrl, false);
        Click(c.id, c.code);
        SetKeys(false, false);
        // Has to stop the test here, because the next lines read element 0.
        ASSERT_EQ(1u, g_mainCommands.size());
        EXPECT_EQ(c.wantW, g_mainCommands[0].wParam);
        const LPARAM wantL = c.wantL == kButton ? reinterpret_cast<LPARAM>(button->GetHwnd()) : c.wantL;
        EXPECT_EQ(wantL, g_mainCommands[0].lParam);
        EXPECT_EQ(c.stored, m_modes.calls.empty() ? std::string() : m_modes.calls[0]);
    }
}

TEST_F(ViewControlPanelTest, RegionZoomChoiceOutsidePerspectiveIsNotStored)
{
    m_panel.UpdateViewControlButtons(kViewControlOrdinary, kViewTop);
    Click(kNavRegionZoom, BN_FLYOFF);
    EXPECT_TRUE(m_modes.calls.empty());
}

// Adds four real viewports, one of each sort that matters to the one-step zoom: perspective, top,
// camera and grid.
class ZoomStepTest : public ViewControlPanelTest {
  protected:
    void SetUp() override
    {
        ViewControlPanelTest::SetUp();
        ResetViews();
    }
    void ResetViews()
    {
        m_top.zoom = m_grid.zoom = m_camera.zoom = 1.0f;
        m_persp.width = m_top.width = m_camera.width = m_grid.width = 400;
        m_persp.height = m_top.height = m_camera.height = m_grid.height = 300;
        SetPerspUserView(m_persp, GetDefaultPerspectiveTM(), kDefaultPerspFOV, kDefaultPerspDistance);
        SetTopOrthoView(m_top, 400, 300);
        SetTopOrthoView(m_camera, 400, 300);
        // The camera view is set up just like the top view and differs only in its type, so the
        // type alone must keep it from being zoomed. The grid view is made the same way but does
        // zoom.
        m_camera.viewType = kViewCamera;
        SetTopOrthoView(m_grid, 400, 300);
        m_grid.viewType = kViewGrid;
        // The perspective view comes first and is therefore the active one, the only view a plain
        // zoom step may change.
        m_views.viewports = {&m_persp, &m_top, &m_camera, &m_grid};
    }
    Viewport m_persp, m_top, m_camera, m_grid;
};

TEST_F(ZoomStepTest, RightClickWithCtrlOrAltZoomsOneStep)
{
    const struct {
        int id;
        bool ctrl, alt;
        // 0 lets the keys decide, 1 forces zooming out and 2 zooming in.
        int clickMode;
        // One step is a factor of two from distance 250 and zoom 1: out gives 500 and 2, in gives
        // 125 and 0.5.
        float perspDistance, topZoom, gridZoom;
        int line;
    } cases[] = {
        {kNavZoomAll, false, true, 0, 500.0f, 2.0f, 2.0f, __LINE__},  // Alt: out
        {kNavZoomAll, true, false, 0, 125.0f, 0.5f, 0.5f, __LINE__},  // Ctrl: in
        {kNavZoomAll, false, false, 1, 500.0f, 2.0f, 2.0f, __LINE__}, // forced out
        {kNavZoomAll, false, true, 2, 125.0f, 0.5f, 0.5f, __LINE__},  // forced in, Alt ignored
        {kNavZoom, false, true, 0, 500.0f, 1.0f, 1.0f, __LINE__},     // the active view only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ResetViews();
        g_mainCommands.clear();
        const Matrix3 cameraTM = m_camera.worldToView;
        // Playback is switched on so that the check below can see the zoom stop it.
        m_modes.playing = TRUE;
        ViewControlPanel::SetZoomClickMode(c.clickMode);
        SetKeys(c.ctrl, c.alt);
        Click(c.id, BN_RIGHTCLICK);
        SetKeys(false, false);
        ViewControlPanel::SetZoomClickMode(0);
        EXPECT_TRUE(g_mainCommands.empty()); // no configuration dialog
        EXPECT_FALSE(m_modes.playing);
        // The view looks at the origin, and a rotation keeps lengths, so the length of the
        // translation is the distance of the eye.
        EXPECT_NEAR(c.perspDistance, Length(m_persp.worldToView.GetTrans()), 0.01f);
        EXPECT_FLOAT_EQ(c.topZoom, m_top.zoom);
        EXPECT_FLOAT_EQ(c.gridZoom, m_grid.zoom);
        EXPECT_FLOAT_EQ(1.0f, m_camera.zoom);
        EXPECT_TRUE(cameraTM == m_camera.worldToView);
        // One view undo step on each viewport zoomed, none on the camera view.
        EXPECT_EQ(20015, m_persp.viewUndo->getUndoNameId());
        EXPECT_EQ(0, m_camera.viewUndo->undoCount());
        // A single undo must bring back the full 250, so the whole zoom is one step.
        m_persp.viewUndo->undo();
        EXPECT_NEAR(250.0f, Length(m_persp.worldToView.GetTrans()), 0.01f);
        // The viewports are used again by the next case and ResetViews leaves their undo lists
        // alone, so the steps are dropped here.
        for (Viewport* vp : m_views.viewports)
            vp->viewUndo->reset();
    }
}

TEST_F(ViewControlPanelTest, TooltipsShowTheTextBeforeTheBarAndPromptTheRest)
{
    // The show notification has to come first: prompts are given only between it and the pop
    // notification sent further down.
    NMHDR show = {m_panel.GetWindow(), 0, static_cast<UINT>(-521)};
    SendMessageA(m_panel.GetWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&show));
    const struct {
        HWND tool;
        // The text the notification brings along. It is used when no button is named; for the pan
        // button the panel supplies its own. Without a bar, the whole text serves as both tip and
        // prompt.
        const char* own;
        std::string tip, prompt;
    } cases[] = {
        {m_panel.GetViewControlButton(kNavPan)->GetHwnd(), "", "Pan View", "Drag to pan the active view 0"},
        {nullptr, "Plain text", "Plain text", "Plain text 0"},
        {nullptr, "Left|Right", "Left", "Right 0"},
    };
    for (const auto& c : cases) {
        NMTTDISPINFOA info = {};
        info.hdr = {m_panel.GetWindow(), reinterpret_cast<UINT_PTR>(c.tool), static_cast<UINT>(-520)};
        // The text is a literal, so the panel must point lpszText at its own copy of the part
        // before the bar and not cut the string in place.
        info.lpszText = const_cast<char*>(c.own);
        m_status.prompts.clear();
        SendMessageA(m_panel.GetWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(c.tip, info.lpszText);
        EXPECT_EQ(std::vector<std::string>{c.prompt}, m_status.prompts);
    }
    NMHDR pop = {m_panel.GetWindow(), 0, static_cast<UINT>(-522)};
    SendMessageA(m_panel.GetWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pop));
    EXPECT_EQ("removed", m_status.prompts.back());
    // With the tooltip gone the text is answered without a prompt.
    m_status.prompts.clear();
    NMTTDISPINFOA info = {};
    info.hdr = {m_panel.GetWindow(), 0, static_cast<UINT>(-520)};
    info.lpszText = const_cast<char*>("A|B");
    SendMessageA(m_panel.GetWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ("A", info.lpszText);
    EXPECT_TRUE(m_status.prompts.empty());
}

TEST_F(ViewControlPanelTest, TooltipTextsFollowKindAndFlyoutEntry)
{
    const struct {
        int kind;
        int id;
        int entry;
        const char* tip;
    } cases[] = {
        {1, kNavDolly, 0, "Dolly Camera"},
        {2, kNavDolly, 0, "Dolly Light"},
        {2, kNavDolly, 2, "Dolly Light + Target"},
        {1, kNavOrbit, 0, "Orbit Camera"},
        {1, kNavOrbit, 1, "Pan Camera"},
        {0, kNavRegionZoom, 0, "Field-of-View"},
        {0, kNavArcRotate, 2, "Arc Rotate SubObject"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        // Makes each camera or light case start from newly built buttons, even when the case
        // before had the same kind.
        m_panel.UpdateViewControlButtons(kViewControlOrdinary, kViewPerspective);
        m_panel.UpdateViewControlButtons(c.kind, kViewPerspective);
        ICustButton* button = m_panel.GetViewControlButton(c.id);
        button->SetCurFlyOff(c.entry, FALSE);
        NMTTDISPINFOA info = {};
        info.hdr = {m_panel.GetWindow(), reinterpret_cast<UINT_PTR>(button->GetHwnd()), static_cast<UINT>(-520)};
        SendMessageA(m_panel.GetWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_STREQ(c.tip, info.lpszText);
    }
}

TEST_F(ViewControlPanelTest, CursorsComeFromTheResourcesByKind)
{
    const struct {
        int kind;
        int id;
        int cursor; // 0: the standard arrow
    } cases[] = {
        {0, kNavPan, 190},         {0, kNavZoom, 191},        {0, kNavZoomAll, 192},     {0, kNavArcRotate, 194},
        {1, kNavPerspective, 201}, {2, kNavPerspective, 308}, {1, kNavFieldOfView, 197}, {2, kNavFieldOfView, 309},
        {1, kNavDolly, 195},       {0, kNavMaximize, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_panel.UpdateViewControlButtons(c.kind, kViewPerspective);
        // Handles are compared, so the panel must hand out the same shared cursor, not a copy.
        // Perspective and field of view have different cursors for camera and light.
        HCURSOR want = c.cursor ? getResMgr()->getCursor(c.cursor) : LoadCursor(nullptr, IDC_ARROW);
        // Without this, a cursor missing on both sides would compare null with null and pass.
        ASSERT_NE(nullptr, want);
        EXPECT_EQ(want, m_panel.GetNavigationCursor(c.id));
    }
}

} // namespace

// The viewport windows driven in-process with messages: a real panel with
// headless graphics windows, the application's mouse manager with a
// recording procedure in the command mode's place, and the input system
// replaced so that each test says which messages are the program's own and
// records the mouse input it generates.
#include <viewport/ViewPanel.h>
#include <viewport/ViewportWnd.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/interact/MouseManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Equality and the printer below let a test compare a whole sequence of calls at once and show the
// differing one in readable form. The tests fill it by position: message, point, x, y.
struct ProcCall {
    int msg, point, x, y;
    bool operator==(const ProcCall& o) const { return msg == o.msg && point == o.point && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const ProcCall& c)
{
    return os << "{msg " << c.msg << ", point " << c.point << ", " << c.x << "," << c.y << "}";
}

// Stands in for the current command mode's mouse procedure.
class RecordingProc : public MouseCallBack {
  public:
    int proc(HWND, int msg, int point, int, IPoint2 m) override
    {
        // The window and the flags argument are not recorded, so no expectation can depend on
        // them.
        calls.push_back({msg, point, m.x, m.y});
        return 1;
    }
    std::vector<ProcCall> calls;
};

// The offsets are relative steps: an arrow key moves by one pixel, as in {MOUSEEVENTF_MOVE, 1, 0}.
struct MouseEvent {
    DWORD flags;
    int dx, dy;
    bool operator==(const MouseEvent& o) const { return flags == o.flags && dx == o.dx && dy == o.dy; }
};

std::ostream& operator<<(std::ostream& os, const MouseEvent& e)
{
    return os << "{flags " << e.flags << ", " << e.dx << "," << e.dy << "}";
}

// The neighbours the window procedure and the panel call.
class WndNeighbours : public NeutralAppShellServices, public NeutralModeServices, public NeutralViewportServices {
  public:
    // Shell.
    BOOL IsAppBatchMode() override { return TRUE; }
    void SetMouseInputWindow(HWND window) override { inputWindow = window; }
    // A real manager, not a fake: window messages pass through its drag logic before they reach
    // the recording procedure, so the expected calls test both together.
    MouseManager* GetMouseManager() override { return &mouse; }
    // Shell, mode and viewport calls go into one list, so a single comparison also checks their
    // order across the services.
    void UpdateAllViewTransforms() override { calls.push_back("UpdateAllViewTransforms"); }
    // Modes.
    int ModeStackGetTopID() override { return topId; }
    int GetMiddleMouseMode() override { return middleMouseMode; }
    BOOL IsViewNavigationDragActive() override { return navigationDrag; }
    void NavigateViewByArrowKey(int key, LPARAM) override { calls.push_back("Navigate " + std::to_string(key)); }
    void NotifyAndRedrawAll(Viewport*) override { calls.push_back("NotifyAndRedrawAll"); }
    void ModeStackPop() override { calls.push_back("ModeStackPop"); }
    void ModeStackPushStd(int id) override { calls.push_back("ModeStackPushStd " + std::to_string(id)); }
    BOOL CmdIsAnimPlaying() override { return FALSE; }
    // Viewports.
    void UpdateViewControlButtons(int kind, int type) override
    {
        calls.push_back("UpdateViewControlButtons " + std::to_string(kind) + " " + std::to_string(type));
    }
    void OpenViewportLabelMenu(HWND, int x, int y) override
    {
        // The active index is read at the moment the menu opens, which shows whether the viewport
        // was activated before or after. It is -1 while no callback is set.
        calls.push_back("LabelMenu " + std::to_string(x) + "," + std::to_string(y) + " active " +
                        std::to_string(activeIndexAtMenu ? activeIndexAtMenu() : -1));
    }
    int ClipSliderMouse(Viewport*, UINT, int, int, int) override { return sliderTakes; }
    // Counted apart from calls, so mouse moves do not disturb the comparisons of that list.
    void ScheduleViewportTooltip(HWND, int, LPARAM) override { ++tooltipsScheduled; }
    void RemoveViewportTooltip(HWND) override { ++tooltipsRemoved; }

    MouseManager mouse;
    HWND inputWindow = nullptr;
    std::vector<std::string> calls;
    int topId = 0;
    // With 1 an arrow key generates a left-button drag; with 2 it generates moves without a press.
    int middleMouseMode = 1;
    BOOL navigationDrag = FALSE;
    int sliderTakes = 0;
    int tooltipsScheduled = 0;
    int tooltipsRemoved = 0;
    std::function<int()> activeIndexAtMenu;
};

// The input system as the tests say it is.
struct TestInput {
    // The table of input functions carries no context, so the answers are static. They outlive a
    // test, and SetUp has to put each one back.
    static BOOL IsOwn() { return s_own; }
    // Recording is all that happens: nothing generated here comes back as a window message. A test
    // that needs the generated press to arrive sends it itself with s_own set to TRUE.
    static void Send(DWORD flags, int dx, int dy) { s_events.push_back({flags, dx, dy}); }
    static BOOL CursorOver(HWND) { return s_cursorOver; }
    // Signed, like the system's message time, so it can be negative; the clock-wrap test uses such
    // values.
    static LONG Time() { return s_time; }
    static inline BOOL s_own = FALSE;
    static inline BOOL s_cursorOver = TRUE;
    static inline LONG s_time = 100000;
    static inline std::vector<MouseEvent> s_events;
};
// Filled by position, so the order must stay that of the ViewportInputSystem members. It lives at
// namespace scope because its address stays installed for the whole test.
const ViewportInputSystem s_testInput = {TestInput::IsOwn, TestInput::Send, TestInput::CursorOver, TestInput::Time};

HWND MakeWndParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewportWndTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// Packed as mouse messages carry it, x in the low word and y in the high word.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// A viewport index. SetUp makes this one active, so the tests treat 0 and 1 as the inactive ones.
constexpr int kPerspective = 3;

// Every left-button release refreshes the view transforms; most tests look
// past that.
std::vector<std::string> WithoutViewTransforms(const std::vector<std::string>& calls)
{
    std::vector<std::string> rest;
    for (const std::string& call : calls) {
        if (call != "UpdateAllViewTransforms")
            rest.push_back(call);
    }
    return rest;
}

class ViewportWndTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The services and the input system go in before the panel is created, so that its windows
        // find the fakes from their first message on.
        InstallAppShellServices(&m_neighbours);
        InstallModeServices(&m_neighbours);
        InstallViewportServices(&m_neighbours);
        SetViewportInputSystem(&s_testInput);
        ResetViewportInputState();
        TestInput::s_own = FALSE;
        TestInput::s_cursorOver = TRUE;
        TestInput::s_time = 100000;
        TestInput::s_events.clear();
        m_parent = MakeWndParent();
        // If this fails the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(m_panel.CreateViewPanel(m_parent, WS_CHILD | WS_VISIBLE));
        m_panel.SetAspectLock(0.0f);
        m_panel.ResizeViewPanel(400, 300);
        m_panel.SetActiveViewportIndex(kPerspective);
        // The 2 is the number of points in an interaction: the press arrives as point 0 and the
        // release as point 1.
        m_neighbours.mouse.SetMouseProc(&m_proc, LEFT_BUTTON, 2);
        m_neighbours.activeIndexAtMenu = [this] { return m_panel.GetActiveViewportIndex(); };
        // Cleared last, so that nothing logged while the panel was created and activated shows up
        // in a test's expectations.
        m_neighbours.calls.clear();
    }
    void TearDown() override
    {
        // The panel goes while the services and the input system are still installed, because its
        // windows receive messages while they are being destroyed.
        m_panel.DestroyViewPanel();
        DestroyWindow(m_parent);
        SetViewportInputSystem(nullptr);
        ResetViewportInputState();
        InstallViewportServices(nullptr);
        InstallModeServices(nullptr);
        InstallAppShellServices(nullptr);
    }
    LRESULT Send(int viewport, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The window belongs to this thread, so SendMessageA runs its procedure directly.
        // Everything the message causes has happened when this returns.
        return SendMessageA(m_panel.GetLabelWindow(viewport), message, wParam, lParam);
    }
    void Click(int viewport, int x, int y)
    {
        Send(viewport, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        // The button flag is already gone on release, as in a real WM_LBUTTONUP.
        Send(viewport, WM_LBUTTONUP, 0, At(x, y));
    }
    RECT Label(int viewport) const { return m_panel.GetLabelRect(viewport); }

    WndNeighbours m_neighbours;
    RecordingProc m_proc;
    HWND m_parent = nullptr;
    ViewPanel m_panel;
};

// A click on an inactive viewport's label activates it and stops there. On the active viewport's
// label, or beside the label zone, the click also reaches the command mode. A disabled viewport
// has a zone 60 pixels wider.
TEST_F(ViewportWndTest, LabelClicksActivateOrReachTheCommandMode)
{
    struct Case {
        const char* name;
        int viewport;
        int enabled;
        int dxFromLabelRight; // < 0 inside the label, else to its right
        int activeAfter;
        bool reachesMode;
    };
    const Case cases[] = {
        {"label of an inactive viewport", 0, 1, -3, 0, false},
        {"label of the active viewport", kPerspective, 1, -3, kPerspective, true},
        {"beside the label, enabled", 0, 1, 30, 0, true},
        {"beside the label, disabled: 60 px wider", 0, 0, 30, 0, false},
        {"past the wider zone, disabled", 0, 0, 70, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_panel.SetActiveViewportIndex(kPerspective);
        m_panel.GetViewport(c.viewport)->enabled = c.enabled;
        m_proc.calls.clear();
        m_neighbours.calls.clear();
        // With the label's right edge at R, the rows click at R - 3, R + 30 and R + 70. For a
        // disabled viewport the zone ends 60 pixels past R, so 30 still counts as the label and 70
        // does not.
        const int x = Label(c.viewport).right + c.dxFromLabelRight;
        Click(c.viewport, x, 2);
        EXPECT_EQ(c.activeAfter, m_panel.GetActiveViewportIndex());
        if (c.reachesMode) {
            const std::vector<ProcCall> expected = {{MOUSE_POINT, 0, x, 2}, {MOUSE_POINT, 1, x, 2}};
            EXPECT_EQ(expected, m_proc.calls);
            // A click that reaches the mode also makes the clicked viewport's window the one for
            // mouse input.
            EXPECT_EQ(m_panel.GetLabelWindow(c.viewport), m_neighbours.inputWindow);
        } else {
            EXPECT_TRUE(m_proc.calls.empty());
        }
        // Rows that change the active viewport must log exactly the button update and then the
        // redraw, once the view transforms are filtered out.
        if (c.activeAfter != kPerspective) {
            const std::vector<std::string> activation = {"UpdateViewControlButtons 0 " +
                                                             std::to_string(m_panel.GetViewport(c.viewport)->viewType),
                                                         "NotifyAndRedrawAll"};
            EXPECT_EQ(activation, WithoutViewTransforms(m_neighbours.calls));
        }
        m_panel.GetViewport(c.viewport)->enabled = 1;
    }
}

TEST_F(ViewportWndTest, LabelClickOfThePanelsOwnClickLeavesTheButtons)
{
    SetLabelClickUpdatesButtons(0);
    Click(0, 2, 2);
    // The setting is not part of the fixture, so it is put back at once for the tests that follow.
    SetLabelClickUpdatesButtons(1);
    EXPECT_EQ(0, m_panel.GetActiveViewportIndex());
    // The redraw comes after the refresh made by the release, so a label click activates on the
    // release and not on the press. The button update is absent because the setting was 0.
    EXPECT_EQ(std::vector<std::string>({"UpdateAllViewTransforms", "NotifyAndRedrawAll"}), m_neighbours.calls);
}

TEST_F(ViewportWndTest, RegionEditModeIsPoppedAndPushedAroundActivation)
{
    m_neighbours.topId = 205;
    // A press away from the label activates at once. No release is sent, so the list below has no
    // refresh of the view transforms.
    Send(1, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 100));
    // The mode leaves the stack before the activation and returns after the redraw, so the switch
    // happens without mode 205 on top.
    const std::vector<std::string> expected = {
        "ModeStackPop", "UpdateViewControlButtons 0 " + std::to_string(m_panel.GetViewport(1)->viewType),
        "NotifyAndRedrawAll", "ModeStackPushStd 205"};
    EXPECT_EQ(expected, m_neighbours.calls);
    EXPECT_EQ(1, m_panel.GetActiveViewportIndex());
}

// Each row closes a menu at time 50000 and right-clicks a little later. The guard lasts 300 ms
// with the end excluded: 299 is ignored and 300 opens the menu.
TEST_F(ViewportWndTest, RightClickOnTheLabelOpensTheMenu)
{
    struct Case {
        const char* name;
        int viewport;
        LONG sinceMenuClosed;
        WPARAM buttons;
        const char* expected; // the menu call, or null
        int rightClicksToMode;
    };
    const Case cases[] = {
        {"inactive viewport: activated first", 0, 1000, MK_RBUTTON, "LabelMenu 2,2 active 0", 0},
        {"active viewport", kPerspective, 1000, MK_RBUTTON, "LabelMenu 2,2 active 3", 0},
        {"within 300 ms of a menu closing", 0, 299, MK_RBUTTON, nullptr, 0},
        {"300 ms after", 0, 300, MK_RBUTTON, "LabelMenu 2,2 active 0", 0},
        {"with the left button down", kPerspective, 1000, MK_RBUTTON | MK_LBUTTON, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_panel.SetActiveViewportIndex(kPerspective);
        m_neighbours.calls.clear();
        m_proc.calls.clear();
        TestInput::s_time = 50000;
        // This message sets the time that the guard measures from, so s_time has to hold the
        // closing time before it is sent and the click time afterwards.
        Send(c.viewport, WM_EXITMENULOOP, 0, 0);
        TestInput::s_time = 50000 + c.sinceMenuClosed;
        Send(c.viewport, WM_RBUTTONDOWN, c.buttons, At(2, 2));
        std::vector<std::string> menus;
        // Activation logs calls of its own, so the menu calls are picked out by their prefix.
        for (const std::string& call : m_neighbours.calls) {
            if (call.rfind("LabelMenu", 0) == 0)
                menus.push_back(call);
        }
        EXPECT_EQ(c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{}, menus);
        // A click ignored by the guard must not activate the viewport either.
        if (!c.expected && c.rightClicksToMode == 0) {
            EXPECT_EQ(kPerspective, m_panel.GetActiveViewportIndex());
        }
        // With the left button also down, the right click belongs to the mode: one call there and
        // no menu.
        EXPECT_EQ(static_cast<size_t>(c.rightClicksToMode), m_proc.calls.size());
    }
}

// Message times are the system's up-time in milliseconds: negative as
// signed numbers after 24.8 days, back through zero after 49.7.
TEST_F(ViewportWndTest, TheMenuCloseGuardHoldsAcrossTheMessageClockWrap)
{
    // Just a mark in the table to skip the closing message; it is never sent as a time.
    constexpr DWORD kNoMenu = 0xFFFFFFFF; // no menu closed since start-up
    struct Case {
        const char* name;
        DWORD menuClosedAt;
        DWORD clickAt;
        bool opens;
    };
    // Elapsed time has to be taken modulo 2^32: 0x80000010 - 0x7FFFFF00 and 0x00000010 -
    // 0xFFFFFF00 both give 0x110, which is 272. In the third row the difference is 0x80000010,
    // negative as a signed number, and a signed test for less than 300 would wrongly block the
    // menu.
    const Case cases[] = {
        {"no menu yet, just after boot", kNoMenu, 0x00000010, true},
        {"no menu yet, up 24.8 days", kNoMenu, 0x80000010, true},
        {"menu long ago, now past the sign wrap", 0x00000010, 0x80000020, true},
        {"272 ms across the sign wrap", 0x7FFFFF00, 0x80000010, false},
        {"512 ms across the sign wrap", 0x7FFFFF00, 0x80000100, true},
        {"272 ms across the zero wrap", 0xFFFFFF00, 0x00000010, false},
        {"512 ms across the zero wrap", 0xFFFFFF00, 0x00000100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the menu closed in the row before, so that the rows without one really start
        // without one.
        ResetViewportInputState();
        m_neighbours.calls.clear();
        if (c.menuClosedAt != kNoMenu) {
            TestInput::s_time = static_cast<LONG>(c.menuClosedAt);
            Send(kPerspective, WM_EXITMENULOOP, 0, 0);
        }
        TestInput::s_time = static_cast<LONG>(c.clickAt);
        Send(kPerspective, WM_RBUTTONDOWN, MK_RBUTTON, At(2, 2));
        const bool opened = std::count(m_neighbours.calls.begin(), m_neighbours.calls.end(),
                                       std::string("LabelMenu 2,2 active 3")) == 1;
        EXPECT_EQ(c.opens, opened);
    }
}

TEST_F(ViewportWndTest, MagnifierMapsThePositionBack)
{
    // With factor 2 and the centre at half the size, x maps to (x + 97) / 2, and y is mapped the
    // same way but measured from the bottom. The centre 97,72 gives (97 + 97) / 2 = 97 and 144 -
    // (72 + 72) / 2 = 72, so it stays.
    Viewport* vp = m_panel.GetViewport(kPerspective);
    vp->magnifyOn = 1;
    vp->magnifyFactor = 2.0f;
    vp->magnifyX = 0.5f;
    vp->magnifyY = 0.5f;
    const int w = vp->width;
    const int h = vp->height;
    // The literal results below hold for this size alone, so a change in the panel layout stops
    // the test here and not at a puzzling position.
    ASSERT_EQ(194, w);
    ASSERT_EQ(144, h);
    Send(kPerspective, WM_LBUTTONDOWN, MK_LBUTTON, At(w / 2, h / 2));
    Send(kPerspective, WM_LBUTTONUP, 0, At(w - 1, 0));
    // The centre stays; the top-right corner maps to (194 + 97) / 2 and
    // 144 - (144 + 72) / 2.
    const std::vector<ProcCall> expected = {{MOUSE_POINT, 0, w / 2, h / 2}, {MOUSE_POINT, 1, 145, 36}};
    EXPECT_EQ(expected, m_proc.calls);
    // The remembered position is the mapped one, not the one the message carried.
    EXPECT_EQ(MAKELPARAM(145, 36), GetViewportInputState().lastViewportMouseParam);

    // A factor of 0 would divide by zero: the position goes on unmapped.
    m_proc.calls.clear();
    vp->magnifyFactor = 0.0f;
    Click(kPerspective, 30, 40);
    const std::vector<ProcCall> unmapped = {{MOUSE_POINT, 0, 30, 40}, {MOUSE_POINT, 1, 30, 40}};
    EXPECT_EQ(unmapped, m_proc.calls);
}

TEST_F(ViewportWndTest, ClipSliderTakesItsMessagesFirst)
{
    Viewport* vp = m_panel.GetViewport(kPerspective);
    vp->clippingOn = 1;
    // A nonzero answer from the slider uses up the message, so neither the press nor the release
    // gets to the mode. With 0 both arrive.
    m_neighbours.sliderTakes = 1;
    Click(kPerspective, 150, 100);
    EXPECT_TRUE(m_proc.calls.empty());
    m_neighbours.sliderTakes = 0;
    Click(kPerspective, 150, 100);
    EXPECT_EQ(2u, m_proc.calls.size());
}

TEST_F(ViewportWndTest, HeldArrowKeyPressesOnceAndMovesEachTime)
{
    // Bit 30 of a key message's lParam is set when the key was already down, which marks an
    // auto-repeat.
    const LPARAM repeat = 1 << 30;
    Send(kPerspective, WM_KEYDOWN, VK_RIGHT, 0);
    Send(kPerspective, WM_KEYDOWN, VK_RIGHT, repeat);
    Send(kPerspective, WM_KEYDOWN, VK_UP, repeat);
    Send(kPerspective, WM_KEYDOWN, VK_ESCAPE, 0);
    // The first key gives a press and a move, the two repeats give a move each, and Escape gives
    // the release. Changing from right to up stays within the same drag, without a second press.
    const std::vector<MouseEvent> expected = {{MOUSEEVENTF_LEFTDOWN, 0, 0},
                                              {MOUSEEVENTF_MOVE, 1, 0},
                                              {MOUSEEVENTF_MOVE, 1, 0},
                                              {MOUSEEVENTF_MOVE, 0, -1},
                                              {MOUSEEVENTF_LEFTUP, 0, 0}};
    EXPECT_EQ(expected, TestInput::s_events);
    EXPECT_EQ(0, GetViewportInputState().syntheticDragOn);
}

// Each row sends one key press and checks three places it could end up: generated mouse input, the
// neighbours' calls and the command mode.
TEST_F(ViewportWndTest, ArrowKeysWhereNoDragIsGenerated)
{
    struct Case {
        const char* name;
        int topId;
        int middleMouseMode;
        BOOL navigationDrag;
        BOOL cursorOver;
        std::vector<MouseEvent> events;
        const char* call;
    };
    const Case cases[] = {
        {"rotate view mode navigates", 203, 1, FALSE, TRUE, {}, "Navigate 39"},
        {"strokes on the middle button: moves only", 0, 2, FALSE, TRUE, {{MOUSEEVENTF_MOVE, -1, 0}}, nullptr},
        {"in a navigation drag: moves only", 0, 1, TRUE, TRUE, {{MOUSEEVENTF_MOVE, -1, 0}}, nullptr},
        {"cursor elsewhere: the key goes to the mode", 0, 1, FALSE, FALSE, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so whatever the previous key left behind is cleared first.
        TestInput::s_events.clear();
        m_neighbours.calls.clear();
        m_proc.calls.clear();
        m_neighbours.topId = c.topId;
        m_neighbours.middleMouseMode = c.middleMouseMode;
        m_neighbours.navigationDrag = c.navigationDrag;
        TestInput::s_cursorOver = c.cursorOver;
        // VK_RIGHT is 39, the number in "Navigate 39". The other rows use VK_LEFT, whose step is
        // -1,0.
        Send(kPerspective, WM_KEYDOWN, c.topId == 203 ? VK_RIGHT : VK_LEFT, 0);
        EXPECT_EQ(c.events, TestInput::s_events);
        EXPECT_EQ(c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}, m_neighbours.calls);
        // A key passed to the mode comes without a point or position: -1 and 0,0. This is expected
        // just in the row where the cursor is elsewhere.
        const std::vector<ProcCall> keyToMode = {{MOUSE_KEYBOARD, -1, 0, 0}};
        EXPECT_EQ(c.cursorOver ? std::vector<ProcCall>{} : keyToMode, m_proc.calls);
    }
}

TEST_F(ViewportWndTest, NextRealMouseInputEndsTheGeneratedDrag)
{
    // Records a press and a move; the release that ends the drag is the third event counted below.
    Send(kPerspective, WM_KEYDOWN, VK_DOWN, 0);
    // The generated press and move arrive as the program's own.
    TestInput::s_own = TRUE;
    Send(kPerspective, WM_LBUTTONDOWN, MK_LBUTTON, At(50, 60));
    Send(kPerspective, WM_MOUSEMOVE, MK_LBUTTON, At(50, 61));
    TestInput::s_own = FALSE;
    // The first real move is swallowed; the next one ends the drag with a
    // release where the mode last saw the mouse, and goes no further.
    Send(kPerspective, WM_MOUSEMOVE, 0, At(80, 90));
    Send(kPerspective, WM_MOUSEMOVE, 0, At(81, 90));
    // The release is at 50,61, the last position that arrived as the program's own, and not at
    // 80,90 or 81,90, where the real mouse was.
    const std::vector<ProcCall> expected = {
        {MOUSE_POINT, 0, 50, 60}, {MOUSE_MOVE, 1, 50, 61}, {MOUSE_POINT, 1, 50, 61}};
    EXPECT_EQ(expected, m_proc.calls);
    ASSERT_EQ(3u, TestInput::s_events.size());
    EXPECT_EQ((MouseEvent{MOUSEEVENTF_LEFTUP, 0, 0}), TestInput::s_events.back());
    EXPECT_EQ(0, GetViewportInputState().syntheticDragOn);

    // The generated release swallows one more real move; then real input
    // flows again.
    m_proc.calls.clear();
    Send(kPerspective, WM_MOUSEMOVE, 0, At(82, 90));
    // The same position again, yet it gets through: the move before it was swallowed, and this one
    // reaches the mode as a free move because no button is down.
    Send(kPerspective, WM_MOUSEMOVE, 0, At(82, 90));
    EXPECT_EQ(std::vector<ProcCall>({{MOUSE_FREEMOVE, 0, 82, 90}}), m_proc.calls);
}

TEST_F(ViewportWndTest, RealPressDuringTheGeneratedDragTakesItOver)
{
    Send(kPerspective, WM_KEYDOWN, VK_DOWN, 0);
    TestInput::s_own = TRUE;
    Send(kPerspective, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    TestInput::s_own = FALSE;
    Send(kPerspective, WM_MOUSEMOVE, 0, At(10, 11)); // swallowed
    // The real press switches the generated drag off but is not passed on. The mode already has
    // its first point from 10,10, and a second press would count as another.
    Send(kPerspective, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 11));
    EXPECT_EQ(0, GetViewportInputState().syntheticDragOn);
    EXPECT_EQ(1u, m_proc.calls.size());
    // The user's own release ends the mode's drag; no release is generated.
    Send(kPerspective, WM_LBUTTONUP, 0, At(12, 11));
    const std::vector<ProcCall> expected = {{MOUSE_POINT, 0, 10, 10}, {MOUSE_POINT, 1, 12, 11}};
    EXPECT_EQ(expected, m_proc.calls);
    // Just the press and the move from the key; a generated release would have made it three.
    EXPECT_EQ(2u, TestInput::s_events.size());
}

TEST_F(ViewportWndTest, TooltipsFollowTheMovesAndFocusLossEndsTheDrag)
{
    Send(kPerspective, WM_MOUSEMOVE, 0, At(100, 100));
    Send(kPerspective, WM_MOUSEMOVE, 0, At(100, 100));
    Send(kPerspective, WM_MOUSEMOVE, 0, At(101, 100));
    // Three moves but two positions: the repeated 100,100 neither removes nor schedules a tooltip,
    // so a cursor at rest keeps the one it has.
    EXPECT_EQ(2, m_neighbours.tooltipsScheduled);
    EXPECT_EQ(2, m_neighbours.tooltipsRemoved);

    Send(kPerspective, WM_KEYDOWN, VK_DOWN, 0);
    // Without a release here, the generated button would stay down after the window lost the
    // keyboard.
    Send(kPerspective, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(0, GetViewportInputState().syntheticDragOn);
    EXPECT_EQ((MouseEvent{MOUSEEVENTF_LEFTUP, 0, 0}), TestInput::s_events.back());
}

TEST_F(ViewportWndTest, CancelMessageAbortsTheInteraction)
{
    Send(kPerspective, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 30));
    Send(kPerspective, WM_MOUSE_CANCEL_INTERACTION, 0, 0);
    // The abort carries the position of the press, 20,30, although the message itself has none.
    // Its point is 1, the one the mode was waiting for.
    const std::vector<ProcCall> expected = {{MOUSE_POINT, 0, 20, 30}, {MOUSE_ABORT, 1, 20, 30}};
    EXPECT_EQ(expected, m_proc.calls);
    EXPECT_EQ(MOUSE_DRAG_IDLE, m_neighbours.mouse.GetDragMode());
}

TEST_F(ViewportWndTest, FullRedrawIsMarkedOnlyForWindowsThatAskForIt)
{
    Viewport* vp = m_panel.GetViewport(0);
    for (int capable : {0, 1}) {
        SCOPED_TRACE(capable);
        SetGWSupportOverride(kGWCapFullRedrawOnRepaint, capable);
        // Cleared on each round, so that a mark can come from nothing but the call below.
        vp->foregroundDirty = vp->backgroundDirty = 0;
        InvalidateViewportIfCapable(vp);
        EXPECT_EQ(capable, vp->foregroundDirty);
        EXPECT_EQ(capable, vp->backgroundDirty);
    }
    // The override is not part of the fixture and would reach later tests; -1 lifts it, whereas 0
    // and 1 force the answer.
    SetGWSupportOverride(kGWCapFullRedrawOnRepaint, -1);
    // Null must be accepted; returning normally is the whole check.
    InvalidateViewportIfCapable(nullptr);
}

TEST_F(ViewportWndTest, LabelWindowsLoadTheLabelCursor)
{
    // No message is sent here, so what SetUp does, creating the panel and its windows, has to be
    // enough to load the cursor.
    EXPECT_NE(nullptr, GetViewportInputState().labelCursor);
}

} // namespace

// The splitter bars on a real panel with headless graphics windows: which
// bars a layout has and where they lie, dragging one bar or the crossing of
// two, the limits, cancelling, "Reset Layout", and the fractions kept
// through maximize.
#include <viewport/SplitterSet.h>
#include <viewport/ViewPanel.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/Viewport.h>

#include <orvane/controls/UIServices.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts redraw requests. DraggingABarMovesItsSplitLineWithinItsLimits compares the count before
// and after a drag, so a drag that asks for no redraw, or for one per mouse message, fails there.
class SplitterShell : public BatchModeShellServices {
  public:
    void RedrawAllViewports() override { ++redraws; }
    int redraws = 0;
};

// The fractions expected below are worked out from this size: a drop at x = 100 is 100 / 400 =
// 0.25, and the 20 pixel limits across the width are 0.05 and 0.95.
constexpr int kPanelWidth = 400;
constexpr int kPanelHeight = 300;

// Runs once per test in the same process. From the second call on RegisterClassA fails because the
// class exists already; its result is ignored, since CreateWindowExA then finds the class by name.
HWND MakeSplitterParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SplitterTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// GetWindowRect answers in screen coordinates. MapWindowPoints with a null source window takes
// them as such and converts the two corners, so siblings such as bars and label windows can be
// compared directly.
RECT RectInParent(HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// What AnswerSplitterMenu returns as the user's choice; 0 stands for a menu closed without one.
// SetUp puts it back to 0 for the next test.
UINT g_menuAnswer = 0;
// The item texts of the menus shown so far, run together without a separator. Still empty means
// that no menu with text was opened.
std::string g_menuTexts;

// Takes the place of the real popup menu, which would wait for a user. It has no object to work
// on, so it passes its input and output through the two globals above.
UINT AnswerSplitterMenu(HMENU menu, HWND, POINT)
{
    char text[64] = {};
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        g_menuTexts += text;
    }
    return g_menuAnswer;
}

// Keeps a real panel in a hidden parent window, so that the mouse messages of the tests run
// through the bars' own window procedures.
class SplitterBarTest : public ::testing::Test {
  protected:
    // The shell services are in place before the panel is created, and the menu chooser is swapped
    // before a test can right-click a bar.
    void SetUp() override
    {
        InstallAppShellServices(&m_shell);
        m_parent = MakeSplitterParent();
        ASSERT_TRUE(m_panel.CreateViewPanel(m_parent, WS_CHILD | WS_VISIBLE));
        m_panel.SetAspectLock(0.0f);
        m_panel.ResizeViewPanel(kPanelWidth, kPanelHeight);
        MoveWindow(m_panel.GetWindow(), 0, 0, kPanelWidth, kPanelHeight, FALSE);
        m_panel.ResizeViewPanel(kPanelWidth, kPanelHeight);
        m_oldChooser = SetPopupMenuChooser(AnswerSplitterMenu);
        g_menuAnswer = 0;
        g_menuTexts.clear();
    }
    // Destroys the panel before the parent window that holds it. The shell is uninstalled last,
    // but still before m_shell goes away with the fixture, so no pointer to it is left behind.
    void TearDown() override
    {
        SetPopupMenuChooser(m_oldChooser);
        m_panel.DestroyViewPanel();
        DestroyWindow(m_parent);
        InstallAppShellServices(nullptr);
    }
    SplitterSet& Set() { return m_panel.GetSplitterSet(); }
    // A mouse message to bar `index` at a point of the panel's client area.
    void Mouse(int index, UINT msg, int x, int y)
    {
        HWND bar = Set().Bar(index).window;
        // A fatal assertion leaves just this helper: the message is not sent, but the calling test
        // runs on.
        ASSERT_NE(nullptr, bar);
        POINT p = {x, y};
        // Mouse messages carry client coordinates of the window that receives them. The bar may
        // have moved since the last message, so the point is converted anew for this one.
        MapWindowPoints(m_panel.GetWindow(), bar, &p, 1);
        // SendMessageA returns after the bar has handled the message, so a test can check the
        // result at once. A move is sent without MK_LBUTTON: a bar that looked for that flag in
        // wParam would not drag here.
        SendMessageA(bar, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
    }
    // A whole drag, with the release at the point of the last move. Tests that need something to
    // happen in between send the messages themselves.
    void Drag(int index, POINT from, POINT to)
    {
        Mouse(index, WM_LBUTTONDOWN, from.x, from.y);
        Mouse(index, WM_MOUSEMOVE, to.x, to.y);
        Mouse(index, WM_LBUTTONUP, to.x, to.y);
    }
    // The centre of bar `index` in panel client pixels.
    POINT Centre(int index)
    {
        const RECT r = RectInParent(Set().Bar(index).window);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    SplitterShell m_shell;
    HWND m_parent = nullptr;
    ViewPanel m_panel;
    PopupMenuChooser m_oldChooser = nullptr;
};

// One panel goes through the layouts in turn, so bars left over from the layout before would show
// up too: kLayoutOne comes last, after a layout with three bars, and must have none.
TEST_F(SplitterBarTest, EachLayoutHasItsBarsInTheGapsBetweenItsSlots)
{
    const char kH = 'H', kV = 'V', kNone = '-';
    struct Case {
        int code;
        const char* bars; // orientation of bars 0-2
        int line;
    };
    const Case cases[] = {
        {kLayoutTwoSideBySide, "-V-", __LINE__},
        {kLayoutTwoStacked, "H--", __LINE__},
        {kLayoutThreeRightFull, "HV-", __LINE__},
        {kLayoutThreeLeftFull, "HV-", __LINE__},
        {kLayoutFour, "HV-", __LINE__},
        {kLayoutFourThreeLeft, "VHH", __LINE__},
        {kLayoutFourThreeBottom, "HVV", __LINE__},
        {kLayoutOne, "---", __LINE__},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_panel.SetViewportLayout(c.code, 1);
        for (int i = 0; i < kSplitterBarCount; ++i) {
            const SplitterBar& bar = Set().Bar(i);
            // A missing window counts as no bar, whatever orientation the entry still holds.
            const char shape = !bar.window ? kNone : bar.orientation == kSplitterHorizontal ? kH : kV;
            EXPECT_EQ(c.bars[i], shape) << "bar " << i;
            if (!bar.window)
                continue;
            EXPECT_TRUE(GetWindowLongA(bar.window, GWL_STYLE) & WS_VISIBLE);
            const RECT r = RectInParent(bar.window);
            // Measures across the bar: the height of a horizontal one, the width of a vertical
            // one.
            EXPECT_EQ(kSplitterThickness, shape == kH ? r.bottom - r.top : r.right - r.left);
            for (int v = 0; v < m_panel.GetNumViewports(); ++v) {
                const RECT slot = RectInParent(m_panel.GetLabelWindow(v));
                RECT overlap;
                // IntersectRect treats right and bottom as exclusive, so a bar may touch a slot
                // without overlapping it.
                EXPECT_FALSE(IntersectRect(&overlap, &r, &slot)) << "bar " << i << " over viewport " << v;
            }
        }
    }
    // Two stacked on the left: the horizontal bar ends where the vertical
    // one starts; one on the left: it starts there.
    m_panel.SetViewportLayout(kLayoutThreeRightFull, 1);
    EXPECT_EQ(RectInParent(Set().Bar(1).window).left, RectInParent(Set().Bar(0).window).right);
    EXPECT_EQ(0, RectInParent(Set().Bar(0).window).left);
    m_panel.SetViewportLayout(kLayoutThreeLeftFull, 1);
    // The left edges are equal, so here the horizontal bar begins under the vertical one instead
    // of beside it, unlike in the layout above.
    EXPECT_EQ(RectInParent(Set().Bar(1).window).left, RectInParent(Set().Bar(0).window).left);
    EXPECT_EQ(kPanelWidth, RectInParent(Set().Bar(0).window).right);
}

TEST_F(SplitterBarTest, DraggingABarMovesItsSplitLineWithinItsLimits)
{
    struct Case {
        int dropX;
        float fraction;
        int leftWidth; // viewport 0's width after the drop
        int line;
    };
    // Viewport 0 ends 6 pixels before the split line: 100 gives 94 and 20 gives 14. The upper
    // limit comes out at pixel 379, hence 373.
    const Case cases[] = {
        {100, 100.0f / kPanelWidth, 94, __LINE__},
        {5, 20.0f / kPanelWidth, 14, __LINE__}, // stops at the lower limit
        // And at the upper one (0.95 as a float lies just below 380 / 400).
        {395, (kPanelWidth - 20.0f) / kPanelWidth, 373, __LINE__},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_panel.SetViewportLayout(kLayoutFour, 1);
        const POINT from = Centre(1);
        const int redraws = m_shell.redraws;
        // Grabs the vertical bar at y = 50, well away from the crossing near y = 150, where the
        // horizontal line would move along with it.
        Drag(1, POINT{from.x, 50}, POINT{c.dropX, 50});
        EXPECT_FLOAT_EQ(c.fraction, Set().GetSplitterFraction(1));
        EXPECT_FLOAT_EQ(0.5f, Set().GetSplitterFraction(0));
        EXPECT_EQ(c.leftWidth, m_panel.GetViewport(0)->width);
        // Three messages, but a single redraw of the viewports.
        EXPECT_EQ(redraws + 1, m_shell.redraws);
        EXPECT_EQ(0, Set().Bar(1).dragging);
    }
}

TEST_F(SplitterBarTest, DraggingTheCrossingMovesBothLines)
{
    m_panel.SetViewportLayout(kLayoutFour, 1);
    // The vertical bar's centre, about (200, 150), also lies on the horizontal bar. The messages
    // go to bar 0, yet bar 1's line must follow: x = 100 gives 0.25 and y = 200 gives 2 / 3.
    Drag(0, Centre(1), POINT{100, 200});
    EXPECT_FLOAT_EQ(100.0f / kPanelWidth, Set().GetSplitterFraction(1));
    EXPECT_FLOAT_EQ(200.0f / kPanelHeight, Set().GetSplitterFraction(0));
    EXPECT_EQ(94, m_panel.GetViewport(0)->width);
    EXPECT_EQ(194, m_panel.GetViewport(0)->height);
}

TEST_F(SplitterBarTest, ARightClickCancelsADragOrOffersResetLayout)
{
    m_panel.SetViewportLayout(kLayoutFourThreeLeft, 1);
    const POINT from = Centre(0);
    Mouse(0, WM_LBUTTONDOWN, from.x, from.y);
    Mouse(0, WM_MOUSEMOVE, 300, from.y);
    // The right click ends the drag and must not open the menu as well. The button release that
    // follows finds no drag and must not apply x = 300.
    Mouse(0, WM_RBUTTONDOWN, 300, from.y);
    Mouse(0, WM_LBUTTONUP, 300, from.y);
    EXPECT_FLOAT_EQ(0.333f, Set().GetSplitterFraction(0));
    EXPECT_TRUE(g_menuTexts.empty());

    // The cancelled drag left the bar where it was, so the old start point still hits it. 300 /
    // 400 gives 0.75.
    Drag(0, from, POINT{300, from.y});
    // Bar 1 lies to the left of the vertical bar, so half of that bar's old x is a point along its
    // length.
    Drag(1, Centre(1), POINT{from.x / 2, 50});
    EXPECT_FLOAT_EQ(0.75f, Set().GetSplitterFraction(0));
    EXPECT_FLOAT_EQ(50.0f / kPanelHeight, Set().GetSplitterFraction(1));

    Mouse(2, WM_RBUTTONDOWN, 10, 10); // the menu closed without a choice
    EXPECT_EQ("Reset Layout", g_menuTexts);
    EXPECT_FLOAT_EQ(0.75f, Set().GetSplitterFraction(0));

    // The reset, asked for on bar 2, must bring back the default fractions of the other two bars
    // as well.
    g_menuAnswer = 1;
    Mouse(2, WM_RBUTTONDOWN, 10, 10);
    EXPECT_FLOAT_EQ(0.333f, Set().GetSplitterFraction(0));
    EXPECT_FLOAT_EQ(0.333f, Set().GetSplitterFraction(1));
    EXPECT_FLOAT_EQ(0.666f, Set().GetSplitterFraction(2));
}

// Checks viewport 0's width besides the fraction: 0.25 has to be applied to the slots again after
// the restore, not merely remembered.
TEST_F(SplitterBarTest, MaximizeAndRestoreKeepTheDraggedLines)
{
    m_panel.SetViewportLayout(kLayoutFour, 1);
    Drag(1, POINT{Centre(1).x, 50}, POINT{100, 50});
    m_panel.SetActiveViewportIndex(0);
    m_panel.ToggleMaximizeViewport();
    EXPECT_EQ(nullptr, Set().Bar(1).window);
    m_panel.ToggleMaximizeViewport();
    EXPECT_FLOAT_EQ(0.25f, Set().GetSplitterFraction(1));
    EXPECT_EQ(94, m_panel.GetViewport(0)->width);
    EXPECT_NE(nullptr, Set().Bar(1).window);
    // Another layout starts from its own defaults.
    m_panel.SetViewportLayout(kLayoutTwoSideBySide, 0);
    EXPECT_FLOAT_EQ(0.5f, Set().GetSplitterFraction(1));
}

// Works on a SplitterSet without a panel. A short bar stops 20 pixels from its neighbour's line:
// for kLayoutFourThreeLeft at height 300 the lines are at 99 (0.333) and 199 (0.666), so bar 1 may
// go up to 179 and bar 2 down to 119.
TEST(SplitterLimitsTest, LimitsKeepTwentyPixelsFromTheEdgesAndBetweenTheShortBars)
{
    struct Case {
        int code;
        // Minimum and maximum position by bar index. The {0, 0} of a layout with two bars is a
        // filler that the loop does not reach.
        int limits[3][2];
        int line;
    };
    // 400 x 300 with each code's default fractions (0.333, 0.333, 0.666
    // for the three-split codes).
    const Case cases[] = {
        {kLayoutFour, {{20, 280}, {20, 380}, {0, 0}}, __LINE__},
        {kLayoutFourThreeLeft, {{20, 380}, {20, 179}, {119, 280}}, __LINE__},
        {kLayoutFourThreeTop, {{20, 280}, {20, 246}, {153, 380}}, __LINE__},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SplitterSet set;
        // Builds with a null parent: the limits follow from the fractions and the size passed in
        // below, so no window is needed.
        set.BuildSplitterBars(c.code, nullptr);
        set.SetSplitterLimits(c.code, kPanelWidth, kPanelHeight);
        const int bars = IsThreeSplitLayout(c.code) ? 3 : 2;
        for (int i = 0; i < bars; ++i) {
            EXPECT_EQ(c.limits[i][0], set.Bar(i).minPosition) << i;
            EXPECT_EQ(c.limits[i][1], set.Bar(i).maxPosition) << i;
        }
    }
}

} // namespace

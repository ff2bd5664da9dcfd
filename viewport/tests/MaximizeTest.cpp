// Maximize and restore on a real panel with headless graphics windows:
// records move whole between indices, the one-slot layout, the click on the
// label that gives the restored viewport its activation back, and bringing
// another viewport in by its view type; a hosted window alone and the
// hosted windows' focus; and the active border's colour.
#include <viewport/ViewPanel.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/HostedSlotWindow.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <drawsy/UIColors.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Shell double whose answer is a plain field, so a test can switch animation on between two draws
// without telling the panel.
class MaximizeShell : public BatchModeShellServices {
  public:
    int GetAppAnimateMode() override { return animate; }
    int animate = 0;
};

// The colour of the active border while animating.
constexpr int kAnimateBorderUIColor = 12;

// Runs once per test in one process. After the first run RegisterClassA fails because the class
// exists, and CreateWindowExA uses the class already registered. The window is created without
// WS_VISIBLE and never shown.
HWND MakeMaximizeParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MaximizeTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// Owns the shell services and the parent window around one panel of four viewports. The 400 by 300
// size is what the expected widths, heights and positions in the tests are worked out from.
class MaximizeTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Installed before the panel exists and removed after it is destroyed, so the panel never
        // lives without these services.
        InstallAppShellServices(&m_shell);
        m_parent = MakeMaximizeParent();
        ASSERT_TRUE(m_panel.CreateViewPanel(m_parent, WS_CHILD | WS_VISIBLE));
        m_panel.SetAspectLock(0.0f);
        m_panel.ResizeViewPanel(400, 300);
        for (int i = 0; i < 4; ++i) {
            // The pointers serve as the identity of each record for Order(). The labels are copied
            // into strings, so they keep the starting text whatever the panel does later.
            m_records[i] = m_panel.GetViewport(i);
            m_labels[i] = m_panel.GetViewportLabel(i);
        }
    }
    void TearDown() override
    {
        // The panel goes before its parent, since destroying the parent would take the child
        // windows with it. After the brush test this is a second call on a panel already
        // destroyed.
        m_panel.DestroyViewPanel();
        DestroyWindow(m_parent);
        // m_shell dies with the fixture, so the installed pointer must not outlast it.
        InstallAppShellServices(nullptr);
    }
    // The records now at indices 0-3, as indices of where each started.
    std::string Order()
    {
        // Digit i names the starting index of the record now at index i. "2103" thus means that
        // records 0 and 2 have changed places. A pointer that matches no starting record adds no
        // digit, so the string comes out short and the comparison fails.
        std::string order;
        for (int i = 0; i < 4; ++i) {
            for (int start = 0; start < 4; ++start) {
                if (m_panel.GetViewport(i) == m_records[start])
                    order += static_cast<char>('0' + start);
            }
        }
        return order;
    }

    MaximizeShell m_shell;
    HWND m_parent = nullptr;
    ViewPanel m_panel;
    Viewport* m_records[4] = {};
    std::string m_labels[4];
};

TEST_F(MaximizeTest, MaximizeMovesTheActiveRecordToIndexZeroAndRestoreReactivatesItsSlot)
{
    m_panel.SetActiveViewportIndex(2);
    m_panel.ToggleMaximizeViewport();

    EXPECT_TRUE(m_panel.IsLayoutMaximized());
    EXPECT_EQ(kLayoutOne, m_panel.GetLayoutCode());
    EXPECT_EQ(1, m_panel.GetNumViewports());
    EXPECT_EQ(2, m_panel.GetMaximizedIndex());
    EXPECT_EQ("2103", Order());
    EXPECT_EQ(m_labels[2], m_panel.GetViewportLabel(0));
    // The exchange works both ways: the record that was at index 0 waits at index 2 with its own
    // label.
    EXPECT_EQ(m_labels[0], m_panel.GetViewportLabel(2));
    // The one slot fills the panel but its margins.
    EXPECT_EQ(396, m_panel.GetViewport(0)->width);
    // Both dimensions lose 4 pixels in all: 400 - 4 = 396 and 300 - 4 = 296.
    EXPECT_EQ(296, m_panel.GetViewport(0)->height);
    EXPECT_EQ(0, m_panel.GetActiveViewportIndex());

    m_panel.ToggleMaximizeViewport();

    EXPECT_FALSE(m_panel.IsLayoutMaximized());
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    EXPECT_EQ("0123", Order());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_labels[i], m_panel.GetViewportLabel(i)) << i;
    // The click on its label made the restored viewport active again.
    EXPECT_EQ(2, m_panel.GetActiveViewportIndex());
    // Back to a quarter of the panel: half of 400 is 200, less 6 for margins and the gap. A
    // viewport left at its maximized size would still be 396 wide.
    EXPECT_EQ(194, m_panel.GetViewport(2)->width);
}

// The record to maximize is already where the single slot takes it from, so only the layout code
// changes, both ways.
TEST_F(MaximizeTest, MaximizingIndexZeroMovesNothing)
{
    m_panel.SetActiveViewportIndex(0);
    m_panel.ToggleMaximizeViewport();
    EXPECT_EQ("0123", Order());
    EXPECT_EQ(kLayoutOne, m_panel.GetLayoutCode());
    m_panel.ToggleMaximizeViewport();
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    EXPECT_EQ(0, m_panel.GetActiveViewportIndex());
}

TEST_F(MaximizeTest, AViewTypeBringsInTheViewportThatShowsIt)
{
    // Start: 0 top, 1 front, 2 left, 3 perspective; viewport 2 maximized.
    struct Case {
        int viewType;
        BOOL answer;
        // Expected Order() string. Its first digit also picks the label that must be at index 0.
        const char* order;
        // Index the shown record returns to on restore, which is also the viewport that must be
        // active afterwards.
        int maximizedIndex;
        // Line of the table row, put in the trace so that a failure names its case.
        int line;
    };
    // The perspective row shows that the old exchange is undone before the new one: "2103" goes
    // back to "0123", then 0 and 3 change places to give "3120". Exchanging 0 and 3 directly in
    // "2103" would give "3102".
    const Case cases[] = {
        {kViewLeft, TRUE, "2103", 2, __LINE__},        // the maximized one shows it: nothing moves
        {kViewGrid, FALSE, "2103", 2, __LINE__},       // no viewport shows it
        {kViewPerspective, TRUE, "3120", 3, __LINE__}, // found at index 3
        {kViewTop, TRUE, "0123", 0, __LINE__},         // found at the maximized index: back in place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Every case starts from the same state: the previous pass ended restored, and this resets
        // the active index, which that pass may have left at 3 or 0.
        m_panel.SetActiveViewportIndex(2);
        m_panel.ToggleMaximizeViewport();
        EXPECT_EQ(c.answer, m_panel.ActivateMaximizedViewType(c.viewType));
        EXPECT_EQ(c.order, Order());
        EXPECT_EQ(c.maximizedIndex, m_panel.GetMaximizedIndex());
        EXPECT_EQ(0, m_panel.GetActiveViewportIndex());
        EXPECT_EQ(m_panel.GetViewportLabel(0), m_labels[c.order[0] - '0']);
        m_panel.ToggleMaximizeViewport();
        EXPECT_EQ("0123", Order());
        // The viewport brought in last gets the activation, not the one first maximized: 3 in the
        // perspective case, although 2 was active before.
        EXPECT_EQ(c.maximizedIndex, m_panel.GetActiveViewportIndex());
    }
    // Viewport 0 does show the top view here, so the refusal comes from the layout and not from a
    // failed search.
    EXPECT_FALSE(m_panel.ActivateMaximizedViewType(kViewTop)); // not maximized
}

TEST_F(MaximizeTest, APreviewShowsTheActiveViewportAloneAtItsSizeUntilItEnds)
{
    m_panel.SetActiveViewportIndex(2);
    // A changed fraction, so the last checks can see that the splitters come back as they were
    // left.
    m_panel.GetSplitterSet().SetSplitterFraction(1, 0.25f);
    m_panel.BeginPreviewLayout(160, 120);

    EXPECT_TRUE(m_panel.IsPreviewLayout());
    EXPECT_EQ(kLayoutPreview, m_panel.GetLayoutCode());
    EXPECT_EQ(1, m_panel.GetNumViewports());
    EXPECT_EQ("2103", Order());
    EXPECT_EQ(m_labels[2], m_panel.GetViewportLabel(0));
    EXPECT_EQ(0, m_panel.GetActiveViewportIndex());
    const Viewport& shown = *m_panel.GetViewport(0);
    EXPECT_EQ(160, shown.width);
    EXPECT_EQ(120, shown.height);
    RECT slot;
    GetWindowRect(m_panel.GetLabelWindow(0), &slot);
    // GetWindowRect answers in screen coordinates, while the expected corner is relative to the
    // panel. A RECT is mapped as two points, hence the 2.
    MapWindowPoints(nullptr, m_panel.GetWindow(), reinterpret_cast<POINT*>(&slot), 2);
    // The label window's corner stands for the slot's corner: (400 - 160) / 2 = 120 across and
    // (300 - 120) / 2 = 90 down.
    EXPECT_EQ((400 - 160) / 2, slot.left) << "centred";
    EXPECT_EQ((300 - 120) / 2, slot.top);

    m_panel.BeginPreviewLayout(80, 60); // already in preview: nothing
    EXPECT_EQ(160, m_panel.GetViewport(0)->width);

    // One end is enough after two begins: previews do not nest.
    m_panel.EndPreviewLayout();
    EXPECT_FALSE(m_panel.IsPreviewLayout());
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    EXPECT_EQ("0123", Order());
    EXPECT_EQ(2, m_panel.GetActiveViewportIndex());
    EXPECT_FLOAT_EQ(0.25f, m_panel.GetSplitterSet().GetSplitterFraction(1));
    m_panel.EndPreviewLayout(); // not in preview: nothing
    EXPECT_EQ("0123", Order());
}

} // namespace

namespace {

// The active viewport's border as drawn into a bitmap of the panel's size.
COLORREF ActiveBorderPixel(ViewPanel& panel, int index)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, panel.GetWidth(), panel.GetHeight());
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    panel.DrawViewportBorders(dc);
    const Viewport& vp = *panel.GetViewport(index);
    // One pixel left of the viewport and halfway down its side, which is on the border and clear
    // of the corners. It must be read while the bitmap is still selected.
    const COLORREF pixel = GetPixel(dc, vp.x - 1, vp.y + vp.height / 2);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixel;
}

using PanelBorderTest = MaximizeTest;

// The alias gives these tests a suite name of their own on the same fixture.
TEST_F(PanelBorderTest, TheActiveBorderTakesTheAnimateColourWhileAnimating)
{
    m_panel.SetActiveViewportIndex(1);
    const COLORREF still = ActiveBorderPixel(m_panel, 1);
    // Nothing but this flag changes between the draws, so the panel has to ask for the mode when
    // it draws.
    m_shell.animate = 1;
    const COLORREF animating = ActiveBorderPixel(m_panel, 1);
    EXPECT_EQ(UIColorToRGB(GetUIColor(kAnimateBorderUIColor)), animating);
    // Without this, the test would also pass if the border had the animate colour all the time.
    EXPECT_NE(still, animating);
}

} // namespace

namespace {

// Counts every call, whichever viewport it names.
class InvalidationCount : public NeutralViewportServices {
  public:
    void InvalidateViewport(Viewport*, int) override { ++count; }
    int count = 0;
};

using PanelWindowTest = MaximizeTest;

TEST_F(PanelWindowTest, TheEndOfASizeMoveMarksEveryViewportAndStaticsShareOneBrush)
{
    InvalidationCount invalidations;
    // Installed after SetUp, so calls made while the panel was created and sized are not counted.
    InstallViewportServices(&invalidations);
    SendMessageA(m_panel.GetWindow(), WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_EQ(0, invalidations.count);
    SendMessageA(m_panel.GetWindow(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(4, invalidations.count);
    // The counter is a local object and TearDown still uses the panel, so it is uninstalled before
    // the test returns.
    InstallViewportServices(nullptr);

    // One brush for every static control, released with the panel.
    const LRESULT first = SendMessageA(m_panel.GetWindow(), WM_CTLCOLORSTATIC, 0, 0);
    const LRESULT second = SendMessageA(m_panel.GetWindow(), WM_CTLCOLORSTATIC, 0, 0);
    EXPECT_NE(0, first);
    EXPECT_EQ(first, second);
    LOGBRUSH brush = {};
    // GetObjectA returns 0 for a handle that is no longer a GDI object, so the same call shows the
    // brush alive here and gone after the panel is destroyed.
    ASSERT_NE(0, GetObjectA(reinterpret_cast<HBRUSH>(first), sizeof brush, &brush));
    m_panel.DestroyViewPanel();
    EXPECT_EQ(0, GetObjectA(reinterpret_cast<HBRUSH>(first), sizeof brush, &brush));
}

} // namespace

namespace {

// Reads the window's own style bit. IsWindowVisible also needs every parent to be visible, so it
// would answer FALSE for all windows under the hidden test parent.
BOOL ShownStyle(HWND window)
{
    return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A hosted window with a window of its own that counts the panel's
// placement message, and an activation the panel can read and change.
class FakeHostedSlot : public HostedSlotWindow {
  public:
    // The window starts hidden, without WS_VISIBLE, until ShowViewport. The object pointer is
    // stored only after creation, so messages sent during CreateWindowExA reach Proc with a null
    // self.
    FakeHostedSlot(HWND panel, int serial) : m_serial(serial)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FakeHostedSlotWindow";
        RegisterClassA(&wc);
        m_window =
            CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 10, 10, panel, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~FakeHostedSlot() override { DestroyWindow(m_window); }
    void DrawViewportBorder(HDC) override {}
    // Only records the rectangle, with width and height turned into right and bottom; the real
    // window stays 10 by 10. Tests must read rect, not the window's size.
    void SetViewportPosition(int x, int y, int width, int height) override { rect = {x, y, x + width, y + height}; }
    void ShowViewport() override { ShowWindow(m_window, SW_SHOWNA); }
    void HideViewport() override { ShowWindow(m_window, SW_HIDE); }
    // The test's main window is never shown: the window's own style says.
    BOOL IsViewportVisible() override { return ShownStyle(m_window); }
    int GetViewType() override { return kViewTypeTrackView; }
    int GetHostedSerial() override { return m_serial; }
    const char* GetHostedName() override { return "Track View"; }
    void DeactivateHosted() override { active = FALSE; }
    BOOL IsHostedActive() override { return active; }
    void SetHostedActive(BOOL on) override { active = on; }
    HWND GetHostedHwnd() override { return m_window; }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<FakeHostedSlot*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message == kHostedMsgPlacedInSlot)
            ++self->placedMessages;
        return DefWindowProcA(window, message, wParam, lParam);
    }

    BOOL active = FALSE;
    RECT rect = {};
    int placedMessages = 0;

  private:
    int m_serial;
    HWND m_window = nullptr;
};

// Starts out playing. Stopping clears the flag, so a caller that asks first will stop playback
// once.
class PlayingModes : public NeutralModeServices {
  public:
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStopAnimPlayback() override
    {
        playing = FALSE;
        ++stops;
    }
    BOOL playing = TRUE;
    int stops = 0;
};

using HostedWindowTest = MaximizeTest;

TEST_F(HostedWindowTest, AHostedWindowMaximizesAloneAndComesBackIntoItsSlot)
{
    PlayingModes modes;
    InstallModeServices(&modes);
    auto* track = new FakeHostedSlot(m_panel.GetWindow(), 7);
    auto* other = new FakeHostedSlot(m_panel.GetWindow(), 9);
    m_panel.SetSlotWindow(1, track);
    m_panel.SetSlotWindow(2, other);
    EXPECT_EQ(1, track->placedMessages);
    // Kept from before maximizing, to check that the window comes back to exactly this place.
    const RECT slotRect = track->rect;
    HWND panel = m_panel.GetWindow();

    // An unknown serial changes nothing (playback still stops).
    SendMessageA(panel, kPanelMsgMaximizeHosted, 42, 0);
    EXPECT_FALSE(m_panel.IsHostedWindowMaximized());
    EXPECT_EQ(1, modes.stops);

    // The WPARAM is the hosted window's serial, not a slot index: 7 is track.
    SendMessageA(panel, kPanelMsgMaximizeHosted, 7, 0);
    EXPECT_TRUE(m_panel.IsHostedWindowMaximized());
    EXPECT_EQ(kLayoutOne, m_panel.GetLayoutCode());
    // The hosted window takes the only slot, so no viewport is left in the layout.
    EXPECT_EQ(0, m_panel.GetNumViewports());
    EXPECT_TRUE(track->IsViewportVisible());
    EXPECT_TRUE(track->active);
    EXPECT_FALSE(other->IsViewportVisible());
    EXPECT_GT(track->rect.right - track->rect.left, slotRect.right - slotRect.left);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(ShownStyle(m_panel.GetViewport(i)->gw->getHWnd())) << i;
    // The viewport maximize waits while a hosted window is alone.
    m_panel.ToggleMaximizeViewport();
    EXPECT_FALSE(ShownStyle(m_panel.GetViewport(0)->gw->getHWnd()));

    // The same message with the same serial works as a toggle and restores the layout.
    SendMessageA(panel, kPanelMsgMaximizeHosted, 7, 0);
    EXPECT_FALSE(m_panel.IsHostedWindowMaximized());
    EXPECT_FALSE(m_panel.IsLayoutMaximized());
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    // Hosted windows hold two of the four slots, which leaves two for viewports.
    EXPECT_EQ(2, m_panel.GetNumViewports());
    EXPECT_TRUE(EqualRect(&slotRect, &track->rect));
    EXPECT_TRUE(other->IsViewportVisible());
    EXPECT_TRUE(ShownStyle(m_panel.GetViewport(1)->gw->getHWnd()));
    // modes is local, so it is removed before it goes out of scope.
    InstallModeServices(nullptr);
}

TEST_F(HostedWindowTest, ClicksOnThePanelAndOtherHostedWindowsTakeTheFocusAway)
{
    auto* first = new FakeHostedSlot(m_panel.GetWindow(), 3);
    auto* second = new FakeHostedSlot(m_panel.GetWindow(), 4);
    // The first argument counts viewports, not slots. Once slot 0 is hosted, viewport 1 sits in
    // slot 2, which is why the lookups below answer 2 for second.
    m_panel.SetSlotWindow(0, first);
    m_panel.SetSlotWindow(1, second); // viewport 1 now shows in slot 2
    HWND panel = m_panel.GetWindow();
    EXPECT_EQ(-1, m_panel.FindFocusedHostedIndex());
    EXPECT_EQ(nullptr, m_panel.FindFocusedHostedHwnd());

    first->active = second->active = TRUE;
    // With two hosted windows active, the lowest slot wins.
    EXPECT_EQ(0, m_panel.FindFocusedHostedIndex());
    // The WPARAM is the serial of the window that keeps its activation: 4 spares second and clears
    // first.
    SendMessageA(panel, kPanelMsgDeactivateOthers, 4, 0);
    EXPECT_FALSE(first->active);
    EXPECT_TRUE(second->active);
    EXPECT_EQ(2, m_panel.FindFocusedHostedIndex());
    EXPECT_EQ(second->GetHostedHwnd(), m_panel.FindFocusedHostedHwnd());

    // Imitates a left click in the panel's client area: the top-level window goes in WPARAM, the
    // hit test and mouse message in LPARAM.
    SendMessageA(panel, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_parent), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_FALSE(second->active);
    EXPECT_EQ(-1, m_panel.FindFocusedHostedIndex());

    int slot = -1;
    EXPECT_EQ(second, m_panel.FindHostedWindowByHwnd(second->GetHostedHwnd(), &slot));
    EXPECT_EQ(2, slot);
    // The panel's own window is not a hosted one. The failed search also overwrites the slot,
    // which held 2, with -1.
    EXPECT_EQ(nullptr, m_panel.FindHostedWindowByHwnd(panel, &slot));
    EXPECT_EQ(-1, slot);

    // Maximizing a viewport takes the focus from the hosted windows too.
    first->active = TRUE;
    m_panel.SetActiveViewportIndex(0);
    m_panel.ToggleMaximizeViewport();
    EXPECT_FALSE(first->active);
}

} // namespace

// The viewport panel on a plain parent window, with real headless graphics
// windows: its slot bookkeeping, lookups, activation, layout and default
// views.
#include <viewport/DefaultViews.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportMagnifier.h>
#include <viewport/ViewportSubsystem.h>

#include <services/HostedSlotWindow.h>
#include <services/neutral/NeutralViewportServices.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>

#include <baskel/Assert.h>
#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>
#include <drawsy/testing/RecordingGW.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Answers batch mode, so panels get headless windows, and lets a test set the redraw-disable count
// and see how often the panel asked for a full redraw. The members are public because tests change
// them while the panel is running.
class BatchShell : public NeutralAppShellServices {
  public:
    BOOL IsAppBatchMode() override { return m_batch; }
    int GetSceneRedrawDisableCount() override { return m_redrawDisableCount; }
    void RedrawAllViewports() override { ++m_redrawAllCalls; }
    BOOL m_batch = TRUE;
    int m_redrawDisableCount = 0;
    int m_redrawAllCalls = 0;
};

// A hosted window that records where the panel puts it.
class FakeHostedWindow : public HostedSlotWindow {
  public:
    // The counter belongs to the test and must outlive the window. It is the only way to see the
    // deletion, since the panel owns a window handed to SetSlotWindow and the pointer is dead
    // afterwards.
    explicit FakeHostedWindow(int* deleted = nullptr) : m_deleted(deleted) {}
    ~FakeHostedWindow() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    void DrawViewportBorder(HDC) override {}
    // Stores edges instead of a size, so tests compare m_rect.left and m_rect.top directly with
    // slot coordinates.
    void SetViewportPosition(int x, int y, int width, int height) override { m_rect = {x, y, x + width, y + height}; }
    void ShowViewport() override { m_visible = TRUE; }
    void HideViewport() override { m_visible = FALSE; }
    BOOL IsViewportVisible() override { return m_visible; }
    int GetViewType() override { return kViewTypeTrackView; }
    int GetHostedSerial() override { return 0; }
    const char* GetHostedName() override { return ""; }
    void DeactivateHosted() override {}
    BOOL IsHostedActive() override { return FALSE; }
    void SetHostedActive(BOOL) override {}
    HWND GetHostedHwnd() override { return nullptr; }

    RECT m_rect = {};
    BOOL m_visible = FALSE;
    int* m_deleted;
};

// Registering the class again in later tests fails because the name exists; the window is made
// from the existing class all the same, so the result is ignored.
HWND MakeParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewPanelTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

class ViewPanelTest : public ::testing::Test {
  protected:
    // The shell goes in before the panel is created, because batch mode is asked for at that
    // point. The assert count is reset last, so tests start from zero whatever creation may have
    // reported.
    void SetUp() override
    {
        InstallAppShellServices(&m_shell);
        m_parent = MakeParent();
        ASSERT_TRUE(m_panel.CreateViewPanel(m_parent, WS_CHILD | WS_VISIBLE));
        // Without an aspect lock the layout uses the full 400 x 300 area, which the coordinates in
        // the tests below rely on.
        m_panel.SetAspectLock(0.0f);
        m_panel.ResizeViewPanel(400, 300);
        m_previousHook = SetAssertHook(CountReport);
        ResetAssertCount();
    }
    // The panel is destroyed before its parent window, and the shell is uninstalled last, so the
    // panel can still reach it during its own clean-up.
    void TearDown() override
    {
        SetAssertHook(m_previousHook);
        m_panel.DestroyViewPanel();
        DestroyWindow(m_parent);
        InstallAppShellServices(nullptr);
    }
    // The body is empty on purpose: the tests read the number of reports from GetAssertCount, not
    // from this hook.
    static void CountReport(int, const char*) {}

    BatchShell m_shell;
    HWND m_parent = nullptr;
    ViewPanel m_panel;
    AssertHook m_previousHook = nullptr;
};

// The default order ties slot to view: 0 top, 1 front, 2 left, 3 perspective. Later tests use
// these indexes without checking them again.
TEST_F(ViewPanelTest, StartsWithFourDefaultViewsInTwoByTwo)
{
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    EXPECT_EQ(4, m_panel.GetNumViewports());
    const int expectedTypes[] = {kViewTop, kViewFront, kViewLeft, kViewPerspective};
    const char* expectedLabels[] = {"Top", "Front", "Left", "Perspective"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, m_panel.GetViewport(i)->gw);
        EXPECT_EQ(expectedTypes[i], m_panel.GetViewport(i)->viewType);
        EXPECT_STREQ(expectedLabels[i], m_panel.GetViewportLabel(i));
    }
    // The perspective view starts at display level 0, while the top view starts in wireframe.
    EXPECT_EQ(0, m_panel.GetViewport(3)->displayLevel);
    EXPECT_EQ(kDisplayLevelWireframe, m_panel.GetViewport(0)->displayLevel);
    m_panel.SetActiveViewportIndex(3);
    EXPECT_EQ(3, m_panel.GetActiveViewportIndex());
    EXPECT_EQ(m_panel.GetViewport(3), m_panel.GetActiveViewport());
}

// The nodes keep the rectangle they last covered in each viewport under the
// viewport's slot, and damage it when they move: a viewport outside the
// panel's slots keeps none, and a moved node's old place stayed drawn.
TEST_F(ViewPanelTest, EachViewportCarriesItsOwnSlotAndRedrawBit)
{
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, m_panel.GetViewport(i)->panelSlot);
        // The redraw bit follows from the slot: slot 0 has bit 1, slot 3 has bit 8.
        EXPECT_EQ(1 << i, m_panel.GetViewport(i)->maskBit);
    }
}

TEST_F(ViewPanelTest, LaysTheSlotsOutAndFollowsTheWindowSize)
{
    // Slot 0 and slot 3 of a 400 x 300 two-by-two area.
    Viewport* vp0 = m_panel.GetViewport(0);
    Viewport* vp3 = m_panel.GetViewport(3);
    // Across the width there is a margin of 2, a viewport of 194, a gap of 8, a second viewport of
    // 194 and a margin of 2, which makes 400. Slot 3 thus starts at 2 + 194 + 8 = 204; vertically
    // the same sum with 144 gives 154.
    EXPECT_EQ(2, vp0->x);
    EXPECT_EQ(2, vp0->y);
    EXPECT_EQ(194, vp0->width);
    EXPECT_EQ(144, vp0->height);
    EXPECT_EQ(204, vp3->x);
    EXPECT_EQ(154, vp3->y);
    RECT label;
    GetWindowRect(m_panel.GetLabelWindow(3), &label);
    // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points from the
    // screen (null) to the panel makes it comparable with the viewport's own position.
    MapWindowPoints(nullptr, m_panel.GetWindow(), reinterpret_cast<POINT*>(&label), 2);
    EXPECT_EQ(204, label.left);
    EXPECT_EQ(154, label.top);
    EXPECT_EQ(194, label.right - label.left);

    // WM_SIZE lays the panel out for its new client size.
    MoveWindow(m_panel.GetWindow(), 0, 0, 200, 100, FALSE);
    EXPECT_EQ(200, m_panel.GetWidth());
    // The same margins and gap at the new width: (200 - 4 - 8) / 2 = 94.
    EXPECT_EQ(94, vp0->width);
}

// Viewport indexes and slot numbers are the same only while no slot is hosted. With slot 1 taken,
// viewports 0, 1 and 2 sit in slots 0, 2 and 3, and code that mixes the two numbers up addresses
// the wrong view.
TEST_F(ViewPanelTest, HostedSlotShiftsTheViewportsToTheFreeSlots)
{
    Viewport* formerViewport1 = m_panel.GetViewport(1);
    // Not deleted here: the panel owns the window from SetSlotWindow on and deletes it when the
    // slot is given up. After RemoveSlotWindow the pointer must not be used.
    auto* hosted = new FakeHostedWindow();
    m_panel.SetSlotWindow(1, hosted);

    EXPECT_EQ(3, m_panel.GetNumViewports());
    EXPECT_EQ(0, m_panel.GetViewportOfSlot(0));
    EXPECT_EQ(1, m_panel.GetViewportOfSlot(2));
    EXPECT_EQ(2, m_panel.GetViewportOfSlot(3));
    EXPECT_EQ(2, m_panel.GetSlotOfViewport(1));
    // The displaced viewport is not destroyed but moved to the end of the order, index 3, past the
    // three that are shown. That is how removing the hosted window can bring it back at index 1.
    EXPECT_EQ(formerViewport1, m_panel.GetViewport(3));
    EXPECT_EQ(hosted, m_panel.GetSlotObject(1));
    // The hosted window got slot 1's rectangle and is shown.
    EXPECT_EQ(204, hosted->m_rect.left);
    EXPECT_EQ(2, hosted->m_rect.top);
    EXPECT_TRUE(hosted->m_visible);

    m_panel.RemoveSlotWindow(1);
    EXPECT_EQ(4, m_panel.GetNumViewports());
    EXPECT_EQ(formerViewport1, m_panel.GetViewport(1));
    EXPECT_EQ(0, GetAssertCount());
}

// The two-slot layout has no slot 3, so the window hosted there is deleted, not kept for a later
// layout. Viewport 2 is active but no longer shown either, which forces a new active viewport.
TEST_F(ViewPanelTest, DroppedSlotsLoseTheirHostedWindows)
{
    int deleted = 0;
    m_panel.SetSlotWindow(3, new FakeHostedWindow(&deleted));
    m_panel.SetActiveViewportIndex(2);
    m_panel.SetViewportLayout(kLayoutTwoSideBySide, 0);
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(2, m_panel.GetNumViewports());
    // The active viewport is no longer shown: viewport 0 takes over.
    EXPECT_EQ(0, m_panel.GetActiveViewportIndex());
}

// The two lookups differ on a miss. FindViewportIndex answers -1 for a window that belongs to no
// viewport, while FindViewport falls back to the active viewport: number 0 at first, number 2 once
// that one is active.
TEST_F(ViewPanelTest, FindsViewportsByTheirWindowsOnly)
{
    EXPECT_EQ(2, m_panel.FindViewportIndex(m_panel.GetLabelWindow(2)));
    EXPECT_EQ(1, m_panel.FindViewportIndex(m_panel.GetViewport(1)->gw->getHWnd()));
    EXPECT_EQ(-1, m_panel.FindViewportIndex(m_parent));
    EXPECT_EQ(m_panel.GetViewport(0), m_panel.FindViewport(m_parent));
    m_panel.SetActiveViewportIndex(2);
    EXPECT_EQ(m_panel.GetViewport(2), m_panel.FindViewport(nullptr));
}

TEST_F(ViewPanelTest, ActivatingADisabledViewportHandsItTheLabelArea)
{
    Viewport* vp = m_panel.GetViewport(1);
    // Set directly on the viewport, so that activation meets a disabled one.
    vp->enabled = 0;
    m_panel.SetActiveViewportIndex(1);
    EXPECT_EQ(1, m_panel.GetActiveViewportIndex());
    // With a null rectangle the call only answers whether a label area is set. It is set on
    // activation and taken back when another viewport becomes active.
    EXPECT_EQ(1, vp->gw->getLabelArea(nullptr));
    m_panel.SetActiveViewportIndex(2);
    EXPECT_EQ(0, vp->active);
    EXPECT_EQ(0, vp->gw->getLabelArea(nullptr));
    // An enabled viewport keeps drawing its own label.
    EXPECT_EQ(0, m_panel.GetViewport(2)->gw->getLabelArea(nullptr));
}

// Each of the seven calls below has an argument out of range and must report once, which gives the
// count of 7. Lookups answer -1 or null, and the setters leave the state as it was, so the layout
// stays kLayoutFour.
TEST_F(ViewPanelTest, IndexesOutsideTheSlotsAreReportedAndAnswerNeutrally)
{
    EXPECT_EQ(-1, m_panel.GetViewportOfSlot(4));
    EXPECT_EQ(-1, m_panel.GetViewportOfSlot(-1));
    EXPECT_EQ(-1, m_panel.GetSlotOfViewport(4));
    EXPECT_EQ(nullptr, m_panel.GetViewport(4));
    EXPECT_EQ(nullptr, m_panel.GetSlotObject(-2));
    m_panel.SetActiveViewportIndex(5);
    m_panel.SetViewportLayout(0x75, 1);
    EXPECT_EQ(7, GetAssertCount());
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
}

// The factor moves in steps of 0.5 between 1 and 4, and the centre in steps of 0.5 / factor
// between 0 and 1. At factor 2, right takes 0.5 to 0.75, while 0.875 + 0.25 = 1.125 is held at 1.
// Up raises y and down lowers it.
TEST_F(ViewPanelTest, MagnifierStepsStayWithinTheirLimits)
{
    Viewport& vp = *m_panel.GetViewport(0);
    struct Case {
        const char* what;
        float f, x, y;
        int command;
        float wantF, wantX, wantY;
    };
    // Not-a-number values stand for damaged parameters: the factor is mended to 1 and the position
    // to 0, even by a command that moves nothing.
    const float nan = std::nanf("");
    const Case cases[] = {
        {"more at 4 stays 4", 4.0f, 0.5f, 0.5f, 367, 4.0f, 0.5f, 0.5f},
        {"less at 1 stays 1", 1.0f, 0.5f, 0.5f, 366, 1.0f, 0.5f, 0.5f},
        {"more", 2.0f, 0.5f, 0.5f, 367, 2.5f, 0.5f, 0.5f},
        {"right by a quarter at factor 2", 2.0f, 0.5f, 0.5f, 365, 2.0f, 0.75f, 0.5f},
        {"right stops at 1", 2.0f, 0.875f, 0.5f, 365, 2.0f, 1.0f, 0.5f},
        {"left stops at 0", 2.0f, 0.125f, 0.5f, 364, 2.0f, 0.0f, 0.5f},
        {"up", 2.0f, 0.5f, 0.5f, 362, 2.0f, 0.5f, 0.75f},
        {"down by half at factor 1", 1.0f, 0.5f, 0.75f, 363, 1.0f, 0.5f, 0.25f},
        {"another command only mends the values", nan, 0.5f, nan, 999, 1.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        // Each case sets all three values itself, so the order of the cases does not matter.
        SetViewportMagnifyParams(vp, c.f, c.x, c.y);
        MagnifyCommand(vp, c.command);
        EXPECT_FLOAT_EQ(c.wantF, GetViewportMagnifyParam(vp, 0)) << c.what;
        EXPECT_FLOAT_EQ(c.wantX, GetViewportMagnifyParam(vp, 1)) << c.what;
        EXPECT_FLOAT_EQ(c.wantY, GetViewportMagnifyParam(vp, 2)) << c.what;
    }
    EXPECT_EQ(0, GetAssertCount());
    // Only 0 (factor), 1 (x) and 2 (y) are valid parameter numbers. Another one answers 0 and is
    // reported, which is why the count is checked on both sides of this line.
    EXPECT_FLOAT_EQ(0.0f, GetViewportMagnifyParam(vp, 3));
    EXPECT_EQ(1, GetAssertCount());
}

TEST_F(ViewPanelTest, TheMagnifierScalesItsSlotWindowOnlyWhenTheGraphicsWindowHasOne)
{
    Viewport& vp = *m_panel.GetViewport(1);
    // This DC is held for the whole test, and the graphics mode and transform that the panel sets
    // are read back through it.
    HDC dc = GetDC(m_panel.GetLabelWindow(1));
    ASSERT_NE(nullptr, dc);
    auto transform = [&] {
        XFORM xf{};
        GetWorldTransform(dc, &xf);
        return xf;
    };
    // Without a magnifier in the graphics window it stays off.
    SetViewportMagnify(vp, 1);
    // Switching on is refused as a whole when the window has no magnifier: the viewport's flag,
    // the graphics window and the DC's mode all stay as they were.
    EXPECT_EQ(0, vp.magnifyOn);
    EXPECT_EQ(0, vp.gw->getMagnifier(nullptr, nullptr, nullptr));
    EXPECT_EQ(GM_COMPATIBLE, GetGraphicsMode(dc));

    // Forces the capability on for all graphics windows. The setting is global, so it is handed
    // back with -1 at the end of the test.
    SetGWSupportOverride(kGWCapMagnifier, 1);
    // The size is written straight into the viewport, without a layout, so the expected offsets
    // can be worked out from 400 x 300.
    vp.width = 400;
    vp.height = 300;
    SetViewportMagnifyParams(vp, 2.0f, 0.5f, 0.5f);
    SetViewportMagnify(vp, 1);
    EXPECT_EQ(1, vp.magnifyOn);
    float factor = 0.0f;
    EXPECT_EQ(1, vp.gw->getMagnifier(&factor, nullptr, nullptr));
    EXPECT_FLOAT_EQ(2.0f, factor);
    EXPECT_EQ(GM_ADVANCED, GetGraphicsMode(dc));
    XFORM xf = transform();
    // The scale grows by 0.3937 for each unit of factor above 1, so factor 2 gives 1.3937. The
    // horizontal offset is -(scale - 1) * width * x = -0.3937 * 400 * 0.5 = -78.74, which keeps
    // the chosen centre in place.
    EXPECT_NEAR(1.3937008f, xf.eM11, 1e-5f);
    EXPECT_NEAR(1.3937008f, xf.eM22, 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, xf.eM12);
    EXPECT_NEAR(-78.74016f, xf.eDx, 1e-3f);
    EXPECT_NEAR(-59.05512f, xf.eDy, 1e-3f);
    // New parameters reach the window at once; the other slots stay plain.
    SetViewportMagnifyParams(vp, 3.0f, 0.0f, 1.0f);
    xf = transform();
    EXPECT_NEAR(1.7874016f, xf.eM11, 1e-5f);
    // Both offsets vanish at x 0 and y 1, because y is measured upwards: the vertical offset uses
    // 1 - y, while window coordinates grow downwards.
    EXPECT_FLOAT_EQ(0.0f, xf.eDx);
    EXPECT_FLOAT_EQ(0.0f, xf.eDy);
    HDC other = GetDC(m_panel.GetLabelWindow(0));
    EXPECT_EQ(GM_COMPATIBLE, GetGraphicsMode(other));
    ReleaseDC(m_panel.GetLabelWindow(0), other);

    SetViewportMagnify(vp, 0);
    EXPECT_EQ(0, vp.magnifyOn);
    // The transform has to be the identity again before the mode can change, since GDI refuses to
    // go back to GM_COMPATIBLE while any other world transform is set.
    xf = transform();
    EXPECT_FLOAT_EQ(1.0f, xf.eM11);
    EXPECT_FLOAT_EQ(0.0f, xf.eDx);
    EXPECT_EQ(GM_COMPATIBLE, GetGraphicsMode(dc));
    SetGWSupportOverride(kGWCapMagnifier, -1);
    ReleaseDC(m_panel.GetLabelWindow(1), dc);
}

// The driver type comes from the batch answer that BatchShell gave during SetUp.
TEST_F(ViewPanelTest, BatchPanelUsesHeadlessWindows)
{
    EXPECT_EQ(kGWDriverNull, m_panel.GetDriverType());
}

// What the panel's paint asks of the command modes and the viewport set.
class PaintModes : public NeutralModeServices {
  public:
    int ModeStackGetTopID() override { return m_topId; }
    BOOL CmdIsAnimPlaying() override { return m_playing; }
    int m_topId = 0;
    BOOL m_playing = FALSE;
};

// Starts at -1, so "not told" can be distinguished from being told 0.
class NeedRedrawRecorder : public NeutralViewportServices {
  public:
    void SetViewportsNeedRedraw(int on) override { m_needRedraw = on; }
    int m_needRedraw = -1;
};

// The paint decides in a fixed order. If redraws are held off it fills the background and marks
// the viewports as needing a redraw. Otherwise playback asks for nothing, and only then can a
// full-redraw driver or mode 205 cause a redraw of all viewports. With count 2, capability 1 and
// mode 205 the first rule wins: no redraw call, and the mark is 1.
TEST_F(ViewPanelTest, PaintFillsWhileRedrawsAreHeldOffAndRedrawsWhatTheCacheCannotShow)
{
    struct Case {
        const char* name;
        int disableCount;
        int fullRedrawCapability;
        int topModeId;
        BOOL playing;
        int redrawAllCalls;
        int needRedraw;
    };
    const Case cases[] = {
        {"cached images", 0, 0, 0, FALSE, 0, -1},
        {"redraws held off", 1, 0, 0, FALSE, 0, 1},
        {"held off wins over a full-redraw driver", 2, 1, 205, FALSE, 0, 1},
        {"full-redraw driver", 0, 1, 0, FALSE, 1, -1},
        {"redraw-following mode", 0, 0, 205, FALSE, 1, -1},
        {"other mode", 0, 0, 204, FALSE, 0, -1},
        {"playback draws its own frames", 0, 1, 205, TRUE, 0, -1},
    };
    // A colour of its own, so the flat fill can be told from anything else.
    Point3 flat(1.0f, 0.0f, 1.0f);
    // Colour components of 1, 0 and 1 come back from GetPixel as RGB(255, 0, 255), the value
    // compared below.
    SetUIColor(kUIColorViewportBackground, flat);
    // The panel lays itself out for this size when the window gets it.
    MoveWindow(m_panel.GetWindow(), 0, 0, 400, 300, FALSE);
    // Shown in the screen's far corner, and only while painting, to keep out
    // of the way of tests that look at the screen at the same time.
    SetWindowPos(m_parent, HWND_BOTTOM, GetSystemMetrics(SM_CXSCREEN) - 440, GetSystemMetrics(SM_CYSCREEN) - 360, 440,
                 360, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The gap between the top two slots that no border covers.
    const POINT gap = {199, 70};
    // The gap point at x 199 lies between the end of slot 0 at 196 and the start of slot 1 at 204,
    // so no viewport image covers it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders live for one case only, so they are uninstalled at the end of the loop
        // body, before they go out of scope.
        PaintModes modes;
        modes.m_topId = c.topModeId;
        modes.m_playing = c.playing;
        NeedRedrawRecorder viewports;
        InstallModeServices(&modes);
        InstallViewportServices(&viewports);
        SetGWSupportOverride(kGWCapFullRedrawOnRepaint, c.fullRedrawCapability);
        m_shell.m_redrawDisableCount = c.disableCount;
        m_shell.m_redrawAllCalls = 0;
        HDC dc = GetDC(m_panel.GetWindow());
        // Blackens the test pixel first, so a fill left over from an earlier case cannot be taken
        // for one made by this paint.
        SetPixel(dc, gap.x, gap.y, RGB(0, 0, 0));

        // RDW_UPDATENOW has the paint handled before the call returns, so the counters and the
        // pixel can be checked straight away.
        RedrawWindow(m_panel.GetWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

        EXPECT_EQ(c.redrawAllCalls, m_shell.m_redrawAllCalls);
        EXPECT_EQ(c.needRedraw, viewports.m_needRedraw);
        // Checked both ways: the fill must appear when redraws are held off and must be absent in
        // every other case.
        EXPECT_EQ(c.disableCount != 0, GetPixel(dc, gap.x, gap.y) == RGB(255, 0, 255));
        ReleaseDC(m_panel.GetWindow(), dc);
        SetGWSupportOverride(kGWCapFullRedrawOnRepaint, -1);
        InstallViewportServices(nullptr);
        InstallModeServices(nullptr);
    }
    ShowWindow(m_parent, SW_HIDE);
    // The colour table is shared by the whole process, so the default goes back in for later
    // tests.
    Point3 original = GetDefaultUIColor(kUIColorViewportBackground);
    SetUIColor(kUIColorViewportBackground, original);
}

bool NearlyEqual(const Matrix3& a, const Matrix3& b)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (std::fabs(a.GetRow(r)[c] - b.GetRow(r)[c]) > 1e-5f)
                return false;
        }
    }
    return true;
}

TEST(DefaultViewsTest, FixedViewsLookAlongTheirAxes)
{
    // The view TM's third column is the view's z axis in world space: a view
    // looks down its negative z, so the column holds minus the direction of
    // sight as seen from the world.
    struct Case {
        int type;
        Point3 towardViewer;
    };
    // The vectors point from the scene to the viewer. The front view has (0, -1, 0): the viewer
    // stands on the negative y side and looks towards positive y.
    const Case cases[] = {
        {kViewTop, {0, 0, 1}},  {kViewBottom, {0, 0, -1}}, {kViewFront, {0, -1, 0}},
        {kViewBack, {0, 1, 0}}, {kViewLeft, {-1, 0, 0}},   {kViewRight, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Viewport vp;
        SetFixedView(vp, c.type, 0);
        EXPECT_EQ(c.type, vp.viewType);
        EXPECT_EQ(0, vp.perspective);
        EXPECT_FLOAT_EQ(1.0f, vp.zoom);
        // Collects the column from the first three rows; row 3 is the translation and says nothing
        // about direction.
        const Point3 z(vp.worldToView.GetRow(0)[2], vp.worldToView.GetRow(1)[2], vp.worldToView.GetRow(2)[2]);
        EXPECT_NEAR(c.towardViewer.x, z.x, 1e-5f);
        EXPECT_NEAR(c.towardViewer.y, z.y, 1e-5f);
        EXPECT_NEAR(c.towardViewer.z, z.z, 1e-5f);
    }
    Viewport top;
    SetFixedView(top, kViewTop, 0);
    // The top view already looks along the world axes, so its matrix must equal a
    // default-constructed Matrix3, which also rules out a rotation about the line of sight.
    EXPECT_TRUE(NearlyEqual(Matrix3(), top.worldToView));
}

TEST(DefaultViewsTest, PerspectiveViewLooksAtTheOriginFromAbove)
{
    Viewport vp;
    // The size has to be set before the view, because the projection takes its aspect ratio from
    // it: 200 / 100 gives the 2.0 expected in projWords[1].
    vp.SetViewportPosition(0, 0, 200, 100);
    SetPerspUserView(vp, GetDefaultPerspectiveTM(), kDefaultPerspFOV, kDefaultPerspDistance);
    EXPECT_EQ(kViewPerspective, vp.viewType);
    EXPECT_EQ(1, vp.perspective);
    EXPECT_FLOAT_EQ(250.0f, vp.focalDist);
    EXPECT_FLOAT_EQ(2.0f, vp.projWords[1]);
    // The world origin lies 250 units straight ahead, in the middle of the view.
    const Point3 origin = Point3(0, 0, 0) * vp.worldToView;
    // A view looks down its negative z, so a point 250 units ahead has z = -250, and x and y of 0
    // put it in the centre.
    EXPECT_NEAR(0.0f, origin.x, 1e-3f);
    EXPECT_NEAR(0.0f, origin.y, 1e-3f);
    EXPECT_NEAR(-250.0f, origin.z, 1e-3f);
    // The eye is above the ground plane.
    EXPECT_GT(vp.viewToWorld.GetTrans().z, 0.0f);
}

} // namespace

namespace {

// The text must hold exactly three numbers written with the given separator. Anything else is
// refused as a whole, and the colour passed in keeps its old value, so a caller can fill in a
// default beforehand.
TEST(ViewPanelColorsTest, BackgroundIsReadWithTheCheckedSeparator)
{
    struct Case {
        const char* value;
        char separator;
        bool read;
        Point3 color;
    };
    // Negative components that no case reads, so even a partly written colour would show.
    const Point3 untouched(-1.0f, -1.0f, -1.0f);
    const Point3 read(0.5f, 0.25f, 0.125f);
    // The expected numbers can be represented exactly in binary. "0.5 0.5 0.5 0.5" is refused
    // because of its fourth number, while spaces before, between and after three numbers do no
    // harm.
    const Case cases[] = {
        {"0.5 0.25 0.125", '.', true, read},
        {"0,5 0,25 0,125", ',', true, read}, // not 0, as a point-reading runtime would give
        {"0,5 0,25 0,125", '.', false, untouched},
        {"0.5 0.25 0.125", ',', false, untouched},
        {"1 0.5", '.', false, untouched},
        {"0.5 0.5 0.5 0.5", '.', false, untouched},
        {"0.5 x 0.5", '.', false, untouched},
        {"", '.', false, untouched},
        {"  0.5  0.25 0.125 ", '.', true, read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Point3 color = untouched;
        EXPECT_EQ(c.read, ViewPanel::ParseViewportBackground(c.value, c.separator, &color));
        EXPECT_FLOAT_EQ(c.color.x, color.x);
        EXPECT_FLOAT_EQ(c.color.y, color.y);
        EXPECT_FLOAT_EQ(c.color.z, color.z);
    }
}

} // namespace

namespace {

// What the panel tells the material editor of the driver's textures.
class TextureSettings : public NeutralMtlEditorServices {
  public:
    void SetViewportTexSize(int size) override { calls.push_back("size " + std::to_string(size)); }
    void SetViewportTexFromBitmapSize(int on) override { calls.push_back("from bitmap " + std::to_string(on)); }
    std::vector<std::string> calls;
};

// Four graphics windows are made, but exactly one pair of calls is expected, the bitmap switch
// before the size. A panel that reported for every window would fail the comparison.
TEST(ViewPanelCreationTest, TheFirstGraphicsWindowsTextureSettingsGoToTheMaterialEditor)
{
    BatchShell shell;
    InstallAppShellServices(&shell);
    TextureSettings textures;
    InstallMtlEditorServices(&textures);
    HWND parent = MakeParent();
    // Declared after the two services, so the panel object is gone before they are.
    ViewPanel panel;
    ASSERT_TRUE(panel.CreateViewPanel(parent, WS_CHILD | WS_VISIBLE));
    const std::vector<std::string> want = {"from bitmap 0", "size " + std::to_string(kGWDefaultTextureSize)};
    EXPECT_EQ(want, textures.calls);
    panel.DestroyViewPanel();
    DestroyWindow(parent);
    InstallMtlEditorServices(nullptr);
    InstallAppShellServices(nullptr);
}

// The command line's /h as the shell hands it on, and what the driver
// set-up is asked.
class DriverSwitchShell : public BatchShell {
  public:
    BOOL GetAskGraphicsDriver() override { return ask; }
    BOOL ask = FALSE;
};

// Notes the dialog flag of each call. The 0 it returns lets creation go on, as the test's
// ASSERT_TRUE on CreateViewPanel needs.
class DriverSetup : public NeutralViewportServices {
  public:
    int SetupGraphicsDriver(HWND, int showDialog) override
    {
        asked.push_back(showDialog);
        return 0;
    }
    std::vector<int> asked;
};

TEST(ViewPanelCreationTest, TheDriverDialogIsAskedForOnlyWhenTheCommandLineSaysSo)
{
    // Both answers get a fresh shell, recorder and panel, so each list holds the calls of a single
    // creation.
    for (BOOL ask : {FALSE, TRUE}) {
        DriverSwitchShell shell;
        shell.ask = ask;
        InstallAppShellServices(&shell);
        DriverSetup driver;
        InstallViewportServices(&driver);
        HWND parent = MakeParent();
        {
            // The inner block ends the panel's life before its parent window and the services are
            // taken away.
            ViewPanel panel;
            ASSERT_TRUE(panel.CreateViewPanel(parent, WS_CHILD | WS_VISIBLE));
            panel.DestroyViewPanel();
        }
        DestroyWindow(parent);
        InstallViewportServices(nullptr);
        InstallAppShellServices(nullptr);
        // The set-up is called once in either case; only the flag differs, 0 without the switch
        // and 1 with it.
        EXPECT_EQ(std::vector<int>{ask ? 1 : 0}, driver.asked);
    }
}

TEST(ViewportSubsystemTest, InstalledServicesAnswerFromThePanelTheMainWindowMade)
{
    BatchShell shell;
    InstallAppShellServices(&shell);
    InstallViewportSubsystem();
    float spacing = 7.0f;
    // Before a panel exists the query fails and leaves its output alone, which the odd starting
    // value of 7 makes visible.
    EXPECT_FALSE(GetActiveViewportGridSpacing(spacing));
    EXPECT_FLOAT_EQ(7.0f, spacing);
    HWND parent = MakeParent();
    ASSERT_NE(nullptr, NewViewPanel(parent, WS_CHILD | WS_VISIBLE));
    ViewPanel* panel = GetViewPanel();
    ViewPanelMove(0, 0, 400, 300);
    // No aspect lock: the panel fills what the main window gives it.
    EXPECT_EQ(400, panel->GetFittedArea().width);
    EXPECT_EQ(kLayoutFour, GetViewPanelLayoutCode());

    SetActiveViewportIndex(3);
    EXPECT_EQ(3, GetActiveViewportIndex());
    EXPECT_EQ(4, GetNumViewports());
    EXPECT_EQ(panel->GetViewport(3), GetActiveViewport());
    EXPECT_EQ(kViewPerspective, GetActiveViewType());
    // Grid spacing is kept for each viewport. Two different values show that the query answers for
    // the active viewport 3 and not for the one set first.
    SetViewportGridSpacing(panel->GetViewport(2), 5.0f);
    SetViewportGridSpacing(panel->GetViewport(3), 2.5f);
    EXPECT_TRUE(GetActiveViewportGridSpacing(spacing));
    EXPECT_FLOAT_EQ(2.5f, spacing);
    EXPECT_STREQ("Perspective", GetActiveViewportLabel());
    EXPECT_EQ(panel->GetLabelWindow(3), GetViewportWindow(GetActiveViewportIndex()));
    EXPECT_EQ(2, FindViewportIndex(panel->GetLabelWindow(2)));
    EXPECT_EQ(-1, FindViewportIndex(parent));
    // Any window of a viewport can activate it. A window that belongs to none, like the parent two
    // lines below, leaves viewport 1 active.
    SetActiveViewportByWindow(panel->GetLabelWindow(1), 0);
    EXPECT_EQ(1, GetActiveViewportIndex());
    SetActiveViewportByWindow(parent, 0);
    EXPECT_EQ(1, GetActiveViewportIndex());

    // Destroying the parent destroys the panel's window with it, while the services are still
    // installed.
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    InstallAppShellServices(nullptr);
}

// A map texture is made by the first viewport's window; giving it back
// unbinds it from every shown viewport before the first window frees it.
TEST(ViewportSubsystemTest, TexturesComeFromTheFirstWindowAndAreUnboundEverywhereBeforeTheyAreFreed)
{
    BatchShell shell;
    InstallAppShellServices(&shell);
    InstallViewportSubsystem();
    HWND parent = MakeParent();
    ASSERT_NE(nullptr, NewViewPanel(parent, WS_CHILD | WS_VISIBLE));
    ViewPanel* panel = GetViewPanel();
    ASSERT_EQ(4, panel->GetNumViewports());
    // Recording windows replace the real ones, so each texture call and its order can be seen. The
    // real pointers are saved to be put back later.
    drawsytest::RecordingGW windows[4];
    GraphicsWindow* real[4] = {};
    for (int i = 0; i < 4; ++i) {
        real[i] = panel->GetViewport(i)->gw;
        panel->GetViewport(i)->gw = &windows[i];
    }
    windows[0].textureHandle = 17;
    BITMAPINFO dib = {};
    // Without a bitmap the answer is 0 and no window is asked: the single setTexture counted below
    // comes from the second call alone.
    EXPECT_EQ(0, CreateViewportTexture(nullptr));
    EXPECT_EQ(17, CreateViewportTexture(&dib));
    EXPECT_EQ(1, windows[0].Count("setTexture"));
    // Forgets the calls made while creating the texture, so the counts below belong to the freeing
    // alone.
    for (auto& w : windows)
        w.Clear();

    FreeViewportTexture(17);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(1, windows[i].Count("setTexture"));
        // The second recorded value is the texture being bound, and 0 unbinds the current one.
        EXPECT_EQ(0.0f, windows[i].calls[0].values[1]);
    }
    // The first window has exactly two calls, unbinding and then freeing. The other order would
    // free a texture while viewports still had it bound.
    ASSERT_EQ(2u, windows[0].calls.size());
    EXPECT_EQ("freeTexture", windows[0].calls[1].name);
    EXPECT_EQ(17.0f, windows[0].calls[1].values[0]);
    EXPECT_EQ(0, windows[1].Count("freeTexture"));
    windows[0].Clear();
    // Handle 0 means no texture, so freeing it must not even unbind anything.
    FreeViewportTexture(0);
    EXPECT_TRUE(windows[0].calls.empty());

    // The real windows must be back before the parent is destroyed. Otherwise the panel would
    // clean up the recorders, which live on the stack, and lose its own windows.
    for (int i = 0; i < 4; ++i)
        panel->GetViewport(i)->gw = real[i];
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    InstallAppShellServices(nullptr);
}

// The main menu's check marks of the view switches answer what the commands
// flip: the active viewport's own switch, never another viewport's.
TEST(ViewportSubsystemTest, SwitchChecksFollowTheActiveViewportAndThePanel)
{
    BatchShell shell;
    InstallAppShellServices(&shell);
    InstallViewportSubsystem();
    HWND parent = MakeParent();
    ASSERT_NE(nullptr, NewViewPanel(parent, WS_CHILD | WS_VISIBLE));
    ViewPanel* panel = GetViewPanel();
    SetActiveViewportIndex(1);
    Viewport* active = GetActiveViewport();
    Viewport* other = panel->GetViewport(2);

    // Both commands answer from the same grid switch of the active viewport.
    for (const int command : {340, 40078}) {
        SCOPED_TRACE(command);
        // The other viewport is set the opposite way, so an answer taken from the wrong viewport
        // would come out as TRUE here.
        SetViewportGridDisplay(other, TRUE);
        SetViewportGridDisplay(active, FALSE);
        EXPECT_FALSE(GetViewportGridDisplay(active));
        EXPECT_FALSE(IsActiveViewportSwitchOn(command));
        SetViewportGridDisplay(active, TRUE);
        EXPECT_TRUE(IsActiveViewportSwitchOn(command));
    }
    // Each row pairs a menu command with the switch it shows and the value that means on. That
    // value is not always 1, so the check must treat 128 or 65536 as on too.
    struct {
        int command;
        int chunk;
        int onValue;
    } const switches[] = {{369, 0x2836, 128}, {370, 0x3054, 1}, {371, 0x3058, 65536}, {59230, 0x305C, 1}};
    for (const auto& row : switches) {
        SCOPED_TRACE(row.command);
        // The other viewport is switched on first, while the active one is still off: the check
        // has to stay FALSE until the active viewport itself is changed.
        SetViewportDisplaySwitch(other, row.chunk, row.onValue);
        EXPECT_FALSE(IsActiveViewportSwitchOn(row.command));
        SetViewportDisplaySwitch(active, row.chunk, row.onValue);
        EXPECT_EQ(row.onValue, GetViewportDisplaySwitch(active, row.chunk));
        EXPECT_TRUE(IsActiveViewportSwitchOn(row.command));
        SetViewportDisplaySwitch(active, row.chunk, 0);
        EXPECT_FALSE(IsActiveViewportSwitchOn(row.command));
    }
    // 40212 belongs to the panel, so the viewport query answers FALSE for it. The last check below
    // is the reverse: the panel query answers FALSE for the viewport command 369.
    EXPECT_FALSE(IsActiveViewportSwitchOn(40212));

    EXPECT_FALSE(IsViewPanelSwitchOn(40212));
    SetViewportsNoDegrade(TRUE);
    EXPECT_TRUE(IsViewPanelSwitchOn(40212));
    EXPECT_FALSE(IsViewPanelSwitchOn(40313));
    // Written straight into the panel's ghosting settings, so the check must read the live value
    // and not a copy made earlier.
    GetViewPanelGhosting()->ghostingOn = 1;
    EXPECT_TRUE(IsViewPanelSwitchOn(40313));
    EXPECT_FALSE(IsViewPanelSwitchOn(369));

    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    InstallAppShellServices(nullptr);
}

} // namespace

// A track view's layout, splitters, scrolling, zoom, time ruler and the
// row and key operations the mouse procedures share, on real windows under
// Xvfb.  Expected rectangles come from the system's scroll bar sizes.
#include <animation/intern/TrackViewRuler.h>
#include <animation/tests/TrackViewFixture.h>

#include <holdra/ParamBlock.h>
#include <orvane/TimeUnits.h>
#include <modal/ModalQuestion.h>
#include <orvane/Interface.h>
#include <orvane/DllDir.h>
#include <orvane/CoreInterface.h>
#include <orvane/ClassDirectory.h>
#include <orvane/interact/PickMode.h>

#include <windowsx.h>

#include <cmath>

namespace {

// The expected rectangles and the drop points in the tests are worked out from these two sizes,
// and 150 and 300 must stay inside them.
constexpr int kViewWidth = 600;
constexpr int kViewHeight = 360;

// GetWindowRect answers in screen coordinates. MapWindowPoints takes the RECT as two points, and
// its null source window stands for the screen, so the result is in the parent's client
// coordinates.
RECT ChildRect(HWND parent, HWND child)
{
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// RECT has no equality operator, so rectangles are compared as text, which also makes a failure
// print all four edges.
std::string Describe(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

class TrackViewLayoutTest : public TrackViewWindowTest {
  protected:
    // A view with its key panes, sized like a floating one.
    TVWindow* Sized(int width = kViewWidth, int height = kViewHeight)
    {
        // A failed Embed gives null, which each caller asserts on before it uses the view.
        ITrackView* view = Embed();
        if (!view)
            return nullptr;
        TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
        // MoveWindow delivers its size messages before it returns, so the panes already have their
        // new places when a test reads them.
        MoveWindow(tv->Window(), 0, 0, width, height, TRUE);
        return tv;
    }
    // Presses on a child window at its own point, moves to an owner point
    // and lets go there.
    static void Drag(TVWindow* tv, HWND child, POINT to)
    {
        // The press lands one pixel inside the child, so the distance dragged is measured from
        // that point and not from the child's corner.
        SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        // The owner point is converted once, after the press, and the move and the release share
        // the result. If the child moved in between, converting again would give a different
        // point.
        MapWindowPoints(tv->Window(), child, &to, 1);
        SendMessageA(child, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        SendMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    void AddNodes(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Each node gets its own name, n0, n1 and so on, and is remembered for TearDown before
            // it is linked under the world.
            extra.push_back(NewNode(("n" + std::to_string(i)).c_str()));
            world->LinkChild(extra.back());
        }
    }
    void TearDown() override
    {
        // The views close first, while the nodes their rows refer to still exist. The base fixture
        // is torn down last, after the extra nodes are gone.
        handles.clear();
        for (Node* node : extra)
            node->DeleteThis();
        TrackViewWindowTest::TearDown();
    }
    // Nodes made by AddNodes, which this fixture deletes itself.
    std::vector<Node*> extra;
};

// The cases run on one view and build on each other: the split at 150 made by the second is still
// there in the third and fourth, so their order matters.
TEST_F(TrackViewLayoutTest, PanesBarsAndRulerTakeTheirPlacesForEachArrangement)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // With scroll bars 17 pixels thick, Hp is 335 and bottom is 319, and the key panes end at 600
    // + 1 - 17 = 584.
    const int W = kViewWidth, Hp = kViewHeight - 25, bottom = Hp + 1 - cy;
    HWND w = tv->Window();
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing. They can still name W because
        // its value is a compile-time constant, while cx is only known at run time.
        void (*arrange)(TVWindow*);
        // A rectangle left empty belongs to a pane that is hidden in that case; the flags below
        // keep it from being compared.
        RECT label0, keys0, label1;
        bool keysShown, lowerShown;
    };
    const Case cases[] = {
        {"one view", [](TVWindow*) {}, {0, 29, 300, bottom}, {306, 29, W + 1 - cx, bottom}, {}, true, false},
        {"split at 150",
         [](TVWindow* v) { v->SplitterDragged(kHorizontalSplitter, 150); },
         {0, 29, 300, 150},
         {306, 29, W + 1 - cx, 150},
         {0, 156, 300, bottom},
         true,
         true},
        {"labels 200 wide",
         [](TVWindow* v) { v->SplitterDragged(kVerticalSplitter, 200); },
         {0, 29, 200, 150},
         {206, 29, W + 1 - cx, 150},
         {0, 156, 200, bottom},
         true,
         true},
        {"key panes hidden",
         [](TVWindow* v) { v->SplitterDragged(kVerticalSplitter, W); },
         {0, 29, W - cx + 1, 150},
         {},
         {0, 156, W - cx + 1, bottom},
         false,
         true},
        {"label only",
         [](TVWindow* v) { v->SetLabelOnlyMode(true); },
         {0, 0, W - cx, kViewHeight - cy},
         {},
         {},
         false,
         false},
    };
    for (const Case& c : cases) {
        // Applied to the view as the previous case left it.
        c.arrange(tv);
        EXPECT_EQ(Describe(ChildRect(w, tv->LabelPane(0))), Describe(c.label0)) << c.name;
        EXPECT_EQ(IsWindowVisible(tv->KeyPane(0)) != FALSE, c.keysShown) << c.name;
        EXPECT_EQ(IsWindowVisible(tv->TimeRulerWindow()) != FALSE, c.keysShown) << c.name;
        if (c.keysShown) {
            EXPECT_EQ(Describe(ChildRect(w, tv->KeyPane(0))), Describe(c.keys0)) << c.name;
            const RECT ruler = ChildRect(w, tv->TimeRulerWindow());
            // With 17-pixel bars the ruler runs from 303 to 319 and ends at x 585. Its lower edge,
            // 360 - 17 - 24, equals the panes' bottom, 335 + 1 - 17, whatever the bar size.
            EXPECT_EQ(Describe(ruler), Describe(RECT{tv->labelWidth + 5, kViewHeight - cy - 40, W - cx - 3 + 5,
                                                     kViewHeight - cy - 40 + 16}))
                << c.name << ": the ruler lies along the panes' bottom";
        }
        EXPECT_EQ(IsWindowVisible(tv->LabelPane(1)) != FALSE, c.lowerShown) << c.name;
        if (c.lowerShown) {
            EXPECT_EQ(Describe(ChildRect(w, tv->LabelPane(1))), Describe(c.label1)) << c.name;
        }
    }
}

// Each drop starts from the state the last one left: a split is made, ended at the top, made again
// from the single view, then ended at the bottom.
TEST_F(TrackViewLayoutTest, SplitterDragsEndTheSplitOrHideTheKeyPanes)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    HWND horizontal = tv->Splitter(kHorizontalSplitter);

    Drag(tv, horizontal, POINT{300, 150});
    EXPECT_EQ(tv->splitOn, 1);
    EXPECT_EQ(tv->splitPos, 150);
    // A drop 10 pixels from the top leaves no room for the upper view, so the split ends and the
    // lower view becomes the current one.
    Drag(tv, horizontal, POINT{300, 10});
    EXPECT_EQ(tv->splitOn, 0) << "near the top only the lower view stays";
    EXPECT_EQ(tv->CurrentView(), 1);
    EXPECT_TRUE(IsWindowVisible(tv->LabelPane(1)));
    EXPECT_FALSE(IsWindowVisible(tv->LabelPane(0)));

    // The same splitter starts a new split from a single view, which the drop at the window's
    // lower edge then ends the other way.
    Drag(tv, tv->Splitter(kHorizontalSplitter), POINT{300, 150});
    Drag(tv, tv->Splitter(kHorizontalSplitter), POINT{300, kViewHeight});
    EXPECT_EQ(tv->splitOn, 0) << "near the bottom only the upper view stays";
    EXPECT_EQ(tv->CurrentView(), 0);

    // The drag bar stops short of the scroll bar; the drop hides the keys.
    POINT beyond = {kViewWidth + 50, 100};
    // The drop is at 650 in a window 600 wide. The label width is cut to 584 with a 17-pixel
    // scroll bar, so the labels reach right up to that bar.
    Drag(tv, tv->Splitter(kVerticalSplitter), beyond);
    EXPECT_EQ(tv->keyPaneShown, 0);
    EXPECT_EQ(tv->labelWidth, kViewWidth - cx + 1);
    EXPECT_FALSE(IsWindowVisible(tv->KeyPane(0)));
}

// The bar is drawn by inverting what lies beneath it, or something equivalent: a second draw at
// the same place brings the old pixels back, so a drag needs no saved background.
TEST_F(TrackViewLayoutTest, TheDragBarIsClampedAndDrawnTwiceLeavesThePixels)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    // Paints what is still pending on the host now, so that a late paint is less likely to change
    // the pixel between the readings.
    UpdateWindow(host.window);
    TVSplitWindow bar(*tv, kVerticalSplitter);
    POINT at = {kViewWidth + 50, 100};
    // Without the clip-children or use-style flags this DC is not clipped around child windows, so
    // the pixel can be read where a pane covers the owner.
    HDC dc = GetDCEx(tv->Window(), nullptr, DCX_CACHE);
    const int x = kViewWidth - GetSystemMetrics(SM_CXVSCROLL) - 1;
    const COLORREF before = GetPixel(dc, x, 100);
    // The point is passed by reference and comes back clamped, from 650 to 582 with a 17-pixel
    // bar. The second draw therefore falls on exactly the same place.
    bar.DrawSplitBar(at);
    EXPECT_EQ(at.x, x) << "clamped at the row scroll bar";
    const COLORREF drawn = GetPixel(dc, x, 100);
    bar.DrawSplitBar(at);
    EXPECT_NE(drawn, before);
    EXPECT_EQ(GetPixel(dc, x, 100), before);
    ReleaseDC(tv->Window(), dc);
}

TEST_F(TrackViewLayoutTest, RowScrollCodesMoveWithinTheRange)
{
    // The rows are added before the view opens, and there must be enough of them for row 9 plus a
    // page to lie within the range.
    AddNodes(40);
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    HWND bar = tv->RowScroll(0);
    RECT rc;
    GetClientRect(bar, &rc);
    // A page is one row less than fits, so one row stays in sight across a page step, and it is at
    // least one. If 15 rows fit, the page is 14.
    const int page = std::max(1, static_cast<int>(rc.bottom + 1) / kTrackRowHeight - 1);
    int low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    // The range ends at the line count itself; the clamped step below relies on this.
    ASSERT_EQ(high, tv->GetTrackList().GetTrackListLineCount());
    struct Step {
        int code, position, expected;
    };
    // Each step starts where the one before it ended. The thumb position code is ignored and
    // leaves row 1, while the tracking code moves to 9. Tracking to 500 stops at the end of the
    // range, and the end code changes nothing.
    const Step steps[] = {
        {SB_LINEDOWN, 0, 1},         {SB_THUMBPOSITION, 9, 1},       {SB_THUMBTRACK, 9, 9},
        {SB_PAGEDOWN, 0, 9 + page},  {SB_LINEUP, 0, 8 + page},       {SB_THUMBTRACK, 500, high},
        {SB_PAGEUP, 0, high - page}, {SB_ENDSCROLL, 0, high - page},
    };
    for (const Step& s : steps) {
        // The message goes to the owner, and lParam carries the bar's handle, which tells it which
        // view's rows to scroll.
        SendMessageA(tv->Window(), WM_VSCROLL, MAKEWPARAM(s.code, s.position), reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(tv->GetRowScrollPos(0), s.expected) << "code " << s.code;
    }
    // The label pane's first row follows the position.
    SendMessageA(tv->Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), reinterpret_cast<LPARAM>(bar));
    // Half a row down is the middle of the first visible row, clear of its edges.
    EXPECT_EQ(tv->RowAt(kTrackRowHeight / 2), 3);

    // The last argument is the row the pan began at, so the result is 2 + 5 = 7, not counted from
    // the current row 3. The three odd pixels are dropped.
    tv->ScrollViewRows(0, 5 * kTrackRowHeight + 3, 2);
    EXPECT_EQ(tv->GetRowScrollPos(0), 7) << "a pan of five rows and a bit";
    // From row 7, a hundred rows up would be -93; the position stops at 0.
    tv->ScrollViewRows(0, -100 * kTrackRowHeight, 7);
    EXPECT_EQ(tv->GetRowScrollPos(0), 0);
    tv->ResetTrackViewScroll();
    EXPECT_EQ(tv->GetRowScrollPos(0), 0);
}

TEST_F(TrackViewLayoutTest, WheelZoomKeepsTheMiddleTimeAndNeverGoesBelowItsFloor)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    RECT keys;
    GetClientRect(tv->KeyPane(0), &keys);
    // Taken once before the first step and compared after each, so drift that added up over the
    // steps would show.
    const TimeValue middle = tv->PixelToTime(keys.right / 2);
    // Two steps in and one out give 1.2 * 1.2 * 0.8 = 1.152, so the scale does not return to where
    // it began.
    for (int delta : {WHEEL_DELTA, WHEEL_DELTA, -WHEEL_DELTA}) {
        const float before = tv->timeScale;
        SendMessageA(tv->KeyPane(0), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
        EXPECT_FLOAT_EQ(tv->timeScale, before * (delta < 0 ? 0.8f : 1.2f));
        // The scale is pixels per tick, so the tolerance is four pixels' worth of time. It allows
        // for the axis origin being a whole pixel.
        EXPECT_NEAR(tv->PixelToTime(keys.right / 2), middle, 4 / tv->timeScale) << "delta " << delta;
    }
    // Twenty steps of 0.8 shrink a scale to about 0.0115 of itself, so without the floor this
    // would end near 1.2e-8. The comparison is exact because the result is the constant itself.
    tv->timeScale = 1e-6f;
    for (int i = 0; i < 20; ++i)
        SendMessageA(tv->Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(tv->timeScale, kMinTimeScale);
}

TEST_F(TrackViewLayoutTest, SnappedTimesGoToTheNearestFrameAndHalfwayAwayFromZero)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    const int f = GetTicksPerFrame();
    // With 160 ticks a frame: 79 goes to 0, 80 to 160, -80 to -160, -79 to 0 and 481 to 480. Plain
    // integer division would send both halves to 0.
    const struct {
        TimeValue t, snapped;
    } cases[] = {{0, 0}, {f / 2 - 1, 0}, {f / 2, f}, {-f / 2, -f}, {-(f / 2) + 1, 0}, {3 * f + 1, 3 * f}};
    for (const auto& c : cases)
        EXPECT_EQ(tv->SnapTime(c.t), c.snapped) << c.t;
    // The ends are given in the wrong order and one tick off a frame. With 160 ticks a frame, 801
    // and 319 become the range 320 to 800.
    tv->SetTimeRange(5 * f + 1, 2 * f - 1);
    EXPECT_EQ(tv->timeRange[0], 2 * f);
    EXPECT_EQ(tv->timeRange[1], 5 * f);
    // With snapping off, even a time halfway between frames comes back unchanged.
    tv->snapFrames = 0;
    EXPECT_EQ(tv->SnapTime(f / 2), f / 2);
}

TEST_F(TrackViewLayoutTest, TheRulerStaysAtTheBottomUnlessDraggedUp)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    HWND ruler = tv->TimeRulerWindow();
    // The window grows by 40 and the ruler's top moves down by the same 40, because it has not
    // been dragged yet.
    MoveWindow(tv->Window(), 0, 0, kViewWidth, kViewHeight + 40, TRUE);
    EXPECT_EQ(ChildRect(tv->Window(), ruler).top, kViewHeight + 40 - cy - 40) << "at the bottom it follows";

    SendMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    // The target lies above the ruler, at y = -145. The cast keeps the low 16 bits of the negative
    // number, which the receiver has to read back as signed.
    SendMessageA(ruler, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, static_cast<WORD>(5 - 150)));
    SendMessageA(ruler, WM_LBUTTONUP, 0, MAKELPARAM(10, static_cast<WORD>(5 - 150)));
    // The drag covers 150 pixels from its press at y 5. With a 17-pixel bar the top goes from 343
    // to 193.
    const int dragged = kViewHeight + 40 - cy - 40 - 150;
    EXPECT_EQ(ChildRect(tv->Window(), ruler).top, dragged);
    EXPECT_FALSE(tv->TimeRuler().AtBottom());
    MoveWindow(tv->Window(), 0, 0, kViewWidth, kViewHeight + 80, TRUE);
    EXPECT_EQ(ChildRect(tv->Window(), ruler).top, dragged) << "dragged up it keeps its place";
    // With a 17-pixel bar the window is now 193 + 17 + 20 = 230 high, and its lowest ruler place
    // is 230 - 17 - 40 = 173. That is above 193, so the ruler is pushed up and counts as being at
    // the bottom again.
    MoveWindow(tv->Window(), 0, 0, kViewWidth, dragged + cy + 20, TRUE);
    EXPECT_EQ(ChildRect(tv->Window(), ruler).top, dragged - 20) << "until the window gets too small";
    EXPECT_TRUE(tv->TimeRuler().AtBottom());
}

TEST_F(TrackViewLayoutTest, FittingTheAxisCentresTheRangeOnTheRuler)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    RECT rc;
    GetClientRect(tv->TimeRulerWindow(), &rc);
    tv->TimeRuler().FitTimeAxis(0);
    const TimeValue start = CmdGetAnimStart(), end = CmdGetAnimEnd();
    // Eight pixels of the ruler are left unused and the range is lengthened by a tenth, which
    // leaves a margin at both ends. The one added tick counts the end itself and keeps a one-time
    // range from dividing by zero.
    EXPECT_FLOAT_EQ(tv->timeScale, static_cast<float>((rc.right - 8) / ((end - start + 1) * 1.1)));
    // Ruler pixels are key pane pixels one to the right.
    const int left = tv->TimeToPixel(start) + 1, right = tv->TimeToPixel(end) + 1;
    // Both times are rounded to whole pixels and the halves are cut, hence two pixels of slack.
    EXPECT_NEAR((left + right) / 2, (rc.right + 1) / 2, 2);
    EXPECT_GT(left, 0);
    EXPECT_LT(right, rc.right);

    // The rows' one time, on a ruler too narrow to fit, still gets 20
    // usable pixels.
    RangedTrack single(Interval(800, 800), {800});
    TrackHolder holder({&single});
    // The entry is opened before the view is made, so the holder's track has a row whose time can
    // be fitted.
    OpenTreeEntry(&holder, 1, 0xFFFF);
    ITrackView* view = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 0, -2);
    ASSERT_NE(view, nullptr);
    handles.emplace_back(view);
    TVWindow* narrow = TrackViewFromWindow(view->GetHWnd());
    // Thirty pixels beside the labels and the scroll bar leave too little for the usual fit, yet
    // the key panes must remain shown, as asserted next.
    MoveWindow(narrow->Window(), 0, 0, narrow->labelWidth + GetSystemMetrics(SM_CXVSCROLL) + 30, kViewHeight, TRUE);
    ASSERT_TRUE(narrow->keyPaneShown);
    narrow->TimeRuler().FitTimeAxis(1);
    // The range from 800 to 800 counts as one tick, so the scale is 20 / (1 * 1.1), about 18.18.
    EXPECT_FLOAT_EQ(narrow->timeScale, static_cast<float>(20 / 1.1));
    // The view must close while the holder and its track, both locals of this test, are still
    // alive; the fixture would do it only after they are gone.
    handles.pop_back();
}

TEST_F(TrackViewLayoutTest, AtSixtyPixelsAFrameEveryFrameIsLabelledWithHalfFrameTicks)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    // Sixty pixels a frame, expressed in pixels per tick.
    tv->timeScale = 60.0f / static_cast<float>(GetTicksPerFrame());
    tv->SetTimeOrigin(-7);
    RECT rc;
    GetClientRect(tv->TimeRulerWindow(), &rc);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen and not the new memory DC, which starts with a
    // one-pixel monochrome bitmap and would yield one without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    tv->TimeRuler().PaintTimeRuler(dc, rc);
    // The origin is read back instead of assumed. If it is still -7, the frame lines fall at 67,
    // 127 and 187 and the first half-frame tick at 37.
    const int origin = tv->TimeOrigin();
    const COLORREF black = RGB(0, 0, 0), shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int frame = 1; frame <= 3; ++frame) {
        const int x = frame * 60 - origin;
        EXPECT_EQ(GetPixel(dc, x, rc.bottom / 2 + 3), black) << "frame " << frame << " has its line";
        // Read at two heights: nothing black near the middle, where a frame's line would pass, but
        // a shadow-coloured pixel near the bottom, where the short tick is.
        EXPECT_NE(GetPixel(dc, x - 30, rc.bottom / 2 - 3), black) << "no line at the half frame";
        EXPECT_EQ(GetPixel(dc, x - 30, rc.bottom - 4), shadow) << "a short tick at the half frame";
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(TrackViewLayoutTest, AParameterRowGetsAControllerOfItsKind)
{
    // The numbers here are parameter ids, starting at 1; the cases below use positions, starting
    // at 0.
    const ParamBlockDesc desc(PARAMETER_BLOCK2_CLASS_ID, {{1, TYPE_FLOAT}, {2, TYPE_RGBA}, {3, TYPE_BOOL}});
    auto* block = new ParamBlock(&desc);
    TrackHolder holder({block});
    // Both levels have to be open: the holder to list the block, the block to list its parameters.
    OpenTreeEntry(&holder, 1, 0xFFFF);
    OpenTreeEntry(block, 1, 0xFFFF);
    ITrackView* view = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 0, -2);
    ASSERT_NE(view, nullptr);
    handles.emplace_back(view);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    const struct {
        int param;
        SClass_ID superClass;
        Class_ID classId;
    } cases[] = {
        {0, CTRL_FLOAT_CLASS_ID, Class_ID(0, 0)},
        {1, CTRL_COLOR_CLASS_ID, Class_ID(0, 0)},
        {2, CTRL_FLOAT_CLASS_ID, Class_ID(ONOFF_CONTROL_CLASS_A, 0)},
    };
    for (const auto& c : cases) {
        TrackList& list = tv->GetTrackList();
        // The row is looked up again for each parameter by its client and sub-number, so the test
        // does not depend on row numbers staying put while the filter changes.
        int row = -1;
        for (int i = 0; i < list.Count(); ++i) {
            if (list.GetTrackItem(i).client == block && list.GetTrackItem(i).subNum == c.param)
                row = i;
        }
        ASSERT_GE(row, 0) << c.param;
        // The filter is on only while the controller is made. It is cleared before the next round,
        // whose parameter is not selected and has to be findable.
        tv->SetTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
        Animatable* made = tv->GetOrCreateRowController(row);
        tv->ClearTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
        ASSERT_NE(made, block->StandIn(c.param)) << c.param;
        EXPECT_EQ(made, block->GetController(c.param)) << c.param;
        EXPECT_EQ(made->SuperClassID(), c.superClass) << c.param;
        // A zero class id in the table means that only the super class is checked.
        if (c.classId != Class_ID(0, 0)) {
            EXPECT_EQ(made->ClassID(), c.classId) << c.param;
        }
        EXPECT_TRUE(GetSelInTrackView(made, tv->treeEntryId)) << "listed while only selected tracks show";
    }
    TrackList& list = tv->GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetTrackItem(i).client == block) {
            // By now each parameter has its controller, so a second request must hand back the
            // same one and not replace it.
            EXPECT_EQ(tv->GetOrCreateRowController(i), block->GetController(list.GetTrackItem(i).subNum))
                << "a row of its kind keeps its controller";
        }
    }
    // The view goes first, as its rows point at the block.
    handles.clear();
    block->DeleteThis();
}

// A pick mode that records what it was offered and answers as told.
class RecordingPick : public PickModeCallback {
  public:
    BOOL HitTest(Interface*, HWND, ViewExp*, IPoint2, int) override { return FALSE; }
    BOOL Pick(Interface*, ViewExp*) override { return FALSE; }
    // Each offer is recorded whether or not it is accepted, so a refused track can still be
    // examined.
    BOOL PickAnimatable(Animatable* anim) override
    {
        offered.push_back(anim);
        return accept;
    }
    std::vector<Animatable*> offered;
    BOOL accept = FALSE;
};

class PickModeCore : public ClassDirCore {
  public:
    PickModeCallback* GetCurPickCallback() override { return pick; }
    PickModeCallback* pick = nullptr;
};

// While a pick mode runs, a name is chosen only when the mode takes its
// track; a float parameter without a controller gets one to offer.
TEST_F(TrackViewLayoutTest, APickModeDecidesWhetherANameIsChosen)
{
    const ParamBlockDesc desc(PARAMETER_BLOCK2_CLASS_ID, {{1, TYPE_FLOAT}, {2, TYPE_STRING}});
    auto* block = new ParamBlock(&desc);
    TrackHolder holder({block});
    OpenTreeEntry(&holder, 1, 0xFFFF);
    OpenTreeEntry(block, 1, 0xFFFF);
    ITrackView* view = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 0, -2);
    ASSERT_NE(view, nullptr);
    handles.emplace_back(view);
    view->MoveWindow(0, 0, 500, 300);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    TrackList& list = tv->GetTrackList();
    int row = -1;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetTrackItem(i).client == block && list.GetTrackItem(i).subNum == 0)
            row = i;
    }
    ASSERT_GE(row, 0);
    // Rows scroll, so the row's height on the pane counts from the top row; the half row added
    // aims at its middle.
    const LPARAM onName = MAKELPARAM(200, (row - tv->TopRow()) * kTrackRowHeight + kTrackRowHeight / 2);

    RecordingPick pick;
    PickModeCore core;
    // The mode is set before the core is swapped in, so the first click already finds it running.
    core.pick = &pick;
    CoreInterfaceSwap swap(&core);
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, 0, onName);
    SendMessageA(tv->LabelPane(), WM_LBUTTONUP, 0, onName);
    // The press and release together must offer the track once, not once each.
    ASSERT_EQ(pick.offered.size(), 1u);
    ASSERT_NE(block->GetController(0), nullptr) << "the parameter got its controller first";
    EXPECT_EQ(pick.offered[0], block->GetController(0));
    EXPECT_EQ(view->NumSelTracks(), 0) << "the mode refused the track";

    pick.accept = TRUE;
    // The same click again, now accepted: the offers add up to two and the track is selected.
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, 0, onName);
    SendMessageA(tv->LabelPane(), WM_LBUTTONUP, 0, onName);
    EXPECT_EQ(pick.offered.size(), 2u);
    EXPECT_EQ(view->NumSelTracks(), 1);
    handles.clear();
    block->DeleteThis();
}

// A controller holding one ease and one multiplier curve as its tracks.
class CurveHolder : public Control {
  public:
    CurveHolder() : m_ease(NEVER, {}), m_mult(NEVER, {}) {}
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    void* GetInterface(ULONG id) override
    {
        // The object stands for both curve lists itself; other ids go to the base class.
        return id == I_EASE_LIST || id == I_MULT_LIST ? this : Control::GetInterface(id);
    }
    int NumSubs() override { return 2; }
    // Sub 0 is the ease curve and sub 1 the multiplier curve, which gives them rows 1 and 2 below
    // the holder.
    Animatable* SubAnim(int i) override { return i == 0 ? static_cast<Animatable*>(&m_ease) : &m_mult; }
    int NumEaseCurves() override { return 1; }
    int NumMultCurves() override { return 1; }
    void EnableEaseCurve(int) override { ease = true; }
    void DisableEaseCurve(int) override { ease = false; }
    BOOL IsEaseEnabled(int) override { return ease; }
    void EnableMultCurve(int) override { mult = true; }
    void DisableMultCurve(int) override { mult = false; }
    BOOL IsMultEnabled(int) override { return mult; }
    // One flag for each kind suffices because there is one curve of each; the index passed to the
    // switches is ignored.
    bool ease = true, mult = true;

  private:
    RangedTrack m_ease, m_mult;
};

TEST_F(TrackViewLayoutTest, EaseAndMultiplierCurvesSwitchOneAtATime)
{
    CurveHolder curves;
    OpenTreeEntry(&curves, 1, 0xFFFF);
    ITrackView* view = CreateEmbeddedTrackViewHandle(&curves, host.window, 0, 0, -2);
    ASSERT_NE(view, nullptr);
    handles.emplace_back(view);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    TrackList& list = tv->GetTrackList();
    ASSERT_EQ(list.Count(), 3) << "the holder, its ease curve, its multiplier curve";
    EXPECT_EQ(tv->GetEaseCurveState(), kNoEaseCurves) << "nothing selected";
    list.SetTrackItemSelected(1, true);
    EXPECT_EQ(tv->GetEaseCurveState(), kEaseCurvesEnabled);
    tv->SetEaseCurvesEnabled(false);
    EXPECT_FALSE(curves.ease);
    EXPECT_TRUE(curves.mult) << "the multiplier curve of the same client stays";
    EXPECT_EQ(tv->GetEaseCurveState(), kEaseCurvesDisabled);
    // Row 1 stays selected, so the selection now holds a disabled ease curve and an enabled
    // multiplier curve.
    list.SetTrackItemSelected(2, true);
    EXPECT_EQ(tv->GetEaseCurveState(), kEaseCurvesMixed);
    // Acts on both selected rows, so the multiplier curve stays on and the ease curve comes back.
    tv->SetEaseCurvesEnabled(true);
    EXPECT_TRUE(curves.ease && curves.mult);
    handles.clear();
}

// A track that answers hit tests with its key indexes inside the test
// area, keys drawn at the view's mapped x, and records key selections.
class HitTrack : public RangedTrack {
  public:
    // The base class is initialised first and gets its copy of the times before they are moved
    // into the member.
    HitTrack(std::vector<TimeValue> keys) : RangedTrack(NEVER, keys), m_times(std::move(keys)) {}
    BOOL IsAnimated() override { return TRUE; }
    int HitTestTrack(TrackHitTab& hits, RECT& hit, RECT& track, float zoom, int scroll, DWORD) override
    {
        lastTrack = track;
        for (size_t k = 0; k < m_times.size(); ++k) {
            // Rounded to the nearest pixel before scrolling: a key at 800 with a zoom of 0.1 and a
            // scroll of -20 lies at x 100.
            const int x = static_cast<int>(std::floor(m_times[k] * zoom + 0.5)) - scroll;
            // Across, the edges of the area count as hits; down, the row must truly overlap the
            // area, and touching its edge is not enough.
            if (x >= hit.left && x <= hit.right && track.top < hit.bottom && track.bottom > hit.top) {
                TrackHitRecord record = {static_cast<DWORD>(k), 0};
                hits.Append(1, &record);
            }
        }
        return 0;
    }
    void SelectKeys(TrackHitTab& hits, DWORD flags) override { calls.push_back({hits.Count(), flags}); }
    RECT lastTrack = {};
    std::vector<std::pair<int, DWORD>> calls;

  private:
    std::vector<TimeValue> m_times;
};

TEST_F(TrackViewLayoutTest, KeyHitsComeFromThePointsBoxOrTheRectangleAndSelectTheirKeys)
{
    HitTrack first({0, 800, 1600}), second({800});
    TrackHolder holder({&first, &second});
    OpenTreeEntry(&holder, 1, 0xFFFF);
    ITrackView* view = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 0, -2);
    ASSERT_NE(view, nullptr);
    handles.emplace_back(view);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    RECT pane;
    GetClientRect(tv->KeyPane(0), &pane);
    // Rows: the holder, first, second.
    const int firstMiddle = kTrackRowHeight + kTrackRowHeight / 2;
    // Key positions lie one pixel right of what TimeToPixel gives.
    const int x800 = tv->TimeToPixel(800) + 1;

    TrackHitList* hits = nullptr;
    // For a point test only the left and top of the rectangle matter. Three pixels beside the key
    // still hit, five do not.
    EXPECT_EQ(tv->HitTestKeys(tv->KeyPane(0), RECT{x800 + 3, firstMiddle, 0, 0}, hits, kHitTestPoint), 5);
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->row, 1);
    EXPECT_EQ(hits->hits.Count(), 1);
    // The track receives its row's rectangle, three pixels in from the row's top and bottom and
    // six from the pane's sides.
    EXPECT_EQ(Describe(first.lastTrack),
              Describe(RECT{6, kTrackRowHeight + 3, pane.right - 6, 2 * kTrackRowHeight - 3}));
    EXPECT_EQ(hits->next, nullptr) << "the box stays within the first track's row";
    tv->SelectHitKeys(hits, true);
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0], std::make_pair(1, SELKEYS_SELECT));
    // The caller owns the list that a hit test hands back and frees it after use.
    FreeTrackHitList(hits);

    hits = nullptr;
    EXPECT_EQ(tv->HitTestKeys(tv->KeyPane(0), RECT{x800 + 5, firstMiddle, 0, 0}, hits, kHitTestPoint), 0)
        << "five pixels off misses";
    EXPECT_EQ(tv->HitTestKeys(tv->KeyPane(0), RECT{0, 0, 0, 0}, hits, 0), 0) << "neither a point nor a rectangle";

    // A rectangle drawn right to left over both rows.
    const RECT area = {pane.right, 2 * kTrackRowHeight + kTrackRowHeight / 2, 0, firstMiddle};
    EXPECT_EQ(tv->HitTestKeys(tv->KeyPane(0), area, hits, kHitTestRect), 5);
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->row, 2) << "newest first";
    ASSERT_NE(hits->next, nullptr);
    EXPECT_EQ(hits->next->hits.Count(), 3);
    // The first track had three hits but is told of one. The second has a single hit anyway.
    tv->DeselectHitKeys(hits, false, false);
    EXPECT_EQ(first.calls.back(), std::make_pair(1, SELKEYS_DESELECT)) << "without replace only the first key";
    EXPECT_EQ(second.calls.back(), std::make_pair(1, SELKEYS_DESELECT));
    FreeTrackHitList(hits);

    tv->ClearAllKeySelection();
    // Clearing needs no hits: each track gets an empty list and the flag alone.
    EXPECT_EQ(first.calls.back(), std::make_pair(0, SELKEYS_CLEARKEYS));
    EXPECT_EQ(second.calls.back(), std::make_pair(0, SELKEYS_CLEARKEYS));
    handles.clear();
}

// A track view utility that counts what its view tells it.
class CountingUtility : public TrackViewUtility {
  public:
    void Init(Interface* core, TrackViewPluginHost* view) override
    {
        started = core;
        host = view;
    }
    void TrackListChanged() override { ++listChanges; }
    void TimeSpanChanged() override { ++spanChanges; }
    Interface* started = nullptr;
    TrackViewPluginHost* host = nullptr;
    int listChanges = 0, spanChanges = 0;
};

class UtilityClass : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override
    {
        // The class owns the utilities it makes and gives out a plain pointer, so a utility
        // outlives the view and can still be read after it closes. The pointers stay valid when
        // the vector grows.
        made.push_back(std::make_unique<CountingUtility>());
        return made.back().get();
    }
    const char* ClassName() override { return "Counting Utility"; }
    SClass_ID SuperClassID() override { return TRACKVIEW_UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7417, 0x670); }
    const char* Category() override { return ""; }
    std::vector<std::unique_ptr<CountingUtility>> made;
};

TEST_F(TrackViewLayoutTest, ACommandAddsTheChosenUtilityWhichKeepsAHostAfterTheViewWent)
{
    ClassDirCore core;
    UtilityClass utilityClass;
    core.dir.ClassDir().AddClass(&utilityClass, BUILTIN_DLL_INDEX, 0);
    // Kept so that the core in use before can be put back; the one installed next is a local.
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&core);
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    EXPECT_TRUE(TrackViewUtilitiesInstalled());
    std::vector<std::string> listed;
    // Cancel comes first, so that a utility made in spite of it would be noticed before OK makes
    // one.
    for (bool choose : {false, true}) {
        ModalAnswer answer;
        // Runs while the dialog is open. It starts a fresh list each time, so the names do not
        // pile up over the two rounds.
        answer.drive = [&listed, choose](HWND dialog) {
            HWND list = GetDlgItem(dialog, 1573);
            listed.clear();
            for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
                char name[64] = {};
                SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
                listed.push_back(name);
            }
            SendMessageA(dialog, WM_COMMAND, choose ? IDOK : IDCANCEL, 0);
        };
        // The answer has to be queued before the command, because SendMessage does not return
        // until the dialog is closed.
        Modal::QueueAnswer(answer);
        SendMessageA(tv->Window(), WM_COMMAND, 670, 0);
        EXPECT_EQ(listed, (std::vector<std::string>{"Counting Utility"}));
        EXPECT_EQ(utilityClass.made.size(), choose ? 1u : 0u) << "Cancel makes none";
    }
    ASSERT_EQ(utilityClass.made.size(), 1u);
    CountingUtility& utility = *utilityClass.made[0];
    EXPECT_EQ(utility.started, &core);
    ASSERT_NE(utility.host, nullptr);
    EXPECT_EQ(utility.host->NumTracks(), tv->NumTracks());
    // One repaint and one change of the range must each reach the utility exactly once.
    tv->RepaintTrackView();
    tv->SetTimeRange(0, 160);
    EXPECT_EQ(utility.listChanges, 1);
    EXPECT_EQ(utility.spanChanges, 1);

    handles.clear();
    // The host object is still there to be asked and reports no tracks, so a utility may keep its
    // pointer after the view has closed.
    EXPECT_EQ(utility.host->NumTracks(), 0) << "the view went; its host answers neutrally";
    // The local core and class are about to go out of scope, so the old core is restored and the
    // class taken out of the directory first.
    SetCOREInterface(previous);
    core.dir.ClassDir().DeleteClass(&utilityClass);
}

// Moves the display's one pointer: runs alone.
class TrackViewPointer : public TrackViewLayoutTest {};

TEST_F(TrackViewPointer, AutoScrollAtThePaneEdgeMovesTheAxisAndThePointer)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    // The range is made far wider than any step below, so the scroll position is not cut off at an
    // end.
    SetScrollRange(tv->TimeScroll(), SB_CTL, -1000, 1000, FALSE);
    RECT pane;
    GetClientRect(tv->KeyPane(0), &pane);
    // Scrolling starts less than six pixels from an edge and is faster nearer to it: x = 2 gives
    // -24 and x = 5 gives -21, while x = 6 gives nothing.
    const struct {
        int x, scrolled;
    } cases[] = {{2, 2 - 26}, {5, 5 - 26}, {6, 0}, {pane.right - 6, 0}, {pane.right - 1, 25}};
    for (const auto& c : cases) {
        // Position and pointer are reset for each case, since every call moves them from where
        // they are.
        SetScrollPos(tv->TimeScroll(), SB_CTL, 0, FALSE);
        SetCursorPos(300, 300);
        EXPECT_EQ(tv->AutoScrollDuringDrag(c.x), c.scrolled) << c.x;
        // The axis moves by half the returned amount, cut towards zero: 25 gives 12 and -21 gives
        // -10.
        EXPECT_EQ(GetScrollPos(tv->TimeScroll(), SB_CTL), c.scrolled / 2) << c.x;
        POINT pointer;
        GetCursorPos(&pointer);
        // The pointer moves against the scroll by the full amount, so -24 takes it from 300 to
        // 324.
        EXPECT_EQ(pointer.x, 300 - c.scrolled) << c.x;
    }
}

} // namespace

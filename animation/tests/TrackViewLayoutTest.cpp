// A track view's layout, splitters, scrolling, zoom and time ruler, on
// real windows under Xvfb.  Expected rectangles come from the system's scroll bar sizes.
#include <animation/intern/TrackViewRuler.h>
#include <animation/tests/TrackViewFixture.h>

#include <orvane/TimeUnits.h>

#include <windowsx.h>

#include <cmath>

namespace {

constexpr int kViewWidth = 600;
constexpr int kViewHeight = 360;

RECT ChildRect(HWND parent, HWND child)
{
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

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
        ITrackView* view = Embed();
        if (!view)
            return nullptr;
        TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
        MoveWindow(tv->Window(), 0, 0, width, height, TRUE);
        return tv;
    }
    // Presses on a child window at its own point, moves to an owner point
    // and lets go there.
    static void Drag(TVWindow* tv, HWND child, POINT to)
    {
        SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        MapWindowPoints(tv->Window(), child, &to, 1);
        SendMessageA(child, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        SendMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    void AddNodes(int count)
    {
        for (int i = 0; i < count; ++i) {
            extra.push_back(NewNode(("n" + std::to_string(i)).c_str()));
            world->LinkChild(extra.back());
        }
    }
    void TearDown() override
    {
        handles.clear();
        for (Node* node : extra)
            node->DeleteThis();
        TrackViewWindowTest::TearDown();
    }
    std::vector<Node*> extra;
};

TEST_F(TrackViewLayoutTest, PanesBarsAndRulerTakeTheirPlacesForEachArrangement)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    const int W = kViewWidth, Hp = kViewHeight - 25, bottom = Hp + 1 - cy;
    HWND w = tv->Window();
    struct Case {
        const char* name;
        void (*arrange)(TVWindow*);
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
        c.arrange(tv);
        EXPECT_EQ(Describe(ChildRect(w, tv->LabelPane(0))), Describe(c.label0)) << c.name;
        EXPECT_EQ(IsWindowVisible(tv->KeyPane(0)) != FALSE, c.keysShown) << c.name;
        EXPECT_EQ(IsWindowVisible(tv->TimeRulerWindow()) != FALSE, c.keysShown) << c.name;
        if (c.keysShown) {
            EXPECT_EQ(Describe(ChildRect(w, tv->KeyPane(0))), Describe(c.keys0)) << c.name;
            const RECT ruler = ChildRect(w, tv->TimeRulerWindow());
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

TEST_F(TrackViewLayoutTest, SplitterDragsEndTheSplitOrHideTheKeyPanes)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    HWND horizontal = tv->Splitter(kHorizontalSplitter);

    Drag(tv, horizontal, POINT{300, 150});
    EXPECT_EQ(tv->splitOn, 1);
    EXPECT_EQ(tv->splitPos, 150);
    Drag(tv, horizontal, POINT{300, 10});
    EXPECT_EQ(tv->splitOn, 0) << "near the top only the lower view stays";
    EXPECT_EQ(tv->CurrentView(), 1);
    EXPECT_TRUE(IsWindowVisible(tv->LabelPane(1)));
    EXPECT_FALSE(IsWindowVisible(tv->LabelPane(0)));

    Drag(tv, tv->Splitter(kHorizontalSplitter), POINT{300, 150});
    Drag(tv, tv->Splitter(kHorizontalSplitter), POINT{300, kViewHeight});
    EXPECT_EQ(tv->splitOn, 0) << "near the bottom only the upper view stays";
    EXPECT_EQ(tv->CurrentView(), 0);

    // The drag bar stops short of the scroll bar; the drop hides the keys.
    POINT beyond = {kViewWidth + 50, 100};
    Drag(tv, tv->Splitter(kVerticalSplitter), beyond);
    EXPECT_EQ(tv->keyPaneShown, 0);
    EXPECT_EQ(tv->labelWidth, kViewWidth - cx + 1);
    EXPECT_FALSE(IsWindowVisible(tv->KeyPane(0)));
}

TEST_F(TrackViewLayoutTest, TheDragBarIsClampedAndDrawnTwiceLeavesThePixels)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    UpdateWindow(host.window);
    TVSplitWindow bar(*tv, kVerticalSplitter);
    POINT at = {kViewWidth + 50, 100};
    HDC dc = GetDCEx(tv->Window(), nullptr, DCX_CACHE);
    const int x = kViewWidth - GetSystemMetrics(SM_CXVSCROLL) - 1;
    const COLORREF before = GetPixel(dc, x, 100);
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
    AddNodes(40);
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    HWND bar = tv->RowScroll(0);
    RECT rc;
    GetClientRect(bar, &rc);
    const int page = std::max(1, static_cast<int>(rc.bottom + 1) / kTrackRowHeight - 1);
    int low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    ASSERT_EQ(high, tv->GetTrackList().GetTrackListLineCount());
    struct Step {
        int code, position, expected;
    };
    const Step steps[] = {
        {SB_LINEDOWN, 0, 1},         {SB_THUMBPOSITION, 9, 1},       {SB_THUMBTRACK, 9, 9},
        {SB_PAGEDOWN, 0, 9 + page},  {SB_LINEUP, 0, 8 + page},       {SB_THUMBTRACK, 500, high},
        {SB_PAGEUP, 0, high - page}, {SB_ENDSCROLL, 0, high - page},
    };
    for (const Step& s : steps) {
        SendMessageA(tv->Window(), WM_VSCROLL, MAKEWPARAM(s.code, s.position), reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(tv->GetRowScrollPos(0), s.expected) << "code " << s.code;
    }
    // The label pane's first row follows the position.
    SendMessageA(tv->Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(tv->RowAt(kTrackRowHeight / 2), 3);
}

TEST_F(TrackViewLayoutTest, WheelZoomKeepsTheMiddleTimeAndNeverGoesBelowItsFloor)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    RECT keys;
    GetClientRect(tv->KeyPane(0), &keys);
    const TimeValue middle = tv->PixelToTime(keys.right / 2);
    for (int delta : {WHEEL_DELTA, WHEEL_DELTA, -WHEEL_DELTA}) {
        const float before = tv->timeScale;
        SendMessageA(tv->KeyPane(0), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
        EXPECT_FLOAT_EQ(tv->timeScale, before * (delta < 0 ? 0.8f : 1.2f));
        EXPECT_NEAR(tv->PixelToTime(keys.right / 2), middle, 4 / tv->timeScale) << "delta " << delta;
    }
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
    const struct {
        TimeValue t, snapped;
    } cases[] = {{0, 0}, {f / 2 - 1, 0}, {f / 2, f}, {-f / 2, -f}, {-(f / 2) + 1, 0}, {3 * f + 1, 3 * f}};
    for (const auto& c : cases)
        EXPECT_EQ(tv->SnapTime(c.t), c.snapped) << c.t;
    tv->SetTimeRange(5 * f + 1, 2 * f - 1);
    EXPECT_EQ(tv->timeRange[0], 2 * f);
    EXPECT_EQ(tv->timeRange[1], 5 * f);
    tv->snapFrames = 0;
    EXPECT_EQ(tv->SnapTime(f / 2), f / 2);
}

TEST_F(TrackViewLayoutTest, TheRulerStaysAtTheBottomUnlessDraggedUp)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    HWND ruler = tv->TimeRulerWindow();
    MoveWindow(tv->Window(), 0, 0, kViewWidth, kViewHeight + 40, TRUE);
    EXPECT_EQ(ChildRect(tv->Window(), ruler).top, kViewHeight + 40 - cy - 40) << "at the bottom it follows";

    SendMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    SendMessageA(ruler, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 5 - 150));
    SendMessageA(ruler, WM_LBUTTONUP, 0, MAKELPARAM(10, 5 - 150));
    const int dragged = kViewHeight + 40 - cy - 40 - 150;
    EXPECT_EQ(ChildRect(tv->Window(), ruler).top, dragged);
    EXPECT_FALSE(tv->TimeRuler().AtBottom());
    MoveWindow(tv->Window(), 0, 0, kViewWidth, kViewHeight + 80, TRUE);
    EXPECT_EQ(ChildRect(tv->Window(), ruler).top, dragged) << "dragged up it keeps its place";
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
    EXPECT_FLOAT_EQ(tv->timeScale, static_cast<float>((rc.right - 8) / ((end - start + 1) * 1.1)));
    // Ruler pixels are key pane pixels one to the right.
    const int left = tv->TimeToPixel(start) + 1, right = tv->TimeToPixel(end) + 1;
    EXPECT_NEAR((left + right) / 2, (rc.right + 1) / 2, 2);
    EXPECT_GT(left, 0);
    EXPECT_LT(right, rc.right);

    // The rows' one time, on a ruler too narrow to fit, still gets 20
    // usable pixels.
    RangedTrack single(Interval(800, 800), {800});
    TrackHolder holder({&single});
    OpenTreeEntry(&holder, 1, 0xFFFF);
    ITrackView* view = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 0, -2);
    ASSERT_NE(view, nullptr);
    handles.emplace_back(view);
    TVWindow* narrow = TrackViewFromWindow(view->GetHWnd());
    MoveWindow(narrow->Window(), 0, 0, narrow->labelWidth + GetSystemMetrics(SM_CXVSCROLL) + 30, kViewHeight, TRUE);
    ASSERT_TRUE(narrow->keyPaneShown);
    narrow->TimeRuler().FitTimeAxis(1);
    EXPECT_FLOAT_EQ(narrow->timeScale, static_cast<float>(20 / 1.1));
    handles.pop_back();
}

TEST_F(TrackViewLayoutTest, AtSixtyPixelsAFrameEveryFrameIsLabelledWithHalfFrameTicks)
{
    TVWindow* tv = Sized();
    ASSERT_NE(tv, nullptr);
    tv->timeScale = 60.0f / static_cast<float>(GetTicksPerFrame());
    tv->SetTimeOrigin(-7);
    RECT rc;
    GetClientRect(tv->TimeRulerWindow(), &rc);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    tv->TimeRuler().PaintTimeRuler(dc, rc);
    const int origin = tv->TimeOrigin();
    const COLORREF black = RGB(0, 0, 0), shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int frame = 1; frame <= 3; ++frame) {
        const int x = frame * 60 - origin;
        EXPECT_EQ(GetPixel(dc, x, rc.bottom / 2 + 3), black) << "frame " << frame << " has its line";
        EXPECT_NE(GetPixel(dc, x - 30, rc.bottom / 2 - 3), black) << "no line at the half frame";
        EXPECT_EQ(GetPixel(dc, x - 30, rc.bottom - 4), shadow) << "a short tick at the half frame";
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace

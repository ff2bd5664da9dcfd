// The key panes: what they paint into their off-screen buffers, the XOR
// cursor, range-bar and curve hit tests, the curve mode's value extents and
// curve selection, the drawing option's command, and the label pane's
// clicks, pans and colours.  Pixels are read from the buffer's memory
// device context, the label pane's from a memory bitmap it paints into.
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/tests/TestPluginTracks.h>
#include <animation/tests/TrackViewFixture.h>

#include <services/testing/RecordingCmdPanelServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <lexari/ResourceManager.h>

#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/Drawing.h>

#include <windowsx.h>

#include <string>
#include <vector>

namespace {

// Each test puts tracks under a holder on its own stack, or uses the fixture's world node, and
// Show opens a real embedded view on them with a fixed size and time axis. The test then sends
// window messages or calls pane methods directly. It reads the outcome from the pixels, the row
// and curve selection, the scroll bars or the lists kept by recording services. Mouse points are
// worked out from the row height, the indent and the box and icon widths, so a change of label
// layout moves them all. Each test body ends by clearing the handles, because the base TearDown
// does so only after the holders, filters and sinks on the stack are gone.
constexpr int kPaneViewWidth = 600;
constexpr int kPaneViewHeight = 360;

Control* NewTestPluginFloat(ULONG classA)
{
    return NewTestPluginControl(CTRL_FLOAT_CLASS_ID, classA);
}

// Holds its tracks and answers the sub-track forms the tracks pass on.
class AskedHolder : public TrackHolder {
  public:
    using TrackHolder::TrackHolder;
    // Draws nothing and notes just the sub-track's index, so a test can tell which rows were
    // passed on to the client and how often.
    int PaintSubTrack(int subNum, ParamDimension*, HDC, RECT&, RECT&, float, int, DWORD) override
    {
        subPaints.push_back(subNum);
        return TRACK_DONE;
    }
    // Adds one hit whatever the point is, with the sub-track's index in the record. A row that
    // passes its hit test on to the client therefore answers anywhere in the pane.
    int HitTestSubFCurves(int subNum, ParamDimension*, TrackHitTab& hits, RECT&, RECT&, float, int, float, int,
                          DWORD) override
    {
        TrackHitRecord record = {static_cast<DWORD>(subNum), 0};
        hits.Append(1, &record);
        return TRACK_DONE;
    }
    std::vector<int> subPaints;
};

class TrackViewKeyPaneTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        // The base goes first because it installs the subsystem and resets the layout table that
        // Show reads later.
        TrackViewWindowTest::SetUp();
        // The option is shared by all views and one test flips it, so each test starts with it on.
        // While it is off, panes paint straight to the window and the buffer that Painted reads
        // goes stale.
        SetTrackViewNoEraseDrawingOption(true);
    }
    TVWindow* Show(Animatable* root)
    {
        // The root's tracks are opened before the view is made, so that the rows are listed from
        // the start. The root must really be a ReferenceTarget, since the static_cast below
        // doesn't check it.
        OpenTreeEntry(root, 1, 0xFFFF);
        ITrackView* view = CreateEmbeddedTrackViewHandle(static_cast<ReferenceTarget*>(root), host.window, 0, 0, -2);
        if (!view)
            return nullptr;
        // The handle list owns the view from here on. The TVWindow pointer that is returned dies
        // with that entry, so tests don't use it after handles.clear().
        handles.emplace_back(view);
        TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
        // A fixed size keeps the panes' client areas, and with them the scroll ranges and right
        // edges that tests probe, independent of the size a new view picks.
        MoveWindow(tv->Window(), 0, 0, kPaneViewWidth, kPaneViewHeight, TRUE);
        // The axis as a view has it before any fit (a new view fits it to
        // the keys).
        tv->timeScale = TrackViewLayout().timeScale;
        // Puts time 0 at pixel -7, so small positive times fall on the first visible pixels.
        tv->SetTimeOrigin(kFirstTimeOrigin);
        return tv;
    }
    // Paints the pane into its buffer now and answers the buffer's DC.
    static HDC Painted(TVWindow* tv, int view = 0)
    {
        // UpdateWindow paints at once, but only where something is invalid, so the pane is
        // invalidated first. Without that a test would read the pixels of an earlier paint. The
        // buffer keeps the DC that is returned, and callers don't release it.
        tv->InvalidateTrackViewPanes(view == 0 ? kKeyPane0 : kKeyPane1, false);
        UpdateWindow(tv->KeyPane(view));
        return tv->TrackPane(view)->Buffer()->GetDC();
    }
    static COLORREF Ui(DWORD id) { return GetColorManager()->GetColor(ColorId(id)); }
};

TEST_F(TrackViewKeyPaneTest, RowsPaintTheirKeysRangeBarsAndClientsIntoTheBuffer)
{
    Control* keyed = NewDefaultFloatController();
    // Both values are the same, so the row shows two key marks; the keys' times matter here, not
    // their values.
    AnimateOn();
    for (TimeValue t : {0, 1600}) {
        float v = 1.0f;
        keyed->SetValue(t, &v);
    }
    AnimateOff();
    Control* rangeBar = NewTestPluginFloat(kRangeFloatClassA);
    Control* askClient = NewTestPluginFloat(kClientFloatClassA);
    ASSERT_TRUE(rangeBar && askClient) << "the test plug-ins' float tracks";
    AskedHolder holder({keyed, rangeBar, askClient});
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    // The root is row 0 and sub-track n is row n + 1: the keyed track is row 1, the range bar row
    // 2 and the client's track row 3.
    ASSERT_EQ(tv->GetTrackList().Count(), 4);
    HDC dc = Painted(tv);

    // Marks are drawn one pixel right of the time's own pixel, and the other tests add the same 1
    // to find keys and range ends.
    const int keyX = tv->TimeToPixel(1600) + 1;
    const int row1 = kTrackRowHeight, row2 = 2 * kTrackRowHeight;
    EXPECT_EQ(GetPixel(dc, keyX, row1 + 8), RGB(40, 40, 40)) << "the keyed track's mark at its time";
    EXPECT_NE(GetPixel(dc, keyX, row2 + 8), RGB(40, 40, 40)) << "no key in the next row";
    // Halfway between two times well apart, so the probe hits the body of the bar and not one of
    // its ends.
    const int barMiddle = (tv->TimeToPixel(0) + tv->TimeToPixel(1600)) / 2;
    EXPECT_EQ(GetPixel(dc, barMiddle, row2 + kTrackRowHeight / 2), Ui(kColorTrackRangeBar))
        << "an answer of 2 draws the range bar";
    // The recorded index is 2, not 3, because the client counts its sub-tracks from 0 and the rows
    // count the root as well.
    EXPECT_EQ(holder.subPaints, std::vector<int>{2}) << "an answer of 3 asks the client for its sub-track";
    RECT pane;
    GetClientRect(tv->KeyPane(0), &pane);
    EXPECT_EQ(GetPixel(dc, pane.right - 3, row1 + 8), GetColorManager()->GetSysColor(COLOR_BTNFACE))
        << "right of the row frame";

    // The window shows what the buffer holds.
    HDC window = GetDC(tv->KeyPane(0));
    EXPECT_EQ(GetPixel(window, keyX, row1 + 8), RGB(40, 40, 40));
    ReleaseDC(tv->KeyPane(0), window);
    // The view goes before the tracks it lists, which are deleted next.
    handles.clear();
    keyed->DeleteThis();
    rangeBar->DeleteThis();
    askClient->DeleteThis();
}

TEST_F(TrackViewKeyPaneTest, TheCursorShowsFromPixelSevenAndAMoveBackLeavesThePixels)
{
    // An empty range and no keys leave the row without marks, so a pixel that changes can be put
    // down to the cursor.
    RangedTrack track(NEVER, {});
    TrackHolder holder({&track});
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    const TimeValue frame = GetTicksPerFrame();
    // Find the times whose cursor lines stand at x 6 and 7.
    TimeValue at6 = -1, at7 = -1;
    // Steps tick by tick, as several ticks can share a pixel, and keeps the first time found for
    // each. A negative value stands for not found; that works because time 0 lies at pixel -7,
    // which puts pixels 6 and 7 at positive times.
    for (TimeValue t = -100 * frame; t < 100 * frame && (at6 < 0 || at7 < 0); ++t) {
        if (tv->TimeToPixel(t) == 6 && at6 < 0)
            at6 = t;
        if (tv->TimeToPixel(t) == 7 && at7 < 0)
            at7 = t;
    }
    ASSERT_GE(at7, 0);
    const int middle = kTrackRowHeight + kTrackRowHeight / 2;
    // Forty frames on, far enough that the line doesn't cover the pixel being probed.
    const TimeValue away = at7 + 40 * frame;
    struct Case {
        TimeValue t;
        int x;
        bool shown;
    } cases[] = {{at6, 6, false}, {at7, 7, true}};
    for (const Case& c : cases) {
        // The same pixel is read with the cursor elsewhere and then at the case's time. Comparing
        // the two avoids naming the cursor's colour, which depends on what lies under an XOR line.
        tv->MoveTrackViewTimeCursor(away);
        const COLORREF without = GetPixel(Painted(tv), c.x, middle);
        tv->MoveTrackViewTimeCursor(c.t);
        EXPECT_EQ(GetPixel(Painted(tv), c.x, middle) != without, c.shown) << "cursor at x " << c.x;
    }

    // From here on the buffer is read without another Painted call, so moving the cursor must
    // itself change the buffer. Drawing an XOR line a second time in the same place restores the
    // pixels, which is how the move away erases it.
    HDC dc = Painted(tv);
    const int x = tv->TimeToPixel(at7);
    const COLORREF before = GetPixel(dc, x, middle);
    tv->MoveTrackViewTimeCursor(away);
    EXPECT_NE(GetPixel(dc, x, middle), before) << "the old cursor is erased in the buffer";
    tv->MoveTrackViewTimeCursor(at7);
    EXPECT_EQ(GetPixel(dc, x, middle), before) << "and drawn again on the way back";
    handles.clear();
}

TEST_F(TrackViewKeyPaneTest, RangeBarPartsFollowTheirEndsFourPixelsEitherWay)
{
    RangedTrack track(Interval(0, 16000), {});
    TrackHolder holder({&track});
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    tv->editMode = kEditRangesMode;
    // The bar's ends as drawn, each one pixel right of its time.
    const int x0 = tv->TimeToPixel(0) + 1, x1 = tv->TimeToPixel(16000) + 1;
    const int y = kTrackRowHeight + 4;
    // The start still answers at x0 + 3 and the middle takes over at x0 + 4. The end answers from
    // x1 - 4 up to x1 + 3, and x1 + 4 is outside.
    struct Case {
        int x;
        int part;
    } cases[] = {{x0 - 3, kRangeBarStart}, {x0 + 3, kRangeBarStart}, {x0 + 4, kRangeBarMiddle},
                 {x1 - 4, kRangeBarEnd},   {x1 + 3, kRangeBarEnd},   {x1 + 4, kRangeBarOutside}};
    for (const Case& c : cases) {
        int part = -1;
        // The answer is 1, the row under the point, even for the case beyond the bar's end; the
        // part alone tells whether the bar was hit.
        EXPECT_EQ(tv->TrackPane(0)->HitTestRangeBar(c.x, y, part), 1);
        EXPECT_EQ(part, c.part) << "x " << c.x - x0 << " from the start";
    }
    int part = -1;
    // The list has just two rows, the root and the track, so this y lies far below both.
    EXPECT_EQ(tv->TrackPane(0)->HitTestRangeBar(x0, 20 * kTrackRowHeight, part), -1) << "below the rows";
    tv->editMode = kEditCurvesMode;
    // Curve mode has no range bars, so the same point now gives no row, and the part is set to
    // outside rather than left as it was.
    EXPECT_EQ(tv->TrackPane(0)->HitTestRangeBar(x0, y, part), -1);
    EXPECT_EQ(part, kRangeBarOutside);
    handles.clear();
}

TEST_F(TrackViewKeyPaneTest, CurvesAnswerTheirExtentsHitsAndClientsAndFollowTheLabelClicks)
{
    Control* keyed = NewDefaultFloatController();
    AnimateOn();
    for (TimeValue t : {0, 1600}) {
        float v = t == 0 ? 0.0f : 10.0f;
        keyed->SetValue(t, &v);
    }
    AnimateOff();
    Control* flat = NewTestPluginFloat(kRangeFloatClassA);
    ASSERT_NE(flat, nullptr) << "the test plug-ins' range float";
    AskedHolder holder({keyed, flat});
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    tv->editMode = kEditCurvesMode;
    tv->modeToggleA = 0;
    TVTrackWindow& pane = *tv->TrackPane(0);
    TrackList& list = tv->GetTrackList();

    float low = 0, high = 0;
    // With no curve selected the extents fall back to 0 to 100, although both tracks have values
    // of their own.
    pane.GetSelectedCurvesValueRange(low, high);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 100.0f) << "without a selected curve";
    list.SetTrackItemSelected(2, true);
    // A curve without height is widened by 20 each way so that it can be shown: 5 - 20 = -15 and 5
    // + 20 = 25.
    pane.GetSelectedCurvesValueRange(low, high);
    EXPECT_EQ(low, -15.0f);
    EXPECT_EQ(high, 25.0f) << "a flat curve at 5";

    // A label click in the curve mode selects the row's curve too.
    const int labelX = 100;
    SendMessageA(tv->LabelPane(0), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(labelX, kTrackRowHeight + 8));
    EXPECT_TRUE(list.IsTrackRowSelected(1));
    EXPECT_TRUE(list.IsCurveItemSelected(1));
    // The plain click before this one chose row 1 alone; Ctrl in the message adds to that choice
    // instead of replacing it.
    SendMessageA(tv->LabelPane(0), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL,
                 MAKELPARAM(labelX, 2 * kTrackRowHeight + 8));
    EXPECT_TRUE(list.IsCurveItemSelected(1)) << "Ctrl keeps the other curve";
    pane.ZoomValueExtents();
    // The keyed curve runs from 0 to 10 and the flat one's 5 lies inside that, so the range is 0
    // to 10. It has a height of its own and gets no padding.
    pane.GetSelectedCurvesValueRange(low, high);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 10.0f);

    // The keyed curve's last key, where the zoom put it.
    HDC dc = Painted(tv);
    const RECT area = pane.GetCurveAreaRect();
    const int height = area.bottom - area.top;
    // The view's scale is per pane height, so it is multiplied by the curve area's height to get
    // the factor CurveValueToPixel takes. The zoom must have run by now, since it sets the scale
    // and the scroll offset used here.
    const float s = static_cast<float>(height) * tv->valueScale;
    const int keyX = tv->TimeToPixel(1600) + 1;
    const int keyY = CurveValueToPixel(10.0f, height, s, tv->GetValueScrollOffset(0));
    // The value 10 is the top of the zoomed range, yet it must stand strictly inside the area: the
    // zoom leaves a margin, so the dot isn't cut off.
    EXPECT_GT(keyY, area.top);
    EXPECT_LT(keyY, area.bottom);
    EXPECT_EQ(GetPixel(dc, keyX, keyY), RGB(40, 40, 40)) << "the key dot";

    // Starts out null and receives a linked list with one entry for each track hit, which the test
    // must free. A point test takes its point from the rectangle's left and top, so the other two
    // stay 0.
    TrackHitList* hits = nullptr;
    EXPECT_EQ(tv->HitTestKeys(tv->KeyPane(0), RECT{keyX, keyY, 0, 0}, hits, kHitTestPoint), kHitAnswerFound);
    int records = 0;
    for (TrackHitList* r = hits; r; r = r->next, ++records) {
        if (r->row == 1) {
            EXPECT_EQ(r->subCurve, 0);
            ASSERT_EQ(r->hits.Count(), 1);
            // Hits on keys carry the key's index: 0 is the key at time 0 and 1 the key at 1600.
            EXPECT_EQ(r->hits[0].hit, 1u) << "the key at 1600";
        } else {
            EXPECT_EQ(r->row, 2);
            EXPECT_EQ(r->subCurve, 1) << "an answer of 5 asks the client";
            // The entry made by AskedHolder, whose index 1 is the flat track, the holder's second.
            EXPECT_EQ(r->subNum, 1);
        }
    }
    EXPECT_EQ(records, 2);
    FreeTrackHitList(hits);

    // The freed list must not be passed in again, so the pointer is cleared first.
    hits = nullptr;
    // The point is the one that has just hit both tracks. With no curve selected even the client's
    // track stays out, although its holder would answer for any point.
    list.DeselectAllCurves();
    EXPECT_EQ(tv->HitTestKeys(tv->KeyPane(0), RECT{keyX, keyY, 0, 0}, hits, kHitTestPoint | kHitSelectedCurvesOnly),
              kHitAnswerNone)
        << "only selected curves answer";
    handles.clear();
    keyed->DeleteThis();
    flat->DeleteThis();
}

TEST_F(TrackViewKeyPaneTest, TheDrawingOptionCommandFlipsItAndTheMenuShowsIt)
{
    RangedTrack track(NEVER, {});
    TrackHolder holder({&track});
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kNoEraseDrawingCommand, "No Erase");
    // The pane sets the check mark when a menu is about to open, so the message is sent first and
    // the item's state read afterwards.
    auto checked = [&] {
        SendMessageA(tv->KeyPane(0), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        return (GetMenuState(menu, kNoEraseDrawingCommand, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_TRUE(checked());
    // The command goes to the view's window here and to the key pane further down; both must flip
    // the same option.
    SendMessageA(tv->Window(), WM_COMMAND, kNoEraseDrawingCommand, 0);
    EXPECT_FALSE(GetTrackViewNoEraseDrawing());
    EXPECT_FALSE(checked());
    // Painted straight to the window now: the buffer stays as it was.
    HDC buffer = tv->TrackPane(0)->Buffer()->GetDC();
    // Plants a colour in the buffer that a paint into it would cover. If it is still there after
    // the repaint, the pane has bypassed the buffer.
    SetPixel(buffer, 50, 8, RGB(1, 2, 3));
    tv->InvalidateTrackViewPanes(kKeyPane0, false);
    UpdateWindow(tv->KeyPane(0));
    EXPECT_EQ(GetPixel(buffer, 50, 8), RGB(1, 2, 3));
    SendMessageA(tv->KeyPane(0), WM_COMMAND, kNoEraseDrawingCommand, 0);
    EXPECT_TRUE(checked());
    DestroyMenu(menu);
    handles.clear();
}

TEST_F(TrackViewKeyPaneTest, AShiftClickOnANodesBoxOpensItsTracksFromTheMessageFlags)
{
    // With a child node the box opens the children unless Shift is held.
    Node* b = NewNode("b");
    a->LinkChild(b);
    TVWindow* tv = Show(world);
    ASSERT_NE(tv, nullptr);
    TrackList& list = tv->GetTrackList();
    const int row = list.FindTrackRow(a, 0);
    ASSERT_GE(row, 0);
    // Entry kind 1 holds a node's tracks and kind 0 its children, which the fixture opens for the
    // world. The tracks must be closed beforehand, or the click would prove nothing.
    ASSERT_FALSE(IsTreeEntryOpen(a, 1, tv->treeEntryId));
    // The box starts 4 pixels in from the row's indent, and 2 more lands inside it: at depth 1
    // with an indent of 16 that is 16 + 4 + 2 = 22.
    const int boxX = list.GetTrackItem(row).depth * kTrackIndent + 4 + 2;
    const int y = row * kTrackRowHeight + kTrackRowHeight / 2;
    // SendMessage leaves the keyboard state alone, so a handler that asked the keyboard for Shift
    // would open the children instead.
    SendMessageA(tv->LabelPane(0), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(boxX, y));
    EXPECT_TRUE(IsTreeEntryOpen(a, 1, tv->treeEntryId)) << "Shift in the message, none on the keyboard";
    handles.clear();
    b->DeleteThis();
}

// Names its tracks "Track 0", "Track 1"...
class NamingHolder : public TrackHolder {
  public:
    using TrackHolder::TrackHolder;
    CStr SubAnimName(int i) override { return CStr(("Track " + std::to_string(i)).c_str()); }
};

TEST_F(TrackViewKeyPaneTest, AMiddleDragPansRowsAndLabelsAndABoxEdgeIsOnNoPart)
{
    std::vector<Animatable*> tracks;
    // With the root this makes 41 rows, more than the pane can show, so the row scroll bar has
    // room to move.
    for (int i = 0; i < 40; ++i)
        tracks.push_back(NewDefaultFloatController());
    NamingHolder holder(tracks);
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    HWND labels = tv->LabelPane(0);
    auto press = [labels](UINT down, UINT up, int x, int y) {
        SendMessageA(labels, down, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(labels, up, 0, MAKELPARAM(x, y));
    };
    // The root row's open box spans x 4 to 12.
    press(WM_LBUTTONDOWN, WM_LBUTTONUP, 4, kTrackRowHeight / 2);
    EXPECT_TRUE(IsTreeEntryOpen(&holder, 1, tv->treeEntryId)) << "on the box's edge";
    EXPECT_FALSE(tv->GetTrackList().IsTrackRowSelected(0)) << "nor on its name";

    const int row = 60;
    // Despite its name, the variable holds the y pixel of the press.
    SendMessageA(labels, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, row));
    // The pointer goes up by three rows and 5 pixels; rows scroll by whole lines, so the 5 is
    // dropped and the bar stands at 3. Labels scroll by pixels: from x 100 to x 80 gives 20.
    SendMessageA(labels, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(80, row - 3 * kTrackRowHeight - 5));
    EXPECT_EQ(GetScrollPos(tv->RowScroll(0), SB_CTL), 3) << "whole lines up";
    EXPECT_EQ(GetScrollPos(tv->LabelScroll(), SB_CTL), 20);
    SendMessageA(labels, WM_MBUTTONUP, 0, MAKELPARAM(80, row));
    // A move of five rows with no button down; if the drag were still on, the row bar would leave
    // 3.
    SendMessageA(labels, WM_MOUSEMOVE, 0, MAKELPARAM(0, row + 5 * kTrackRowHeight));
    EXPECT_EQ(GetScrollPos(tv->RowScroll(0), SB_CTL), 3) << "the drag ended with its button";

    // Both bars go back to 0, the position in the high word of wParam, so that the root's box is
    // again where the next press expects it.
    SendMessageA(tv->Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(tv->RowScroll(0)));
    SendMessageA(tv->Window(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(tv->LabelScroll()));
    press(WM_LBUTTONDOWN, WM_LBUTTONUP, 8, kTrackRowHeight / 2);
    EXPECT_FALSE(IsTreeEntryOpen(&holder, 1, tv->treeEntryId)) << "inside the box";
    handles.clear();
}

TEST_F(TrackViewKeyPaneTest, AltOnTheKeyboardExtendsALabelClickToTheSameLevel)
{
    NamingHolder holder({NewDefaultFloatController(), NewDefaultFloatController(), NewDefaultFloatController()});
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    TrackList& list = tv->GetTrackList();
    ASSERT_EQ(list.Count(), 4);
    // Mouse messages have no flag for Alt, so it has to come from the thread's keyboard state,
    // where the high bit, 0x80, means down. The old value is put back right after the click,
    // before any check can fail and leave Alt held for later tests.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE alt = keys[VK_MENU];
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(tv->LabelPane(0), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 2 * kTrackRowHeight + 8));
    keys[VK_MENU] = alt;
    SetKeyboardState(keys);
    EXPECT_FALSE(list.IsTrackRowSelected(0)) << "the root is a level up";
    for (int row = 1; row < 4; ++row)
        EXPECT_TRUE(list.IsTrackRowSelected(row)) << row;
    handles.clear();
}

TEST_F(TrackViewKeyPaneTest, ADoubleClickOnANodesIconSelectsItsChildren)
{
    RecordingSelectServices select;
    TVWindow* tv = Show(world);
    ASSERT_NE(tv, nullptr);
    const int row = tv->GetTrackList().FindTrackRow(a, 0);
    ASSERT_GE(row, 0);
    // Right of the 9-pixel box and a gap of 2 starts the icon: at depth 1 it is 16 + 4 + 9 + 2 =
    // 31. The icon is 16 wide, so iconX + 8 is its middle and iconX + 17 is already on the name.
    const int iconX = tv->GetTrackList().GetTrackItem(row).depth * kTrackIndent + 4 + 9 + 2;
    const int y = row * kTrackRowHeight + kTrackRowHeight / 2;
    SendMessageA(tv->LabelPane(0), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(iconX + 17, y));
    EXPECT_TRUE(select.calls.empty()) << "the name";
    SendMessageA(tv->LabelPane(0), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(iconX + 8, y));
    EXPECT_EQ(select.calls, std::vector<std::string>{"SelectChildrenCommand"});
    handles.clear();
}

// Refuses one track, which then shows in the refused colour.
class RefuseTrack : public TrackViewFilter {
  public:
    explicit RefuseTrack(Animatable* refused) : m_refused(refused) {}
    // Answers FALSE for the one track and TRUE for the rest. The view keeps a plain pointer to the
    // filter, so a test must take it out again before the filter goes out of scope.
    BOOL SelectTrack(Animatable* anim, Animatable*, int) override { return anim != m_refused; }

  private:
    Animatable* m_refused;
};

// A memory picture of the label pane's client area.
class LabelPicture {
  public:
    explicit LabelPicture(TVWindow* tv)
    {
        GetClientRect(tv->LabelPane(0), &client);
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        // Made to match the screen and not the new memory DC, which starts with a monochrome
        // bitmap and would give one without colours.
        m_bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        tv->PaintLabels(m_dc, client, 0);
    }
    ~LabelPicture()
    {
        // A bitmap can't be deleted while a DC has it selected, so the old one goes back first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // Pixels of that colour in a row's band from x on, up to toX or the
    // right edge.
    int Count(int row, int fromX, COLORREF colour, int toX = -1) const
    {
        int found = 0;
        for (int y = row * kTrackRowHeight; y < (row + 1) * kTrackRowHeight; ++y) {
            // The end toX is exclusive, and a negative one means the right edge. Pixels outside
            // the bitmap read as CLR_INVALID and match no colour.
            for (int x = fromX; x < (toX < 0 ? client.right : toX); ++x)
                found += GetPixel(m_dc, x, y) == colour;
        }
        return found;
    }
    // One past the last pixel of that colour on the row's top line.
    int EndOf(int row, COLORREF colour) const
    {
        // Stays 0 if the colour isn't on that line at all.
        int end = 0;
        for (int x = 0; x < client.right; ++x) {
            if (GetPixel(m_dc, x, row * kTrackRowHeight) == colour)
                end = x + 1;
        }
        return end;
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    RECT client{};

  private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(TrackViewKeyPaneTest, DottedTreeLinesJoinEachRowToItsParentsBoxInTheTreeOnly)
{
    TVWindow* tv = Show(world);
    ASSERT_NE(tv, nullptr);
    TrackList& list = tv->GetTrackList();
    const int row = list.FindTrackRow(a, 0);
    ASSERT_GT(row, 0);
    ASSERT_EQ(list.GetTrackItem(row).depth, 1);
    ASSERT_EQ(tv->GetParentRow(row), 0);
    // The world's box spans x 4 to 12 and y 3 to 11; a's starts at x 20.
    const int lineX = 4 + 9 / 2, lineY = row * kTrackRowHeight + 7, boxX = kTrackIndent + 4;
    auto ink = [](const LabelPicture& picture, int x0, int y0, int x1, int y1) {
        int found = 0;
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y)
                found += picture.At(x, y) == RGB(0, 0, 0);
        }
        return found;
    };
    // Every other pixel of a dotted line.
    auto dots = [](int x0, int y0, int x1, int y1) {
        // Counts the pixels a dotted line should set, those where x + y is even. From x 8 to 19
        // that is 6 of 12. The checks compare counts, not the place of each dot.
        int found = 0;
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y)
                found += ((x + y) & 1) == 0;
        }
        return found;
    };
    LabelPicture tree(tv);
    EXPECT_EQ(ink(tree, lineX, lineY, boxX - 1, lineY), dots(lineX, lineY, boxX - 1, lineY)) << "across to a's box";
    // Runs from y 12, just under the box, to one above the horizontal line, so the corner pixel is
    // counted in the check before and not here.
    EXPECT_EQ(ink(tree, lineX, 12, lineX, lineY - 1), dots(lineX, 12, lineX, lineY - 1))
        << "down from under the world's box";
    // A flat list has none between the world's box and the next row's.
    const DWORD saved[2] = {tv->filter[0], tv->filter[1]};
    // The list isn't rebuilt, so both pictures have the same rows and differ just in how the
    // filter bit makes them paint.
    tv->filter[1] &= ~TVF_HIERARCHY;
    LabelPicture flat(tv);
    // Stops at 2 below the next row's top, one short of where that row's box begins.
    EXPECT_EQ(ink(flat, lineX, 12, lineX, kTrackRowHeight + 2), 0);
    tv->filter[0] = saved[0];
    tv->filter[1] = saved[1];
    handles.clear();
}

TEST_F(TrackViewKeyPaneTest, LabelNamesTakeTheirOwnColoursOnTheWindowColour)
{
    Control* plain = NewDefaultFloatController();
    Control* chosen = NewDefaultFloatController();
    Control* refused = NewDefaultFloatController();
    NamingHolder holder({plain, chosen, refused});
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    RefuseTrack filter(refused);
    tv->selectFilter = &filter;
    TrackList& list = tv->GetTrackList();
    const int plainRow = list.FindTrackRow(plain, 0), chosenRow = list.FindTrackRow(chosen, 0),
              refusedRow = list.FindTrackRow(refused, 0);
    ASSERT_TRUE(plainRow > 0 && chosenRow > 0 && refusedRow > 0);
    // The first click selects a row the filter allows; the second goes to the refused one in the
    // same way, so only the filter can explain the different result.
    list.ClickSelectTrack(chosenRow, true, false, false);
    list.ClickSelectTrack(refusedRow, true, false, false);
    EXPECT_FALSE(list.IsTrackRowSelected(refusedRow)) << "a refused track is never selected";

    // Names start right of the open box and the icon.
    const int nameX = list.GetTrackItem(plainRow).depth * kTrackIndent + 4 + 9 + 2 + 16 + 2;
    const COLORREF window = GetColorManager()->GetSysColor(COLOR_WINDOW);
    const COLORREF text = Ui(8), highlight = Ui(13), selectedText = Ui(14), refusedText = Ui(17);
    // The pixel counts below tell marks apart by colour alone, so they would mean nothing if two
    // of these colours were equal.
    for (COLORREF other : {text, highlight, refusedText})
        EXPECT_NE(other, window) << "every mark shows on the background";
    EXPECT_NE(selectedText, highlight);
    EXPECT_NE(refusedText, text);

    LabelPicture picture(tv);
    // Near the pane's right edge, clear of the short names, so the background itself is read.
    const int right = picture.client.right - 2;
    EXPECT_EQ(picture.At(right, plainRow * kTrackRowHeight + 8), window);
    EXPECT_EQ(picture.At(right, refusedRow * kTrackRowHeight + 8), window);
    EXPECT_GT(picture.Count(plainRow, nameX, text), 0);
    EXPECT_EQ(picture.Count(plainRow, nameX, refusedText), 0);
    EXPECT_EQ(picture.Count(plainRow, nameX - 2, highlight), 0);
    EXPECT_GT(picture.Count(refusedRow, nameX, refusedText), 0);
    EXPECT_EQ(picture.Count(refusedRow, nameX, text), 0);
    // The selected name: light text on the highlight, from two pixels
    // before the text over the row's whole height.
    EXPECT_EQ(picture.At(nameX - 2, chosenRow * kTrackRowHeight), highlight);
    EXPECT_EQ(picture.At(nameX - 2, chosenRow * kTrackRowHeight + kTrackRowHeight - 1), highlight);
    const int highlightEnd = picture.EndOf(chosenRow, highlight);
    EXPECT_GT(highlightEnd, nameX + 10) << "as wide as the name and 4 more";
    // The highlight runs 2 pixels past the text as well, so the count stops 2 short of its end.
    EXPECT_GT(picture.Count(chosenRow, nameX, selectedText, highlightEnd - 2), 0);
    EXPECT_EQ(picture.Count(chosenRow, nameX, text), 0);

    // Two edge lines run down the left side, none in a view of labels alone.
    EXPECT_EQ(picture.At(0, plainRow * kTrackRowHeight + 8), Ui(16));
    EXPECT_EQ(picture.At(1, plainRow * kTrackRowHeight + 8), RGB(0, 0, 0));
    tv->SetLabelOnlyMode(true);
    LabelPicture labelsAlone(tv);
    EXPECT_EQ(labelsAlone.At(1, plainRow * kTrackRowHeight + 8), window);
    // The filter lives on the stack, so the view lets go of it while both still exist.
    tv->selectFilter = nullptr;
    handles.clear();
}

// Leaves one record per change of the scene selection, as the real
// selection does, so that a click's step reaches the hold's sink.
class SelectionRecord : public RestoreObj {
  public:
    // Left empty, as no test here undoes a step; the record just has to exist for the step not to
    // be empty.
    void Restore(int) override {}
    void Redo() override {}
};

class HeldSelectServices : public RecordingSelectServices {
  public:
    int SelectNode(INode* node, int, int, int) override { return Change("select ", node); }
    int DeselectNode(INode* node, int, int, int) override { return Change("deselect ", node); }
    int ClearSelection(int, int, int) override
    {
        // The hold takes over the new record. The undo step itself is opened and accepted by the
        // view's click, not here.
        theHold.Put(new SelectionRecord);
        selectionChanges.push_back("clear");
        return 1;
    }

  private:
    int Change(const char* how, INode* node)
    {
        theHold.Put(new SelectionRecord);
        selectionChanges.push_back(how + std::string(node->GetNodeName()));
        return 1;
    }
};

// The undo steps accepted while it lives, by label.
class AcceptedSteps {
  public:
    AcceptedSteps()
    {
        // The sink owns each step it is given and must delete it. The context is the address of
        // this object's own list, so the object has to stay where it is while the sink is set.
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                static_cast<std::vector<std::string>*>(context)->push_back(label ? label : "");
                delete step;
            },
            &labels);
    }
    // Without this the hold would go on writing into a list that no longer exists.
    ~AcceptedSteps() { theHold.SetStepSink(nullptr, nullptr); }
    std::vector<std::string> labels;
};

TEST_F(TrackViewKeyPaneTest, ANodesIconSelectsItInTheSceneInOneStepAndItsNameOnlyTheTrack)
{
    HeldSelectServices select;
    AcceptedSteps steps;
    TVWindow* tv = Show(world);
    ASSERT_NE(tv, nullptr);
    TrackList& list = tv->GetTrackList();
    const int row = list.FindTrackRow(a, 0);
    ASSERT_GE(row, 0);
    const int iconX = list.GetTrackItem(row).depth * kTrackIndent + 4 + 9 + 2;
    const int y = row * kTrackRowHeight + kTrackRowHeight / 2;
    auto click = [&](int x, WPARAM keys) {
        // Both records are emptied first, so each check sees the effect of one click alone.
        select.selectionChanges.clear();
        steps.labels.clear();
        SendMessageA(tv->LabelPane(0), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        SendMessageA(tv->LabelPane(0), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    const std::vector<std::string> noChange, oneStep = {getResMgr()->getString(10007)};
    // 20 pixels in is past the 16-pixel icon and the gap of 2, and so on the name.
    click(iconX + 20, 0);
    EXPECT_TRUE(list.IsTrackRowSelected(row)) << "the name selects the track";
    EXPECT_EQ(select.selectionChanges, noChange) << "and leaves the scene alone";
    EXPECT_TRUE(steps.labels.empty());

    click(iconX + 8, 0);
    // The clear and the selection leave two records but must arrive as one step, so that a single
    // undo takes both back.
    EXPECT_EQ(select.selectionChanges, (std::vector<std::string>{"clear", "select a"}));
    EXPECT_EQ(steps.labels, oneStep);
    click(iconX + 8, MK_SHIFT);
    EXPECT_EQ(select.selectionChanges, (std::vector<std::string>{"clear", "select a"}))
        << "a range from the anchor, which is this row";
    click(iconX + 8, MK_CONTROL);
    // The recording services don't really select the node, so it still counts as unselected after
    // the earlier clicks. Ctrl therefore selects it, without a clear before it.
    EXPECT_EQ(select.selectionChanges, (std::vector<std::string>{"select a"})) << "Ctrl toggles the unselected node";
    EXPECT_EQ(steps.labels, oneStep);

    // With only selected objects listed, the icon takes Ctrl.
    tv->filter[0] |= TVF_SELECTED_OBJECTS;
    click(iconX + 8, 0);
    EXPECT_EQ(select.selectionChanges, noChange);
    EXPECT_TRUE(steps.labels.empty());
    tv->filter[0] &= ~TVF_SELECTED_OBJECTS;
    handles.clear();
}

TEST_F(TrackViewKeyPaneTest, AListOfChosenTracksHasNoBoxesAndItsIconsStartWhereTheBoxesWere)
{
    HeldSelectServices select;
    TVWindow* tv = Show(world);
    ASSERT_NE(tv, nullptr);
    TrackList& list = tv->GetTrackList();
    const int row = list.FindTrackRow(a, 0);
    ASSERT_GE(row, 0);
    // Copied by value, since the rebuild below replaces the list's items.
    const TrackItem chosen = list.GetTrackItem(row);
    tv->SelectedTracks().push_back({chosen.anim, chosen.client, chosen.subNum});
    tv->filter[0] |= TVF_SELECTED_TRACKS;
    list.RebuildTrackList();
    // The rebuild can move the row, so its number is looked up again.
    const int listed = list.FindTrackRow(a, 0);
    ASSERT_GE(listed, 0);
    EXPECT_EQ(list.Count(), 2) << "the root and a";
    // No indent either: the old box of a top row lies under the icon.
    const LPARAM at = MAKELPARAM(4 + 4, listed * kTrackRowHeight + kTrackRowHeight / 2);
    SendMessageA(tv->LabelPane(0), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tv->LabelPane(0), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(select.selectionChanges, (std::vector<std::string>{"clear", "select a"}));
    EXPECT_FALSE(IsTreeEntryOpen(a, 1, tv->treeEntryId));
    tv->filter[0] &= ~TVF_SELECTED_TRACKS;
    handles.clear();
}

// A modifier the command panel can be asked to edit.
class IconModifier : public Modifier {
  public:
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

// Records its sub-tracks' icon actions, each a change to undo.
class IconActionHolder : public NamingHolder {
  public:
    using NamingHolder::NamingHolder;
    void SubAnimIconAction(int subNum) override
    {
        actions.push_back(subNum);
        // Gives the action something to undo, so that the step around it is not empty and reaches
        // the sink.
        theHold.Put(new SelectionRecord);
    }
    std::vector<int> actions;
};

TEST_F(TrackViewKeyPaneTest, IconsActOnWhatTheirRowsShowByEditMode)
{
    RecordingCmdPanelServices panel;
    AcceptedSteps steps;
    IconModifier modifier;
    Control* track = NewDefaultFloatController();
    // The modifier is sub-track 0 and the controller 1, which is the index expected in the
    // recorded actions.
    IconActionHolder holder({&modifier, track});
    TVWindow* tv = Show(&holder);
    ASSERT_NE(tv, nullptr);
    TrackList& list = tv->GetTrackList();
    const int modifierRow = list.FindTrackRow(&modifier, 0), trackRow = list.FindTrackRow(track, 0);
    ASSERT_TRUE(modifierRow > 0 && trackRow > 0);
    const int iconX = kTrackIndent + 4 + 9 + 2;
    auto clickIcon = [&](int row) {
        SendMessageA(tv->LabelPane(0), WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(iconX + 8, row * kTrackRowHeight + kTrackRowHeight / 2));
        SendMessageA(tv->LabelPane(0), WM_LBUTTONUP, 0, MAKELPARAM(iconX + 8, row * kTrackRowHeight + 8));
    };

    // A modifier goes to the command panel, which then marks it.
    const COLORREF highlight = Ui(13);
    // Looks within the icon's 16 pixels for the highlight colour. None before the click makes sure
    // that what is found afterwards comes from the panel's edited object.
    EXPECT_EQ(LabelPicture(tv).Count(modifierRow, iconX, highlight, iconX + 16), 0);
    clickIcon(modifierRow);
    EXPECT_EQ(panel.calls, std::vector<std::string>{"TaskSetCurEditObject"});
    EXPECT_EQ(panel.edited, &modifier);
    EXPECT_GT(LabelPicture(tv).Count(modifierRow, iconX, highlight, iconX + 16), 0) << "the edited modifier";
    EXPECT_FALSE(list.IsTrackRowSelected(modifierRow)) << "the icon is not the name";

    // The keys mode: the client acts for the sub-track, in one step.
    tv->editMode = kEditKeysMode;
    clickIcon(trackRow);
    EXPECT_EQ(holder.actions, std::vector<int>{1});
    // The labels aren't cleared in this test, so a count of 1 also shows that the modifier's click
    // left no step.
    EXPECT_EQ(steps.labels.size(), 1u);
    EXPECT_FALSE(list.IsTrackRowSelected(trackRow));

    // The curve mode: a controller's icon is its name and selects its curve.
    tv->editMode = kEditCurvesMode;
    clickIcon(trackRow);
    EXPECT_TRUE(list.IsTrackRowSelected(trackRow));
    EXPECT_TRUE(list.IsCurveItemSelected(trackRow));
    // Still the one action from the keys mode: in the curve mode the icon's click no longer goes
    // to the client.
    EXPECT_EQ(holder.actions, std::vector<int>{1});
    handles.clear();
    track->DeleteThis();
}

} // namespace

// The key panes' mouse procedures, driven with the mouse manager's
// messages on a view of real key controllers: key selection by click,
// modifiers and threshold, drags and copy drags as one undo step each,
// aborts, refused presses, added keys, and the time and navigation tools.
// Every drag is undone once and compared with the keys before it.
#include <animation/intern/TrackViewMouseProcs.h>
#include <animation/tests/TrackViewFixture.h>

#include <services/testing/RecordingModeServices.h>

#include <holdra/ParamBlock.h>
#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/interact/MouseManager.h>
#include <orvane/services/TrackViewPlugin.h>
#include <quenta/MacroRecorder.h>
#include <quenta/Quenta.h>
#include <quenta/testing/NodeNamingHost.h>

#include <string>
#include <vector>

namespace {

// Times are in ticks, 160 to a frame, so frame 10 is 1600. The recorded script lines further down
// show the same unit: 480t is 3 frames and 2400t is 15.
constexpr TimeValue kProcFrame = 160;
constexpr int kProcViewWidth = 600;
constexpr int kProcViewHeight = 300;

// What the hold's step sink collects. The two lists grow together, so labels[i] names steps[i].
// The steps belong to the test from the moment they arrive and are deleted in TearDown.
struct ProcSteps {
    std::vector<HoldStep*> steps;
    std::vector<std::string> labels;
};

std::vector<TimeValue> KeyTimes(Animatable* track)
{
    std::vector<TimeValue> times;
    for (int i = 0; i < track->NumKeys(); ++i)
        times.push_back(track->GetKeyTime(i));
    return times;
}

// Bit i set: key i is selected.
int KeySelection(Animatable* track)
{
    int bits = 0;
    for (int i = 0; i < track->NumKeys(); ++i)
        bits |= track->IsKeySelected(i) ? 1 << i : 0;
    return bits;
}

// A float track with keys at frames 10 and 20 holding 1 and 2.
Control* TwoKeyTrack()
{
    // SetSelKeyCoords writes to the selected keys, and ADDKEY_SELECT leaves the new key selected.
    // Each key is therefore deselected before the next one is added, or the second call would
    // write 2 to the first key as well. The track is returned with nothing selected.
    Control* c = NewDefaultFloatController();
    c->AddNewKey(10 * kProcFrame, ADDKEY_SELECT);
    c->SetSelKeyCoords(0, 1.0f, KEYCOORDS_SETVALUE);
    c->SelectKeyByIndex(0, FALSE);
    c->AddNewKey(20 * kProcFrame, ADDKEY_SELECT);
    c->SetSelKeyCoords(0, 2.0f, KEYCOORDS_SETVALUE);
    // Index 1 is the key at frame 20, because keys are indexed in time order.
    c->SelectKeyByIndex(1, FALSE);
    return c;
}

// The parameter is the address of the fixture's counter. UnRegisterNotification must get the same
// function and address pair to take the handler off again.
void CountAbort(void* param, NotifyInfo*)
{
    ++*static_cast<int*>(param);
}

class TrackViewMouseProcTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        TrackViewWindowTest::SetUp();
        // The sink is a plain function pointer, so the lambda captures nothing and reaches the
        // fixture's lists through the context pointer.
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                auto* steps = static_cast<ProcSteps*>(context);
                steps->steps.push_back(step);
                // A step may come without a label. It is stored as an empty string, since a
                // std::string cannot be built from null, and the two lists stay the same length.
                steps->labels.push_back(label ? label : "");
            },
            &m_steps);
        RegisterNotification(CountAbort, &aborts, kNotifyKeyDragAborted);
    }
    // The order matters. The views go first, while the tracks they show still exist, then the sink
    // is taken off so that nothing more is collected. The steps are deleted before the tracks,
    // because their undo records work on those tracks.
    void TearDown() override
    {
        UnRegisterNotification(CountAbort, &aborts);
        handles.clear();
        theHold.SetStepSink(nullptr, nullptr);
        for (HoldStep* step : m_steps.steps)
            delete step;
        for (Animatable* track : m_tracks)
            track->DeleteThis();
        TrackViewWindowTest::TearDown();
    }
    // A view of the holder in the keys mode; rows: the holder, then its tracks.
    TVWindow* Show(std::vector<Animatable*> tracks)
    {
        // The fixture takes over the tracks here and deletes them in TearDown, so a test must not
        // delete a track it has passed to Show.
        m_tracks = tracks;
        m_holder = std::make_unique<TrackHolder>(tracks);
        // The holder is opened before the view is made so that its tracks have rows. Row 0 is the
        // holder, and the track at index i is on row i + 1.
        OpenTreeEntry(m_holder.get(), 1, 0xFFFF);
        ITrackView* view = CreateEmbeddedTrackViewHandle(m_holder.get(), host.window, 0, 0, -2);
        if (!view)
            return nullptr;
        handles.emplace_back(view);
        TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
        MoveWindow(tv->Window(), 0, 0, kProcViewWidth, kProcViewHeight, TRUE);
        // Drags snap to whole frames, so the tests can compare exact key times and a move of a
        // pixel or two leaves a key where it was.
        tv->snapFrames = 1;
        // A frame is 16 pixels from the axis's first place (a new view fits
        // it to the keys), and a key's pixel maps back to its time.
        tv->timeScale = 0.1f;
        tv->SetTimeOrigin(kFirstTimeOrigin);
        return tv;
    }
    // A second view of the tracks last shown.
    TVWindow* ShowAgain()
    {
        // This view keeps its own size, scale and origin, unlike the one from Show, so pixel
        // positions worked out for the first view do not hold in it. It shares the holder, and so
        // the tracks.
        ITrackView* view = CreateEmbeddedTrackViewHandle(m_holder.get(), host.window, 0, 0, -2);
        if (!view)
            return nullptr;
        handles.emplace_back(view);
        return TrackViewFromWindow(view->GetHWnd());
    }
    static IPoint2 KeyPoint(TVWindow* tv, int row, TimeValue t)
    {
        // One pixel inside the key's place horizontally and half a row down. The row is counted
        // from the top of the pane, so this holds while the view is not scrolled vertically.
        return IPoint2(tv->TimeToPixel(t) + 1, row * kTrackRowHeight + kTrackRowHeight / 2);
    }
    // One message to the procedure the left button runs now.
    static int Send(TVWindow* tv, int msg, int point, int flags, IPoint2 m)
    {
        // The procedure is looked up for each message, so a tool change between two calls takes
        // effect. An answer of -1 means that the button has no procedure, which keeps it apart
        // from 0 (refused) and 1 (accepted).
        MouseCallBack* proc = tv->Mouse().GetMouseProc(LEFT_BUTTON);
        return proc ? proc->proc(tv->KeyPane(0), msg, point, flags, m) : -1;
    }
    // Press, move by (dx, dy), release.
    static void Drag(TVWindow* tv, IPoint2 from, int dx, int dy, int flags = 0)
    {
        // As the mouse manager does, an answer of 0 ends the interaction.
        if (Send(tv, MOUSE_POINT, 0, flags, from) && Send(tv, MOUSE_MOVE, 1, flags, IPoint2(from.x + dx, from.y + dy)))
            Send(tv, MOUSE_POINT, 1, flags, IPoint2(from.x + dx, from.y + dy));
    }
    size_t StepCount() const { return m_steps.steps.size(); }
    const std::string& LastLabel() const { return m_steps.labels.back(); }
    // Undoing does not take the step off the list. StepCount stays the same afterwards, and
    // LastLabel still names the undone step.
    void UndoLast() { m_steps.steps.back()->Undo(); }
    // The last `count` steps, the latest first.
    void UndoLast(size_t count)
    {
        // Later steps were recorded on the state that earlier ones left, so they must be undone in
        // reverse. The count must not exceed StepCount, or the index would wrap below zero.
        for (size_t i = 0; i < count; ++i)
            m_steps.steps[m_steps.steps.size() - 1 - i]->Undo();
    }
    // Expected labels and prompts are read from the same string resources by id, so the tests do
    // not depend on the wording.
    static std::string Text(int id, int module = 0) { return getResMgr()->getString(id, module); }

    // Stands in for the mode services while a test runs. Tests set its time to choose the current
    // time and read ticksSuspended to see whether ticks are held back.
    RecordingModeServices modes;
    int aborts = 0;

  private:
    ProcSteps m_steps;
    std::vector<Animatable*> m_tracks;
    std::unique_ptr<TrackHolder> m_holder;
};

TEST_F(TrackViewMouseProcTest, PressesAndReleasesSelectKeysByTheirModifiersAndTheThreshold)
{
    Control* track = TwoKeyTrack();
    TVWindow* tv = Show({track});
    ASSERT_NE(tv, nullptr);
    const IPoint2 first = KeyPoint(tv, 1, 10 * kProcFrame);
    const IPoint2 empty = KeyPoint(tv, 1, 15 * kProcFrame);
    // The before and after values are selection masks as KeySelection returns them: 0b01 is the
    // key at frame 10, 0b10 the one at frame 20. The last two rows sit on either side of the
    // threshold: (2, 0) gives 4 squared pixels and (2, 1) gives 4 + 1 = 5.
    const struct {
        const char* what;
        int before;
        IPoint2 at;
        int flags;
        int dx, dy;
        int after;
        bool drags;
    } cases[] = {
        {"a click on a key selects it", 0b00, first, 0, 0, 0, 0b01, false},
        {"a click on a selected key selects it alone", 0b11, first, 0, 0, 0, 0b01, false},
        {"modifier 2 on a selected key deselects it", 0b11, first, kAddModifier, 0, 0, 0b10, false},
        {"modifier 2 on another key adds it", 0b10, first, kAddModifier, 0, 0, 0b11, false},
        {"a click on nothing clears the selection", 0b11, empty, 0, 0, 0, 0b00, false},
        {"four squared pixels are no drag", 0b01, first, 0, 2, 0, 0b01, false},
        {"exactly five squared pixels start the drag", 0b01, first, 0, 2, 1, 0b01, true},
    };
    for (const auto& c : cases) {
        // Each case sets its own starting selection directly on the track, so no case depends on
        // what the one before it left.
        for (int i = 0; i < 2; ++i)
            track->SelectKeyByIndex(i, (c.before >> i) & 1);
        // The prompt is emptied because it tells whether a drag began. Text left by an earlier
        // case would count as a drag in this one.
        tv->UpdatePrompt("");
        ASSERT_EQ(Send(tv, MOUSE_POINT, 0, c.flags, c.at), 1) << c.what;
        Send(tv, MOUSE_MOVE, 1, c.flags, IPoint2(c.at.x + c.dx, c.at.y + c.dy));
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the prompt begins with the drag text, whatever numbers follow it.
        EXPECT_EQ(tv->Prompt().rfind(Text(30682, kTrackViewResourceModule), 0) == 0, c.drags) << c.what;
        Send(tv, MOUSE_POINT, 1, c.flags, IPoint2(c.at.x + c.dx, c.at.y + c.dy));
        EXPECT_EQ(KeySelection(track), c.after) << c.what;
        EXPECT_FALSE(theHold.Holding()) << c.what;
        // The times stay put even in the case that drags: 2 of the 16 pixels in a frame is 0.125
        // frames, which snaps to no movement.
        EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame})) << c.what;
    }
}

TEST_F(TrackViewMouseProcTest, ADragMovesTheSelectedKeysAsOneUndoStepFromThePressEachMove)
{
    Control* track = TwoKeyTrack();
    Control* other = TwoKeyTrack();
    TVWindow* tv = Show({track, other});
    ASSERT_NE(tv, nullptr);
    const IPoint2 first = KeyPoint(tv, 1, 10 * kProcFrame);
    // The width of one frame in pixels, taken from the view itself so that drags given in frames
    // follow its scale.
    const int frame = tv->TimeToPixel(kProcFrame) - tv->TimeToPixel(0);
    const size_t before = StepCount();
    ASSERT_EQ(Send(tv, MOUSE_POINT, 0, 0, first), 1);
    EXPECT_EQ(KeySelection(track), 0b01) << "the pressed key is selected at once";
    // The drag goes out 5 frames and comes back to 3. Each move is measured from the press, so the
    // key ends at 10 + 3 = 13. Adding the moves up would put it at 18.
    Send(tv, MOUSE_MOVE, 1, 0, IPoint2(first.x + 5 * frame, first.y));
    Send(tv, MOUSE_MOVE, 1, 0, IPoint2(first.x + 3 * frame, first.y));
    Send(tv, MOUSE_POINT, 1, 0, IPoint2(first.x + 3 * frame, first.y));
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{13 * kProcFrame, 20 * kProcFrame}))
        << "moved from the press, once";
    EXPECT_EQ(KeyTimes(other), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));
    ASSERT_EQ(StepCount(), before + 2) << "the selection and the move";
    EXPECT_EQ(LastLabel(), Text(30055));
    // Only the move is undone. The selection that the press made is a step of its own and stays,
    // so key 0 is still selected for the locked drag below.
    UndoLast();
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));

    // Locked, a press on nothing drags the selection as it is.
    tv->selectionLocked = 1;
    // Together with key 0 this selects both keys, and the drag by -2 frames must take them from 10
    // and 20 to 8 and 18.
    track->SelectKeyByIndex(1, TRUE);
    // The press is on the other track's row at an empty frame. Without the lock such a press would
    // clear the selection, as the click test above shows.
    Drag(tv, KeyPoint(tv, 2, 15 * kProcFrame), -2 * frame, 0);
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{8 * kProcFrame, 18 * kProcFrame}));
    EXPECT_EQ(KeySelection(track), 0b11);
    EXPECT_EQ(KeySelection(other), 0b00);
    UndoLast();
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));
}

// Counts the view's key-change notices to its plug-ins.
class KeyChangeCounter : public TrackViewUtility {
  public:
    void KeySelectionChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(TrackViewMouseProcTest, EachDragStepRepaintsOnceHoweverManyTracksItMoves)
{
    constexpr int kTracks = 12;
    std::vector<Animatable*> tracks;
    for (int i = 0; i < kTracks; ++i) {
        Control* c = TwoKeyTrack();
        c->SelectKeyByIndex(0, TRUE);
        tracks.push_back(c);
    }
    TVWindow* tv = Show(tracks);
    ASSERT_NE(tv, nullptr);
    // The lock lets one press at the empty frame 15 drag the selected keys of all twelve tracks
    // without changing the selection.
    tv->selectionLocked = 1;
    TVWindow* other = ShowAgain();
    ASSERT_NE(other, nullptr);
    // The counters live on the stack and the views hold pointers to them, so both are removed
    // again before the test ends.
    KeyChangeCounter counter, otherCounter;
    tv->AddPlugin(&counter);
    other->AddPlugin(&otherCounter);
    const int frame = tv->TimeToPixel(kProcFrame) - tv->TimeToPixel(0);
    const IPoint2 press = KeyPoint(tv, 1, 15 * kProcFrame);
    ASSERT_EQ(Send(tv, MOUSE_POINT, 0, 0, press), 1);
    // The count is taken after the press, so that the difference below covers only what the moves
    // record.
    const DWORD putsAtPress = theHold.GetGlobalPutCount();
    // Notices caused by the press, or by adding the plug-ins, are dropped so that the count equals
    // the step number in the loop.
    counter.changes = otherCounter.changes = 0;
    for (int step = 1; step <= 3; ++step) {
        Send(tv, MOUSE_MOVE, 1, 0, IPoint2(press.x + step * frame, press.y));
        EXPECT_EQ(counter.changes, step) << "one notice for the step, not one per track restored and mapped";
        EXPECT_EQ(otherCounter.changes, step) << "another view of the tracks repaints once too";
        // The difference must be 12 after the first move and still 12 after the third. Later moves
        // put the keys back from the first record and map them again, without recording anew.
        EXPECT_EQ(theHold.GetGlobalPutCount() - putsAtPress, static_cast<DWORD>(kTracks))
            << "each track records once for the whole drag";
    }
    Send(tv, MOUSE_POINT, 1, 0, IPoint2(press.x + 3 * frame, press.y));
    const std::vector<TimeValue> moved = KeyTimes(tracks.front());
    // Guards the comparison that follows, which would also hold if no track had moved at all.
    EXPECT_NE(moved.front(), 10 * kProcFrame);
    EXPECT_EQ(KeyTimes(tracks.back()), moved) << "every track's selected key moved alike";
    UndoLast();
    EXPECT_EQ(KeyTimes(tracks.back()), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));
    tv->RemoveUtility(&counter);
    other->RemoveUtility(&otherCounter);
}

TEST_F(TrackViewMouseProcTest, ACopyDragIsOneStepAndARefusingToolCancelsTheCopy)
{
    Control* track = TwoKeyTrack();
    TVWindow* tv = Show({track});
    ASSERT_NE(tv, nullptr);
    const int frame = tv->TimeToPixel(kProcFrame) - tv->TimeToPixel(0);
    // Selecting the key beforehand means that the press adds no selection step, so the copy and
    // its move account for the single new step.
    track->SelectKeyByIndex(0, TRUE);
    const size_t before = StepCount();
    // The copy lands at 10 + 4 = 14 while a key stays at frame 10, which gives three keys.
    Drag(tv, KeyPoint(tv, 1, 10 * kProcFrame), 4 * frame, 0, kCloneModifier);
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 14 * kProcFrame, 20 * kProcFrame}));
    ASSERT_EQ(StepCount(), before + 1);
    EXPECT_EQ(LastLabel(), Text(30061));
    UndoLast();
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));

    // Scale keys refuses a press at the current time: the copy goes too.
    modes.time = 10 * kProcFrame;
    tv->SetKeyTool(kScaleKeysTool);
    Drag(tv, KeyPoint(tv, 1, 10 * kProcFrame), 4 * frame, 0, kCloneModifier);
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));
    // The one step counted here is the earlier copy, which stays on the list although it was
    // undone. The refused drag adds none.
    EXPECT_EQ(StepCount(), before + 1);
    EXPECT_FALSE(theHold.Holding());
}

// In the curve mode the move tool's flyout entry keeps times (value only)
// or values (time only) as they are.
TEST_F(TrackViewMouseProcTest, TheCurveModesMoveFlyoutMovesTimesOnlyOrValuesOnly)
{
    Control* track = TwoKeyTrack();
    TVWindow* tv = Show({track});
    ASSERT_NE(tv, nullptr);
    // Set on the view after Show, which leaves it in the keys mode. The track's curve must also be
    // selected, since the drag below presses at a fixed height and not on a key.
    tv->editMode = kEditCurvesMode;
    TrackList& list = tv->GetTrackList();
    list.SelectTrackRow(1);
    list.ClickSelectCurve(1, true, false);
    track->SelectKeyByIndex(0, TRUE);
    const float span = tv->GetValueSpan(0);
    // The upward drag is derived from the span. With a span of 0 it would have no height, and the
    // value cases could prove nothing.
    ASSERT_GT(span, 0.0f);
    const int frame = tv->TimeToPixel(kProcFrame) - tv->TimeToPixel(0);
    const int up = static_cast<int>(span * 2.0f);
    const struct {
        int entry;
        std::vector<TimeValue> times;
        bool valueMoves;
    } cases[] = {
        {kMoveTimeOnly, {12 * kProcFrame, 20 * kProcFrame}, false},
        {kMoveValueOnly, {10 * kProcFrame, 20 * kProcFrame}, true},
        {kMoveTimeAndValue, {12 * kProcFrame, 20 * kProcFrame}, true},
    };
    // The move procedure is called directly and not through the left button, so the result depends
    // on the flyout entry alone and not on which procedure the button currently runs.
    MouseCallBack& move = tv->MouseProcs().moveKeys;
    for (const auto& c : cases) {
        tv->moveKeysEntry = c.entry;
        const IPoint2 at(tv->TimeToPixel(10 * kProcFrame) + 1, 100);
        ASSERT_EQ(move.proc(tv->KeyPane(0), MOUSE_POINT, 0, 0, at), 1);
        // The same diagonal drag serves all three entries: 2 frames right, which takes key 0 from
        // 10 to 12, and up by the height above. The entry decides which part of it counts.
        move.proc(tv->KeyPane(0), MOUSE_MOVE, 1, 0, IPoint2(at.x + 2 * frame, at.y - up));
        move.proc(tv->KeyPane(0), MOUSE_POINT, 1, 0, IPoint2(at.x + 2 * frame, at.y - up));
        TimeValue t = 0;
        float value = 0.0f;
        track->GetSelKeyCoords(t, value, 0);
        EXPECT_EQ(KeyTimes(track), c.times) << c.entry;
        // An exact comparison is right here, because a time-only move must leave the value of 1
        // untouched and not merely close to it.
        EXPECT_EQ(value != 1.0f, c.valueMoves) << c.entry << " " << value;
        UndoLast();
        EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame})) << c.entry;
        track->GetSelKeyCoords(t, value, 0);
        EXPECT_FLOAT_EQ(value, 1.0f) << c.entry;
    }
    tv->editMode = kEditKeysMode;
}

TEST_F(TrackViewMouseProcTest, AnAbortPutsTheKeysBackBroadcastsAndResumesTheTicks)
{
    Control* track = TwoKeyTrack();
    TVWindow* tv = Show({track});
    ASSERT_NE(tv, nullptr);
    const int frame = tv->TimeToPixel(kProcFrame) - tv->TimeToPixel(0);
    // With the key already selected the press makes no selection step, so the step count after an
    // abort must equal the count before the press.
    track->SelectKeyByIndex(0, TRUE);
    for (int tool : {kMoveKeysTool, kSlideKeysTool, kScaleKeysTool}) {
        tv->SetKeyTool(tool);
        const size_t before = StepCount();
        const int abortsBefore = aborts;
        const IPoint2 at = KeyPoint(tv, 1, 10 * kProcFrame);
        ASSERT_EQ(Send(tv, MOUSE_POINT, 0, 0, at), 1) << tool;
        Send(tv, MOUSE_MOVE, 1, 0, IPoint2(at.x + 3 * frame, at.y));
        // The suspension is counted. It must be 1 during the drag and back at 0 after the abort,
        // or ticks would stay held back once the drag is over.
        EXPECT_EQ(modes.ticksSuspended, 1) << tool;
        // Shows that the drag really changed the keys. Otherwise the check after the abort would
        // pass with nothing to put back.
        EXPECT_NE(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame})) << tool;
        Send(tv, MOUSE_ABORT, 1, 0, at);
        EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame})) << tool;
        EXPECT_EQ(aborts, abortsBefore + 1) << tool;
        EXPECT_EQ(modes.ticksSuspended, 0) << tool;
        EXPECT_EQ(StepCount(), before) << tool;
        EXPECT_FALSE(theHold.Holding()) << tool;
    }
}

TEST_F(TrackViewMouseProcTest, RefusedPressesLeaveNoHoldOpen)
{
    Control* track = TwoKeyTrack();
    TVWindow* tv = Show({track});
    ASSERT_NE(tv, nullptr);
    track->SelectKeyByIndex(1, TRUE);
    // Scale keys works about the current time. A press at that time is at distance 0 from the
    // centre, so no factor can be formed and the press is refused.
    modes.time = 10 * kProcFrame;
    MouseCallBack& scaleKeys = tv->MouseProcs().scaleKeys;
    EXPECT_EQ(scaleKeys.proc(tv->KeyPane(0), MOUSE_POINT, 0, 0, KeyPoint(tv, 1, 10 * kProcFrame)), 0)
        << "scale keys at the current time";
    EXPECT_FALSE(theHold.Holding());
    // The factor is the ratio of the distances from frame 10: the press at 12 is 2 away and the
    // move to 14 is 4 away, hence 200%. The selected key goes from 20 to 10 + 10 * 2 = 30.
    EXPECT_EQ(scaleKeys.proc(tv->KeyPane(0), MOUSE_POINT, 0, 0, KeyPoint(tv, 1, 12 * kProcFrame)), 1);
    scaleKeys.proc(tv->KeyPane(0), MOUSE_MOVE, 1, 0, KeyPoint(tv, 1, 14 * kProcFrame));
    EXPECT_EQ(tv->Prompt(), Text(30354) + ": 200.000%");
    scaleKeys.proc(tv->KeyPane(0), MOUSE_POINT, 1, 0, KeyPoint(tv, 1, 14 * kProcFrame));
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 30 * kProcFrame})) << "doubled about frame 10";
    EXPECT_EQ(LastLabel(), Text(30056));
    UndoLast();
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));

    tv->editMode = kEditCurvesMode;
    MouseCallBack& scaleValues = tv->MouseProcs().scaleValues;
    // Looks for a pixel row whose value is exactly 0, the vertical counterpart of pressing at the
    // current time. It gives -1 if the pane has none, which the assertion below catches.
    const int zeroRow = [&] {
        for (int y = 0; y < kProcViewHeight; ++y) {
            if (tv->ValueAtPixel(tv->KeyPane(0), y) == 0.0f)
                return y;
        }
        return -1;
    }();
    ASSERT_GE(zeroRow, 0);
    EXPECT_EQ(scaleValues.proc(tv->KeyPane(0), MOUSE_POINT, 0, 0, IPoint2(100, zeroRow)), 0)
        << "scale values at the value 0";
    EXPECT_FALSE(theHold.Holding());
    tv->editMode = kEditKeysMode;
}

TEST_F(TrackViewMouseProcTest, AddKeysMakesAControllerForAnUnassignedParameterAndRecordsTheKey)
{
    const ParamBlockDesc desc(PARAMETER_BLOCK2_CLASS_ID, {{1, TYPE_FLOAT}});
    auto* block = new ParamBlock(&desc);
    // The block is opened too, so that its parameter has a row of its own to press on.
    OpenTreeEntry(block, 1, 0xFFFF);
    TVWindow* tv = Show({block});
    ASSERT_NE(tv, nullptr);
    TrackList& list = tv->GetTrackList();
    // The parameter's row is found by its owner and sub-animatable number, because the block's own
    // row comes between it and the holder.
    int row = -1;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetTrackItem(i).client == block && list.GetTrackItem(i).subNum == 0)
            row = i;
    }
    ASSERT_GE(row, 0);
    MacroRecorder recorder;
    recorder.SetEnabled(TRUE);
    // The global recorder is swapped only for the drag. It is put back before the first assertion
    // that could leave the test, so the global never keeps pointing at this local object.
    MacroRecorder* previous = macroRecorder;
    macroRecorder = &recorder;
    tv->SetKeyTool(kAddKeysTool);
    const size_t before = StepCount();
    Drag(tv, KeyPoint(tv, row, 12 * kProcFrame), 0, 0);
    macroRecorder = previous;

    Control* made = block->GetController(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(KeyTimes(made), (std::vector<TimeValue>{12 * kProcFrame}));
    EXPECT_EQ(KeySelection(made), 0b1);
    // Making the controller and adding the key must share one step, so a single undo takes both
    // back.
    ASSERT_EQ(StepCount(), before + 1) << "one step for the added key";
    EXPECT_EQ(LastLabel(), Text(30064));
    EXPECT_NE(recorder.TakeLines().find("addNewKey"), std::string::npos);
    UndoLast();
    EXPECT_TRUE(KeyTimes(block->GetController(0) ? block->GetController(0) : block->StandIn(0)).empty());
}

// A key drag and a new key on a node's track are recorded on the track as
// scripts name it; once both steps are undone the lines do to that track
// what the tools did.
TEST_F(TrackViewMouseProcTest, RecordedKeyLinesNameTheNodesTrackAndRunBack)
{
    Control* transform = a->GetTMController();
    ASSERT_NE(transform, nullptr);
    Control* position = NewDefaultPositionController();
    position->AddNewKey(10 * kProcFrame, 0);
    position->AddNewKey(20 * kProcFrame, 0);
    ASSERT_TRUE(transform->AssignController(position, 0));
    ScriptNodesCore core;
    core.nodes = {a};
    const CoreInterfaceSwap swap(&core);
    OpenTreeEntry(transform, 1, 0xFFFF);
    TVWindow* tv = ShowAllOf(a);
    ASSERT_NE(tv, nullptr);
    // This view comes from ShowAllOf, so the size, snapping, scale and origin that Show would set
    // are repeated here for KeyPoint to hit the keys.
    MoveWindow(tv->Window(), 0, 0, kProcViewWidth, kProcViewHeight, TRUE);
    tv->snapFrames = 1;
    tv->timeScale = 0.1f;
    tv->SetTimeOrigin(kFirstTimeOrigin);
    const int row = tv->GetTrackList().FindTrackRow(position, 0);
    ASSERT_GE(row, 0);

    InstalledNodeNamingHost names;
    MacroRecorder recorder;
    recorder.SetEnabled(TRUE);
    MacroRecorder* previous = macroRecorder;
    macroRecorder = &recorder;
    const int frame = tv->TimeToPixel(kProcFrame) - tv->TimeToPixel(0);
    Drag(tv, KeyPoint(tv, row, 10 * kProcFrame), 3 * frame, 0);
    tv->SetKeyTool(kAddKeysTool);
    Drag(tv, KeyPoint(tv, row, 15 * kProcFrame), 0, 0);
    macroRecorder = previous;
    const std::vector<TimeValue> done{13 * kProcFrame, 15 * kProcFrame, 20 * kProcFrame};
    ASSERT_EQ(KeyTimes(position), done);
    const std::string lines = recorder.TakeLines();
    // The move is recorded as a distance, 3 * 160 = 480 ticks, and the new key as a time, 15 * 160
    // = 2400. The final index counts from 1, so [1] is the position track assigned as
    // sub-animatable 0.
    EXPECT_EQ(lines, "moveKeys($a[3][1], 480t, #selection)\naddNewKey($a[3][1], 2400t, #select)\n");

    // Only the added key and the move are undone. The selection made by the first press stays, and
    // the recorded moveKeys line needs it because it moves #selection.
    UndoLast(2);
    ASSERT_EQ(KeyTimes(position), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));
    char out[512] = {};
    // The buffer receives the run's output, which is printed if the result is not 0.
    EXPECT_EQ(QuentaTestRun(lines.c_str(), out, sizeof out), 0) << out;
    EXPECT_EQ(KeyTimes(position), done);
}

TEST_F(TrackViewMouseProcTest, TimeToolsSelectInsertAndScaleTheTimeRange)
{
    Control* track = TwoKeyTrack();
    TVWindow* tv = Show({track});
    ASSERT_NE(tv, nullptr);
    tv->editMode = kEditTimeMode;
    tv->SetKeyTool(kSelectTimeTool);
    const int frame = tv->TimeToPixel(kProcFrame) - tv->TimeToPixel(0);
    // A double click selects the whole animation range, wherever in the track it lands.
    Send(tv, MOUSE_DBLCLICK, 0, 0, KeyPoint(tv, 1, 5 * kProcFrame));
    EXPECT_EQ(tv->timeRange[0], GetAnimStart());
    EXPECT_EQ(tv->timeRange[1], GetAnimEnd());

    // Insert time dragged left of its anchor removes time.
    track->SelectKeyByIndex(0, TRUE);
    tv->GetTrackList().SelectTrackRow(1);
    tv->SetKeyTool(kInsertTimeTool);
    // Dragging from 15 to 8 removes those 7 frames. The key at 10 lies inside them and is deleted,
    // and the key at 20 moves to 20 - 7 = 13.
    Drag(tv, KeyPoint(tv, 1, 15 * kProcFrame), -7 * frame, 0);
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{13 * kProcFrame})) << "frames 8 to 15 went";
    UndoLast();
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));

    // Scale time: refused at the selection's start, doubling from inside it.
    tv->SetKeyTool(kScaleKeysTool);
    tv->SetTimeRange(5 * kProcFrame, 15 * kProcFrame);
    // The factor is measured from the range's start at frame 5, so a press there is at distance 0
    // and is refused.
    EXPECT_EQ(Send(tv, MOUSE_POINT, 0, 0, KeyPoint(tv, 1, 5 * kProcFrame)), 0);
    EXPECT_FALSE(theHold.Holding());
    // The press is 5 frames from the start and the drag ends 10 from it, so the factor is 2. The
    // key at 10 goes to 5 + 5 * 2 = 15 and the range's end from 15 to 25. The key at 20 lies
    // beyond the range and is only pushed on by the 10 frames gained, to 30.
    Drag(tv, KeyPoint(tv, 1, 10 * kProcFrame), 5 * frame, 0);
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{15 * kProcFrame, 30 * kProcFrame}));
    EXPECT_EQ(tv->timeRange[1], 25 * kProcFrame);
    UndoLast();
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));
}

// A range bar's end scales the keys about the other end; a press whose time
// is that other end is refused.  A right click while a navigation tool runs
// only ends it.
TEST_F(TrackViewMouseProcTest, RangeBarsScaleAboutTheirOtherEndAndARightClickEndsAZoom)
{
    Control* track = TwoKeyTrack();
    Control* single = NewDefaultFloatController();
    single->AddNewKey(10 * kProcFrame, 0);
    TVWindow* tv = Show({track, single});
    ASSERT_NE(tv, nullptr);
    tv->editMode = kEditRangesMode;
    tv->SetKeyTool(kRangeBarsTool);
    // With one key both ends of the range are at frame 10, so the other end has the same time as
    // the press and there is no length to scale.
    EXPECT_EQ(Send(tv, MOUSE_POINT, 0, 0, KeyPoint(tv, 2, 10 * kProcFrame)), 0) << "a one-point range";
    EXPECT_FALSE(theHold.Holding());

    // Dragging the end from 20 to 30 doubles the range about frame 10, so the first key stays
    // where it is.
    Drag(tv, KeyPoint(tv, 1, 20 * kProcFrame), 10 * (tv->TimeToPixel(kProcFrame) - tv->TimeToPixel(0)), 0);
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 30 * kProcFrame}));
    EXPECT_EQ(LastLabel(), Text(30055));
    UndoLast();
    EXPECT_EQ(KeyTimes(track), (std::vector<TimeValue>{10 * kProcFrame, 20 * kProcFrame}));

    tv->editMode = kEditKeysMode;
    tv->SetKeyTool(kMoveKeysTool);
    tv->SetNavigationTool(kZoomTimeTool);
    EXPECT_EQ(tv->Mouse().GetMouseProc(LEFT_BUTTON), &tv->MouseProcs().zoom);
    // The click is placed on the key at frame 10, where a selecting click would have an effect.
    // The empty selection at the end therefore shows that ending the zoom used up the click.
    tv->Mouse()
        .GetMouseProc(RIGHT_BUTTON)
        ->proc(tv->KeyPane(0), MOUSE_RIGHTCLICK, 0, 0, KeyPoint(tv, 1, 10 * kProcFrame));
    EXPECT_EQ(tv->navigationTool, kNoNavigationTool);
    EXPECT_EQ(tv->Mouse().GetMouseProc(LEFT_BUTTON), &tv->MouseProcs().keySelect);
    EXPECT_EQ(KeySelection(track), 0) << "nothing selected by the click";
}

TEST_F(TrackViewMouseProcTest, ZoomDoublesPerHundredPixelsAndCtrlSwapsTheKind)
{
    Control* track = TwoKeyTrack();
    TVWindow* tv = Show({track});
    ASSERT_NE(tv, nullptr);
    MouseCallBack& zoom = tv->MouseProcs().zoom;
    const float scale = tv->timeScale;
    // The scale changes by 2 to the power dx / 100, so 100 pixels double it and -100 halve it.
    // Ctrl exchanges time and value zoom, and only a time zoom changes timeScale, so a factor of 1
    // means that the time scale was left alone.
    const struct {
        int mode;
        int kind;
        int dx;
        bool ctrl;
        float factor;
    } cases[] = {
        {kEditKeysMode, kZoomTimeTool, 100, false, 2.0f},
        {kEditKeysMode, kZoomTimeTool, -100, false, 0.5f},
        {kEditKeysMode, kZoomTimeTool, 100, true, 1.0f},     // a value zoom, which the keys mode has not
        {kEditCurvesMode, kZoomValuesTool, 100, true, 2.0f}, // a time zoom by the horizontal drag
    };
    BYTE keys[256] = {};
    for (const auto& c : cases) {
        // A zoom multiplies the scale it finds, so each case starts again from the first one.
        tv->timeScale = scale;
        tv->editMode = c.mode;
        tv->navigationTool = c.kind;
        // The high bit of a key's state byte means that the key is down.
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        ASSERT_EQ(zoom.proc(tv->KeyPane(0), MOUSE_POINT, 0, 0, IPoint2(200, 50)), 1);
        zoom.proc(tv->KeyPane(0), MOUSE_MOVE, 1, 0, IPoint2(200 + c.dx, 50));
        zoom.proc(tv->KeyPane(0), MOUSE_POINT, 1, 0, IPoint2(200 + c.dx, 50));
        EXPECT_FLOAT_EQ(tv->timeScale, scale * c.factor) << c.kind << " " << c.dx << " " << c.ctrl;
    }
    // The keyboard state belongs to the thread and outlasts the test. Ctrl is released here so
    // that later tests do not run with it held down.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    tv->editMode = kEditKeysMode;
    tv->navigationTool = kZoomValuesTool;
    EXPECT_EQ(zoom.proc(tv->KeyPane(0), MOUSE_POINT, 0, 0, IPoint2(200, 50)), 0) << "zoom values in the keys mode";
    tv->navigationTool = kNoNavigationTool;
}

} // namespace

// The key and track operations of the core's linear key controllers, and
// the walk over the animatable tree.
#include <orvane/Control.h>
#include <orvane/CustAttrib.h>
#include <orvane/Hold.h>
#include <orvane/ParamDimension.h>
#include <orvane/TimeUnits.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/TimeMap.h>

#include <baskel/Tab.h>
#include <tessal/BitArray.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Time units in one frame: frame 10 is time 1600. The tests write times as frame numbers times
// this.
const TimeValue kFrame = 160;

// A float track with keys at the given frames, value = frame.
Control* FloatTrack(std::vector<int> frames)
{
    // The caller owns the track and ends it with DeleteThis.
    Control* c = NewDefaultFloatController();
    // SetValue makes keys here because animating is on; it is switched off again before returning
    // so that later calls in the tests are not affected by it.
    AnimateOn();
    for (int f : frames) {
        float v = static_cast<float>(f);
        c->SetValue(f * kFrame, &v);
    }
    AnimateOff();
    return c;
}

std::vector<int> KeyFrames(Control* c)
{
    std::vector<int> out;
    // Integer division drops what lies between frames: a key at time 1650 would be listed as frame
    // 10. The tests keep their keys on whole frames.
    for (int i = 0; i < c->NumKeys(); ++i)
        out.push_back(c->GetKeyTime(i) / kFrame);
    return out;
}

std::vector<bool> Marks(Control* c)
{
    std::vector<bool> out;
    // One mark per key in key order, so the list lines up with KeyFrames entry by entry.
    for (int i = 0; i < c->NumKeys(); ++i)
        out.push_back(c->IsKeySelected(i) != FALSE);
    return out;
}

float ValueAt(Control* c, TimeValue t)
{
    // GetValue needs an interval to work on; the helper throws it away, since the tests only want
    // the number.
    Interval valid = FOREVER;
    float v = 0.0f;
    c->GetValue(t, &v, valid, CTRL_ABSOLUTE);
    return v;
}

class OffsetMap : public TimeMap {
  public:
    explicit OffsetMap(TimeValue delta) : m_delta(delta) {}
    // A plain shift, so a negative delta moves keys to the left.
    TimeValue map(TimeValue t) override { return t + m_delta; }

  private:
    TimeValue m_delta;
};

TrackHitTab Hits(std::vector<DWORD> indices)
{
    TrackHitTab tab;
    for (DWORD i : indices) {
        // The first field is the key's index, the part the selection calls read; the second is
        // left at 0.
        TrackHitRecord r = {i, 0};
        tab.Append(1, &r);
    }
    return tab;
}

TEST(KeyOps, SelectionByHitListIndexAndInterval)
{
    Control* c = FloatTrack({0, 10, 20, 30});
    TrackHitTab two = Hits({1, 3, 99}); // an index past the end is ignored
    c->SelectKeys(two, SELKEYS_SELECT);
    EXPECT_EQ(Marks(c), (std::vector<bool>{false, true, false, true}));
    TrackHitTab first = Hits({0});
    // The clear flag empties the old selection before the list is applied, so keys 1 and 3 go and
    // only key 0 is left.
    c->SelectKeys(first, SELKEYS_SELECT | SELKEYS_CLEARKEYS);
    EXPECT_EQ(Marks(c), (std::vector<bool>{true, false, false, false}));
    // Frames 5 to 20 cover the keys at 10 and 20, the end included. Key 0 is still selected from
    // before, which makes three.
    c->SelectKeysInInterval(Interval(5 * kFrame, 20 * kFrame), TRUE);
    EXPECT_EQ(c->NumSelKeys(), 3);
    // Takes key 0 out and, with the next line, key 2, which leaves key 1 alone selected.
    c->SelectKeys(first, SELKEYS_DESELECT);
    c->SelectKeyByIndex(2, FALSE);
    EXPECT_EQ(Marks(c), (std::vector<bool>{false, true, false, false}));
    TrackHitTab none;
    // An empty list with only the clear flag is the way to deselect everything.
    c->SelectKeys(none, SELKEYS_CLEARKEYS);
    EXPECT_EQ(c->NumSelKeys(), 0);
    c->DeleteThis();
}

TEST(KeyOps, KeyTimesAndSelectionWithinARangeCountFromItsFirstKey)
{
    Control* c = FloatTrack({0, 10, 20, 30});
    c->SelectKeyByIndex(2, TRUE);
    Tab<TimeValue> times;
    BitArray sel;
    // Covers the keys at 10 and 20, which are numbers 1 and 2 of the track but 0 and 1 of the
    // answers.
    const Interval middle(5 * kFrame, 25 * kFrame);
    ASSERT_TRUE(c->GetKeyTimes(times, middle, 0));
    ASSERT_EQ(times.Count(), 2);
    EXPECT_EQ(times[0], 10 * kFrame);
    EXPECT_EQ(times[1], 20 * kFrame);
    EXPECT_EQ(c->GetKeySelState(sel, middle, 0), 1);
    ASSERT_EQ(sel.GetSize(), 2);
    // Entry 0 stands for the key at frame 10, not for the track's first key. Entry 1 is the key at
    // frame 20, selected above as number 2.
    EXPECT_FALSE(sel[0]);
    EXPECT_TRUE(sel[1]);

    // No key in the range; a track without keys answers none at all.
    const Interval past(40 * kFrame, 50 * kFrame);
    // An empty range is still a successful query. Both outputs are emptied, so nothing is left
    // over from the two entries of the previous call.
    EXPECT_TRUE(c->GetKeyTimes(times, past, 0));
    EXPECT_EQ(times.Count(), 0);
    EXPECT_EQ(c->GetKeySelState(sel, past, 0), 0);
    EXPECT_EQ(sel.GetSize(), 0);
    c->DeleteThis();
}

TEST(KeyOps, DeleteSelectedOrAllKeysKeepsTheValue)
{
    Control* c = FloatTrack({0, 10, 20});
    c->SelectKeyByIndex(1, TRUE);
    c->DeleteKeys(DELKEYS_SELECTED);
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{0, 20}));
    // Indices close up after a deletion: number 1 is now the key at frame 20.
    c->DeleteKeyByIndex(1);
    c->DeleteKeyByIndex(7); // no such key
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{0}));
    // Without the selected flag every key goes, whether it is marked or not.
    c->DeleteKeys(0);
    EXPECT_EQ(c->NumKeys(), 0);
    EXPECT_EQ(ValueAt(c, 50 * kFrame), 0.0f); // the last key's value stays
    c->DeleteThis();
}

// A copy drag: the selected keys are cloned in place and the selected ones
// move; the clones stay where the keys were.
// Keys at frames 0, 10, 15 and 30 (value = frame).
TEST(KeyOps, DeletedTimeTakesItsKeysAndMovesTheLaterOnesBack)
{
    struct Case {
        const char* name;
        Interval range;
        std::vector<int> frames;
        float valueAfterwards; // at frame 40
    };
    // The first range is 10 frames long: the keys at 10 and 15 vanish and the one at 30 moves to
    // 20, still with value 30. The second removes 4 frames that hold no key, so 10, 15 and 30
    // become 6, 11 and 26. Frame 40 lies past the last key in each case, so the value there is the
    // one the track holds after its end.
    const Case cases[] = {
        {"a finite range", Interval(10 * kFrame, 20 * kFrame), {0, 20}, 30.0f},
        {"a range with no key", Interval(1 * kFrame, 5 * kFrame), {0, 6, 11, 26}, 30.0f},
        {"the whole time keeps the value at 0", FOREVER, {}, 0.0f},
        {"from 12 on keeps the value at 12", Interval(12 * kFrame, TIME_PosInfinity), {0, 10}, 10.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh track for each case, as the edit changes it for good.
        Control* c = FloatTrack({0, 10, 15, 30});
        c->DeleteTime(k.range, 0);
        EXPECT_EQ(k.frames, KeyFrames(c));
        EXPECT_FLOAT_EQ(k.valueAfterwards, ValueAt(c, 40 * kFrame));
        c->DeleteThis();
    }
}

// Keys at frames 0, 10, 15 and 30 (value = frame).
TEST(KeyOps, TimeIsInsertedRemovedReversedScaledAndRangesEdited)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*edit)(Control*);
        std::vector<int> frames;
    };
    // Insert: 15 and 30 lie after 12 and gain 5. Negative insert: frames 9 to 15 go with the keys
    // at 10 and 15, and 30 becomes 24. Reverse: t becomes 30 - t inside the range, so 10 goes to
    // 20 and 15 stays. Scale by 2 from frame 10: 15 becomes 20 and the range's end moves from 20
    // to 30, so the key at 30 follows by 10. Range edit: the span 0 to 30 is laid onto 10 to 70,
    // so t becomes 10 + 2t.
    const Case cases[] = {
        {"inserting moves the later keys", [](Control* c) { c->InsertTime(12 * kFrame, 5 * kFrame); }, {0, 10, 20, 35}},
        {"a negative insert removes the time before its point",
         [](Control* c) { c->InsertTime(15 * kFrame, -6 * kFrame); },
         {0, 24}},
        {"reversing turns the keys round within the range",
         [](Control* c) { c->ReverseTime(Interval(10 * kFrame, 20 * kFrame), 0); },
         {0, 15, 20, 30}},
        {"scaling stretches the range and moves the later keys by its growth",
         [](Control* c) { c->ScaleTime(Interval(10 * kFrame, 20 * kFrame), 2.0f); },
         {0, 10, 20, 40}},
        {"a range edit stretches the keys onto it",
         [](Control* c) { c->EditTimeRange(Interval(10 * kFrame, 70 * kFrame), 0); },
         {10, 30, 40, 70}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Control* c = FloatTrack({0, 10, 15, 30});
        theHold.Begin();
        k.edit(c);
        EXPECT_EQ(k.frames, KeyFrames(c));
        // Puts the keys back while the level stays open, which shows that the edit recorded itself
        // in the hold.
        theHold.Restore();
        EXPECT_EQ((std::vector<int>{0, 10, 15, 30}), KeyFrames(c)) << "the edit is held";
        // Closes the level before the track it recorded is deleted.
        theHold.Cancel();
        c->DeleteThis();
    }
}

TEST(KeyOps, SelectedKeyCoordinatesAndTheirTexts)
{
    Control* c = FloatTrack({0, 10, 20});
    TimeValue t = 0;
    float v = 0.0f;
    // With no key selected the answer is its own code, not a zero time or value.
    EXPECT_EQ(c->GetSelKeyCoords(t, v, 0), KEYCOORDS_NOKEYS);
    c->SelectKeyByIndex(1, TRUE);
    EXPECT_EQ(c->GetSelKeyCoords(t, v, 0), KEYCOORDS_TIME | KEYCOORDS_VALUE);
    EXPECT_EQ(t, 10 * kFrame);
    EXPECT_FLOAT_EQ(v, 10.0f);
    // The flag limits the answer to the time, even though the single selected key has a value to
    // report as well.
    EXPECT_EQ(c->GetSelKeyCoords(t, v, KEYCOORDS_TIMEONLY), KEYCOORDS_TIME);
    // Two selected keys at frames 10 and 20 differ in both time and value, so there is no common
    // coordinate to show.
    c->SelectKeyByIndex(2, TRUE);
    EXPECT_EQ(c->GetSelKeyCoords(t, v, 0), KEYCOORDS_VARIES);

    // Back to one selected key, so the texts below apply to the key at frame 10 alone.
    c->SelectKeyByIndex(2, FALSE);
    // The number in front does not count: a text with anything left over is refused as a whole and
    // 2.5 is not stored.
    EXPECT_EQ(c->SetSelKeyCoordsExpr(stdWorldDim, nullptr, "2.5x", KEYCOORDS_SETVALUE), KEYCOORDS_EXPR_ERROR);
    EXPECT_EQ(c->SetSelKeyCoordsExpr(stdWorldDim, "not a time", nullptr, KEYCOORDS_SETTIME), KEYCOORDS_EXPR_ERROR);
    EXPECT_FLOAT_EQ(ValueAt(c, 10 * kFrame), 10.0f) << "a bad text changes nothing";
    EXPECT_EQ(c->SetSelKeyCoordsExpr(defaultDim, nullptr, "4", KEYCOORDS_SETVALUE), KEYCOORDS_EXPR_OK);
    EXPECT_FLOAT_EQ(ValueAt(c, 10 * kFrame), 4.0f);
    c->DeleteThis();

    Control* position = NewDefaultPositionController();
    EXPECT_EQ(position->SetSelKeyCoordsExpr(defaultDim, nullptr, "4", KEYCOORDS_SETVALUE), KEYCOORDS_EXPR_UNSUPPORTED)
        << "a point has no one value";
    position->DeleteThis();
}

TEST(KeyOps, ANewKeyTakesTheValueThereAndAKeyThereStays)
{
    Control* c = FloatTrack({0, 10});
    // Halfway between 0 and 10 the track reads 5, and the new key takes that value, so adding it
    // does not change the curve. The select flag marks it.
    c->AddNewKey(5 * kFrame, ADDKEY_SELECT | ADDKEY_INTERP);
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(Marks(c), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(ValueAt(c, 5 * kFrame), 5.0f);
    // A key already stands at frame 10, so none is added and its value stays 10.
    c->AddNewKey(10 * kFrame, 0);
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{0, 5, 10}));
    EXPECT_FLOAT_EQ(ValueAt(c, 10 * kFrame), 10.0f);
    c->DeleteThis();
}

// A slide carries the keys beyond the selection with it, to the right or,
// right to left, to the left.
TEST(KeyOps, SlidingCarriesTheUnselectedKeysBeyondTheSelection)
{
    // With +3 the selected key goes from 10 to 13 and the later ones at 20 and 30 follow, while 0
    // stays. With -3 and the right-to-left flag it goes to 7 and takes the earlier key with it, to
    // frame -3, while 20 and 30 stay. Keys may lie at negative times.
    const struct {
        int offset;
        DWORD flags;
        std::vector<int> frames;
    } cases[] = {
        {3, MAPKEYS_SELECTED | MAPKEYS_SLIDE_UNSELECTED, {0, 13, 23, 33}},
        {-3, MAPKEYS_SELECTED | MAPKEYS_SLIDE_UNSELECTED | MAPKEYS_RIGHT_TO_LEFT, {-3, 7, 20, 30}},
    };
    for (const auto& k : cases) {
        Control* c = FloatTrack({0, 10, 20, 30});
        c->SelectKeyByIndex(1, TRUE);
        OffsetMap map(k.offset * kFrame);
        c->MapKeys(&map, k.flags);
        EXPECT_EQ(KeyFrames(c), k.frames) << k.offset;
        c->DeleteThis();
    }
}

TEST(KeyOps, CloneThenMapMovesTheSelectedCopies)
{
    Control* c = FloatTrack({0, 10, 20});
    c->SelectKeyByIndex(1, TRUE);
    // For a moment two keys share frame 10, one selected and one not. The map moves the selected
    // one to 15 with its value of 10, and the other holds the old place.
    c->CloneSelectedKeys(FALSE);
    OffsetMap map(5 * kFrame);
    c->MapKeys(&map, MAPKEYS_SELECTED | MAPKEYS_RANGE);
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{0, 10, 15, 20}));
    EXPECT_EQ(Marks(c), (std::vector<bool>{false, false, true, false}));
    EXPECT_FLOAT_EQ(ValueAt(c, 15 * kFrame), 10.0f);

    // A clone never moved folds into its original at the end of the cycle.
    c->CloneSelectedKeys(FALSE);
    // Two keys at frame 15 would otherwise remain after a click without a drag. The end of the
    // mouse cycle merges them, so the track is back to four keys.
    c->MouseCycleCompleted(0);
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{0, 10, 15, 20}));
    c->DeleteThis();
}

TEST(KeyOps, MapKeysMovesAllOrSelectedAndAMovedKeyReplacesTheOneItLandsOn)
{
    Control* c = FloatTrack({0, 10, 20});
    OffsetMap later(10 * kFrame);
    // Values travel with their keys: frames 10, 20 and 30 now hold 0, 10 and 20.
    c->MapKeys(&later, MAPKEYS_ALL | MAPKEYS_RANGE);
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{10, 20, 30}));
    c->SelectKeyByIndex(0, TRUE);
    // The key at 10, value 0, lands on the one at 20, value 10. Two keys cannot stay at one time
    // after the move, so the track has one key fewer.
    c->MapKeys(&later, MAPKEYS_SELECTED | MAPKEYS_RANGE);
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{20, 30}));
    EXPECT_FLOAT_EQ(ValueAt(c, 20 * kFrame), 0.0f); // the moved key won
    c->MapKeys(&later, MAPKEYS_RANGE);              // neither bit: nothing
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{20, 30}));
    c->DeleteThis();
}

TEST(KeyOps, KeyEditsAndTheirSelectedMarksUndoAndRedo)
{
    Control* c = FloatTrack({0, 10});
    // Plain pointers: the sink receives ownership of each step, so the test has to delete them
    // itself.
    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    // The selection change belongs to the same step as the move, so one undo must take back both.
    theHold.Begin();
    c->SelectKeyByIndex(0, TRUE);
    OffsetMap map(3 * kFrame);
    c->MapKeys(&map, MAPKEYS_SELECTED);
    theHold.Accept("move");
    theHold.Begin();
    // Deletes the key at frame 3, the one the first step selected and moved.
    c->DeleteKeys(DELKEYS_SELECTED);
    theHold.Accept("delete");
    // The sink's context is a local vector, so it is removed as soon as the steps are collected.
    theHold.SetStepSink(nullptr, nullptr);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{10}));
    // Steps are undone newest first, because each one expects the track as it was right after its
    // own edit.
    steps[1]->Undo();
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{3, 10}));
    // The restored key comes back with its mark, not only with its time.
    EXPECT_EQ(Marks(c), (std::vector<bool>{true, false}));
    // Moves the key from 3 back to 0 and takes back its selection too.
    steps[0]->Undo();
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{0, 10}));
    EXPECT_EQ(c->NumSelKeys(), 0);
    steps[0]->Redo();
    EXPECT_EQ(KeyFrames(c), (std::vector<int>{3, 10}));
    EXPECT_EQ(c->NumSelKeys(), 1);
    for (HoldStep* s : steps)
        delete s;
    c->DeleteThis();
}

// Set-key mode on for the scope; the feature and the mode are the core's.
struct SetKeyModeOn {
    SetKeyModeOn()
    {
        // The feature is enabled before the mode is set, and the destructor undoes the two in
        // reverse order.
        EnableSetKeyModeFeature(TRUE);
        SetSetKeyMode(TRUE);
    }
    // Runs however the scope is left, so the mode cannot leak into later tests.
    ~SetKeyModeOn()
    {
        SetSetKeyMode(FALSE);
        EnableSetKeyModeFeature(FALSE);
    }
};

// In set-key mode a change waits in the track's buffer, shown at any time
// and undone with its step; a commit keys it where the time is (with the
// transform's start key before it), a revert drops it.  The transform
// controller reaches its sub-controllers' buffers by index.
TEST(KeyOps, SetKeyModeBuffersAChangeUntilItIsCommittedOrReverted)
{
    Control* prs = NewDefaultMatrix3Controller();
    Control* pos = prs->GetPositionController();
    ASSERT_NE(pos, nullptr);
    const Point3 moved(10.0f, 0.0f, 0.0f);
    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    {
        // The mode is on just for the one SetValue. The reads, the undo and the commit that follow
        // show that a filled buffer goes on working after the mode is off.
        SetKeyModeOn setKey;
        theHold.Begin();
        // SetValue takes an untyped, non-const pointer, hence the cast. The time passed here does
        // not decide where the key goes; the commit below names its own.
        pos->SetValue(5 * kFrame, const_cast<Point3*>(&moved));
        theHold.Accept("buffer");
    }
    Interval valid = FOREVER;
    Point3 shown;
    // Read at frame 9 although the value was set at 5: a buffered value belongs to no time yet.
    pos->GetValue(9 * kFrame, &shown, valid, CTRL_ABSOLUTE);
    EXPECT_EQ(shown, moved) << "the buffer shows at every time";
    EXPECT_EQ(pos->NumKeys(), 0);
    EXPECT_TRUE(prs->SubAnimSetKeyBufferPresent(0));
    // Buffers are kept per sub-controller: filling the position's leaves its neighbour at index 1
    // empty.
    EXPECT_FALSE(prs->SubAnimSetKeyBufferPresent(1));
    EXPECT_FALSE(prs->SubAnimSetKeyBufferPresent(7)) << "no sub-animatable there";

    ASSERT_EQ(steps.size(), 1u);
    // Filling the buffer is an undoable change in itself, so undo empties it and redo fills it
    // again.
    steps[0]->Undo();
    EXPECT_FALSE(pos->SetKeyBufferPresent());
    steps[0]->Redo();
    EXPECT_TRUE(pos->SetKeyBufferPresent());

    theHold.Begin();
    // Index 0 is the position, so this commits its buffer through the parent.
    prs->SubAnimCommitSetKeyBuffer(5 * kFrame, 0);
    theHold.Accept("commit");
    EXPECT_FALSE(pos->SetKeyBufferPresent());
    // One change gives two keys: one at the start of the animation and one at frame 5 with the
    // buffered value.
    ASSERT_EQ(pos->NumKeys(), 2);
    EXPECT_EQ(pos->GetKeyTime(0), GetAnimStart());
    EXPECT_EQ(pos->GetKeyTime(1), 5 * kFrame);
    // GetValue may narrow the interval it is given, so it is set back to the full range before the
    // next read.
    valid = FOREVER;
    pos->GetValue(5 * kFrame, &shown, valid, CTRL_ABSOLUTE);
    EXPECT_EQ(shown, moved);
    ASSERT_EQ(steps.size(), 2u);
    // Takes back the keys and the emptying of the buffer together, so the value waits again as it
    // did before the commit.
    steps[1]->Undo();
    EXPECT_EQ(pos->NumKeys(), 0);
    EXPECT_TRUE(pos->SetKeyBufferPresent()) << "undoing the commit brings the buffer back";

    // With the buffer dropped and no key made, the position reads its old value of zero again.
    prs->SubAnimRevertSetKeyBuffer(0);
    EXPECT_FALSE(pos->SetKeyBufferPresent());
    EXPECT_EQ(pos->NumKeys(), 0);
    valid = FOREVER;
    pos->GetValue(5 * kFrame, &shown, valid, CTRL_ABSOLUTE);
    EXPECT_EQ(shown, Point3(0.0f, 0.0f, 0.0f));
    theHold.SetStepSink(nullptr, nullptr);
    for (HoldStep* s : steps)
        delete s;
    prs->DeleteThis();
}

TEST(KeyOps, ClipsCopyAndPasteWithinOneKindOfTrack)
{
    Control* src = FloatTrack({0, 10, 20, 30});
    // Both ends count as part of the range, which matters here because the copied keys stand
    // exactly on them.
    const DWORD both = TRACKCLIP_INCLUDE_LEFT | TRACKCLIP_INCLUDE_RIGHT;
    ASSERT_TRUE(src->CanCopyTrack(Interval(10 * kFrame, 20 * kFrame), both));
    TrackClipObject* clip = src->CopyTrack(Interval(10 * kFrame, 20 * kFrame), both);
    ASSERT_NE(clip, nullptr);

    // Absolute: keys land from the paste time on, with their own values;
    // the target's later keys move by the clip's length.
    Control* dst = FloatTrack({0, 50});
    ASSERT_TRUE(dst->CanPasteTrack(clip, Interval(40 * kFrame, 40 * kFrame), both));
    // The clip holds keys at 10 and 20 and is 10 frames long. Pasted at 40 they land on 40 and 50,
    // while the target's own key moves from 50 to 60 and is not overwritten.
    dst->PasteTrack(clip, Interval(40 * kFrame, 40 * kFrame), both);
    EXPECT_EQ(KeyFrames(dst), (std::vector<int>{0, 40, 50, 60}));
    EXPECT_FLOAT_EQ(ValueAt(dst, 40 * kFrame), 10.0f);

    // Relative: the first pasted key meets the track's value there.
    Control* rel = FloatTrack({0, 100});
    // The track reads 0 at frame 0 and the first pasted key has 10, so the pasted values drop by
    // 10: 10 and 20 become 0 and 10.
    rel->PasteTrack(clip, Interval(0, 0), both | TRACKCLIP_RELATIVE);
    EXPECT_FLOAT_EQ(ValueAt(rel, 0), 0.0f);
    EXPECT_FLOAT_EQ(ValueAt(rel, 10 * kFrame), 10.0f);

    // Open ends leave the end keys out; another kind of track refuses.
    TrackClipObject* inner = src->CopyTrack(Interval(10 * kFrame, 20 * kFrame), 0);
    Control* pos = NewDefaultPositionController();
    EXPECT_FALSE(pos->CanPasteTrack(clip, Interval(0, 0), both));
    Control* empty = NewDefaultFloatController();
    empty->PasteTrack(inner, Interval(0, 0), both);
    EXPECT_EQ(empty->NumKeys(), 0);

    // Clips belong to whoever copied them and are freed separately from the tracks.
    clip->DeleteThis();
    inner->DeleteThis();
    for (Control* c : {src, dst, rel, pos, empty})
        c->DeleteThis();
}

// Records the walk: name of each animatable reached with its client's
// index, skipping or stopping where asked.
class RecordingWalk : public AnimEnum {
  public:
    // Either pointer may be null, which then matches no animatable in the walk.
    RecordingWalk(int scope, Animatable* skip, Animatable* stop) : AnimEnum(scope), m_skip(skip), m_stop(stop) {}
    int proc(Animatable* anim, Animatable*, int subNum) override
    {
        // Depth and index as one text: "1:2" is the third sub-animatable of the root, and the root
        // itself is "0:-1" because the walk is started with index -1.
        seen.push_back(std::to_string(Depth()) + ":" + std::to_string(subNum));
        // Checked after the visit is recorded, so the animatable that stops the walk is still in
        // the list.
        if (anim == m_stop)
            return ANIM_ENUM_STOP;
        return anim == m_skip ? ANIM_ENUM_SKIP : ANIM_ENUM_PROCEED;
    }
    std::vector<std::string> seen;

  private:
    Animatable* m_skip;
    Animatable* m_stop;
};

TEST(AnimTree, WalkVisitsParentsFirstAndObeysSkipAndStop)
{
    // A transform controller's three sub-controllers, each a leaf.
    Control* prs = NewDefaultMatrix3Controller();
    // Skipping the root keeps the walk out of its sub-controllers but still counts as a full walk.
    // Stopping at the rotation, index 1, leaves index 2 unvisited, and the stop is handed back to
    // the caller.
    const struct {
        Animatable* skip;
        Animatable* stop;
        std::vector<std::string> seen;
        int answer;
    } cases[] = {
        {nullptr, nullptr, {"0:-1", "1:0", "1:1", "1:2"}, ANIM_ENUM_PROCEED},
        {prs, nullptr, {"0:-1"}, ANIM_ENUM_PROCEED},
        {nullptr, prs->GetRotationController(), {"0:-1", "1:0", "1:1"}, ANIM_ENUM_STOP},
    };
    for (const auto& k : cases) {
        RecordingWalk walk(ANIMENUM_SCOPE_ALL, k.skip, k.stop);
        EXPECT_EQ(prs->EnumAnimTree(&walk, nullptr, -1), k.answer);
        EXPECT_EQ(walk.seen, k.seen);
    }
    // This scope leaves out sub-animatables, so just the root is reached.
    RecordingWalk childrenOnly(ANIMENUM_SCOPE_CHILDREN, nullptr, nullptr);
    prs->EnumAnimTree(&childrenOnly, nullptr, -1);
    EXPECT_EQ(childrenOnly.seen, (std::vector<std::string>{"0:-1"}));
    prs->DeleteThis();
}

TEST(AnimTree, AWalkWithoutClosedScopeEntersOnlyEntriesOpenInItsViews)
{
    Control* prs = NewDefaultMatrix3Controller();
    // The scope for closed entries is missing, so whether the root's entry is open in one of the
    // walk's views decides if the sub-controllers are entered.
    const int openScope = ANIMENUM_SCOPE_SUBANIMS | ANIMENUM_SCOPE_CHILDREN;
    const std::vector<std::string> all = {"0:-1", "1:0", "1:1", "1:2"};
    // Views are bit masks and one shared bit is enough: an entry open in 0x2 is entered by a walk
    // for 0x6 but not by one for 0x4. In the last row the scope covers closed entries too, so
    // nothing needs to be open.
    const struct {
        int openKind; // -1: nothing opened
        DWORD openViews;
        int scope;
        DWORD walkViews;
        std::vector<std::string> seen;
    } cases[] =
        {
            {-1, 0, openScope, 0x2, {"0:-1"}},     {1, 0x2, openScope, 0x2, all},
            {1, 0x2, openScope, 0x4, {"0:-1"}},    {1, 0x2, openScope, 0x6, all},
            {0, 0x2, openScope, 0x2, {"0:-1"}}, // child nodes only; a controller has none
            {8, 0x2, openScope, 0x2, all},      // any kind but 0 is the sub-animatables'
            {-1, 0, ANIMENUM_SCOPE_ALL, 0x2, all},
        };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.openKind << " views " << k.walkViews);
        // The cases share one controller and open entries stay with it, so both kinds are closed
        // in these views before each case.
        CloseTreeEntry(prs, 0, 0xFFFF);
        CloseTreeEntry(prs, 1, 0xFFFF);
        if (k.openKind >= 0)
            OpenTreeEntry(prs, k.openKind, k.openViews);
        class Walk : public AnimEnum {
          public:
            Walk(int scope, DWORD views) : AnimEnum(scope, 0, views) {}
            int proc(Animatable*, Animatable*, int subNum) override
            {
                seen.push_back(std::to_string(Depth()) + ":" + std::to_string(subNum));
                return ANIM_ENUM_PROCEED;
            }
            std::vector<std::string> seen;
        } walk(k.scope, k.walkViews);
        prs->EnumAnimTree(&walk, nullptr, -1);
        EXPECT_EQ(walk.seen, k.seen);
    }
    prs->DeleteThis();
}

TEST(AnimTree, TreeEntriesAndTheParkedSelectionAreKeptPerView)
{
    Control* prs = NewDefaultMatrix3Controller();
    // Opened in two views and closed in one, so the entry must still be open in the other. Closing
    // clears the named bits, not the whole entry.
    OpenTreeEntry(prs, 1, 0x2 | 0x8);
    CloseTreeEntry(prs, 1, 0x8);
    EXPECT_TRUE(IsTreeEntryOpen(prs, 1, 0x2));
    EXPECT_FALSE(IsTreeEntryOpen(prs, 1, 0x8));
    // Kind 0 is kept apart from kind 1: opening one says nothing about the other.
    EXPECT_FALSE(IsTreeEntryOpen(prs, 0, 0x2));
    SetSelInTrackView(prs, 0x4, TRUE);
    EXPECT_TRUE(GetSelInTrackView(prs, 0x4));
    EXPECT_FALSE(GetSelInTrackView(prs, 0x2));
    SetSelInTrackView(prs, 0x4, FALSE);
    EXPECT_FALSE(GetSelInTrackView(prs, 0x4));
    prs->DeleteThis();
}

TEST(AnimTree, CurveSelectionKeepsOwnCurvesAndSubCurvesApart)
{
    Control* prs = NewDefaultMatrix3Controller();
    Control* pos = prs->GetPositionController();
    SelectCurve(pos, TRUE);
    SelectSubCurve(prs, 1, TRUE);
    // Selecting twice must count once: the single deselect below has to clear it.
    SelectSubCurve(prs, 1, TRUE);
    EXPECT_TRUE(IsCurveSelected(pos));
    // Neither kind implies the other: a selected sub-curve does not select its owner, and the
    // position's own curve does not mark index 0 of its parent.
    EXPECT_FALSE(IsCurveSelected(prs));
    EXPECT_TRUE(IsSubCurveSelected(prs, 1));
    EXPECT_FALSE(IsSubCurveSelected(prs, 0));
    SelectSubCurve(prs, 1, FALSE);
    SelectCurve(pos, FALSE);
    EXPECT_FALSE(IsSubCurveSelected(prs, 1));
    EXPECT_FALSE(IsCurveSelected(pos));
    EXPECT_FALSE(IsCurveSelected(nullptr));
    prs->DeleteThis();
}

// A memory picture a track paints into, filled with blue first.
class PaintTarget {
  public:
    PaintTarget(int width, int height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        // The negative height makes row 0 the top one, so the pixel coordinates in the tests run
        // downwards like the rectangles.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The bitmap that came with the context is kept, because a bitmap cannot be deleted while
        // it is selected; the destructor puts it back first.
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, width, height};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        // The tests read blue as "nothing was painted here", so the tracks must not use this
        // colour themselves.
        FillRect(m_dc, &all, blue);
        DeleteObject(blue);
    }
    ~PaintTarget()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    // Coordinates outside the bitmap give CLR_INVALID, which matches none of the colours compared.
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

  private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Frames 0 and 10 at a tenth of a pixel per tick: x 0 and 160.
const float kPaintZoom = 0.1f;

TEST(KeyTrackPaint, KeyMarksStandAtTheirTimesAndHitTestsFindThem)
{
    Control* c = FloatTrack({0, 10});
    c->SelectKeyByIndex(0, TRUE);
    PaintTarget target(300, 16);
    RECT track = {6, 3, 294, 13}, paint = track;
    // The scroll of -20 moves everything 20 pixels to the right: x is time times 0.1 plus 20.
    // Frame 0 stands at 20, and frame 10, time 1600, at 180.
    EXPECT_EQ(c->PaintTrack(nullptr, target.Dc(), track, paint, kPaintZoom, -20, 0), TRACK_DONE);
    EXPECT_EQ(target.At(180, 8), RGB(40, 40, 40)) << "unselected key";
    EXPECT_EQ(target.At(20, 8), RGB(255, 255, 255)) << "selected key";
    EXPECT_EQ(target.At(100, 8), RGB(0, 0, 255));
    // The track starts at y 3, so row 1 has to stay untouched even directly above a key.
    EXPECT_EQ(target.At(180, 1), RGB(0, 0, 255)) << "above the track";

    struct Case {
        RECT hit;
        DWORD flags;
        std::vector<DWORD> keys;
    } cases[] = {
        {{176, 0, 184, 16}, 0, {1}},  {{100, 0, 110, 16}, 0, {}},
        {{0, 0, 300, 16}, 0, {0, 1}}, {{0, 0, 300, 16}, TRACKHIT_FIRST_ONLY, {0}},
        {{176, 14, 184, 16}, 0, {}},  {{0, 0, 300, 16}, TRACKHIT_SELECTED_ONLY, {0}},
    };
    for (const Case& k : cases) {
        TrackHitTab hits;
        RECT hit = k.hit;
        c->HitTestTrack(hits, hit, track, kPaintZoom, -20, k.flags);
        std::vector<DWORD> found;
        for (int i = 0; i < hits.Count(); ++i)
            found.push_back(hits[i].hit);
        EXPECT_EQ(found, k.keys) << "hit at " << k.hit.left << "," << k.hit.top;
    }
    c->DeleteThis();
}

TEST(KeyTrackPaint, CurvesHitTheirKeysOrTheCurveAndSpanTheirValues)
{
    // Values 0 and 10 at 5 pixels a unit in a 100-pixel area: y 100 and 50.
    Control* c = FloatTrack({0, 10});
    const DWORD all = TRACKCURVE_COMPONENT_X | TRACKCURVE_COMPONENT_Y | TRACKCURVE_COMPONENT_Z;
    RECT graph = {0, 0, 300, 100};
    PaintTarget target(300, 100);
    c->PaintFCurves(nullptr, target.Dc(), graph, graph, kPaintZoom, 0, 5.0f, 0, all);
    // Frame 5 is at x 80 and the value there is 5, so y is 100 - 5 * 5 = 75.
    EXPECT_EQ(target.At(80, 75), RGB(200, 0, 0)) << "the curve halfway";
    EXPECT_EQ(target.At(80, 40), RGB(0, 0, 255));

    struct Case {
        int x, y;
        int answer;
        int hits;
    } cases[] = {{160, 50, TRACK_DONE, 1}, {80, 75, TRACK_RANGEBAR, 0}, {80, 20, TRACK_DONE, 0}};
    for (const Case& k : cases) {
        TrackHitTab hits;
        // A box of 4 by 4 pixels round the point, so the target need not be met exactly.
        RECT hit = {k.x - 2, k.y - 2, k.x + 2, k.y + 2};
        EXPECT_EQ(c->HitTestFCurves(nullptr, hits, hit, graph, kPaintZoom, 0, 5.0f, 0, all), k.answer) << k.x;
        EXPECT_EQ(hits.Count(), k.hits) << k.x;
    }

    // Start values turned inside out, so that the first real value replaces both.
    float low = 1e30f, high = -1e30f;
    c->GetFCurveExtents(nullptr, low, high, all);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 10.0f);
    Control* turn = NewDefaultRotationController();
    // Set back so that an untouched start value proves the rotation contributed nothing.
    low = 1e30f;
    turn->GetFCurveExtents(nullptr, low, high, all);
    EXPECT_EQ(low, 1e30f) << "a rotation shows no curve";
    EXPECT_FALSE(turn->HasOwnCurve());
    EXPECT_TRUE(c->HasOwnCurve());
    turn->DeleteThis();
    c->DeleteThis();
}

TEST(KeyTrackPaint, SelectedKeyValuesMoveAndScaleInTheShownUnits)
{
    Control* c = FloatTrack({0, 10});
    c->SelectKeyByIndex(1, TRUE);
    // The interface comes as a base pointer and has to be cast; a track that does not offer it
    // answers null, as the rotation does below.
    auto* edit = static_cast<IKeyValueEdit*>(c->GetInterface(I_KEY_VALUE_EDIT));
    ASSERT_NE(edit, nullptr);
    const DWORD all = TRACKCURVE_COMPONENT_X | TRACKCURVE_COMPONENT_Y | TRACKCURVE_COMPONENT_Z;
    // In this dimension 255 shown is 1 stored, so the selected key goes from 10 to 11 and the
    // unselected one at frame 0 stays.
    edit->MoveSelectedKeyValues(255.0f, stdColor255Dim, all);
    EXPECT_FLOAT_EQ(ValueAt(c, 10 * kFrame), 11.0f) << "255 shown is 1 stored";
    EXPECT_FLOAT_EQ(ValueAt(c, 0), 0.0f);
    // The last argument names the components to change; with 0 the call does nothing, even with a
    // key selected.
    edit->ScaleSelectedKeyValues(1.0f, 0.5f, nullptr, 0);
    EXPECT_FLOAT_EQ(ValueAt(c, 10 * kFrame), 11.0f) << "no component named";
    theHold.Begin();
    // Scales the distance from the origin 1: 1 + (11 - 1) * 0.5 = 6.
    edit->ScaleSelectedKeyValues(1.0f, 0.5f, nullptr, all);
    EXPECT_FLOAT_EQ(ValueAt(c, 10 * kFrame), 6.0f);
    theHold.Cancel();
    EXPECT_FLOAT_EQ(ValueAt(c, 10 * kFrame), 11.0f) << "held and restored";
    Control* turn = NewDefaultRotationController();
    EXPECT_EQ(turn->GetInterface(I_KEY_VALUE_EDIT), nullptr);
    turn->DeleteThis();
    c->DeleteThis();
}

} // namespace

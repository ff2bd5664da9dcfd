// Track operations on a view's selected rows: aligning keys (each track's
// first selected key to the time), re-coupling ranges, visibility tracks
// (added outside any hold, deleted beyond undo), deleting sub-animatables
// and adding note tracks, each with the rule that enables it.
#include <animation/tests/TrackViewFixture.h>

#include <services/testing/RecordingModeServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TreeEntries.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives a float track one key per listed frame, each holding its frame number as its value and all
// of them selected. The keys come from SetValue while animate mode is on. The mode is switched off
// again before returning, so that what a test does next is not keyed.
Control* KeyedFloat(std::initializer_list<int> frames)
{
    Control* c = NewDefaultFloatController();
    AnimateOn();
    for (int frame : frames) {
        float v = static_cast<float>(frame);
        c->SetValue(frame * 160, &v, 1, CTRL_ABSOLUTE);
    }
    AnimateOff();
    for (int i = 0; i < c->NumKeys(); ++i)
        c->SelectKeyByIndex(i, TRUE);
    return c;
}

// Key times in whole frames, at 160 ticks each. The integer division drops any part of a frame.
std::vector<int> KeyFrames(Animatable* c)
{
    std::vector<int> frames;
    for (int i = 0; i < c->NumKeys(); ++i)
        frames.push_back(c->GetKeyTime(i) / 160);
    return frames;
}

// A controller that reports a fixed range and records the edit ranges it
// is given.
class RangeRecordingControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    Interval GetTimeRange(DWORD flags) override
    {
        // Counts the requests made with exactly this flag, so the test can tell that the whole
        // range was asked for, and how often.
        if (flags == 0x2)
            ++askedForAll;
        return Interval(320, 1600);
    }
    void EditTimeRange(Interval range, DWORD flags) override
    {
        edited = range;
        editFlags = flags;
    }
    int askedForAll = 0;
    // Starts as NEVER, so an edit range that was not set cannot be mistaken for the reported one.
    Interval edited = NEVER;
    DWORD editFlags = 0;
};

class TrackViewOpsTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        TrackViewWindowTest::SetUp();
        // Labels and steps are added in pairs, so labels[i] belongs to steps[i]. The unique_ptr
        // takes over each step as it arrives.
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                auto* self = static_cast<TrackViewOpsTest*>(context);
                self->labels.push_back(label ? label : "");
                self->steps.emplace_back(step);
            },
            this);
    }
    void TearDown() override
    {
        // The sink is taken off before the steps go, since it holds a pointer to this fixture. The
        // steps are destroyed before the base class takes down the scene they refer to.
        theHold.SetStepSink(nullptr, nullptr);
        steps.clear();
        TrackViewWindowTest::TearDown();
    }
    std::vector<std::string> labels;
    std::vector<std::unique_ptr<HoldStep>> steps;
};

// The first selected keys at frames 10 and 20 both move to frame 0; the
// later keys keep their distances within their own track.
TEST_F(TrackViewOpsTest, AlignKeysPutsEachTracksFirstSelectedKeyAtTheTimeInOneStep)
{
    Control* first = KeyedFloat({10, 15});
    Control* second = KeyedFloat({20, 40});
    TrackHolder holder({first, second});
    TVWindow* tv = ShowAllOf(&holder, TVF_NOTE_TRACKS);
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {first, second});
    // Each track is shifted by its own distance: the first by -10, so 10 and 15 become 0 and 5,
    // the second by -20, so 20 and 40 become 0 and 20.
    tv->AlignKeysToTime(0);
    EXPECT_EQ(KeyFrames(first), (std::vector<int>{0, 5}));
    EXPECT_EQ(KeyFrames(second), (std::vector<int>{0, 20}));
    ASSERT_EQ(labels, (std::vector<std::string>{"Align Keys to Time"}));
    steps[0]->Undo();
    EXPECT_EQ(KeyFrames(first), (std::vector<int>{10, 15}));
    EXPECT_EQ(KeyFrames(second), (std::vector<int>{20, 40}));
    // The step refers to the tracks, so it is destroyed before they are deleted. These tracks
    // belong to the test and not to the fixture.
    steps.clear();
    first->DeleteThis();
    second->DeleteThis();
}

TEST_F(TrackViewOpsTest, RecoupleSetsEachControllersEditRangeToItsWholeRange)
{
    // Declared before the holder, so it outlives it. As a stack object it must not get the
    // DeleteThis that the other controller gets.
    RangeRecordingControl control;
    Control* other = NewDefaultFloatController();
    TrackHolder plain(std::vector<Animatable*>{});
    TrackHolder holder({&control, other, &plain});
    TVWindow* tv = ShowAllOf(&holder, TVF_NOTE_TRACKS);
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {&control, &plain});
    EXPECT_FALSE(tv->AreAllSelectedControllers()) << "a track that is no controller";
    SelectRows(tv, {});
    // An empty selection must answer false, although no selected row fails the test for being a
    // controller.
    EXPECT_FALSE(tv->AreAllSelectedControllers()) << "nothing selected";
    SelectRows(tv, {&control, other});
    ASSERT_TRUE(tv->AreAllSelectedControllers());
    // The command is sent to the window as a menu or button would send it. The control must be
    // asked for its range once and get the same range, 320 to 1600, back as its edit range.
    SendMessageA(tv->Window(), WM_COMMAND, 600, 0);
    EXPECT_EQ(control.askedForAll, 1);
    EXPECT_TRUE(control.edited == Interval(320, 1600));
    EXPECT_EQ(control.editFlags, 0x1u);
    EXPECT_FALSE(theHold.Holding());
    other->DeleteThis();
}

// Adding gives a node without one a visibility track at 1.0, outside any
// hold and with the undo list kept; deleting it and deleting a node's
// sub-animatable reset the undo list.
TEST_F(TrackViewOpsTest, VisibilityTracksAndSubAnimsComeAndGo)
{
    RecordingModeServices modes;
    TVWindow* tv = ShowAllOf(world, TVF_NOTE_TRACKS);
    ASSERT_NE(tv, nullptr);
    tv->filter[0] |= TVF_VISIBILITY_TRACKS;
    OpenTreeEntry(a, 1, 0xFFFF);
    // The list is rebuilt after the filter and the open entry have changed, so that the rows
    // selected below match both.
    tv->GetTrackList().RebuildTrackList();
    SelectRows(tv, {a});
    EXPECT_TRUE(tv->CanAddVisibilityTracks());
    EXPECT_FALSE(tv->CanDeleteVisibilityTracks());
    SendMessageA(tv->Window(), WM_COMMAND, 640, 0);
    Control* visibility = a->GetVisibilityController();
    ASSERT_NE(visibility, nullptr);
    float value = 0.0f;
    Interval valid = FOREVER;
    visibility->GetValue(0, &value, valid, CTRL_ABSOLUTE);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(visibility->NumKeys(), 0) << "set outside animate mode";
    // No step reached the sink, so the track was added outside any hold, and the reset count below
    // shows that the existing undo list was kept.
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(modes.undoResets, 0);
    EXPECT_FALSE(tv->CanAddVisibilityTracks());

    SelectRows(tv, {visibility});
    EXPECT_TRUE(tv->CanDeleteVisibilityTracks());
    EXPECT_TRUE(tv->CanDeleteSelectedSubAnims()) << "a node deletes its visibility sub-animatable";
    SendMessageA(tv->Window(), WM_COMMAND, 650, 0);
    EXPECT_EQ(a->GetVisibilityController(), nullptr);
    EXPECT_EQ(modes.undoResets, 1);

    // The track is added again so that the general command for deleting sub-animatables can be
    // tried on it. It must end like the visibility command, with the controller gone and one more
    // undo reset.
    SelectRows(tv, {a});
    SendMessageA(tv->Window(), WM_COMMAND, 640, 0);
    SelectRows(tv, {a->GetVisibilityController()});
    SendMessageA(tv->Window(), WM_COMMAND, 690, 0);
    EXPECT_EQ(a->GetVisibilityController(), nullptr);
    EXPECT_EQ(modes.undoResets, 2);
    SelectRows(tv, {a});
    EXPECT_FALSE(tv->CanDeleteSelectedSubAnims()) << "a node row is never deleted";
}

TEST_F(TrackViewOpsTest, NoteTracksAreAddedToTheSelectedTracksInOneStep)
{
    Control* first = NewDefaultFloatController();
    Control* second = NewDefaultFloatController();
    TrackHolder holder({first, second});
    TVWindow* tv = ShowAllOf(&holder, TVF_NOTE_TRACKS);
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {first});
    SendMessageA(tv->Window(), WM_COMMAND, 580, 0);
    ASSERT_EQ(first->NumNoteTracks(), 1);
    EXPECT_EQ(second->NumNoteTracks(), 0);
    EXPECT_EQ(labels, (std::vector<std::string>{"Add Note Track"}));
    // One undo must take the note track off again. The second track, whose row was not selected,
    // never had one.
    steps[0]->Undo();
    EXPECT_EQ(first->NumNoteTracks(), 0);

    // The selected row is the track itself and not a note track, so the rule for note tracks must
    // answer false.
    SelectRows(tv, {second});
    EXPECT_FALSE(tv->IsLastSelectedNoteTrack());
    steps.clear();
    first->DeleteThis();
    second->DeleteThis();
}

} // namespace

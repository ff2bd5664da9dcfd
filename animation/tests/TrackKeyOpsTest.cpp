// Key and time edits over a track list: an instanced track is asked once,
// the question about a selected node's animation, the common key time and
// value, the value text that does not read whole, and the note-track
// deletion's one undo step.
#include <animation/intern/TrackList.h>
#include <animation/tests/TrackViewFixture.h>

#include <scene/Node.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/NoteTrack.h>
#include <orvane/TreeEntries.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KeyOpsView : public TrackListView {};

// A key track that counts what it is asked; its selected keys sit at one
// time with one value.
class CountingTrack : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumSelKeys() override { return 1; }
    void DeleteKeys(DWORD) override { ++deletes; }
    void DeleteTime(Interval, DWORD) override { ++timeDeletes; }
    void InsertTime(TimeValue, TimeValue) override { ++inserts; }
    int GetSelKeyCoords(TimeValue& t, float& v, DWORD) override
    {
        t = time;
        v = value;
        return KEYCOORDS_TIME | KEYCOORDS_VALUE;
    }
    // A call is recorded by its time even when just the value is being set, so the size of sets
    // counts the calls.
    void SetSelKeyCoords(TimeValue t, float, DWORD) override { sets.push_back(t); }
    int deletes = 0;
    int timeDeletes = 0;
    int inserts = 0;
    TimeValue time = 160;
    float value = 1.0f;
    std::vector<TimeValue> sets;
};

class TrackKeyOpsTest : public testing::Test {
  protected:
    void SetUp() override
    {
        view.treeEntryId = 0x2;
        view.filter[0] = 0x01F7FFF8 | TVF_NOTE_TRACKS;
        view.filter[1] = 0x0000FFC0 & ~TVF_VISIBLE_OBJECTS;
    }
    void SelectAll(TrackList& list)
    {
        for (int i = 0; i < list.Count(); ++i)
            list.SelectTrackRow(i);
    }
    KeyOpsView view;
};

TEST_F(TrackKeyOpsTest, AnInstancedTrackIsAskedOncePerOperation)
{
    CountingTrack track;
    TrackHolder holder({&track, &track, &track});
    OpenTreeEntry(&holder, 1, view.treeEntryId);
    view.root = &holder;
    TrackList list(view);
    // The holder and one row for each of its three slots. The entry has to be open before the list
    // is built, or row 0 would stand alone.
    ASSERT_EQ(list.Count(), 4);
    SelectAll(list);
    // False here goes with a deletion that nothing held up; the next test gets true after a No.
    EXPECT_FALSE(list.DeleteSelectedKeys(1));
    list.DeleteTrackTime(0, 160, 0);
    list.InsertTrackTime(0, 160);
    EXPECT_EQ(track.deletes, 1);
    EXPECT_EQ(track.timeDeletes, 1);
    EXPECT_EQ(track.inserts, 1);
    // A mark left behind would make the next walk take the track for one already done and pass it
    // over.
    EXPECT_FALSE(track.TestAFlag(kTrackWalkFlag)) << "the work mark is cleared again";
}

TEST_F(TrackKeyOpsTest, DeletingWithASelectedNodeAsksAndNoDeletesNothing)
{
    Node* node = new Node;
    node->NodeInitTransform(FALSE);
    CountingTrack track;
    TrackHolder holder({node, &track});
    OpenTreeEntry(&holder, 1, view.treeEntryId);
    view.root = &holder;
    TrackList list(view);
    SelectAll(list);
    // The question is answered from a queue, so the No must be in place before the call that asks.
    Modal::QueueAnswer(IDNO);
    EXPECT_TRUE(list.DeleteSelectedKeys(1));
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u);
    EXPECT_EQ(track.deletes, 0) << "not even the selected keys";
    node->DeleteThis();
}

TEST_F(TrackKeyOpsTest, CommonKeyTimesAndValuesAndValueTexts)
{
    CountingTrack first, second;
    second.value = 2.0f;
    TrackHolder holder({&first, &second});
    OpenTreeEntry(&holder, 1, view.treeEntryId);
    view.root = &holder;
    // No row gets selected in this test: the calls below go by the selected keys of the listed
    // tracks.
    TrackList list(view);
    TimeValue t = 0;
    float v = 0.0f;
    // Both tracks have their keys at 160, but with values 1 and 2. The part that differs drops out
    // of the returned flags.
    EXPECT_EQ(list.GetTracksSelKeyCoords(t, v), KEYCOORDS_TIME) << "one time, two values";
    EXPECT_EQ(t, 160);

    // The time text is good, but the value text is checked before a track is touched, so the time
    // is not set on its own.
    EXPECT_FALSE(list.SetTracksSelKeyCoordsFromText("10", "2.5cm", 0));
    EXPECT_TRUE(first.sets.empty()) << "a value text with trailing characters sets nothing";
    // These texts have no trailing characters to give them away, so they need a check of their
    // own; 1e39 is beyond the largest float, about 3.4e38.
    for (const char* text : {"nan", "inf", "-INF", "1e39"}) {
        EXPECT_FALSE(list.SetTracksSelKeyCoordsFromText(nullptr, text, 2)) << text;
        EXPECT_TRUE(first.sets.empty()) << text << " is no key value";
    }
    EXPECT_TRUE(list.SetTracksSelKeyCoordsFromText(nullptr, "2.5", 0));
    EXPECT_EQ(first.sets.size(), 1u);
}

TEST_F(TrackKeyOpsTest, NoteTracksGoInOneUndoStep)
{
    NoteTrack* note = NewDefaultNoteTrack();
    TrackHolder holder({note});
    // The note track is listed as a sub-track, which gives it a row to select, and is also one of
    // the holder's note tracks, which the deletion removes.
    holder.AddNoteTrack(note);
    OpenTreeEntry(&holder, 1, view.treeEntryId);
    view.root = &holder;
    TrackList list(view);
    SelectAll(list);
    std::vector<std::string> labels;
    // The sink owns the steps it is handed, hence the delete. The lambda captures nothing, so the
    // labels travel through the context pointer.
    theHold.SetStepSink(
        [](HoldStep* step, const char* label, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(label ? label : "");
            delete step;
        },
        &labels);
    list.DeleteSelectedNoteTracks();
    // The sink writes into a local vector and must be gone before that vector is.
    theHold.SetStepSink(nullptr, nullptr);
    EXPECT_EQ(holder.NumNoteTracks(), 0);
    EXPECT_EQ(labels, (std::vector<std::string>{"Delete Note Track"}));
}

float KeyValue(Control* c, int key)
{
    Interval valid = FOREVER;
    float v = 0.0f;
    c->GetValue(c->GetKeyTime(key), &v, valid, CTRL_ABSOLUTE);
    return v;
}

TEST_F(TrackKeyOpsTest, CurveEditsTakeTheSelectedKeysOfSelectedCurvesOnce)
{
    Control* keyed = NewDefaultFloatController();
    Control* other = NewDefaultFloatController();
    AnimateOn();
    for (Control* c : {keyed, other}) {
        for (TimeValue t : {0, 160}) {
            float v = t == 0 ? 2.0f : 4.0f;
            c->SetValue(t, &v);
        }
    }
    AnimateOff();
    // Both controllers have their second key selected but just one has its curve selected, so a
    // difference below comes from the curve.
    keyed->SelectKeyByIndex(1, TRUE);
    other->SelectKeyByIndex(1, TRUE);
    SelectCurve(keyed, TRUE);
    TrackHolder holder({keyed, keyed, other});
    OpenTreeEntry(&holder, 1, view.treeEntryId);
    view.root = &holder;
    TrackList list(view);
    SelectAll(list);

    // 4 + 1.5 = 5.5; moving the curve once for each of its two rows would give 7.
    list.MoveTrackKeyValues(1.5f, 0);
    EXPECT_EQ(KeyValue(keyed, 1), 5.5f) << "an instanced curve moves once";
    EXPECT_EQ(KeyValue(keyed, 0), 2.0f) << "an unselected key stays";
    EXPECT_EQ(KeyValue(other, 1), 4.0f) << "a curve that is not selected stays";
    // Values scale about 5 by a factor of 2: 5 + (5.5 - 5) * 2 = 6. Done twice it would be 7.
    list.ScaleTrackKeyValues(5.0f, 2.0f, 0);
    EXPECT_EQ(KeyValue(keyed, 1), 6.0f);

    // In the curve mode key edits also take only selected curves.
    view.editMode = 4;
    EXPECT_FALSE(list.DeleteSelectedKeys(1));
    EXPECT_EQ(keyed->NumKeys(), 1);
    EXPECT_EQ(other->NumKeys(), 2) << "its curve is not selected";
    SelectCurve(keyed, FALSE);
    keyed->DeleteThis();
    other->DeleteThis();
}

} // namespace

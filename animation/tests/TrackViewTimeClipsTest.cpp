// The time clipboard (copied clips handed out to the selected tracks in
// turn) and the key reduction of the selected controllers: its dialog, its
// progress, its stops and what every way out leaves behind.
#include <animation/tests/TrackViewFixture.h>

#include <modal/ModalQuestion.h>
#include <services/testing/RecordingModeServices.h>
#include <services/testing/RecordingStatusServices.h>

#include <orvane/services/TrackViewPlugin.h>
#include <orvane/Hold.h>
#include <orvane/ParamDimension.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kCopyTimeCommand = 360;
constexpr int kCutTimeCommand = 350;
constexpr int kPasteTimeCommand = 370;
constexpr int kReduceKeysCommand = 630;
constexpr int kPasteRelative = 1492;

// A clip carrying the name of the track it came from.
class NamedClip : public TrackClipObject {
  public:
    NamedClip(Interval iv, char name) : TrackClipObject(iv), name(name) {}
    void DeleteThis() override { delete this; }
    char name;
};

// Copies clips named after itself; takes clips when `accepts`, recording
// their names and the paste flags.
class ClipTrack : public ReferenceTarget {
  public:
    ClipTrack(char name, bool accepts) : m_name(name), m_accepts(accepts) {}
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    BOOL CanCopyTrack(Interval, DWORD) override { return TRUE; }
    TrackClipObject* CopyTrack(Interval iv, DWORD) override { return new NamedClip(iv, m_name); }
    BOOL CanPasteTrack(TrackClipObject*, Interval, DWORD flags) override
    {
        askFlags = flags;
        return m_accepts;
    }
    void PasteTrack(TrackClipObject* clip, Interval, DWORD flags) override
    {
        pasted += static_cast<NamedClip*>(clip)->name;
        pasteFlags = flags;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    std::string pasted;
    DWORD pasteFlags = 0;
    DWORD askFlags = 0;

  private:
    char m_name;
    bool m_accepts;
};

TVWindow* g_reenteredView = nullptr;
int g_escapeAfter = -1;

// Escape "goes down" at the n-th look; each look first asks the view to
// reduce again, which its guard refuses.
bool ScriptedEscape()
{
    if (g_reenteredView)
        g_reenteredView->OnCommand(0, kReduceKeysCommand, 0);
    return g_escapeAfter >= 0 && g_escapeAfter-- == 0;
}

// Shows its second track in hundredths: a threshold of 0.5 typed for it is
// 50 inside.
// Counts the view's key-change notices to its plug-ins.
class PasteChangeCounter : public TrackViewUtility {
  public:
    void KeySelectionChanged() override { ++changes; }
    int changes = 0;
};

class HundredthsDim : public ParamDimension {
  public:
    DimType DimensionType() override { return DIM_CUSTOM; }
    float Convert(float value) override { return value / 100.0f; }
    float UnConvert(float value) override { return value * 100.0f; }
};

class HundredthsHolder : public TrackHolder {
  public:
    using TrackHolder::TrackHolder;
    ParamDimension* GetParamDimension(int i) override { return i == 1 ? &m_dim : defaultDim; }

  private:
    HundredthsDim m_dim;
};

// A zigzag between 0 and 10 every 10 ticks.
Control* Zigzag(int keys)
{
    Control* c = NewDefaultFloatController();
    AnimateOn();
    for (int i = 0; i < keys; ++i) {
        float v = i % 2 ? 10.0f : 0.0f;
        c->SetValue(i * 10, &v);
    }
    AnimateOff();
    return c;
}

class TrackViewTimeClipsTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        TrackViewWindowTest::SetUp();
        ResetTimeClipboard();
        Modal::TakeTranscript();
        previousReader = SetKeyReduceEscapeReader(ScriptedEscape);
        theHold.SetStepSink(
            [](HoldStep* step, const char* name, void* context) {
                auto* self = static_cast<TrackViewTimeClipsTest*>(context);
                self->steps.push_back(step);
                self->names.push_back(name ? name : "");
            },
            this);
    }
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        SetKeyReduceEscapeReader(previousReader);
        g_reenteredView = nullptr;
        g_escapeAfter = -1;
        DropViews();
        ResetTimeClipboard();
        TrackViewWindowTest::TearDown();
    }
    // A view on a holder of these tracks (the fixture's from now on), every
    // row selected.
    TVWindow* ViewOf(const std::vector<ReferenceTarget*>& held, TrackHolder* holder = nullptr)
    {
        tracks.insert(tracks.end(), held.begin(), held.end());
        holders.push_back(holder ? holder : new TrackHolder(std::vector<Animatable*>(held.begin(), held.end())));
        OpenTreeEntry(holders.back(), 1, 0xFFFF);
        ITrackView* handle = CreateEmbeddedTrackViewHandle(holders.back(), host.window, 0, 0, -2);
        if (!handle)
            return nullptr;
        handles.emplace_back(handle);
        TVWindow* view = TrackViewFromWindow(handle->GetHWnd());
        TrackList& list = view->GetTrackList();
        for (ReferenceTarget* track : held)
            list.SetTrackItemSelected(list.FindTrackRow(track, 0), true);
        return view;
    }
    void DropViews()
    {
        handles.clear();
        for (TrackHolder* holder : holders)
            delete holder;
        holders.clear();
        for (ReferenceTarget* track : tracks)
            track->DeleteThis();
        tracks.clear();
        for (HoldStep* step : steps)
            delete step;
        steps.clear();
        names.clear();
    }
    void Answer(int button, std::function<void(HWND)> before = nullptr)
    {
        ModalAnswer answer;
        answer.drive = [button, before](HWND dialog) {
            if (before)
                before(dialog);
            SendMessageA(dialog, WM_COMMAND, button, 0);
        };
        Modal::QueueAnswer(answer);
    }

    KeyReduceEscapeReader previousReader = nullptr;
    std::vector<TrackHolder*> holders;
    std::vector<ReferenceTarget*> tracks;
    std::vector<HoldStep*> steps;
    std::vector<std::string> names;
};

// Three clips into five tracks: 1, 2, 3, 1, 2; a track that refuses does not
// use one up.  Cut and paste collapse the range to its start; a one-tick
// range copies nothing.
TEST_F(TrackViewTimeClipsTest, ClipsGoToTheSelectedTracksInTurn)
{
    auto* a = new ClipTrack('a', true);
    auto* b = new ClipTrack('b', true);
    auto* c = new ClipTrack('c', true);
    TVWindow* view = ViewOf({a, b, c});
    ASSERT_NE(view, nullptr);
    view->editMode = kEditTimeMode;
    view->timeRange[0] = view->timeRange[1] = 160;
    view->OnCommand(0, kCopyTimeCommand, 0);
    EXPECT_EQ(TimeClipboardCount(), 0) << "a one-tick range";
    EXPECT_FALSE(view->CanPasteTime());
    view->timeRange[1] = 480;
    view->OnCommand(0, kCopyTimeCommand, 0);
    EXPECT_EQ(TimeClipboardCount(), 3);

    auto* p = new ClipTrack('p', true);
    auto* refusing = new ClipTrack('x', false);
    auto* q = new ClipTrack('q', true);
    auto* r = new ClipTrack('r', true);
    auto* s = new ClipTrack('s', true);
    auto* t = new ClipTrack('t', true);
    TVWindow* other = ViewOf({p, refusing, q, r, s, t});
    ASSERT_NE(other, nullptr);
    other->timeRange[0] = 800;
    other->timeRange[1] = 960;
    Answer(IDOK, [](HWND dialog) { CheckRadioButton(dialog, 1491, kPasteRelative, kPasteRelative); });
    PasteChangeCounter counter;
    other->AddPlugin(&counter);
    other->OnCommand(0, kPasteTimeCommand, 0);
    other->RemoveUtility(&counter);
    std::string order;
    for (ClipTrack* track : {p, refusing, q, r, s, t})
        order += track->pasted.empty() ? '-' : track->pasted[0];
    EXPECT_EQ(order, "a-bcab");
    EXPECT_EQ(counter.changes, 1) << "one repaint for the five tracks pasted into";
    EXPECT_EQ(p->pasteFlags & 0x100000, 0x100000u) << "the relative mode";
    EXPECT_EQ(other->timeRange[0], 800);
    EXPECT_EQ(other->timeRange[1], 800);

    // Cancel pastes nothing; the dialog remembers the mode.
    bool relativeChecked = false;
    Answer(IDCANCEL, [&relativeChecked](HWND dialog) {
        relativeChecked = IsDlgButtonChecked(dialog, kPasteRelative) == BST_CHECKED;
    });
    other->OnCommand(0, kPasteTimeCommand, 0);
    EXPECT_TRUE(relativeChecked);
    EXPECT_EQ(p->pasted, "a");
}

// In subtree mode the trees under the selected rows take part: a track
// once however often it shows, the clips in turn over the trees, and the
// relative flag goes with the questions too.  Whether there is anything to
// paste into is asked of every row's tree.
TEST_F(TrackViewTimeClipsTest, TheSubtreeModeCopiesAndPastesWholeTrees)
{
    auto* b = new ClipTrack('b', true);
    auto* c = new ClipTrack('c', true);
    auto* p = new ClipTrack('p', true);
    auto* x = new ClipTrack('x', false);
    auto* q = new ClipTrack('q', true);
    auto* r = new ClipTrack('r', true);
    auto* from = new TrackHolder({b, c, b});
    auto* to = new TrackHolder({p, x, q, r});
    holders.push_back(from);
    holders.push_back(to);
    TVWindow* view = ViewOf({b, c, p, x, q, r}, new TrackHolder({from, to}));
    ASSERT_NE(view, nullptr);
    TrackList& list = view->GetTrackList();
    const auto selectOnly = [&list](Animatable* anim) {
        list.DeselectAllTracks();
        if (anim)
            list.SetTrackItemSelected(list.FindTrackRow(anim, 0), true);
    };
    selectOnly(from);
    view->editMode = kEditTimeMode;
    view->SetTimeRange(160, 480);
    EXPECT_FALSE(view->CanCopyTime()) << "the holder's own track has no time";
    view->subtreeOn = 1;
    EXPECT_TRUE(view->CanCopyTime());
    view->OnCommand(0, kCopyTimeCommand, 0);
    EXPECT_EQ(TimeClipboardCount(), 2) << "b shows twice and is copied once";

    selectOnly(nullptr);
    EXPECT_TRUE(view->CanPasteTime()) << "every row's tree is asked";
    view->subtreeOn = 0;
    EXPECT_FALSE(view->CanPasteTime()) << "only the selected rows are asked";
    view->subtreeOn = 1;

    selectOnly(to);
    Answer(IDOK, [](HWND dialog) { CheckRadioButton(dialog, 1491, kPasteRelative, kPasteRelative); });
    view->OnCommand(0, kPasteTimeCommand, 0);
    std::string order;
    for (ClipTrack* track : {p, x, q, r})
        order += track->pasted.empty() ? '-' : track->pasted[0];
    EXPECT_EQ(order, "b-cb");
    EXPECT_EQ(x->askFlags & 0x100000, 0x100000u) << "the relative flag asks too";
    EXPECT_EQ(r->pasteFlags & 0x100000, 0x100000u);
    EXPECT_TRUE(b->pasted.empty() && c->pasted.empty()) << "the tree of an unselected row is left alone";
    EXPECT_EQ(view->timeRange[1], 160);
}

// Two straight tracks of 200 keys each: OK reduces both to their range
// ends in one step; Escape during the first keeps what that one lost so
// far and leaves the second; every way out ends the progress and gives
// the window back.  A track with no keys in the range shows 100 %.
TEST_F(TrackViewTimeClipsTest, ReductionStopsOnEscapeOrCancelAndAlwaysGivesTheProgramBack)
{
    const auto line = [] {
        Control* c = NewDefaultFloatController();
        AnimateOn();
        for (int i = 0; i < 200; ++i) {
            float v = static_cast<float>(i);
            c->SetValue(i * 10, &v);
        }
        AnimateOff();
        return c;
    };
    struct Case {
        const char* what;
        int escapeAfter;
        BOOL cancel;
        int firstKeys, secondKeys;
    } cases[] = {
        {"to the end", -1, FALSE, 2, 2},
        {"escape at the first look", 0, FALSE, 200 - 63, 200},
        {"the status panel's Cancel", -1, TRUE, 200 - 63, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingStatusServices status;
        RecordingModeServices modes;
        status.cancel = c.cancel;
        Control* first = line();
        Control* second = line();
        Control* outside = NewDefaultFloatController();
        AnimateOn();
        for (TimeValue t : {10000, 10100, 10200}) {
            float v = static_cast<float>(t);
            outside->SetValue(t, &v);
        }
        AnimateOff();
        TVWindow* view = ViewOf({first, second, outside});
        ASSERT_NE(view, nullptr);
        view->timeRange[0] = 0;
        view->timeRange[1] = 4000;
        g_reenteredView = view;
        g_escapeAfter = c.escapeAfter;
        Answer(IDOK);
        view->OnCommand(0, kReduceKeysCommand, 0);
        EXPECT_EQ(Modal::TakeTranscript().size(), 1u) << "the nested request asks nothing";
        EXPECT_EQ(first->NumKeys(), c.firstKeys);
        EXPECT_EQ(second->NumKeys(), c.secondKeys);
        EXPECT_EQ(outside->NumKeys(), 3);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0], "Reduce Keys");
        steps[0]->Undo();
        EXPECT_EQ(first->NumKeys(), 200);
        EXPECT_TRUE(IsWindowEnabled(host.window));
        EXPECT_EQ(status.depth, 0);
        EXPECT_EQ(std::count(status.calls.begin(), status.calls.end(), "StatusProgressEnd"), 1);
        EXPECT_FALSE(status.cancel);
        EXPECT_EQ(modes.uiEnabled, (std::vector<bool>{false, true})) << "the interface greyed and given back";
        if (!c.cancel && c.escapeAfter < 0) {
            EXPECT_NE(std::find(status.calls.begin(), status.calls.end(), "StatusProgressUpdate(100,1,)"),
                      status.calls.end());
        }
        g_reenteredView = nullptr;
        DropViews();
    }

    // Cancel in the dialog reduces nothing and makes no step.
    Control* kept = line();
    TVWindow* view = ViewOf({kept});
    view->timeRange[1] = 4000;
    Answer(IDCANCEL);
    view->OnCommand(0, kReduceKeysCommand, 0);
    EXPECT_EQ(kept->NumKeys(), 200);
    EXPECT_TRUE(steps.empty());
}

// The same threshold means each track's own units.
TEST_F(TrackViewTimeClipsTest, TheThresholdIsConvertedForEachTrack)
{
    RecordingStatusServices status;
    Control* plain = Zigzag(9);
    Control* hundredths = Zigzag(9);
    TVWindow* view = ViewOf({plain, hundredths}, new HundredthsHolder(std::vector<Animatable*>{plain, hundredths}));
    ASSERT_NE(view, nullptr);
    view->timeRange[1] = 1000;
    Answer(IDOK);
    view->OnCommand(0, kReduceKeysCommand, 0);
    EXPECT_EQ(plain->NumKeys(), 9);
    EXPECT_EQ(hundredths->NumKeys(), 2);
}

} // namespace

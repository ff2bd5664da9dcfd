// Costs of editing in a track view over many tracks: 1,000 and 10,000
// float tracks under one root, each with a selected key.  Each cost is
// printed beside a baseline measured in the same run:
//   - one step of a move-keys drag (the hold restored, then every selected
//     key mapped) at the first step and at the 500th, beside mapping the
//     same keys once outside any hold: a long drag must cost no more per
//     step than a short one.
// Prints milliseconds; asserts nothing.
//   trackedit_drag_bench [repeats]   (default 1)
#include <bench/BenchTiming.h>

#include <animation/AnimationSubsystem.h>
#include <animation/intern/TrackViewMouseProcs.h>
#include <animation/intern/TrackViewWindow.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TreeEntries.h>
#include <orvane/services/TrackView.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultRepeats = 1;
constexpr int kTrackCounts[] = {1000, 10000};
constexpr int kLateStep = 500;
constexpr TimeValue kFrame = 160;
constexpr int kPaneWidth = 1200;
constexpr int kPaneHeight = 600;

// Holds the tracks as its sub-animatables.
class TrackRoot : public ReferenceTarget {
  public:
    explicit TrackRoot(int count)
    {
        for (int i = 0; i < count; ++i) {
            Control* c = NewDefaultFloatController();
            c->AddNewKey(10 * kFrame, ADDKEY_SELECT);
            c->AddNewKey(90 * kFrame, 0);
            m_tracks.push_back(c);
        }
    }
    ~TrackRoot() override
    {
        for (Control* c : m_tracks)
            c->DeleteThis();
    }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumSubs() override { return static_cast<int>(m_tracks.size()); }
    Animatable* SubAnim(int i) override { return m_tracks[static_cast<size_t>(i)]; }
    const std::vector<Control*>& Tracks() const { return m_tracks; }

  private:
    std::vector<Control*> m_tracks;
};

// Moves every key by a fixed offset.
class ShiftMap : public TimeMap {
  public:
    explicit ShiftMap(TimeValue offset) : m_offset(offset) {}
    TimeValue map(TimeValue t) override { return t + m_offset; }

  private:
    TimeValue m_offset;
};

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRepeats;
    InstallAnimationSubsystem();
    HWND host = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, kPaneWidth, kPaneHeight, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    for (int count : kTrackCounts) {
        TrackRoot root(count);
        std::unique_ptr<ITrackView> handle(CreateEmbeddedTrackViewHandle(&root, host, 0, 0, -2));
        TVWindow* view = TrackViewFromWindow(handle->GetHWnd());
        OpenTreeEntry(&root, 1, view->treeEntryId);
        view->GetTrackList().RebuildTrackList();
        MoveWindow(view->Window(), 0, 0, kPaneWidth, kPaneHeight, FALSE);
        HWND pane = view->KeyPane(0);
        MouseCallBack& move = view->MouseProcs().moveKeys;
        const IPoint2 press(100, kTrackRowHeight + kTrackRowHeight / 2);
        auto step = [&](int i) { move.proc(pane, MOUSE_MOVE, 1, 0, IPoint2(press.x + 20 + i % 40, press.y)); };
        // A drag that paints the view and builds its rows for the first time
        // is not timed.
        move.proc(pane, MOUSE_POINT, 0, 0, press);
        step(0);
        move.proc(pane, MOUSE_ABORT, 1, 0, press);
        double first = 0.0, late = 0.0;
        for (int r = 0; r < repeats; ++r) {
            move.proc(pane, MOUSE_POINT, 0, 0, press);
            first += TimeSteps(1, step);
            for (int i = 1; i < kLateStep - 1; ++i)
                step(i);
            late += TimeSteps(1, [&](int) { step(kLateStep); });
            move.proc(pane, MOUSE_ABORT, 1, 0, press);
        }
        const double baseline = TimeSteps(repeats, [&](int i) {
            ShiftMap map(i % 2 ? -kFrame : kFrame);
            for (Control* c : root.Tracks())
                c->MapKeys(&map, MAPKEYS_SELECTED);
        });
        std::printf("move keys drag step, %d tracks: first %.3f ms, step %d %.3f ms; one map outside a hold %.3f ms\n",
                    count, first / repeats, kLateStep, late / repeats, baseline);
    }
    DestroyWindow(host);
    ShutdownAnimationSubsystem();
    return 0;
}

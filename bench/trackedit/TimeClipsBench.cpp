// Costs of the track view's time tools, each printed beside a baseline
// measured in the same run:
//   - reducing a 10,000-key float track (a wave, so some keys stay),
//     beside reading the value at every key;
//   - pasting a copied stretch of time into 1,000 selected float tracks
//     (the paste mode dialog answered at once), beside the queries of the
//     paste alone.
// Prints milliseconds; asserts nothing.
//   trackedit_bench [repeats]   (default 5)
#include <bench/BenchTiming.h>

#include <animation/AnimationSubsystem.h>
#include <animation/intern/TrackViewWindow.h>

#include <modal/ModalQuestion.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/TimeMap.h>
#include <orvane/services/TrackView.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultRepeats = 5;
constexpr int kReducedKeys = 10000;
constexpr int kPastedTracks = 1000;
constexpr int kPasteTimeCommand = 370;

// Keys stand 10 ticks apart. The sine's argument grows by 0.01 a key, so a full wave takes about
// 628 keys: the 10,000-key track holds almost 16 waves between -100 and 100, while a 20-key track
// only rises from 0 to about 19. The caller deletes the track.
Control* WaveTrack(int keys)
{
    Control* c = NewDefaultFloatController();
    AnimateOn();
    for (int i = 0; i < keys; ++i) {
        float v = std::sin(static_cast<float>(i) * 0.01f) * 100.0f;
        c->SetValue(i * 10, &v);
    }
    AnimateOff();
    return c;
}

// Shows the given tracks as its sub-animatables without owning them: BenchPaste deletes them
// itself.
class TrackRow : public ReferenceTarget {
  public:
    explicit TrackRow(std::vector<Animatable*> subs) : m_subs(std::move(subs)) {}
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumSubs() override { return static_cast<int>(m_subs.size()); }
    Animatable* SubAnim(int i) override { return m_subs[static_cast<size_t>(i)]; }

  private:
    std::vector<Animatable*> m_subs;
};

void BenchReduction(int repeats)
{
    double reduce = 0.0, read = 0.0;
    // Each pass takes a fresh track, since a reduction removes keys and a second one would find
    // less work. The read is timed first, while all the keys are still there.
    for (int r = 0; r < repeats; ++r) {
        Control* track = WaveTrack(kReducedKeys);
        read += TimeSteps(1, [&](int) {
            float v = 0.0f;
            for (int i = 0; i < track->NumKeys(); ++i) {
                // Reset for each key, as GetValue may narrow the interval it is given.
                Interval valid = FOREVER;
                track->GetValue(track->GetKeyTime(i), &v, valid, CTRL_ABSOLUTE);
            }
        });
        reduce += TimeSteps(1, [&](int) { ApplyKeyReduction(track, FOREVER, 0.5f, 160, nullptr); });
        if (r == repeats - 1)
            std::printf("reduce %d keys: %.3f ms (%d left), reading every key %.3f ms\n", kReducedKeys,
                        reduce / repeats, track->NumKeys(), read / repeats);
        track->DeleteThis();
    }
}

void BenchPaste(int repeats, HWND host)
{
    std::vector<Control*> tracks;
    for (int i = 0; i < kPastedTracks; ++i)
        tracks.push_back(WaveTrack(20));
    TrackRow holder(std::vector<Animatable*>(tracks.begin(), tracks.end()));
    // Opened before the view exists, so the view's own treeEntryId is not known yet. The tracks
    // need rows for FindTrackRow to find below.
    OpenTreeEntry(&holder, 1, 0xFFFF);
    std::unique_ptr<ITrackView> handle(CreateEmbeddedTrackViewHandle(&holder, host, 0, 0, -2));
    TVWindow* view = TrackViewFromWindow(handle->GetHWnd());
    TrackList& list = view->GetTrackList();
    view->timeRange[0] = 0;
    view->timeRange[1] = 100;
    // Only the first track is selected for the copy and the others after it, so one track's
    // stretch from 0 to 100 is pasted into all 1,000.
    list.SetTrackItemSelected(list.FindTrackRow(tracks[0], 0), true);
    view->CopyTime();
    for (Control* track : tracks)
        list.SetTrackItemSelected(list.FindTrackRow(track, 0), true);
    const double paste = TimeSteps(repeats, [&](int) {
        // The range and the answer are set anew for each paste. The tracks are not: each paste
        // works on what the one before it left.
        view->timeRange[0] = 50;
        view->timeRange[1] = 60;
        Modal::QueueAnswer(IDOK);
        view->OnCommand(0, kPasteTimeCommand, 0);
    });
    const double queries = TimeSteps(repeats, [&](int) { view->CanPasteTime(); });
    std::printf("paste time into %d tracks: %.3f ms, the paste's queries %.3f ms\n", kPastedTracks, paste, queries);
    // The view goes before the tracks that its rows show.
    handle.reset();
    for (Control* track : tracks)
        track->DeleteThis();
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is no number gives 0 from atoi; the floor of 1 turns it into a single pass and
    // keeps BenchReduction from dividing by zero.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRepeats;
    InstallAnimationSubsystem();
    // The paste mode dialog takes its queued answer without showing.
    Modal::SetScripted(true);
    HWND host = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    BenchReduction(repeats);
    BenchPaste(repeats, host);
    DestroyWindow(host);
    // Empties what CopyTime left in BenchPaste while the subsystem is still installed.
    ResetTimeClipboard();
    ShutdownAnimationSubsystem();
    return 0;
}

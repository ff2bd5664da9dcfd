// Costs of the trackbar over a large selection: 1,000 and 10,000 selected
// nodes, each with ten position keys.  Each cost is printed beside a
// baseline measured in the same run:
//   - building the trackbar's key cache, beside reading every key of the
//     same tracks directly;
//   - one step of a move drag of every node's first key, over the first
//     five steps and up to the 500th (a step restores the drag's start
//     through the hold, so a late step should cost what an early one does);
//   - re-timing every key of the scene onto a range twice as long, beside
//     mapping the same tracks' keys directly.
// Prints milliseconds; asserts nothing.
//   timebar_bench [repeats]   (default 5)
#include <bench/BenchTiming.h>

#include <animation/AnimationSubsystem.h>
#include <animation/TimeSettings.h>
#include <animation/TrackBar.h>

#include <scene/Node.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/TimeMap.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultRepeats = 5;
constexpr int kNodeCounts[] = {1000, 10000};
constexpr int kKeysPerNode = 10;
constexpr TimeValue kTicksPerFrame = 160;
constexpr TimeValue kKeySpacing = 10 * kTicksPerFrame;
constexpr TimeValue kRangeEnd = 16000;
constexpr int kLateStep = 500;
// Steps averaged at the start and at the late step.
constexpr int kSampledSteps = 5;
constexpr int kBarWidth = 1000;
constexpr int kKeyY = 8;
// Two frames of the strip (about ten pixels a frame).
constexpr int kStepPixels = 20;

// The services the trackbar calls: the selection, the time, redraws.
class BenchNeighbours : public NeutralSelectServices,
                        public FixedTimeModeServices,
                        public NeutralAppShellServices,
                        public SceneServices {
  public:
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[static_cast<size_t>(i)]; }
    BOOL CmdIsAnimPlaying() override { return FALSE; }
    CommandMode* ModeStackGetTop() override { return nullptr; }
    void CmdSetAnimStart(TimeValue t) override { SetAnimStart(t); }
    void CmdSetAnimEnd(TimeValue t) override { SetAnimEnd(t); }
    void CmdSetTime(TimeValue, int, int) override {}
    void RevertSetKeys() override {}
    void SuspendPlaybackTicks() override {}
    void ResumePlaybackTicks() override {}
    BOOL GetSetKeyMode() override { return FALSE; }
    void RecalcMainLayout() override {}
    void RedrawAllViewports() override {}
    int GetAppAnimateMode() override { return 0; }
    void RedrawViews(int, int) override {}
    std::vector<INode*> nodes;
};

Control* Position(INode* node)
{
    return node->GetTMController()->GetPositionController();
}

void AddKeyedNodes(RootNode* root, int count, std::vector<INode*>& all)
{
    AnimateOn();
    for (int i = 0; i < count; ++i) {
        Node* node = new Node;
        node->NodeInitTransform(FALSE);
        root->AttachChild(node, FALSE);
        for (int k = 0; k < kKeysPerNode; ++k)
            Position(node)->CreateKeys(k * kKeySpacing, KEY_CHANNEL_POS);
        all.push_back(node);
    }
    AnimateOff();
}

void SelectEveryKey(const std::vector<INode*>& nodes)
{
    for (INode* node : nodes) {
        Control* c = Position(node);
        for (int k = 0; k < c->NumKeys(); ++k)
            c->SelectKeyByIndex(k, TRUE);
    }
}

class ShiftMap : public TimeMap {
  public:
    TimeValue map(TimeValue t) override { return t * 2; }
};

void Mouse(HWND bar, UINT message, int x)
{
    SendMessageA(bar, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, kKeyY));
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRepeats;
    BenchNeighbours neighbours;
    InstallSelectServices(&neighbours);
    InstallModeServices(&neighbours);
    InstallAppShellServices(&neighbours);
    InstallSceneServices(&neighbours);
    InitCustomControls(GetModuleHandleA(nullptr));
    char ini[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, ini);
    lstrcatA(ini, "timebar_bench.ini");
    getCfgMgr()->setIniFile(ini);
    InstallAnimationSubsystem();

    Scene scene;
    SetCurrentScene(&scene);
    scene.Construct();
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, kBarWidth, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    TrackBar* bar = NewTrackBar(owner, WS_CHILD | WS_VISIBLE);
    TrackBarMove(0, 0, kBarWidth, TrackBarGetHeight());

    std::printf("Trackbar over selected nodes with %d position keys each (ms)\n", kKeysPerNode);
    std::vector<INode*> all;
    int made = 0;
    for (int count : kNodeCounts) {
        AddKeyedNodes(static_cast<RootNode*>(scene.GetRootNode()), count - made, all);
        made = count;
        neighbours.nodes = all;
        SetAnimStart(0);
        SetAnimEnd(kRangeEnd);

        long long sink = 0;
        const double direct = TimeSteps(repeats, [&](int) {
            for (INode* node : all) {
                Control* c = Position(node);
                for (int k = 0; k < c->NumKeys(); ++k)
                    sink += c->GetKeyTime(k) + c->IsKeySelected(k);
            }
        });
        const double cache = TimeSteps(repeats, [&](int) {
            bar->TrackBarSetFilter(TRACKBAR_FILTER_ALL); // clears the cache
            sink += bar->KeyCache().keys.Count();
        });
        std::printf("%6d nodes: key cache %.2f, reading the keys directly %.2f\n", count, cache, direct);

        // A move drag of the keys at frame 0 of every node: press on them,
        // then step two and four frames to and fro.
        SelectEveryKey(all);
        HWND window = bar->GetWindow();
        const int x = bar->Scale().TimeToX(0);
        Mouse(window, WM_LBUTTONDOWN, x);
        double first = 0.0;
        double late = 0.0;
        for (int step = 1; step <= kLateStep; ++step) {
            const double ms = TimeSteps(1, [&](int) { Mouse(window, WM_MOUSEMOVE, x + kStepPixels * (1 + step % 2)); });
            if (step <= kSampledSteps)
                first += ms / kSampledSteps;
            if (step > kLateStep - kSampledSteps)
                late += ms / kSampledSteps;
        }
        Mouse(window, WM_LBUTTONUP, x);
        std::printf("%6d nodes: move-drag steps 1-%d %.2f, steps %d-%d %.2f\n", count, kSampledSteps, first,
                    kLateStep - kSampledSteps + 1, kLateStep, late);

        // Re-timing the scene onto twice the range, and back, beside mapping
        // the same tracks directly (ticks doubled, then halved).
        const double retime = TimeSteps(repeats, [&](int i) {
            if (i % 2 == 0)
                RescaleTime(0, kRangeEnd, 0, 2 * kRangeEnd);
            else
                RescaleTime(0, 2 * kRangeEnd, 0, kRangeEnd);
        });
        ShiftMap twice;
        const double mapped = TimeSteps(1, [&](int) {
            for (INode* node : all)
                Position(node)->MapKeys(&twice, MAPKEYS_ALL | MAPKEYS_RANGE);
        });
        std::printf("%6d nodes: RescaleTime %.2f, mapping the tracks directly %.2f\n", count, retime, mapped);
        if (sink == 42)
            std::printf(" \n");
    }

    ShutdownAnimationSubsystem();
    DestroyWindow(owner);
    scene.DeleteAllSceneNodes();
    scene.Destroy();
    SetCurrentScene(nullptr);
    DeleteFileA(ini);
    return 0;
}

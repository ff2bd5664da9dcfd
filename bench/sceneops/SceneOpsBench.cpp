// Costs of the scene model's batch operations.  Naming: a new node's name
// from the index of names in use the scene keeps, while the scene grows,
// against the baseline of walking the scene for the numbers in use (what
// each name cost before the index); and a batch of new nodes (a clone of
// many, a merge) named through the name cache, filled once from the scene,
// against the baseline of MakeNodeNameUnique for each.  The scene holds n
// nodes over ten bases.  Lights: a redraw's build of the
// viewports' lights with eight listed lights all still valid, against the
// baseline of converting all eight again.  Trajectories: the cache of a
// keyed node's path over 1,000 frames, against the baseline of only
// evaluating its transform at each frame.  Layers: moving every node to
// another layer (one undo record each, inside one step and with a step of
// its own each), against the baseline of every node joining its first
// layer.  Prints milliseconds; asserts nothing.
//   sceneops_bench [nodes] [names]       (default 10000 and 1000)
#include <bench/BenchTiming.h>
#include <scene/Layers.h>
#include <scene/LightRefs.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/NodeNames.h>
#include <scene/NodeTrajectory.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/CameraLight.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultNodes = 10000;
constexpr int kDefaultNames = 1000;
const char* const kBases[] = {"Box",  "Sphere", "Cylinder", "Teapot",  "Plane",
                              "Cone", "Torus",  "Tube",     "Pyramid", "Camera"};
constexpr int kBaseCount = static_cast<int>(sizeof kBases / sizeof kBases[0]);
constexpr int kBenchLights = 8;
constexpr int kLightBuilds = 10000;

class BenchLight : public LightObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B001, 0); }
};

void AddNodes(RootNode* root, int count)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        char name[64];
        std::snprintf(name, sizeof name, "%s%02d", kBases[i % kBaseCount], i / kBaseCount + 1);
        node->SetNodeNameRaw(name);
        root->AddChild(node, -1);
    }
}

// The smallest free number of a base found by walking the scene, as every
// name was found before the scene kept an index of its names.
class WalkedNumbers : public ITreeEnumProc {
  public:
    explicit WalkedNumbers(const char* base) : m_base(base) {}
    int callback(INode* node) override
    {
        CStr name(node->GetNodeName());
        const int number = StripTrailingNumber(name);
        if (m_base == name.data())
            used.push_back(number);
        return 0;
    }
    int SmallestFree()
    {
        std::sort(used.begin(), used.end());
        int free = 0;
        for (int v : used) {
            if (v > free + 1)
                break;
            free = v;
        }
        return free + 1;
    }
    std::vector<int> used;

  private:
    std::string m_base;
};

constexpr int kGrowthSteps = 4;
constexpr int kNamesPerStep = 200;

// Names new nodes while the scene grows to `count`; each named node joins
// the scene, so the next name sees it.
void TimeNamingAsTheSceneGrows(RootNode* root, int count)
{
    std::printf("scene ops: a new node's name while the scene grows (microseconds per name)\n");
    std::printf("  %-14s %22s %22s %10s\n", "scene nodes", "baseline: a walk", "MakeNodeNameUnique", "ratio");
    constexpr double kMicrosecondsPerMs = 1000.0;
    int made = root->NumberOfChildren();
    for (int step = 1; step <= kGrowthSteps; ++step) {
        AddNodes(root, std::max(0, count * step / kGrowthSteps - made - kNamesPerStep));
        int free = 0;
        const double walked = TimeSteps(kNamesPerStep, [&](int i) {
            WalkedNumbers walk(kBases[i % kBaseCount]);
            EnumSceneNodes(GetScene(), &walk, TRUE, FALSE);
            free += walk.SmallestFree();
        });
        // Only the naming is timed; the named node joins untimed.
        CStr name;
        double indexed = 0.0;
        for (int i = 0; i < kNamesPerStep; ++i) {
            indexed += TimeSteps(1, [&](int) {
                name = kBases[i % kBaseCount];
                MakeNodeNameUnique(name);
            });
            Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
            node->SetNodeNameRaw(name.data());
            root->AddChild(node, -1);
        }
        indexed /= kNamesPerStep;
        made = root->NumberOfChildren();
        std::printf("  %-14d %22.3f %22.3f %10.4f\n", made, walked * kMicrosecondsPerMs, indexed * kMicrosecondsPerMs,
                    walked > 0.0 ? indexed / walked : 0.0);
        if (free < 0)
            std::printf("?");
    }
}

void AddLights(RootNode* root)
{
    for (int i = 0; i < kBenchLights; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_OBJECT, new BenchLight);
        root->AddChild(node, -1);
    }
}

void TimeLightBuilds(RootNode* root)
{
    AddLights(root);
    ResetSceneLightList();
    BuildViewportLights(0);
    const double converted = TimeSteps(kLightBuilds, [](int) {
        ResetLightEntryValidity();
        BuildViewportLights(0);
    });
    const double valid = TimeSteps(kLightBuilds, [](int) { BuildViewportLights(0); });
    std::printf("scene ops: building the viewports' lights from %d listed lights (ms per build)\n", kBenchLights);
    std::printf("  baseline: every light converted again:                 %10.5f\n", converted);
    std::printf("  every light still valid:                               %10.5f  (%.3f x the baseline)\n", valid,
                converted > 0.0 ? valid / converted : 0.0);
}

constexpr int kTrajectoryFrames = 1000;
constexpr int kTrajectoryKeyStep = 10;
constexpr int kTrajectoryRuns = 20;

// Moves its node along a curve, with a key every kTrajectoryKeyStep frames.
class BenchPathControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    void GetValue(TimeValue t, void* v, Interval& valid, int method) override
    {
        const float frame = static_cast<float>(t) / static_cast<float>(GetTicksPerFrame());
        Matrix3 own;
        own.SetTrans(Point3(frame, 0.01f * frame * frame, 0.0f));
        Matrix3& tm = *static_cast<Matrix3*>(v);
        tm = method == CTRL_RELATIVE ? own * tm : own;
        valid &= Interval(t, t);
    }
    void SetValue(TimeValue, void*, int, int) override {}
    BOOL GetKeyTimes(Tab<TimeValue>& times, Interval range, DWORD) override
    {
        for (int frame = 0; frame <= kTrajectoryFrames; frame += kTrajectoryKeyStep) {
            TimeValue t = frame * GetTicksPerFrame();
            if (range.InInterval(t))
                times.Append(1, &t);
        }
        return TRUE;
    }
};

void TimeTrajectory(RootNode* root)
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    node->ReplaceReference(NODE_REF_TM, new BenchPathControl);
    root->AddChild(node, -1);
    const int tpf = GetTicksPerFrame();
    const TimeValue end = kTrajectoryFrames * tpf;
    float sink = 0.0f;
    const double evaluated = TimeSteps(kTrajectoryRuns, [&](int) {
        for (TimeValue t = 0; t <= end; t += tpf)
            sink += node->GetNodeTM(t).GetTrans().y;
    });
    const double built = TimeSteps(kTrajectoryRuns, [&](int) {
        TrajectoryCache cache;
        BuildTrajectory(node, cache, 0, end, tpf);
        sink += static_cast<float>(cache.samples.size());
    });
    std::printf("scene ops: the trajectory of a keyed node over %d frames (ms per path)\n", kTrajectoryFrames);
    std::printf("  baseline: its transform evaluated at every frame:      %10.3f\n", evaluated);
    std::printf("  the path built (samples, key times and points):        %10.3f  (%.3f x the baseline)\n", built,
                evaluated > 0.0 ? built / evaluated : 0.0);
    if (sink < 0.0f)
        std::printf("%f\n", sink);
}

void TimeLayerAttach(RootNode* root, int count)
{
    LayerManager* manager = static_cast<LayerManager*>(GetLayerManager());
    LayerInterface* first = manager->FirstLayer();
    LayerInterface* second = manager->NewLayer();
    LayerInterface* third = manager->NewLayer();
    std::vector<Node*> nodes;
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        root->AddChild(node, -1);
        nodes.push_back(node);
    }
    // New nodes may already have joined the current layer: take them off.
    for (Node* node : nodes)
        node->DeleteReference(NODE_REF_LAYER);
    const double joined = TimeSteps(1, [&](int) {
        for (Node* node : nodes)
            first->AttachNode(node);
    });
    const double oneStep = TimeSteps(1, [&](int) {
        theHold.Begin();
        for (Node* node : nodes)
            second->AttachNode(node);
        theHold.Accept("Change Layers");
    });
    const double ownSteps = TimeSteps(1, [&](int) {
        for (Node* node : nodes)
            third->AttachNode(node);
    });
    std::printf("scene ops: AttachNode of %d nodes (ms for all)\n", count);
    std::printf("  baseline: each joins its first layer (no undo record): %10.3f\n", joined);
    std::printf("  moved to another layer inside one undo step:           %10.3f  (%.3f x the baseline)\n", oneStep,
                joined > 0.0 ? oneStep / joined : 0.0);
    std::printf("  moved to another layer, an undo step each:             %10.3f  (%.3f x the baseline)\n", ownSteps,
                joined > 0.0 ? ownSteps / joined : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const int nodes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultNodes;
    const int names = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultNames;
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    TimeNamingAsTheSceneGrows(root, nodes);

    CStr out;
    const double walked = TimeSteps(names, [&](int i) {
        out = kBases[i % kBaseCount];
        MakeNodeNameUnique(out);
    });
    const double cached = TimeSteps(1, [&](int) {
        NameCache cache;
        NameCacheFill(cache);
        for (int i = 0; i < names; ++i)
            NameCacheMakeUnique(cache, out, kBases[i % kBaseCount]);
        DestroyNameCache(cache);
    });
    std::printf("scene ops: naming %d new nodes in a scene of %d (ms for the batch)\n", names, nodes);
    std::printf("  baseline: MakeNodeNameUnique per name:                %10.3f\n", walked * names);
    std::printf("  one fill of the name cache, then a name each:         %10.3f  (%.3f x the baseline)\n", cached,
                walked > 0.0 ? cached / (walked * names) : 0.0);
    TimeLightBuilds(root);
    TimeTrajectory(root);
    TimeLayerAttach(root, nodes);
    SetCurrentScene(nullptr);
    return 0;
}

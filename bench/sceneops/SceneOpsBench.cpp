// Costs of the scene model's batch operations.  Naming: a batch of new
// nodes (a clone of many, a merge) named through the name cache, filled
// once from the scene, against the baseline of naming each with
// MakeNodeNameUnique, which walks the whole scene per name.  The scene
// holds n nodes over ten bases.  Lights: a redraw's build of the
// viewports' lights with eight listed lights all still valid, against the
// baseline of converting all eight again.  Prints milliseconds; asserts
// nothing.
//   sceneops_bench [nodes] [names]       (default 10000 and 1000)
#include <bench/BenchTiming.h>
#include <scene/LightRefs.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/NodeNames.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <orvane/builtin/CameraLight.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
    const int nodes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultNodes;
    const int names = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultNames;
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    AddNodes(root, nodes);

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
    std::printf("  baseline: a scene walk per name (MakeNodeNameUnique): %10.3f\n", walked * names);
    std::printf("  one fill of the name cache, then a name each:         %10.3f  (%.3f x the baseline)\n", cached,
                walked > 0.0 ? cached / (walked * names) : 0.0);
    TimeLightBuilds(root);
    SetCurrentScene(nullptr);
    return 0;
}

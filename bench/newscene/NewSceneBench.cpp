// Cost of File > New over a large animated scene: 10,000 nodes in a tree of
// ten children per parent, each with ten position keys, made new with
// "Keep Objects and Hierarchy" (every key removed) and with "Keep Objects"
// (every node brought up to the root where it stands, then every key
// removed).  Beside them, measured in the same run on the same scene: one
// walk that evaluates every node's transform, the least any of them does.
// Prints milliseconds; asserts nothing.
//   newscene_bench [nodes]   (default 10000)
#include <bench/BenchTiming.h>
#include <modes/NewScene.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <services/ModeServices.h>

#include <orvane/Control.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultNodes = 10000;
constexpr int kChildren = 10;
constexpr int kKeys = 10;
constexpr TimeValue kKeyStep = 160;
constexpr float kSpacing = 3.0f;

class BenchTime : public ModeServices {
  public:
    TimeValue CmdGetTime() override { return 0; }
    int GetPanelTaskId() override { return 0; }
};

// Node i's parent is node i / 10 - 1, so the first ten sit under the root.
void AddAnimatedTree(RootNode* root, int count)
{
    std::vector<Node*> nodes;
    AnimateOn();
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        const int parent = i / kChildren - 1;
        (parent < 0 ? static_cast<BaseNode*>(root) : nodes[parent])->AddChild(node, -1);
        for (int k = 0; k < kKeys; ++k) {
            Matrix3 tm;
            tm.SetTrans(Point3(static_cast<float>(i % 100) * kSpacing, static_cast<float>(i / 100) * kSpacing,
                               static_cast<float>(k)));
            node->SetNodeTransform(k * kKeyStep, tm);
        }
        nodes.push_back(node);
    }
    AnimateOff();
}

class TransformWalk : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        sum += node->GetNodeTM(kKeyStep).GetTrans().z;
        return TREE_CONTINUE;
    }
    float sum = 0.0f;
};

// Makes a fresh scene and answers the milliseconds of `step` over it.
template <class Step> double OnFreshScene(Scene& scene, int count, Step step)
{
    scene.DeleteAllSceneNodes();
    AddAnimatedTree(static_cast<RootNode*>(scene.rootNode), count);
    return TimeSteps(1, [&](int) { step(); });
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultNodes;
    BenchTime time;
    InstallModeServices(&time);
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);

    TransformWalk walk;
    const double baseline = OnFreshScene(scene, count, [&] { EnumSceneNodes(&scene, &walk, 1, 0); });
    const double hierarchy = OnFreshScene(scene, count, [] { MakeNewScene(kNewKeepHierarchy); });
    const double objects = OnFreshScene(scene, count, [] { MakeNewScene(kNewKeepObjects); });

    std::printf("new scene: %d nodes with %d keys each (ms)\n", count, kKeys);
    std::printf("  baseline: one walk evaluating every transform: %10.3f\n", baseline);
    std::printf("  File > New, Keep Objects and Hierarchy:        %10.3f  (%.1f x the baseline)\n", hierarchy,
                baseline > 0.0 ? hierarchy / baseline : 0.0);
    std::printf("  File > New, Keep Objects:                      %10.3f  (%.1f x the baseline)\n", objects,
                baseline > 0.0 ? objects / baseline : 0.0);
    SetCurrentScene(nullptr);
    InstallModeServices(nullptr);
    return 0;
}

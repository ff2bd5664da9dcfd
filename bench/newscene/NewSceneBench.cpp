// Cost of File > New over a large animated scene: 10,000 nodes in a tree of
// ten children per parent, each with ten position keys, made new with
// "Keep Objects and Hierarchy" (every key removed) and with "Keep Objects"
// (every node brought up to the root where it stands, then every key
// removed).  Beside them, measured in the same run on the same scene: one
// walk that evaluates every node's transform, the least any of them does.
// Then one AutoGrid track step (the floating grid laid on the face under
// the cursor) over a scene of as many test boxes in a headless top view,
// against the node hit test at that point alone, its first part.
// Prints milliseconds; asserts nothing.
//   newscene_bench [nodes]   (default 10000)
#include <bench/BenchTiming.h>
#include <modes/GridManager.h>
#include <modes/NewScene.h>
#include <plugins/testplugins/TestBox.h>
#include <select/NodeHitTest.h>
#include <select/SelectServicesImpl.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <services/testing/FixedTimeModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/testing/OrthoViewport.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>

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

class BenchTime : public FixedTimeModeServices {
  public:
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

// ---- the AutoGrid track step ----

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr int kBoxesPerRow = 100;
constexpr float kBoxSpacing = 25.0f;
constexpr int kTrackRepeats = 20;
constexpr ULONG kTrackFlags = 0x4;

// The one headless viewport: the select set's point hit test runs on it
// whatever window it is asked for (there is no viewport panel here).
Viewport* s_trackView = nullptr;

class HeadlessHits : public SelectServicesImpl {
  public:
    INode* HitNodeAtPoint(HWND, TimeValue t, int x, int y, int flags, HitNodeFilter* filter) override
    {
        IPoint2 point(x, y);
        Selection::HitTestViewportNodes(s_trackView, t, kHitRegionPoint, flags, &point, filter);
        return s_trackView->GetCurrentNodeHit();
    }
};

// Test boxes on a square grid around the origin, so the view's centre
// lies on one.
void AddBoxes(RootNode* root, int count)
{
    const float half = kBoxesPerRow * kBoxSpacing / 2.0f;
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, new TestBox);
        root->AddChild(node, -1);
        Matrix3 tm;
        tm.SetTrans(Point3(static_cast<float>(i % kBoxesPerRow) * kBoxSpacing - half,
                           static_cast<float>(i / kBoxesPerRow) * kBoxSpacing - half, 0.0f));
        node->SetNodeTransform(0, tm);
    }
}

struct TrackTimes {
    double hitMs = 0.0;
    double trackMs = 0.0;
    bool onABox = false;
};

TrackTimes TimeTrackStep(Scene& scene, int count)
{
    scene.DeleteAllSceneNodes();
    AddBoxes(static_cast<RootNode*>(scene.rootNode), count);
    Viewport vp;
    SetTopOrthoView(vp, kViewWidth, kViewHeight);
    GWinSetup setup;
    setup.type = kGWDriverNull;
    setup.w = kViewWidth;
    setup.h = kViewHeight;
    vp.SetViewportGraphicsWindow(createGW(nullptr, setup));
    s_trackView = &vp;
    HeadlessHits hits;
    InstallSelectServices(&hits);
    ViewExpAdapter view(&vp);
    const IPoint2 centre(kViewWidth / 2, kViewHeight / 2);
    TrackTimes times;
    times.hitMs =
        TimeSteps(kTrackRepeats, [&](int) { hits.HitNodeAtPoint(nullptr, 0, centre.x, centre.y, 0, nullptr); });
    times.onABox = hits.HitNodeAtPoint(nullptr, 0, centre.x, centre.y, 0, nullptr) != nullptr;
    GridMgrToggleFloating();
    Matrix3 plane;
    times.trackMs = TimeSteps(kTrackRepeats, [&](int) { GridMgrTrackSurface(&view, centre, &plane, kTrackFlags); });
    GridMgrToggleFloating();
    InstallSelectServices(nullptr);
    s_trackView = nullptr;
    return times;
}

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
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);

    TransformWalk walk;
    const double baseline = OnFreshScene(scene, count, [&] { EnumSceneNodes(&scene, &walk, 1, 0); });
    const double hierarchy = OnFreshScene(scene, count, [] { MakeNewScene(kNewKeepHierarchy); });
    const double objects = OnFreshScene(scene, count, [] { MakeNewScene(kNewKeepObjects); });

    const TrackTimes track = TimeTrackStep(scene, count);

    std::printf("new scene: %d nodes with %d keys each (ms)\n", count, kKeys);
    std::printf("  baseline: one walk evaluating every transform: %10.3f\n", baseline);
    std::printf("  File > New, Keep Objects and Hierarchy:        %10.3f  (%.1f x the baseline)\n", hierarchy,
                baseline > 0.0 ? hierarchy / baseline : 0.0);
    std::printf("  File > New, Keep Objects:                      %10.3f  (%.1f x the baseline)\n", objects,
                baseline > 0.0 ? objects / baseline : 0.0);
    std::printf("AutoGrid over %d test boxes in a %dx%d headless top view (ms per step%s)\n", count, kViewWidth,
                kViewHeight, track.onABox ? "" : "; nothing under the cursor");
    std::printf("  baseline: the node hit test at the cursor:     %10.3f\n", track.hitMs);
    std::printf("  one track step on the surface:                 %10.3f  (%.1f x the baseline)\n", track.trackMs,
                track.hitMs > 0.0 ? track.trackMs / track.hitMs : 0.0);
    SetCurrentScene(nullptr);
    return 0;
}

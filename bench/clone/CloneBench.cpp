// Costs of copying nodes: DoCloneNodes of a thousand and of ten thousand
// boxes with the undo and redo of its step, a 10 x 10 x 10 array of one
// box, and one spacing preview of a thousand copies along a line, each
// against the baseline of making as many boxes (node, controller, object,
// name) in the same run.  Prints milliseconds; asserts nothing.
//   clone_bench [boxes]     (default 1000; the large run is ten times it)
#include <bench/BenchTiming.h>

#include <select/ArrayTool.h>
#include <select/CloneNodes.h>
#include <select/NodeSelection.h>
#include <select/SpacingTool.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TriObject.h>

#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultBoxes = 1000;
constexpr int kLargeFactor = 10;
constexpr int kArraySide = 10;
constexpr float kArrayStep = 30.0f;

void AddBoxes(RootNode* root, int count, INodeTab& nodes)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, CreateNewTriObject());
        char name[32];
        std::snprintf(name, sizeof name, "Box%05d", i);
        node->SetNodeNameRaw(name);
        root->AddChild(node, -1);
        INode* added = node;
        nodes.Append(1, &added);
    }
}

// A fresh scene of its own for each measurement.
struct BenchScene {
    BenchScene()
    {
        scene.rootNode = root = new RootNode;
        SetCurrentScene(&scene);
    }
    ~BenchScene() { SetCurrentScene(nullptr); }
    Scene scene;
    RootNode* root;
};

// The baseline: making `count` boxes in a scene of their own.
double MakeBoxesBaseline(int count)
{
    BenchScene bench;
    INodeTab made;
    return TimeSteps(1, [&](int) { AddBoxes(bench.root, count, made); });
}

std::unique_ptr<HoldStep> s_step;

void TakeStep(HoldStep* step, const char*, void*)
{
    s_step.reset(step);
}

void Report(const char* what, double baseline, double measured)
{
    std::printf("  %-48s %10.3f  (%.2f x the baseline)\n", what, measured, baseline > 0.0 ? measured / baseline : 0.0);
}

void BenchCloneNodes(int count)
{
    const double baseline = MakeBoxesBaseline(count);
    BenchScene bench;
    INodeTab boxes;
    AddBoxes(bench.root, count, boxes);
    INodeTab clones;
    const double clone =
        TimeSteps(1, [&](int) { Cloning::DoCloneNodes(boxes, Point3(10.0f, 0.0f, 0.0f), FALSE, 0, nullptr, &clones); });
    const double undo = TimeSteps(1, [&](int) {
        if (s_step)
            s_step->Undo();
    });
    const double redo = TimeSteps(1, [&](int) {
        if (s_step)
            s_step->Redo();
    });
    std::printf("DoCloneNodes of %d boxes (ms)\n", count);
    std::printf("  baseline: make %d boxes:                          %10.3f\n", count, baseline);
    Report("clone them (one undo step)", baseline, clone);
    Report("undo the step", baseline, undo);
    Report("redo the step", baseline, redo);
    s_step.reset();
}

void BenchArray()
{
    const int total = kArraySide * kArraySide * kArraySide;
    const double baseline = MakeBoxesBaseline(total);
    BenchScene bench;
    INodeTab one;
    AddBoxes(bench.root, 1, one);
    Selection::SelectNodes(one, 0, 1, 0, 0);
    Selection::ArrayParams params;
    params.dimension = 3;
    params.count[0] = params.count[1] = params.count[2] = kArraySide;
    params.incrMove[0] = kArrayStep;
    params.rowOffset2D = Point3(0.0f, kArrayStep, 0.0f);
    params.rowOffset3D = Point3(0.0f, 0.0f, kArrayStep);
    const double array = TimeSteps(1, [&](int) { Selection::RunArray(params); });
    std::printf("Array %d x %d x %d of one box (ms)\n", kArraySide, kArraySide, kArraySide);
    std::printf("  baseline: make %d boxes:                          %10.3f\n", total, baseline);
    Report("build the array (one undo step)", baseline, array);
    s_step.reset();
    Selection::DestroySelectionSets();
}

void BenchSpacing(int count)
{
    const double baseline = MakeBoxesBaseline(count);
    BenchScene bench;
    INodeTab one;
    AddBoxes(bench.root, 1, one);
    Selection::SelectNodes(one, 0, 1, 0, 0);
    std::vector<Spacing::SpacingItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({Point3(static_cast<float>(i), 0.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f)});
    const double preview = TimeSteps(1, [&](int) { Spacing::PlaceSpacingCopies(items, 0, FALSE); });
    const double cancel = TimeSteps(1, [&](int) { Spacing::CancelSpacingPreview(); });
    std::printf("Spacing preview of %d copies along a line (ms)\n", count);
    std::printf("  baseline: make %d boxes:                          %10.3f\n", count, baseline);
    Report("build the preview", baseline, preview);
    Report("cancel it (the next refresh's first step)", baseline, cancel);
    Selection::DestroySelectionSets();
}

} // namespace

int main(int argc, char** argv)
{
    const int boxes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultBoxes;
    theHold.SetStepSink(TakeStep, nullptr);
    BenchCloneNodes(boxes);
    BenchCloneNodes(boxes * kLargeFactor);
    BenchArray();
    BenchSpacing(boxes);
    theHold.SetStepSink(nullptr, nullptr);
    return 0;
}

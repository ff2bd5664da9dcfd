// Costs of copying nodes: DoCloneNodes of a thousand and of ten thousand
// boxes with the undo and redo of its step (the two sizes side by side,
// with their ratio: ten is linear), a 10 x 10 x 10 array of one box, and
// one spacing preview of a thousand copies along a line, each against the
// baseline of making as many boxes (node, controller, object, name) in
// the same run; and DoCloneNodes of ten thousand boxes named with a
// thousand distinct bases, interleaved, against the same clone of boxes
// that share one base (naming a clone looks its base up in the name cache).  Each measurement runs in a process of its
// own: nodes of an earlier one stay alive and would slow the next.  Prints milliseconds; asserts nothing.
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultBoxes = 1000;
constexpr int kLargeFactor = 10;
constexpr int kArraySide = 10;
constexpr float kArrayStep = 30.0f;

constexpr int kDistinctBases = 1000;

// With `bases` above one, box i takes base i modulo `bases`: no two boxes in
// a row share a base.
void AddBoxes(RootNode* root, int count, INodeTab& nodes, int bases = 1)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, CreateNewTriObject());
        char name[32];
        if (bases > 1)
            std::snprintf(name, sizeof name, "Kind%04dx%02d", i % bases, i / bases + 1);
        else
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

// The figures of one measurement: the baseline first.
using Figures = std::vector<double>;

Figures CloneNodesFigures(int count)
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
    s_step.reset();
    return {baseline, clone, undo, redo};
}

// The figures: one base (the baseline), then a thousand bases.
Figures NamingFigures(int count)
{
    Figures figures;
    for (int bases : {1, kDistinctBases}) {
        BenchScene bench;
        INodeTab boxes;
        AddBoxes(bench.root, count, boxes, bases);
        INodeTab clones;
        figures.push_back(TimeSteps(
            1, [&](int) { Cloning::DoCloneNodes(boxes, Point3(10.0f, 0.0f, 0.0f), FALSE, 0, nullptr, &clones); }));
        s_step.reset();
    }
    return figures;
}

Figures ArrayFigures(int)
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
    s_step.reset();
    Selection::DestroySelectionSets();
    return {baseline, array};
}

Figures SpacingFigures(int count)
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
    Selection::DestroySelectionSets();
    return {baseline, preview, cancel};
}

struct Measurement {
    const char* name;
    Figures (*run)(int count);
};

const Measurement kMeasurements[] = {
    {"clone", CloneNodesFigures},
    {"array", ArrayFigures},
    {"spacing", SpacingFigures},
    {"naming", NamingFigures},
};

const char kChildSwitch[] = "--child";

// The child's side: one measurement, its figures written to `result`.
int RunChild(const char* name, int count, const char* result)
{
    for (const Measurement& m : kMeasurements) {
        if (std::strcmp(m.name, name) != 0)
            continue;
        theHold.SetStepSink(TakeStep, nullptr);
        const Figures figures = m.run(count);
        theHold.SetStepSink(nullptr, nullptr);
        FILE* file = std::fopen(result, "w");
        if (!file)
            return 1;
        for (double ms : figures)
            std::fprintf(file, "%.6f\n", ms);
        std::fclose(file);
        return 0;
    }
    return 1;
}

// One measurement in a child process of this program; empty on a failure.
Figures InChild(const char* name, int count)
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string result =
        std::string(folder) + "clone_bench_" + std::to_string(GetCurrentProcessId()) + "_" + name + ".ms";
    std::string command = std::string("\"") + program + "\" " + kChildSwitch + " " + name + " " +
                          std::to_string(count) + " \"" + result + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return {};
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Figures figures;
    if (FILE* file = std::fopen(result.c_str(), "r")) {
        double ms = 0.0;
        while (std::fscanf(file, "%lf", &ms) == 1)
            figures.push_back(ms);
        std::fclose(file);
    }
    DeleteFileA(result.c_str());
    return figures;
}

double Ratio(double measured, double baseline)
{
    return baseline > 0.0 ? measured / baseline : 0.0;
}

void Report(const char* what, double baseline, double measured)
{
    std::printf("  %-48s %10.3f  (%.2f x the baseline)\n", what, measured, Ratio(measured, baseline));
}

void PrintCloneNodes(int boxes)
{
    const Figures small = InChild("clone", boxes);
    const Figures large = InChild("clone", boxes * kLargeFactor);
    std::printf("DoCloneNodes (ms)                    %8d boxes %8d boxes   large / small\n", boxes,
                boxes * kLargeFactor);
    if (small.size() != 4 || large.size() != 4) {
        std::printf("  failed\n");
        return;
    }
    const char* rows[] = {"baseline: make the boxes", "clone them (one undo step)", "undo the step", "redo the step"};
    for (int i = 0; i < 4; ++i)
        std::printf("  %-34s %14.3f %14.3f %10.1f x\n", rows[i], small[i], large[i], Ratio(large[i], small[i]));
}

void PrintArray()
{
    const Figures f = InChild("array", 0);
    const int total = kArraySide * kArraySide * kArraySide;
    std::printf("Array %d x %d x %d of one box (ms)\n", kArraySide, kArraySide, kArraySide);
    if (f.size() != 2) {
        std::printf("  failed\n");
        return;
    }
    std::printf("  baseline: make %d boxes:                          %10.3f\n", total, f[0]);
    Report("build the array (one undo step)", f[0], f[1]);
}

void PrintSpacing(int count)
{
    const Figures f = InChild("spacing", count);
    std::printf("Spacing preview of %d copies along a line (ms)\n", count);
    if (f.size() != 3) {
        std::printf("  failed\n");
        return;
    }
    std::printf("  baseline: make %d boxes:                          %10.3f\n", count, f[0]);
    Report("build the preview", f[0], f[1]);
    Report("cancel it (the next refresh's first step)", f[0], f[2]);
}

void PrintNaming(int count)
{
    const Figures f = InChild("naming", count);
    std::printf("DoCloneNodes of %d boxes by their bases (ms)\n", count);
    if (f.size() != 2) {
        std::printf("  failed\n");
        return;
    }
    std::printf("  baseline: one base:                                %10.3f\n", f[0]);
    Report("a thousand bases, interleaved", f[0], f[1]);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], kChildSwitch) == 0)
        return RunChild(argv[2], std::atoi(argv[3]), argv[4]);
    const int boxes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultBoxes;
    PrintCloneNodes(boxes);
    PrintArray();
    PrintSpacing(boxes);
    PrintNaming(boxes * kLargeFactor);
    return 0;
}

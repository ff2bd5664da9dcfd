// What the undo list keeps alive: cycles of Select All, Clone and Delete
// on a scene of boxes through the scene's own undo manager, which drops
// the oldest steps past its levels, with a follower of the selection that
// refers to the selected nodes as the transform gizmo does.  Prints, every
// tenth cycle, the nodes alive in the process and its memory beside those
// of the cycle that first filled the list (the baseline, measured in the
// same run): both stay flat when the nodes of dropped steps are freed.
// Asserts nothing.
//   undolist_bench [boxes] [cycles]      (default 1000 and 100)
#include <select/ArrayTool.h>
#include <select/NodeSelection.h>
#include <select/SelectCommands.h>
#include <select/testing/SelectionFollower.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/NodeLiveCount.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <orvane/Control.h>
#include <orvane/TriObject.h>
#include <revoka/UndoManager.h>

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kDefaultBoxes = 1000;
constexpr int kDefaultCycles = 100;
constexpr int kReportEvery = 10;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

void AddBoxes(RootNode* root, int count)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, CreateNewTriObject());
        char name[32];
        std::snprintf(name, sizeof name, "Box%05d", i);
        node->SetNodeNameRaw(name);
        root->AddChild(node, -1);
    }
}

// The process's committed memory (what Wine reports of it, too).
double CommittedMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0.0;
    return static_cast<double>(counters.PagefileUsage) / kBytesPerMegabyte;
}

// Select All, Clone (one copy in place, as the Clone dialog's OK makes it)
// and Delete of the clones, each a step of the undo list.
void RunCycle(Selection::ArrayParams& params)
{
    Selection::SelectAllCommand();
    params.nameSource = Selection::NodeSelGetNode(0);
    Selection::RunArray(params);
    Selection::DeleteSelection(1, 1);
}

} // namespace

int main(int argc, char** argv)
{
    const int boxes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultBoxes;
    const int cycles = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultCycles;
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    AddBoxes(root, boxes);
    UndoManager* undo = getUndoMgr();
    const int levels = undo->getMaxLevels();
    Selection::ArrayParams& params = Selection::GetArrayParams();
    Selection::ResetArrayParams(params);
    params.cloneMode = 1;

    // Three steps a cycle: the list is full after levels / 3 cycles.
    const int filled = (levels + 2) / 3;
    std::printf("Select All, Clone, Delete on %d boxes, undo list of %d levels\n", boxes, levels);
    std::printf("  %-8s %12s %14s %16s\n", "cycle", "live nodes", "committed MB", "MB over baseline");
    double baselineMb = 0.0;
    int baselineNodes = 0;
    auto gizmo = std::make_unique<SelectionFollower>();
    // The memory a cycle adds over the second half of the run: about what
    // a cycle's clones take while steps keep their nodes, next to nothing
    // once dropped steps free them.
    const int halfway = std::max(filled, cycles / 2);
    double halfwayMb = 0.0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        RunCycle(params);
        if (cycle == halfway)
            halfwayMb = CommittedMegabytes();
        if (cycle == filled) {
            baselineMb = CommittedMegabytes();
            baselineNodes = NodeLiveCount();
            std::printf("  %-8d %12d %14.1f %16s  (baseline: the list just filled)\n", cycle, baselineNodes, baselineMb,
                        "-");
        } else if (cycle % kReportEvery == 0 || cycle == cycles) {
            const double mb = CommittedMegabytes();
            std::printf("  %-8d %12d %14.1f %16.1f\n", cycle, NodeLiveCount(), mb, mb - baselineMb);
        }
    }
    std::printf("  live nodes after %d cycles against the baseline: %+d\n", cycles, NodeLiveCount() - baselineNodes);
    if (cycles > halfway)
        std::printf("  memory a cycle added from cycle %d on: %.1f KB\n", halfway,
                    (CommittedMegabytes() - halfwayMb) * 1024.0 / (cycles - halfway));
    gizmo.reset();
    undo->reset();
    Selection::DestroySelectionSets();
    SetCurrentScene(nullptr);
    return 0;
}

// Cost of Hide Selected over a large selection, and of its undo: the
// scene walk collecting the selected nodes, the group widening, the hide
// of each node with its screen rectangle, the deselection and the undo
// record.  Beside it, measured in the same run: the hidden bit set and
// cleared on every node by a plain loop.  Then the Display task's summary
// of the selection's twelve display properties after a selection change,
// against one read of each node's flag word.  Prints milliseconds per
// command for 1,000 and 10,000 selected nodes; asserts nothing.
//   display_bench [runs]   (default 10)
#include <bench/BenchTiming.h>
#include <cmdpanel/intern/DisplayAttributes.h>
#include <cmdpanel/intern/DisplayTask.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultRuns = 10;
constexpr int kNodeCounts[] = {1000, 10000};

class BenchBox : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B0D1, 0); }
};

// The selection: every bench node, deselected by clearing its bit (the
// selection's own deselect records a step the same way).
class BenchNeighbours : public NeutralSelectServices, public FixedTimeModeServices, public NeutralAppShellServices {
  public:
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[i]; }
    int DeselectNodes(Tab<INode*>& list, int, int, int, int) override
    {
        for (int i = 0; i < list.Count(); ++i)
            AsBaseNode(list[i])->ClearNodeSelectedBit();
        return 1;
    }
    void ExpandTabToGroups(Tab<INode*>&, int) override {}
    BOOL IsAppBatchMode() override { return TRUE; }

    std::vector<INode*> nodes;
};

HoldStep* g_lastStep = nullptr;

void KeepStep(HoldStep* step, const char*, void*)
{
    delete g_lastStep;
    g_lastStep = step;
}

void AddNodes(RootNode* root, int count, std::vector<INode*>& nodes)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, new BenchBox);
        root->AddChild(node, -1);
        nodes.push_back(node);
    }
}

void SelectAll(const std::vector<INode*>& nodes)
{
    for (INode* node : nodes)
        AsBaseNode(node)->SetNodeSelectedBit();
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;

    BenchNeighbours neighbours;
    InstallSelectServices(&neighbours);
    InstallModeServices(&neighbours);
    InstallAppShellServices(&neighbours);
    theHold.SetStepSink(KeepStep, nullptr);

    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);

    std::printf("Hide Selected over a selection of every node, and its undo (ms per command, %d runs)\n", runs);
    std::vector<INode*> all;
    int made = 0;
    for (int count : kNodeCounts) {
        AddNodes(root, count - made, all);
        made = count;
        neighbours.nodes = all;

        // Baseline: the hidden bit set and cleared on every node.
        const double bitsOnly = TimeSteps(runs, [&](int) {
            for (INode* node : all)
                AsBaseNode(node)->SetNodeHidden(TRUE);
            for (INode* node : all)
                AsBaseNode(node)->SetNodeHidden(FALSE);
        });

        double hide = 0.0;
        double undo = 0.0;
        for (int run = 0; run < runs; ++run) {
            SelectAll(all);
            hide += TimeSteps(1, [&](int) { DisplayAttrib::HideSelectedNodes(TRUE); });
            undo += TimeSteps(1, [&](int) {
                if (g_lastStep)
                    g_lastStep->Undo();
            });
        }
        std::printf("  %6d nodes: baseline: hide and show by the bit alone:  %10.3f\n", count, bitsOnly);
        std::printf("  %6d nodes: Hide Selected:                            %10.3f  (%.2f x the baseline)\n", count,
                    hide / runs, bitsOnly > 0.0 ? hide / runs / bitsOnly : 0.0);
        std::printf("  %6d nodes: its undo:                                 %10.3f  (%.2f x the baseline)\n", count,
                    undo / runs, bitsOnly > 0.0 ? undo / runs / bitsOnly : 0.0);

        // The Display task's summary after a selection change.
        Tab<INode*> selected;
        for (INode* node : all)
            selected.Append(1, &node);
        DWORD sink = 0;
        const double flagsOnly = TimeSteps(runs, [&](int) {
            for (int i = 0; i < selected.Count(); ++i)
                sink ^= AsBaseNode(selected[i])->m_flags;
        });
        int boxes = 0;
        const double summary = TimeSteps(runs, [&](int) { boxes += SummarizeNodes(selected).allHave[0]; });
        std::printf("  %6d nodes: baseline: one read of each flag word:     %10.3f  (%lu)\n", count, flagsOnly,
                    static_cast<unsigned long>(sink & 1));
        std::printf("  %6d nodes: Display task summary of the selection:    %10.3f  (%.2f x the baseline, %d)\n", count,
                    summary, flagsOnly > 0.0 ? summary / flagsOnly : 0.0, boxes & 1);
    }

    delete g_lastStep;
    g_lastStep = nullptr;
    theHold.SetStepSink(nullptr, nullptr);
    SetCurrentScene(nullptr);
    InstallAppShellServices(nullptr);
    InstallModeServices(nullptr);
    InstallSelectServices(nullptr);
    return 0;
}

// Costs of the Select Objects list and of grouping over a large scene.
// The list: its rows in each order and in the subtree display, against the
// baseline of one walk that collects and sorts the names.  The pattern:
// matching every row, against the baseline of making the row texts.
// Grouping: Group then Ungroup of a thousand nodes, against the baseline
// of selecting and clearing them.  Prints milliseconds; asserts nothing.
//   selectbyname_bench [nodes] [grouped]     (default 10000 and 1000)
#include <bench/BenchTiming.h>

#include <select/GroupCommands.h>
#include <select/SelectByName.h>
#include <select/NodeSelection.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <baskel/StrUtil.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Main fills one scene with a tree of named nodes and times list building and pattern matching
// over it, then makes a second scene current and times grouping there. Each bench function first
// times a plain baseline with TimeSteps, and Report prints the later figures as ratios to it. The
// list and selection calls are given no scene, so main sets the current scene before each part.
constexpr int kDefaultNodes = 10000;
constexpr int kDefaultGrouped = 1000;
constexpr int kListings = 10;
constexpr int kGroupings = 5;
constexpr int kChildrenPerParent = 10;

// Nodes "Box00000"... in a tree of ten children per parent.
void AddBenchNodes(RootNode* root, int count, Tab<INode*>& nodes)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        char name[32];
        // Stepping by 7919 modulo count scatters the names, so sorting has real work: with 10000
        // nodes the first three are Box00000, Box07919 and Box05838. Names stay distinct unless
        // count is a multiple of 7919.
        std::snprintf(name, sizeof name, "Box%05d", (i * 7919) % count);
        node->SetNodeNameRaw(name);
        // The product wraps as unsigned and the mask keeps its low 24 bits, so neighbouring nodes
        // get unlike colours; node 1 gets 0x3779B1.
        node->SetWireColour(static_cast<DWORD>((i * 2654435761u) & 0xFFFFFF));
        // Nodes 0-9 hang under the root, 10-19 under node 0, 20-29 under node 1. The parent's
        // index is always below i, so it already exists, provided the table came in empty.
        BaseNode* parent = i < kChildrenPerParent ? static_cast<BaseNode*>(root)
                                                  : static_cast<BaseNode*>(nodes[i / kChildrenPerParent - 1]);
        parent->AddChild(node, -1);
        INode* added = node;
        nodes.Append(1, &added);
    }
}

void Report(const char* what, double baseline, double measured)
{
    std::printf("  %-56s %10.3f  (%.3f x the baseline)\n", what, measured, baseline > 0.0 ? measured / baseline : 0.0);
}

// Appends names depth first, each parent before its children; the starting node's own name is left
// out.
void Walk(INode* node, std::vector<std::string>& names)
{
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        names.push_back(node->GetChildNode(i)->GetNodeName());
        Walk(node->GetChildNode(i), names);
    }
}

void BenchList(INode* root, int count)
{
    const double walk = TimeSteps(kListings, [&](int) {
        std::vector<std::string> names;
        Walk(root, names);
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return KivAlphaNumCompI(a.c_str(), b.c_str()) < 0;
        });
    });
    std::printf("select by name: the list of %d nodes (ms per build)\n", count);
    std::printf("  baseline: walk the scene and sort the names:            %10.3f\n", walk);
    const char* orders[] = {"by name:", "by type:", "by colour:", "by size:"};
    SelectByName::State state;
    // The sort constant also indexes the labels, so their order must match the constants.
    for (int order = SelectByName::kSortByName; order <= SelectByName::kSortBySize; ++order) {
        state.options.sortOrder = order;
        Report(orders[order], walk, TimeSteps(kListings, [&](int) { SelectByName::CollectRows(state); }));
    }
    // The sort order is still by size here, left by the loop's last pass.
    state.options.displaySubtree = 1;
    Report("subtree display:", walk, TimeSteps(kListings, [&](int) { SelectByName::CollectRows(state); }));
    state.options.displaySubtree = 0;
    // Rebuilds the flat rows untimed, so the text and pattern timings don't run over the subtree
    // display.
    SelectByName::CollectRows(state);
    std::vector<std::string> texts;
    const double rows = TimeSteps(kListings, [&](int) { SelectByName::RowTexts(state, texts); });
    const double pattern = TimeSteps(kListings, [&](int) {
        // The texts are made again inside the timing, so the ratio's excess over 1 is the cost of
        // matching.
        SelectByName::RowTexts(state, texts);
        int matched = 0;
        for (const std::string& text : texts)
            matched += MatchPattern(text.c_str(), "Box01*", true) ? 1 : 0;
        // The count never goes below zero, so nothing is printed; the test merely gives the
        // matches a use.
        if (matched < 0)
            std::printf("?");
    });
    std::printf("select by name: highlighting \"Box01*\" over the rows (ms per pattern)\n");
    std::printf("  baseline: make the row texts:                            %10.3f\n", rows);
    Report("row texts and the match:", rows, pattern);
}

void BenchGrouping(Scene& scene, int grouped)
{
    Tab<INode*> nodes;
    AddBenchNodes(static_cast<RootNode*>(scene.rootNode), grouped, nodes);
    const double select = TimeSteps(kGroupings, [&](int) {
        // Selecting and clearing share one hold, so its cost is part of the baseline.
        theHold.Begin();
        Selection::SelectNodes(nodes, 0, 1, 0, 0);
        Selection::ClearSelection(0, 1, 0);
        theHold.Accept("bench");
    });
    const double group = TimeSteps(kGroupings, [&](int) {
        INode* head = Selection::GroupNodes(nodes, "Bench", false);
        Tab<INode*> heads;
        heads.Append(1, &head);
        // Ungrouping within the step lets the next one group the same nodes again.
        Selection::UngroupNodes(heads);
    });
    std::printf("groups: Group then Ungroup of %d nodes in a tree (ms per pair)\n", grouped);
    std::printf("  baseline: select and clear the same nodes:              %10.3f\n", select);
    Report("group and ungroup:", select, group);
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultNodes;
    // Raises smaller or non-numeric arguments to ten, enough to fill the root's first level.
    const int grouped = argc > 2 ? std::max(kChildrenPerParent, std::atoi(argv[2])) : kDefaultGrouped;
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    Tab<INode*> nodes;
    AddBenchNodes(root, count, nodes);
    BenchList(root, count);

    // A separate scene keeps the list's nodes out of the grouping figures.
    Scene groupScene;
    groupScene.rootNode = new RootNode;
    SetCurrentScene(&groupScene);
    BenchGrouping(groupScene, grouped);

    Selection::ClearSelection(0, 1, 0);
    Selection::DestroySelectionSets();
    // Both scenes are locals, so the current-scene pointer is cleared before they are destroyed on
    // return.
    SetCurrentScene(nullptr);
    return 0;
}

// Costs of the named selection sets over a large scene.  Recall: selecting
// a set of every node (clear, then select the set's table) against the
// baseline of the same clear and select of a plain table, which is what
// the recall must pay anyway.  Matching: the toolbar field's look for the
// set equal to the selection after each selection change, against the
// baseline of one pass over the selection.  Prints milliseconds; asserts
// nothing.
//   namedsets_bench [nodes]       (default 10000)
#include <bench/BenchTiming.h>

#include <select/NamedSelSets.h>
#include <select/NodeSelection.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultNodes = 10000;
constexpr int kRecalls = 20;
constexpr int kMatches = 200;

void AddBenchNodes(RootNode* root, int count, Tab<INode*>& nodes)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        char name[32];
        std::snprintf(name, sizeof name, "Box%05d", i);
        node->SetNodeNameRaw(name);
        root->AddChild(node, -1);
        INode* added = node;
        nodes.Append(1, &added);
    }
}

void Report(const char* what, double baseline, double measured)
{
    std::printf("  %-56s %10.3f  (%.3f x the baseline)\n", what, measured, baseline > 0.0 ? measured / baseline : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultNodes;
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    Tab<INode*> nodes;
    AddBenchNodes(root, count, nodes);
    auto* list = new NamedSelSetList;
    scene.MakeRefByID(FOREVER, SCENE_REF_NAMED_SEL_SETS, list);
    list->AddSetFromTable("Everything", nodes);

    const double plain = TimeSteps(kRecalls, [&](int) {
        theHold.Begin();
        Selection::ClearSelection(0, 1, 0);
        Selection::SelectNodes(nodes, 1, 1, 1, 0);
        theHold.Accept("bench");
    });
    const double recall = TimeSteps(kRecalls, [&](int) { list->SelectSetByName("Everything"); });
    std::printf("named sets: recalling a set of %d nodes (ms per recall)\n", count);
    std::printf("  baseline: clear and select the same table:              %10.3f\n", plain);
    Report("recall by name:", plain, recall);

    Tab<INode*>& selected = Selection::GetSelectionSet()->m_nodes;
    const double pass = TimeSteps(kMatches, [&](int) {
        int live = 0;
        for (int i = 0; i < selected.Count(); ++i)
            live += selected[i] ? 1 : 0;
        if (live < 0)
            std::printf("?");
    });
    CStr name;
    const double match = TimeSteps(kMatches, [&](int) { list->FindSetEqualTo(selected, name); });
    std::printf("named sets: finding the set equal to a selection of %d nodes (ms per look)\n", count);
    std::printf("  baseline: one pass over the selection:                  %10.3f\n", pass);
    Report("the set equal to the selection:", pass, match);

    Selection::ClearSelection(0, 1, 0);
    scene.DeleteReference(SCENE_REF_NAMED_SEL_SETS);
    Selection::DestroySelectionSets();
    SetCurrentScene(nullptr);
    return 0;
}

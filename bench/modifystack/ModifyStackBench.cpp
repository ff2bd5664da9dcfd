// The Modify task's costs over many nodes, each beside a baseline
// measured in the same run:
// - a selection change while the task is shown: the task ends the old
//   edit, builds the stack of the selected nodes again (every node carries
//   one shared modifier over a box of its own), makes its node references
//   and begins editing the modifier; baseline: the stack table built alone
//   over the same nodes (1,000 and 10,000 nodes);
// - the stack list built (`BuildStackList`) for 1,000 nodes sharing 20
//   modifiers; baseline: the stack table built alone;
// - Paste Instanced of a copied modifier onto 1,000 selected nodes, one
//   undo step; baseline: the same modifier added straight into each node's
//   stack with its undo records;
// - Collapse All over 1,000 nodes, one undo step; baseline: each node's
//   pipeline result evaluated and copied alone.
// Each paste and collapse is undone, untimed, before the next.  Prints
// milliseconds per step; asserts nothing.
//   modifystack_bench [steps]   (default 10)
#include <bench/BenchTiming.h>
#include <cmdpanel/ModStackTable.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/ModifyTask.h>
#include <cmdpanel/intern/StackEdits.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <orvane/BaseObject.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultChanges = 10;
constexpr int kNodeCounts[] = {1000, 10000};
constexpr int kEditedNodes = 1000;
constexpr int kSharedModifiers = 20;
constexpr int kModifyTaskId = 60001;
constexpr RefMessage kSelectionChanged = 0x50;
// The stack menu's commands.
constexpr int kMenuCopy = 63115;
constexpr int kMenuPasteInstanced = 63117;
constexpr int kMenuCollapseAll = 63119;

// Copies itself, as the pipeline and a collapse need.
class BenchBox : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B0C7, 0); }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new BenchBox;
        BaseClone(this, copy, remap);
        return copy;
    }
};

class BenchModifier : public Modifier {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B0C8, 0); }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

class BenchCore : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    TimeValue GetTime() override { return 0; }

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

// A member of the bench's neighbours, not a heap object as the scene's
// selection is: locked, so that dropping the last reference to it does not
// delete it.
class SelectionTarget : public ReferenceTarget {
  public:
    SelectionTarget() { SetAFlag(A_LOCK_TARGET); }
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

class BenchNeighbours : public NeutralSelectServices,
                        public NeutralCmdPanelServices,
                        public FixedTimeModeServices,
                        public NeutralAppShellServices {
  public:
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(&target); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[i]; }
    ReferenceTarget* GetSelectionSetTarget() override { return &target; }
    int GetCurrentTaskId() override { return kModifyTaskId; }
    BOOL IsAppBatchMode() override { return TRUE; }
    // Collapse All runs without its warning.
    BOOL GetCollapseMessagePref() override { return FALSE; }
    BOOL GetTopoMessagePref() override { return FALSE; }

    SelectionTarget target;
    std::vector<INode*> nodes;
};

// `count` nodes, each with a derived object of its own over a box of its
// own, all carrying the same modifiers (the first on top).
void AddNodes(RootNode* root, const std::vector<Modifier*>& shared, int count, std::vector<INode*>& nodes)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        DerivedObject* derived = CreateDerivedObject(new BenchBox);
        for (auto it = shared.rbegin(); it != shared.rend(); ++it)
            derived->AddModifier(*it);
        node->ReplaceReference(NODE_REF_OBJECT, derived);
        root->AddChild(node, -1);
        nodes.push_back(node);
    }
}

// The accepted steps, for the bench to undo between runs.
void KeepStep(HoldStep* step, const char*, void* context)
{
    static_cast<std::vector<std::unique_ptr<HoldStep>>*>(context)->emplace_back(step);
}

class Bench {
  public:
    explicit Bench(int steps) : m_steps(steps)
    {
        InstallSelectServices(&m_neighbours);
        InstallCmdPanelServices(&m_neighbours);
        InstallModeServices(&m_neighbours);
        InstallAppShellServices(&m_neighbours);
        SetCOREInterface(&m_core);
        InitCustomControls(GetModuleHandleA(nullptr));
        GetTempPathA(MAX_PATH, m_ini);
        lstrcatA(m_ini, "modifystack_bench.ini");
        getCfgMgr()->setIniFile(m_ini);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        SetCurrentScene(&m_scene);
        m_panel = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 240, 800, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        m_task = new ModifyTask(m_panel);
        m_task->TaskMove(0, 0, 240, 800);
        theHold.SetStepSink(KeepStep, &m_held);
    }
    ~Bench()
    {
        theHold.SetStepSink(nullptr, nullptr);
        m_held.clear();
        delete m_task;
        DestroyWindow(m_panel);
        SetCurrentScene(nullptr);
        getCfgMgr()->setIniFile(nullptr);
        DeleteFileA(m_ini);
        SetCOREInterface(nullptr);
        InstallAppShellServices(nullptr);
        InstallModeServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallSelectServices(nullptr);
    }

    void SelectionChanges();
    void StackList();
    void PasteInstanced();
    void CollapseAll();

  private:
    void Select(const std::vector<INode*>& nodes)
    {
        m_neighbours.nodes = nodes;
        SelectionChanged();
    }
    void SelectionChanged()
    {
        PartID part = 0;
        m_task->Refs().NotifyRefChanged(FOREVER, &m_neighbours.target, part, kSelectionChanged);
    }
    // The stack table alone, built and expanded over the selected nodes.
    double TableAlone()
    {
        INodeTab table;
        for (INode* node : m_neighbours.nodes)
            table.Append(1, &node);
        ModStackTable alone;
        const double perBuild = TimeSteps(m_steps, [&](int) {
            alone.BuildStackTable(table);
            alone.ExpandStackTable();
        });
        alone.Clear();
        return perBuild;
    }
    // A stack menu command on the list's top row.
    void OnTopRow(int command)
    {
        m_task->RunStackMenuChoice(command, m_task->AnalyseStackSelection({m_task->ListItems().at(0).get()}));
    }
    // Every accepted step undone, newest first.
    void UndoHeld()
    {
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
            (*it)->Undo();
        m_held.clear();
    }
    // Mean milliseconds of `timed`, each run followed by the untimed undo
    // of what it did and a fresh look at the selection.
    template <class Timed> double TimeUndone(Timed timed)
    {
        double total = 0.0;
        for (int i = 0; i < m_steps; ++i) {
            total += TimeSteps(1, [&](int) { timed(); });
            UndoHeld();
            SelectionChanged();
        }
        return total / m_steps;
    }
    static void Print(const char* what, int count, double ms, double baseline)
    {
        std::printf("  %6d nodes: %-44s %10.3f", count, what, ms);
        if (baseline > 0.0)
            std::printf("  (%.2f x the baseline)", ms / baseline);
        std::printf("\n");
    }

    int m_steps;
    BenchNeighbours m_neighbours;
    BenchCore m_core;
    char m_ini[MAX_PATH] = {};
    Scene m_scene;
    RootNode* m_root = nullptr;
    HWND m_panel = nullptr;
    ModifyTask* m_task = nullptr;
    std::vector<std::unique_ptr<HoldStep>> m_held;
};

void Bench::SelectionChanges()
{
    std::printf("Modify task: a selection change rebuilding the shown stack of nodes that share one modifier "
                "(ms per change, %d changes)\n",
                m_steps);
    const std::vector<Modifier*> shared = {new BenchModifier};
    std::vector<INode*> all;
    int made = 0;
    for (int count : kNodeCounts) {
        AddNodes(m_root, shared, count - made, all);
        made = count;
        m_neighbours.nodes = all;
        const double tableOnly = TableAlone();
        m_task->TaskShow();
        const double perChange = TimeSteps(m_steps, [&](int) { SelectionChanged(); });
        const int levels = m_task->Table().ShownLevels();
        m_task->TaskHide();
        Print("baseline: the stack table alone:", count, tableOnly, 0.0);
        Print("selection change, shown task:", count, perChange, tableOnly);
        std::printf("  %6d nodes: (%d levels shown)\n", count, levels);
    }
}

void Bench::StackList()
{
    std::printf("Modify task: the stack list built for nodes sharing %d modifiers (ms per build, %d builds)\n",
                kSharedModifiers, m_steps);
    std::vector<Modifier*> shared;
    for (int i = 0; i < kSharedModifiers; ++i)
        shared.push_back(new BenchModifier);
    std::vector<INode*> nodes;
    AddNodes(m_root, shared, kEditedNodes, nodes);
    m_neighbours.nodes = nodes;
    const double tableOnly = TableAlone();
    m_task->TaskShow();
    Select(nodes);
    const double perBuild = TimeSteps(m_steps, [&](int) { m_task->BuildStackList(); });
    const size_t rows = m_task->ListItems().size();
    m_task->TaskHide();
    Print("baseline: the stack table alone:", kEditedNodes, tableOnly, 0.0);
    Print("BuildStackList:", kEditedNodes, perBuild, tableOnly);
    std::printf("  %6d nodes: (%u rows)\n", kEditedNodes, static_cast<unsigned>(rows));
}

void Bench::PasteInstanced()
{
    std::printf("Modify task: Paste Instanced of one copied modifier onto the selected nodes, one undo step "
                "(ms per paste, %d pastes)\n",
                m_steps);
    std::vector<INode*> source;
    AddNodes(m_root, {new BenchModifier}, 1, source);
    std::vector<INode*> nodes;
    AddNodes(m_root, {new BenchModifier}, kEditedNodes, nodes);
    m_task->TaskShow();
    Select(source);
    OnTopRow(kMenuCopy);
    m_held.clear();
    Modifier* copied = m_task->Clip().NumEntries() > 0 ? m_task->Clip().GetEntry(0).modifier : nullptr;
    Select(nodes);

    // Baseline: the instance added into each node's derived object, with
    // its undo record, in one hold.
    const double straight = TimeUndone([&] {
        theHold.Begin();
        for (INode* node : nodes)
            AddStackModifier(static_cast<DerivedObject*>(node->GetObjectRef()), copied, new ModContext, 0);
        theHold.Accept("Paste Modifier");
    });
    const double perPaste = TimeUndone([&] { OnTopRow(kMenuPasteInstanced); });
    // What one paste did, counted and undone.
    OnTopRow(kMenuPasteInstanced);
    const int pasted = static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [&](INode* node) {
        auto* derived = static_cast<DerivedObject*>(node->GetObjectRef());
        return derived->NumModifiers() == 2 && (derived->GetModifier(0) == copied || derived->GetModifier(1) == copied);
    }));
    UndoHeld();
    m_task->TaskHide();
    Print("baseline: added straight into each stack:", kEditedNodes, straight, 0.0);
    Print("Paste Instanced:", kEditedNodes, perPaste, straight);
    std::printf("  %6d nodes: (%d nodes given the instance by one paste)\n", kEditedNodes, pasted);
}

void Bench::CollapseAll()
{
    std::printf("Modify task: Collapse All over the selected nodes, one undo step (ms per collapse, %d collapses)\n",
                m_steps);
    std::vector<INode*> nodes;
    AddNodes(m_root, {new BenchModifier}, kEditedNodes, nodes);
    m_task->TaskShow();
    Select(nodes);

    // Baseline: each node's pipeline result evaluated and copied, the copy
    // let go.
    const double copies = TimeSteps(m_steps, [&](int) {
        for (INode* node : nodes) {
            const ObjectState state = node->GetObjectRef()->Eval(0);
            auto* copy = state.obj ? dynamic_cast<Object*>(state.obj->Clone(NoRemap())) : nullptr;
            if (copy)
                copy->DeleteThis();
        }
    });
    const double perCollapse = TimeUndone([&] { OnTopRow(kMenuCollapseAll); });
    // What one collapse did, counted and undone.
    OnTopRow(kMenuCollapseAll);
    const int collapsed = static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](INode* node) {
        return node->GetObjectRef() && node->GetObjectRef()->ClassID() != derivObjClassID;
    }));
    UndoHeld();
    m_task->TaskHide();
    Print("baseline: each pipeline result copied alone:", kEditedNodes, copies, 0.0);
    Print("Collapse All:", kEditedNodes, perCollapse, copies);
    std::printf("  %6d nodes: (%d nodes collapsed by one Collapse All)\n", kEditedNodes, collapsed);
}

} // namespace

int main(int argc, char** argv)
{
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultChanges;
    Bench bench(steps);
    bench.SelectionChanges();
    bench.StackList();
    bench.PasteInstanced();
    bench.CollapseAll();
    return 0;
}

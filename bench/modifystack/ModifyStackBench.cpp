// Cost of a selection change while the Modify task is shown: the task
// ends the old edit, builds the stack of the selected nodes again (every
// node carries one shared modifier over a box of its own), makes its node
// references and begins editing the modifier.  Beside it, measured in the
// same run: the stack table built alone over the same nodes.  Prints
// milliseconds per selection change for 1,000 and 10,000 nodes; asserts
// nothing.
//   modifystack_bench [changes]   (default 10)
#include <bench/BenchTiming.h>
#include <cmdpanel/ModStackTable.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/ModifyTask.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/BaseObject.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultChanges = 10;
constexpr int kNodeCounts[] = {1000, 10000};
constexpr int kModifyTaskId = 60001;
constexpr RefMessage kSelectionChanged = 0x50;

class BenchBox : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B0C7, 0); }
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

class BenchNeighbours : public SelectServices, public CmdPanelServices, public ModeServices, public AppShellServices {
  public:
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(&target); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[i]; }
    ReferenceTarget* GetSelectionSetTarget() override { return &target; }
    int GetCurrentTaskId() override { return kModifyTaskId; }
    TimeValue CmdGetTime() override { return 0; }
    BOOL IsAppBatchMode() override { return TRUE; }

    SelectionTarget target;
    std::vector<INode*> nodes;
};

// `count` nodes, each with a derived object of its own over a box of its
// own, all carrying the one modifier.
void AddNodes(RootNode* root, Modifier* shared, int count, std::vector<INode*>& nodes)
{
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        DerivedObject* derived = CreateDerivedObject(new BenchBox);
        derived->AddModifier(shared);
        node->ReplaceReference(NODE_REF_OBJECT, derived);
        root->AddChild(node, -1);
        nodes.push_back(node);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultChanges;

    BenchNeighbours neighbours;
    BenchCore core;
    InstallSelectServices(&neighbours);
    InstallCmdPanelServices(&neighbours);
    InstallModeServices(&neighbours);
    InstallAppShellServices(&neighbours);
    SetCOREInterface(&core);
    InitCustomControls(GetModuleHandleA(nullptr));
    char ini[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, ini);
    lstrcatA(ini, "modifystack_bench.ini");
    getCfgMgr()->setIniFile(ini);

    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    HWND panel = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 240, 800, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    ModifyTask* task = new ModifyTask(panel);
    task->TaskMove(0, 0, 240, 800);

    std::printf("Modify task: a selection change rebuilding the shown stack of nodes that share one modifier "
                "(ms per change, %d changes)\n",
                changes);
    BenchModifier* shared = new BenchModifier;
    std::vector<INode*> all;
    int made = 0;
    for (int count : kNodeCounts) {
        AddNodes(root, shared, count - made, all);
        made = count;
        neighbours.nodes = all;

        // Baseline: the stack table alone, built and expanded over the nodes.
        INodeTab table;
        for (INode* node : all)
            table.Append(1, &node);
        ModStackTable alone;
        const double tableOnly = TimeSteps(changes, [&](int) {
            alone.BuildStackTable(table);
            alone.ExpandStackTable();
        });
        alone.Clear();

        task->TaskShow();
        const double perChange = TimeSteps(changes, [&](int) {
            PartID part = 0;
            task->Refs().NotifyRefChanged(FOREVER, &neighbours.target, part, kSelectionChanged);
        });
        const int levels = task->Table().ShownLevels();
        task->TaskHide();

        std::printf("  %6d nodes: baseline: the stack table alone:        %10.3f\n", count, tableOnly);
        std::printf("  %6d nodes: selection change, shown task:           %10.3f  (%.2f x the table alone; "
                    "%d levels shown)\n",
                    count, perChange, tableOnly > 0.0 ? perChange / tableOnly : 0.0, levels);
    }

    delete task;
    DestroyWindow(panel);
    SetCurrentScene(nullptr);
    getCfgMgr()->setIniFile(nullptr);
    DeleteFileA(ini);
    SetCOREInterface(nullptr);
    InstallAppShellServices(nullptr);
    InstallModeServices(nullptr);
    InstallCmdPanelServices(nullptr);
    InstallSelectServices(nullptr);
    return 0;
}

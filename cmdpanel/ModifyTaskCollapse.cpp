// Collapse All: each edited node's whole stack becomes one object, the
// pipeline's result at the current time, after the warning (unless the
// user switched it off).  Undo gives the node its stack back.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/TopologyWarning.h>
#include <cmdpanel/intern/StackEdits.h>
#include <services/AppShellServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <quenta/MacroRecorder.h>

namespace {

// The old object stays alive while the node's reference moves off it.
constexpr DWORD kKeepAlive = A_LOCK_TARGET;
constexpr char kCollapseAllUndo[] = "Collapse All";

TimeValue Now()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetTime() : 0;
}

// The node's pipeline result as a new object of its own; null when the
// pipeline gives nothing that can be copied.
Object* CollapsedObject(INode* node)
{
    Object* top = node->GetObjectRef();
    if (!top)
        return nullptr;
    ObjectState state = top->Eval(Now());
    if (!state.obj)
        return nullptr;
    auto* made = dynamic_cast<Object*>(state.obj->Clone(NoRemap()));
    if (made)
        made->SetObjectFlag(OBJECT_LOCKED);
    return made;
}

} // namespace

void ModifyTask::CollapseSelectionStack()
{
    INodeTab nodes;
    m_table.CollectLevelNodes(0, nodes);
    ModifyCollapseStack(nodes, FALSE);
}

void ModifyTask::ModifyCollapseStack(INodeTab& nodes, BOOL noWarning)
{
    if (!noWarning && GetCollapseMessagePref() && !ShowCollapseWarning(nullptr))
        return;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        Object* old = node ? node->GetObjectRef() : nullptr;
        Object* made = old ? CollapsedObject(node) : nullptr;
        if (!made)
            continue;
        old->SetAFlag(kKeepAlive);
        node->SetObjectRef(made);
        node->InvalidateWorldStateCache();
        node->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
        old->ClearAFlag(kKeepAlive);
        old->CheckAutoDeleteFromCore();
        if (macroRecorder) {
            macroRecorder->FunctionCall("kivOps.CollapseNode", 2, 0, mr_reftarg, node, mr_bool, noWarning ? 1 : 0);
            macroRecorder->EmitPending();
        }
    }
    if (theHold.Holding())
        theHold.Put(new StackRebuildRestore(this, kCollapseAllUndo, true));
    TaskRebuildStack();
}

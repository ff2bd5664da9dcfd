// Collapse All: each edited node's whole stack becomes one object, the
// pipeline's result at the current time; Collapse To: the stack from its
// base up to a modifier does.  Both ask first (unless the user switched
// the warning off); undo gives the node its stack back.  The levels of a
// collapsed pipeline hear of it before and after, through the notices of
// the scene core.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/ModStackTable.h>
#include <cmdpanel/TopologyWarning.h>
#include <cmdpanel/intern/StackEdits.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/GeomPipeline.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/builtin/ModApp.h>
#include <quenta/MacroRecorder.h>

#include <vector>

namespace {

// The old object stays alive while the node's reference moves off it.
constexpr DWORD kCollapseKeepAlive = A_LOCK_TARGET;
constexpr char kCollapseAllUndo[] = "Collapse All";

// What the xref question answers.
constexpr int kXRefEditRefused = 0;
constexpr int kXRefEditAccepted = 2;

TimeValue CollapseTime()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetTime() : 0;
}

// What a pipeline result leaves as an object of its own: the object's own
// collapsed form, or a copy of it when it gives itself.  Locked, as every
// object a collapse makes.
Object* CollapsedResult(Object* evaluated)
{
    Object* collapsed = evaluated ? evaluated->CollapseObject() : nullptr;
    if (collapsed && collapsed == evaluated)
        collapsed = dynamic_cast<Object*>(evaluated->Clone(NoRemap()));
    if (collapsed)
        collapsed->SetObjectFlag(OBJECT_LOCKED);
    return collapsed;
}

// The collapsed form of what the derived object's enabled applications
// make.  Space-warp bindings work on the node's object in world space: the
// derived object is evaluated for the node, and a result left in world
// space (its transform the identity) goes back into the node's object
// space, so the node keeps showing the shape the bindings gave it.
Object* CollapsedStackResult(INode* node, DerivedObject* derived)
{
    const TimeValue t = CollapseTime();
    if (derived->ClassID() != WSMDerivObjClassID || !node)
        return CollapsedResult(derived->Eval(t).obj);
    const Matrix3 objectTM = node->GetObjTMBeforeWSM(t);
    Matrix3 tm = objectTM;
    Interval tmValid = FOREVER;
    ObjectState state = derived->Eval(t, tm, tmValid, OBJECT_ALL_CHANNELS, node);
    Object* result = CollapsedResult(state.obj);
    if (result && (!state.tm || (state.flags & MAT_IDENT) == MAT_IDENT))
        TransformObjectPoints(result, Inverse(objectTM));
    return result;
}

void NotifyPipeline(bool pre, INode* node, Object* pipeline, Object* collapsed = nullptr)
{
    NotifyCollapseEnumProc notify(pre, node, collapsed);
    EnumGeomPipeline(&notify, pipeline);
}

// Derived objects met twice are collapsed once.
constexpr DWORD kCollapseWorkMark = 0x10000000;
constexpr char kCollapseToUndo[] = "Collapse To";

// The derived object's pipeline down to and including modifier `index`
// becomes its object.  The modifiers from there down move, in their order
// and with their contexts, into a new derived object over the old object,
// so that what they were applied to stays whole: their post-collapse
// notice gets them there, and undo puts them back.
void CollapseDerivedObjectTo(INode* node, DerivedObject* derived, int index)
{
    NotifyCollapseEnumProc pre(true, node);
    EnumGeomPipelineFrom(&pre, derived, index);
    // The applications above the position stay out of the evaluation.
    for (int i = 0; i < index; ++i)
        if (ModApp* app = derived->GetModApp(i))
            app->Disable();
    Object* result = CollapsedStackResult(node, derived);
    if (!result) {
        for (int i = 0; i < index; ++i)
            if (ModApp* app = derived->GetModApp(i))
                app->Enable();
        return;
    }
    DerivedObject* below = CreateDerivedObject(derived->GetObjRef());
    for (int i = derived->NumModifiers() - 1; i >= index; --i) {
        Modifier* modifier = derived->GetModifier(i);
        const ModContext* context = derived->GetModContext(i);
        ModContext* moved = context ? context->Clone() : nullptr;
        // Added below before the old derived object lets it go, so that
        // something always holds it.
        AddStackModifier(below, modifier, moved, 0);
        DeleteStackModifier(derived, i);
    }
    derived->ReferenceObject(result);
    result->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    for (int i = 0; i < index; ++i)
        if (ModApp* app = derived->GetModApp(i))
            app->Enable();
    if (derived->NumModifiers() == 0) {
        // Nothing left above the result: the result takes the derived
        // object's place.
        derived->SetAFlag(kCollapseKeepAlive);
        TransferReferences(derived, result, FALSE);
        result->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
        derived->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
        derived->ClearAFlag(kCollapseKeepAlive);
        derived->CheckAutoDeleteFromCore();
    }
    NotifyCollapseEnumProc post(false, node, result);
    EnumGeomPipeline(&post, below);
    below->CheckAutoDeleteFromCore();
}

} // namespace

void ModifyTask::CollapseSelectionStack()
{
    INodeTab nodes;
    m_table.CollectLevelNodes(0, nodes);
    ModifyCollapseStack(nodes, FALSE);
}

BOOL ModifyTask::ConfirmNodesEditable(INodeTab& nodes)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        const int answer = ConfirmXRefObjectEdit(nodes[i]);
        if (answer == kXRefEditRefused)
            return FALSE;
        if (answer == kXRefEditAccepted)
            return TRUE;
    }
    return TRUE;
}

void ModifyTask::ModifyCollapseStack(INodeTab& nodes, BOOL noWarning)
{
    if (!noWarning && GetCollapseMessagePref() && !ShowCollapseWarning(nullptr))
        return;
    if (!ConfirmNodesEditable(nodes))
        return;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        Object* old = node ? node->GetObjectRef() : nullptr;
        if (!old)
            continue;
        NotifyPipeline(true, node, old);
        Object* made = CollapsedResult(old->Eval(CollapseTime()).obj);
        if (!made)
            continue;
        old->SetAFlag(kCollapseKeepAlive);
        node->SetObjectRef(made);
        node->InvalidateWorldStateCache();
        node->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
        old->ClearAFlag(kCollapseKeepAlive);
        NotifyPipeline(false, node, old, made);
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

namespace {

// A node's modifier application at a position counted from 1 at the top of
// its pipeline: the derived object and the index in it.
class PositionFinder : public GeomPipelineEnumProc {
  public:
    explicit PositionFinder(int position) : m_position(position) {}
    int proc(ReferenceTarget*, DerivedObject* derived, int index) override
    {
        if (!derived || ++m_count < m_position)
            return PIPE_ENUM_CONTINUE;
        found = derived;
        foundIndex = index;
        return PIPE_ENUM_STOP;
    }

    DerivedObject* found = nullptr;
    int foundIndex = -1;

  private:
    int m_position;
    int m_count = 0;
};

// The position (from 1 at the top) of `modifier` among the node's modifier
// applications; 0 when it has none there.
class ModifierCounter : public GeomPipelineEnumProc {
  public:
    explicit ModifierCounter(ReferenceTarget* modifier) : m_modifier(modifier) {}
    int proc(ReferenceTarget* object, DerivedObject* derived, int) override
    {
        if (!derived)
            return PIPE_ENUM_CONTINUE;
        ++m_count;
        if (object != m_modifier)
            return PIPE_ENUM_CONTINUE;
        position = m_count;
        return PIPE_ENUM_STOP;
    }

    int position = 0;

  private:
    ReferenceTarget* m_modifier;
    int m_count = 0;
};

struct CollapsePair {
    INode* node;
    DerivedObject* derived;
    int index;
};

} // namespace

void ModifyTask::CollapseSelectionStackTo(int level)
{
    INodeTab nodes;
    m_table.CollectLevelNodes(0, nodes);
    if (nodes.Count() == 0 || !nodes[0])
        return;
    ModifierCounter counter(m_table.LevelObject(level));
    EnumGeomPipeline(&counter, nodes[0]);
    if (counter.position > 0)
        ModifyCollapseStackTo(nodes, counter.position, FALSE);
}

BOOL ModifyTask::ModifyCollapseStackTo(INodeTab& nodes, int position, BOOL noWarning)
{
    std::vector<CollapsePair> pairs;
    for (int i = 0; i < nodes.Count(); ++i) {
        PositionFinder finder(position);
        if (!nodes[i])
            return FALSE;
        EnumGeomPipeline(&finder, nodes[i]);
        if (!finder.found)
            return FALSE;
        pairs.push_back({nodes[i], finder.found, finder.foundIndex});
    }
    if (pairs.empty())
        return FALSE;
    if (!noWarning && GetCollapseMessagePref()) {
        Modifier* top = pairs[0].derived->GetModifier(pairs[0].index);
        CStr name = StackObjectOwnName(top);
        if (name.Length() == 0 && top)
            name = top->GetObjectName();
        if (!ShowCollapseWarning(name.data()))
            return FALSE;
    }
    if (!ConfirmNodesEditable(nodes))
        return FALSE;
    for (const CollapsePair& pair : pairs)
        pair.derived->SetAFlag(kCollapseWorkMark);
    for (const CollapsePair& pair : pairs) {
        DerivedObject* derived = pair.derived;
        if (!derived->TestAFlag(kCollapseWorkMark))
            continue;
        derived->ClearAFlag(kCollapseWorkMark);
        CollapseDerivedObjectTo(pair.node, derived, pair.index);
        if (macroRecorder) {
            macroRecorder->FunctionCall("kivOps.CollapseNodeTo", 3, 0, mr_reftarg, pair.node, mr_int, position, mr_bool,
                                        noWarning ? 1 : 0);
            macroRecorder->EmitPending();
        }
    }
    // The list follows the restored objects on undo.
    if (theHold.Holding())
        theHold.Put(new StackRebuildRestore(this, kCollapseToUndo, true));
    TaskRebuildStack();
    return TRUE;
}

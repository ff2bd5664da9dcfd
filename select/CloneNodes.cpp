/*
 * Copies a set of nodes together with the groups, children and look-at partners that travel with
 * them, as one undo step. CloneNodeTable gathers the set, using a work flag on the source nodes as
 * its membership mark, and CloneNodesPass then clones, links, re-points, names and moves.
 * FinishClones applies the clone type through the same remap table. The hold is suspended during
 * all this, and the undo step consists of one CloneNodeRestore per clone, which takes the node out
 * of the scene and puts it back.
 */
#include <select/CloneNodes.h>

#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/Scene.h>
#include <scene/SceneStrings.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>

#include <orvane/Control.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/ids.h>

#include <baskel/Assert.h>

#include <unordered_set>
#include <vector>

namespace Cloning {

namespace {

// The program's cache: empty between calls.
NameCache& ProgramNameCache()
{
    static NameCache cache;
    return cache;
}

BaseNode* SceneRoot()
{
    Scene* scene = GetScene();
    return scene ? scene->GetRootNode() : nullptr;
}

// Visits the descendants, each parent before its children, but not the starting node itself. A
// child that is no BaseNode is skipped along with everything below it.
template <class Visit> void WalkTree(BaseNode* node, Visit& visit)
{
    for (int i = 0; i < node->NumChildren(); ++i) {
        BaseNode* child = AsBaseNode(node->ChildAt(i));
        if (!child)
            continue;
        visit(child);
        WalkTree(child, visit);
    }
}

void Append(INodeTab& tab, INode* node)
{
    tab.Append(1, &node);
}

// Appends the node if it is not taken yet, taking it.
void TakeNode(INodeTab& set, INode* node)
{
    // The flag answers whether the node is in the set without a search, so it has to be cleared on
    // the whole scene before a new set is gathered.
    if (!node || HasWorkFlag(node))
        return;
    node->SetAFlag(kCloneWorkFlag);
    Append(set, node);
}

// The children of `node`, recursively, before the node itself.
void AddNodeSubtree(INodeTab& set, INode* node)
{
    for (int i = 0; i < node->NumChildren(); ++i)
        AddNodeSubtree(set, node->ChildAt(i));
    TakeNode(set, node);
}

void AddNodeForCloning(INodeTab& set, INode* node, BOOL expandHierarchy)
{
    BaseNode* base = AsBaseNode(node);
    if (!base)
        return;
    // A member of a closed group brings its whole group.
    if ((base->m_flags & NODE_GROUP_MEMBER) && !(base->m_flags & NODE_GROUP_MEMBER_OPEN) && !base->IsSceneRoot()) {
        // Climbs to the nearest group head, which is the node itself if it heads a nested group.
        while (base->m_parent && !base->IsSceneRoot() && !(base->m_flags & NODE_GROUP_HEAD))
            base = base->m_parent;
    }
    if (base->IsSceneRoot())
        return;
    // A node already given keeps its place; its subtree is still walked.
    if ((base->m_flags & NODE_GROUP_HEAD) || expandHierarchy)
        AddNodeSubtree(set, base);
    else
        TakeNode(set, base);
}

// Adds the look-at partners of every node of the set (not of those added
// here).
void AddLookatPartners(INodeTab& set)
{
    // Taken before the loop because TakeNode makes the set grow.
    const int count = set.Count();
    for (int i = 0; i < count; ++i) {
        INode* node = set[i];
        // Works in both directions: a target brings the node that looks at it, and a node brings
        // its target. TakeNode ignores null and nodes already in the set.
        if (node->IsLookatTarget())
            TakeNode(set, node->GetLookatOwner());
        TakeNode(set, node->GetTarget());
    }
}

BaseNode* CloneParent(INode* clone)
{
    BaseNode* base = AsBaseNode(clone);
    return base ? base->m_parent : nullptr;
}

} // namespace

// ---- the pieces of a pass ----

void ClearWorkFlags()
{
    // CloneNodeTable leaves its flags on the sources when it returns. A flag left from that call
    // would make TakeNode pass over the node in the next one.
    BaseNode* root = SceneRoot();
    if (!root)
        return;
    auto clear = [](BaseNode* node) { node->ClearAFlag(kCloneWorkFlag); };
    clear(root);
    WalkTree(root, clear);
}

BOOL HasWorkFlag(INode* node)
{
    // Null counts as not flagged, so a parent pointer can be passed in unchecked.
    return node && node->TestAFlag(kCloneWorkFlag);
}

BOOL IsTarget(INode* node)
{
    return node && node->IsLookatTarget();
}

BOOL IsParentCloned(INode* source)
{
    // Valid once the set is complete, since the parent's flag may be set late in the gathering. A
    // node with a target answers no even if its parent is cloned too.
    return HasWorkFlag(source->GetParentNode()) && !source->GetTarget();
}

// Clones one node and records the pair in the remap table, from which RemapClones later redirects
// references. Returns null for a source that is not a Node. A target gets no name here, because
// its name depends on its owner's clone.
Node* CloneOne(INode* source, BOOL parentCloned, RemapDir& remap, NameCache& cache)
{
    Node* node = dynamic_cast<Node*>(AsBaseNode(source));
    if (!node)
        return nullptr;
    Node* clone = node->CloneNode(parentCloned, remap);
    if (!IsTarget(source)) {
        CStr name;
        NameCacheMakeUnique(cache, name, source->GetNodeName());
        // A plain rename: the clone's target is named after it once the
        // references point at the clones (NameTargetsAfterLookAt).
        clone->SetNodeNameRaw(name.data());
    }
    remap.AddEntry(node, clone);
    node->m_flags &= ~NODE_FOREGROUND;
    return clone;
}

void AttachClones(const INodeTab& sources, const INodeTab& clones)
{
    BaseNode* root = SceneRoot();
    if (!root)
        return;
    // Every clone enters the scene under the root first. The set lists children of a subtree
    // before their parents, so linking directly could meet a parent clone that is not in the scene
    // yet.
    for (int i = 0; i < clones.Count(); ++i) {
        BaseNode::AttachChildNode(root, AsBaseNode(clones[i]), TRUE);
        BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, clones[i]);
    }
    // The tables are read in parallel, clones[k] being the copy of sources[k]. With sources
    // {child, parent}, the child's parent is found at k = 1 and its clone goes under clones[1]. If
    // the parent was not cloned, the clone joins the source's own parent; under the root it stays
    // where it is.
    for (int i = 0; i < clones.Count() && i < sources.Count(); ++i) {
        BaseNode* parent = AsBaseNode(sources[i]->GetParentNode());
        if (HasWorkFlag(parent)) {
            int k = 0;
            while (k < sources.Count() && sources[k] != parent)
                ++k;
            DbgAssert(k < sources.Count());
            if (k < sources.Count() && k < clones.Count())
                parent = AsBaseNode(clones[k]);
        }
        if (parent && parent != root)
            BaseNode::AttachChildNode(parent, AsBaseNode(clones[i]), FALSE);
    }
}

void RemapClones(const INodeTab& clones, RemapDir& remap)
{
    for (int i = 0; i < clones.Count(); ++i) {
        if (Node* clone = dynamic_cast<Node*>(AsBaseNode(clones[i])))
            clone->RemapNodeRefs(remap);
    }
}

void NameTargetsAfterLookAt(const INodeTab& clones)
{
    for (int i = 0; i < clones.Count(); ++i) {
        INode* clone = clones[i];
        if (!IsTarget(clone))
            continue;
        // Must follow RemapClones, so that the owner is the clone with its new name. A target
        // without an owner keeps the name it has.
        INode* owner = clone->GetLookatOwner();
        if (!owner)
            continue;
        CStr name(owner->GetNodeName());
        name.Append(GetSceneString(IDS_NODE_TARGET_SUFFIX));
        clone->SetNodeNameRaw(name.data());
    }
}

void FinishClones(const INodeTab& clones, int cloneType, int controllerOption, BOOL firstPass, RemapDir& remap)
{
    // The work flag marks sources, so membership among the clones needs a set of its own.
    std::unordered_set<INode*> made;
    for (int i = 0; i < clones.Count(); ++i)
        made.insert(clones[i]);
    for (int i = 0; i < clones.Count(); ++i) {
        Node* clone = dynamic_cast<Node*>(AsBaseNode(clones[i]));
        if (!clone)
            continue;
        // The same rule as IsParentCloned, asked of the clones instead of the sources.
        const BOOL parentCloned = made.count(clone->GetParentNode()) && !clone->GetTarget();
        clone->ApplyCloneType(cloneType, controllerOption, parentCloned, remap, firstPass);
    }
    // The references are redirected again after the clone type has been applied, and the backpatch
    // comes last, when every clone has been through.
    RemapClones(clones, remap);
    remap.Backpatch();
}

// Shifts each clone once. With affect-children on, a moved parent carries the children that
// inherit its transform, so a clone with a cloned ancestor is left out; an offset of 10 would
// otherwise move it by 20. With it off, each clone is moved by itself.
void MoveClonesByOffset(const INodeTab& clones, const Point3& offset)
{
    const int affectChildren = GetModeServices().GetAffectChildren();
    const TimeValue t = CmdGetTime();
    std::unordered_set<INode*> made;
    for (int i = 0; i < clones.Count(); ++i)
        made.insert(clones[i]);
    for (int i = 0; i < clones.Count(); ++i) {
        INode* clone = clones[i];
        Control* control = clone->GetTMController();
        if (affectChildren && control && control->InheritsParentTransform()) {
            bool carried = false;
            // Looks at all ancestors, not just the parent, since an uncloned node may stand
            // between two clones.
            for (INode* up = clone->GetParentNode(); up && !carried; up = up->GetParentNode())
                carried = made.count(up) != 0;
            if (carried)
                continue;
        }
        clone->Move(t, Matrix3(), offset, FALSE, affectChildren, 0, FALSE);
    }
}

void PutCloneRestores(const INodeTab& clones)
{
    // Each record notes the parent the clone has now, which Redo uses, so this must run after
    // linking and while the hold is not suspended.
    for (int i = 0; i < clones.Count(); ++i)
        theHold.Put(new CloneNodeRestore(clones[i], CloneParent(clones[i])));
}

// Gathers the selection and its look-at partners, with selected[i] telling whether set[i] was
// itself selected. The caller must clear the work flags first.
void CollectSelectionSet(INodeTab& set, std::vector<bool>& selected)
{
    auto take = [&](INode* node, bool isSelected) {
        if (!node || HasWorkFlag(node))
            return;
        node->SetAFlag(kCloneWorkFlag);
        Append(set, node);
        selected.push_back(isSelected);
    };
    for (int i = 0; i < Selection::NodeSelGetCount(); ++i) {
        INode* node = Selection::NodeSelGetNode(i);
        take(node, true);
        if (node->IsLookatTarget()) {
            INode* owner = node->GetLookatOwner();
            // A partner that is selected too is left to its own turn in the loop, so that it is
            // entered as selected.
            if (owner && !owner->IsSelectedNode())
                take(owner, false);
        }
        INode* target = node->GetTarget();
        if (target && !target->IsSelectedNode() && target->IsLookatTarget())
            take(target, false);
    }
}

BOOL IsLight(INode* node)
{
    Object* object = node ? node->GetObjectRef() : nullptr;
    return object && object->SuperClassID() == LIGHT_CLASS_ID;
}

SceneRedrawOff::SceneRedrawOff()
{
    if (Scene* scene = GetScene()) {
        // The previous value is kept rather than assuming it was on, so guards can be nested.
        m_saved = scene->sceneActive;
        scene->sceneActive = 0;
    }
}

SceneRedrawOff::~SceneRedrawOff()
{
    if (Scene* scene = GetScene())
        scene->sceneActive = m_saved;
}

// ---- the engine ----

namespace {

// One pass over the widened set: the clones named, linked, re-pointed and
// moved.  The redraw flag is off and the hold suspended for the pass.
void CloneNodesPass(NameCache& cache, const INodeTab& sources, INodeTab& clones, const Point3& offset, RemapDir& remap)
{
    SceneRedrawOff redrawOff;
    theHold.Suspend();
    // A local guard resumes the hold on every way out. Declared after redrawOff, it is destroyed
    // first, so the hold resumes before the redraw flag returns.
    struct Resume {
        ~Resume() { theHold.Resume(); }
    } resume;
    // The cache must know the scene's names before CloneOne asks it for unique ones.
    NameCacheFillFrom(GetScene(), cache);
    for (int i = 0; i < sources.Count(); ++i) {
        Node* clone = CloneOne(sources[i], IsParentCloned(sources[i]), remap, cache);
        if (clone)
            Append(clones, clone);
    }
    AttachClones(sources, clones);
    RemapClones(clones, remap);
    NameTargetsAfterLookAt(clones);
    // Moving comes after linking, because MoveClonesByOffset follows the clones' new parents.
    MoveClonesByOffset(clones, offset);
    remap.Backpatch();
}

} // namespace

// Clones the given nodes and what travels with them, then reports the widened set in actualNodes
// and the copies in newNodes, either of which may be null. Returns TRUE even when there was
// nothing to clone.
BOOL CloneNodeTable(NameCache& cache, INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType,
                    INodeTab* actualNodes, INodeTab* newNodes)
{
    DestroyNameCache(cache);
    ClearWorkFlags();
    // The given nodes first, each once; then what travels with them.
    INodeTab set;
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] && !nodes[i]->IsRootNode())
            TakeNode(set, nodes[i]);
    }
    for (int i = 0; i < nodes.Count(); ++i)
        AddNodeForCloning(set, nodes[i], expandHierarchy);
    AddLookatPartners(set);
    BOOL anyLight = FALSE;
    for (int i = 0; i < set.Count(); ++i)
        anyLight = anyLight || IsLight(set[i]);
    // The input table is not used past this point, so the caller may pass the same table for both.
    if (actualNodes) {
        actualNodes->ZeroCount();
        for (int i = 0; i < set.Count(); ++i)
            Append(*actualNodes, set[i]);
    }

    TaskEndEditing();
    theHold.Begin();
    theHold.EnableUndo();
    RemapDir* remap = NewRemapDir(FALSE);
    INodeTab clones;
    CloneNodesPass(cache, set, clones, offset, *remap);
    // Suspended again, as the pass resumed the hold on leaving. Only the records put after the
    // Resume below make up the undo step.
    theHold.Suspend();
    FinishClones(clones, cloneType, 0, TRUE, *remap);
    theHold.Resume();
    PutCloneRestores(clones);
    // The remap table is needed by both the pass and FinishClones, so it is deleted after the two.
    remap->DeleteThis();
    theHold.Accept(kCloneUndoNameId);
    TaskBeginEditing();

    if (newNodes) {
        newNodes->ZeroCount();
        for (int i = 0; i < clones.Count(); ++i)
            Append(*newNodes, clones[i]);
    }
    if (anyLight)
        ResetSceneLightList();
    DestroyNameCache(cache);
    return TRUE;
}

BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab* actualNodes,
                  INodeTab* newNodes)
{
    return CloneNodeTable(ProgramNameCache(), nodes, offset, expandHierarchy, cloneType, actualNodes, newNodes);
}

} // namespace Cloning

// ---- CloneNodeRestore ----

CloneNodeRestore::CloneNodeRestore(INode* node, INode* parent) : m_node(AsBaseNode(node)), m_parent(AsBaseNode(parent))
{
}

// The held pointer is set between Restore and Redo. If the clone is in the scene when the record
// goes, it is left alone.
CloneNodeRestore::~CloneNodeRestore()
{
    // Out of the scene for good: the record is the node's last owner.
    if (!m_held)
        return;
    m_held->DeleteMe();
    m_held->ReleaseHoldLock();
}

void CloneNodeRestore::Restore(int)
{
    // A second undo without a redo in between does nothing, so the lock is taken once.
    if (!m_node || m_held)
        return;
    // Held out of the scene, the node stays alive while the record holds
    // it, whoever lets go of it meanwhile.
    m_held = m_node;
    m_held->AddHoldLock();
    m_node->SetAFlag(A_IS_DELETED);
    // Done while the node is still linked into the scene, ahead of the detach.
    m_node->InvalidateNodeRect(CmdGetTime(), FALSE, kAllViewports);
    BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, m_node);
    if (BaseNode* parent = m_node->m_parent)
        parent->DetachChild(m_node);
    BroadcastNotification(NOTIFY_SCENE_POST_DELETED_NODE, nullptr);
    m_node->NotifyNodeDeleted();
}

void CloneNodeRestore::Redo()
{
    if (!m_held)
        return;
    // Goes back under the parent recorded at creation, since the undo detached the node from its
    // tree.
    if (m_parent)
        m_parent->AddChild(m_node, -1);
    m_node->InvalidateSubtreeTransforms();
    m_node->ClearAFlag(A_IS_DELETED);
    BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, m_node);
    m_node->MarkNodeForRedraw(kAllViewports);
    // The node is back in the scene before the lock is released, and with the pointer cleared the
    // destructor will no longer delete it.
    m_held = nullptr;
    m_node->ReleaseHoldLock();
}

void CloneNodeRestore::Description(CStr& text)
{
    if (!m_node) {
        text = "CreateNodeRestore: NULL PTR";
        return;
    }
    text.printf("CreateNodeRestore: %s", m_node->GetNodeName());
}

// The node tree: linking (with loop protection and an optional keep-the-
// world-position rule), unlinking, deleting nodes and subtrees, and the
// walks over a subtree.  Every change a user can undo records a
// NodeRestore or an AttachRestore while theHold is holding.
//
// Invariants: a node is listed at most once in its parent's children; its
// parent is null exactly while it is in no children table; a root has no
// parent; a node is never its own descendant.
#include <scene/BaseNode.h>
#include <scene/NodeBones.h>
#include <scene/NodeNameIndex.h>
#include <scene/LightRefs.h>
#include <scene/NodeRestores.h>
#include <orvane/NodeSaveEnum.h>
#include <scene/Scene.h>

#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/AppServices.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>

#include <baskel/Assert.h>

#include <algorithm>
#include <vector>

namespace {

// Class filter of the hierarchy-changed message: every dependent but the
// scene's own bookkeeping classes.
constexpr SClass_ID kHierarchyMessageFilter = 0xFFFFFF00;

BaseNode* SceneRootNode()
{
    Scene* scene = GetScene();
    return scene ? scene->GetRootNode() : nullptr;
}

// From the newest child back: the children taken away most often (the
// undo of a creation, a clone or a merge) are the ones added last, so
// taking thousands away one by one does not walk the list each time.
int IndexOfChild(BaseNode* parent, BaseNode* child)
{
    for (int i = parent->m_children.Count() - 1; i >= 0; --i) {
        if (parent->m_children[i] == child)
            return i;
    }
    return -1;
}

// Removes child from parent's table without the notices DetachChild sends.
void RemoveFromChildren(BaseNode* parent, BaseNode* child)
{
    int index = IndexOfChild(parent, child);
    if (index >= 0) {
        NameIndexChildRemoved(parent, child);
        parent->m_children.Delete(index, 1);
        --child->m_listings;
    }
}

// Step 8 of a keep-position link: re-express the child under its new
// parent so its world transform does not move.  Neither animation keys nor
// undo records come of it; undo relinks the same way.
void KeepWorldPosition(BaseNode* parent, BaseNode* child, TimeValue t, const Matrix3& oldParentTM,
                       const Matrix3& childTM)
{
    SuspendAnimate();
    theHold.Suspend();
    Matrix3 newParentTM = parent->GetNodeTMCachedValid(t, nullptr);
    Control* control = child->m_tmControl;
    BOOL changed = control && control->ChangeParents(t, oldParentTM, newParentTM, childTM);
    if (!changed)
        child->SetWorldTransform(t, childTM);
    theHold.Resume();
    ResumeAnimate();
}

} // namespace

int BaseNode::CountChildren()
{
    return m_children.Count();
}

INode* BaseNode::ChildAt(int i)
{
    if (i < 0 || i >= m_children.Count()) {
        DbgAssert(i >= 0 && i < m_children.Count());
        return nullptr;
    }
    return m_children[i];
}

void BaseNode::AddChild(BaseNode* child, int index)
{
    // Whatever its parent field says, a node some table lists may be in
    // this one already; one that none lists (every new node, every node
    // of a scene being read) is not, so a parent given thousands of
    // children one at a time does not look through its list for each.
    if (!child || (child->m_listings > 0 && IsDirectChild(child)))
        return;
    // The list's room grows with it, so that it is not copied whole for
    // every child added.
    const int room = m_children.Count() / 2;
    if (index < 0 || index > m_children.Count())
        m_children.Append(1, &child, room);
    else
        m_children.Insert(index, 1, &child, room);
    ++child->m_listings;
    child->m_parent = this;
    NameIndexChildAdded(this, child);
    child->InvalidateSubtreeTransforms();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_LINK);
}

void BaseNode::DetachChild(BaseNode* child)
{
    if (!child)
        return;
    RemoveFromChildren(this, child);
    child->m_parent = nullptr;
    child->InvalidateSubtreeTransforms();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_LINK);
}

void BaseNode::LinkChild(INode* child, BOOL keepPos)
{
    AttachChildNode(this, AsBaseNode(child), keepPos);
}

void BaseNode::LinkToSceneRoot(TimeValue, BOOL keepPos)
{
    BaseNode* root = SceneRootNode();
    if (root && m_parent != root)
        AttachChildNode(root, this, keepPos);
}

void BaseNode::AttachChildNode(BaseNode* parent, BaseNode* child, BOOL keepPos)
{
    // A root heads its own tree and is never linked under anything.
    if (!parent || !child || child->IsSceneRoot())
        return;
    TimeValue t = CmdGetTime();
    bool hasBones = ::HasBoneData(child);
    if (parent == child) {
        ShowLinkLoopMessage();
        return;
    }
    if (parent->IsDescendantOf(child)) {
        // Linking a node under its own child first moves that child up to
        // the root; anything deeper would close a loop.
        if (!child->IsDirectChild(parent)) {
            ShowLinkLoopMessage();
            return;
        }
        parent->LinkToSceneRoot(t, keepPos);
    }
    if (!parent->TestForLoop(FOREVER, child)) {
        ShowLinkLoopMessage();
        return;
    }
    if (child->NotifyDependents(FOREVER, reinterpret_cast<PartID>(parent), REFMSG_LINK_CHECK, NOTIFY_ALL, TRUE) !=
        REF_SUCCEED) {
        ShowLinkLoopMessage();
        return;
    }

    BaseNode* oldParent = child->m_parent;
    Matrix3 childTM;
    Matrix3 oldParentTM;
    if (keepPos && oldParent) {
        childTM = child->GetNodeTMCachedValid(t, nullptr);
        oldParentTM = oldParent->GetNodeTMCachedValid(t, nullptr);
    }
    if (oldParent) {
        BroadcastNotification(NOTIFY_NODE_UNLINKED, child);
        RemoveFromChildren(oldParent, child);
        child->m_parent = nullptr;
        oldParent->NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_LINK);
        if (hasBones)
            ::UpdateBones(oldParent, t);
    }
    parent->AddChild(child, -1);
    if (keepPos && oldParent)
        KeepWorldPosition(parent, child, t, oldParentTM, childTM);
    if (theHold.Holding())
        theHold.Put(new AttachRestore(keepPos, child, oldParent, parent));
    BroadcastNotification(NOTIFY_NODE_LINKED, child);
    if (keepPos && hasBones)
        ::UpdateBones(parent, t);
}

BOOL BaseNode::IsDescendantOf(BaseNode* node)
{
    if (!node)
        return FALSE;
    for (BaseNode* up = m_parent; up; up = up->m_parent) {
        if (up == node)
            return TRUE;
    }
    return FALSE;
}

BOOL BaseNode::IsDirectChild(BaseNode* node)
{
    return node && IndexOfChild(this, node) >= 0;
}

BOOL BaseNode::MoveChildUp(int index)
{
    if (index <= 0 || index >= m_children.Count())
        return FALSE;
    std::swap(m_children[index], m_children[index - 1]);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    return TRUE;
}

BOOL BaseNode::MoveChildDown(int index)
{
    return index >= 0 && MoveChildUp(index + 1);
}

BOOL BaseNode::HasSelectedAncestor()
{
    for (BaseNode* up = m_parent; up; up = up->m_parent) {
        if (up->IsSelectedNode())
            return TRUE;
    }
    return FALSE;
}

void BaseNode::RemoveNode(TimeValue t, BOOL keepChildPosition)
{
    BaseNode* parent = m_parent;
    if (parent) {
        InvalidateNodeRect(t, FALSE, kAllViewports);
        if (m_flags & NODE_GROUP_MEMBER)
            InvalidateGroupBoxes(this);
    }
    for (int i = m_children.Count() - 1; i >= 0; --i) {
        BaseNode* child = m_children[i];
        if (!keepChildPosition)
            child->InvalidateNodeRect(t, FALSE, kAllViewports);
        child->LinkToSceneRoot(t, keepChildPosition);
    }
    int childIndex = -1;
    if (parent) {
        childIndex = IndexOfChild(parent, this);
        if (::HasBoneData(parent))
            ::ResetBoneStretch(parent, t);
        BroadcastNotification(NOTIFY_NODE_UNLINKED, this);
        parent->DetachChild(this);
    }
    if (m_cachedSuperClass == LIGHT_CLASS_ID)
        SetLightListChanged();
    if (m_object)
        m_object->TargetNotify(REFMSG_TARGET_DELETED, this);
    if (!theHold.Holding()) {
        DeleteThis();
        return;
    }
    DeleteAllRefs();
    theHold.Put(new NodeRestore(this, parent, childIndex));
    if (parent)
        ::UpdateBones(parent, t);
}

void BaseNode::DeleteNodeTree(TimeValue t, BOOL detach, BOOL damage)
{
    if (damage)
        InvalidateNodeRect(t, FALSE, kAllViewports);
    // A deleted subtree's names leave the index once, at its top: below it
    // each node still names its parent while it goes, though its parent no
    // longer lists it.
    static std::vector<BaseNode*> s_leaving;
    const bool leftAlready = std::find(s_leaving.begin(), s_leaving.end(), this) != s_leaving.end();
    for (int i = m_children.Count() - 1; i >= 0; --i) {
        BaseNode* child = m_children[i];
        if (!leftAlready)
            NameIndexChildRemoved(this, child);
        m_children.Delete(i, 1);
        --child->m_listings;
        struct Leaving {
            explicit Leaving(BaseNode* node) { s_leaving.push_back(node); }
            ~Leaving() { s_leaving.pop_back(); }
        } leaving(child);
        child->DeleteNodeTree(t, FALSE, damage);
    }
    if (detach && m_parent)
        m_parent->DetachChild(this);
    m_parent = nullptr;
    // No undo brings the node back: whatever refers to it (the scene's
    // light list, an xref scene placed under it, a panel showing it) hears
    // that it is deleted while it can still look at it, before its
    // reference goes.  A dependent that drops its reference as it hears
    // (a named selection set) must not leave the node without dependents
    // and so delete it here: it is deleted once, below.
    const BOOL locked = TestAFlag(A_LOCK_TARGET);
    SetAFlag(A_LOCK_TARGET);
    theHold.Suspend();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED, NOTIFY_ALL, FALSE);
    theHold.Resume();
    if (!locked)
        ClearAFlag(A_LOCK_TARGET);
    DeleteThis();
}

int BaseNode::EnumNodeTree(ITreeEnumProc* proc)
{
    return EnumNodeTreeFlags(proc, 0);
}

int BaseNode::EnumNodeTreeFlags(ITreeEnumProc* proc, int flags)
{
    if (!proc)
        return FALSE;
    switch (proc->callback(this)) {
    case TREE_ABORT:
        return TRUE;
    case TREE_IGNORECHILDREN:
        return FALSE;
    default:
        break;
    }
    for (int i = 0; i < m_children.Count(); ++i) {
        if (m_children[i]->EnumNodeTreeFlags(proc, flags))
            return TRUE;
    }
    return FALSE;
}

void BaseNode::EvaluateNodeTree(TimeValue t)
{
    if (!m_worldStateValid.InInterval(t))
        MarkNodeForRedraw(kAllViewports);
    EvalNodeForDisplay(t);
    for (int i = 0; i < m_children.Count(); ++i)
        m_children[i]->EvaluateNodeTree(t);
}

namespace {
// The lines of a node its save walk reads.
constexpr size_t kSaveEnumCacheLine = 64;
constexpr size_t kSaveEnumPrefetchBytes = 576;
} // namespace

void BaseNode::SaveEnum(void* saveEnum, BOOL isNodeCall)
{
    NodeSaveEnumProc* proc = static_cast<NodeSaveEnumProc*>(saveEnum);
    if (!proc || (!isNodeCall && !IsSceneRoot()))
        return;
    bool offered = IsSceneRoot() || !IsSaveMarkedOnly() || (m_flags2 & NODE2_SAVE_MARKED);
    if (offered) {
        if (proc->BeginNode(this))
            return;
        for (int i = 0; i < NumRefs(); ++i) {
            ReferenceTarget* ref = GetReference(i);
            if (ref)
                ref->SaveEnum(saveEnum, FALSE);
        }
        proc->Proc(this);
    }
    // A large save's walk reads each child here first: their lines are
    // asked for together, so that the misses overlap.
    for (int i = 0; i < m_children.Count(); ++i) {
        const char* at = reinterpret_cast<const char*>(m_children[i]);
        for (size_t line = 0; line < kSaveEnumPrefetchBytes; line += kSaveEnumCacheLine)
            __builtin_prefetch(at + line);
    }
    for (int i = 0; i < m_children.Count(); ++i)
        m_children[i]->SaveEnum(saveEnum, TRUE);
}

void BaseNode::InvalidateSubtreeTransforms()
{
    if (TestAFlag(A_IS_DELETED))
        return;
    InvalidateNodeTM();
    for (int i = 0; i < m_children.Count(); ++i)
        m_children[i]->InvalidateSubtreeTransforms();
}

void BaseNode::InvalidateTreeWorldState()
{
    if (!m_worldStateValid.Empty())
        InvalidateNodeRect(CmdGetTime(), TRUE, kAllViewports);
    m_worldStateValid = NEVER;
    for (int i = 0; i < m_children.Count(); ++i) {
        BaseNode* child = m_children[i];
        if (child->m_flags2 & NODE2_INHERIT_VIS)
            child->InvalidateTreeWorldState();
    }
}

void BaseNode::NotifyAncestors()
{
    for (BaseNode* node = this; node && !node->IsSceneRoot(); node = node->m_parent)
        node->NotifyDependents(FOREVER, PART_NONE, REFMSG_HIERARCHY_CHANGED, kHierarchyMessageFilter);
    Scene* scene = GetScene();
    if (scene)
        scene->NotifyDependents(FOREVER, PART_NONE, REFMSG_HIERARCHY_CHANGED, kHierarchyMessageFilter);
}

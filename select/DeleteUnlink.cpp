// Delete and Unlink of the selection.
#include <select/SelectCommands.h>

#include <select/Groups.h>
#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/NodeBones.h>
#include <scene/NodeGroups.h>
#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>

#include <algorithm>
#include <vector>

namespace {

// Deletes or unlinks the selected nodes, each as one undo step. Delete first gathers the selection
// with its look-at partners and any group heads left empty, then orders that table children first,
// marks it, optionally detaches the children, and deletes node by node between notifications. The
// steps share two temporary marks, the work mark for ordering and the delete mark for detaching,
// so their order matters. Unlink skips members of closed groups and detaches the rest from their
// parents.
constexpr int IDS_UNLINK = 10002;
constexpr int IDS_DELETE = 10003;

// The temporary mark of a node being deleted (its animatable flag word).
constexpr DWORD kDeleteMark = A_WORK3;

// RedrawViews' kind for a plain redraw of every view.
constexpr int kDeleteUnlinkRedrawAllViews = 2;

// The look-at target object.
const Class_ID kTargetObjectClass(0x1020, 0);

bool DeleteUnlinkInTable(const Tab<INode*>& nodes, INode* node)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] == node)
            return true;
    }
    return false;
}

// Ignores null and nodes already present, so callers can add partners freely and no node is
// deleted twice.
void DeleteUnlinkAppendOnce(Tab<INode*>& nodes, INode* node)
{
    if (node && !DeleteUnlinkInTable(nodes, node))
        nodes.Append(1, &node);
}

bool IsTargetObjectNode(INode* node)
{
    Object* object = node ? node->EvalWorldState(CmdGetTime()).obj : nullptr;
    return object && object->ClassID() == kTargetObjectClass;
}

class ClearDeleteMarks : public SceneNodeCallback {
  public:
    int Proc(INode* node) override
    {
        node->ClearAFlag(kDeleteMark);
        return 0;
    }
};

// Counts the ancestors below the scene root: a node directly under the root has depth 0, its child
// 1.
int DepthOf(INode* node)
{
    int depth = 0;
    for (INode* up = node->GetParentNode(); up && !up->IsRootNode(); up = up->GetParentNode())
        ++depth;
    return depth;
}

// Step 5: the work mark says "goes with its parent or an emptied group";
// heads left without members join the list.
void MarkAndAddEmptiedHeads(Tab<INode*>& deleted)
{
    // Heads are gathered apart and appended after the loop, so the table does not grow while it is
    // walked.
    Tab<INode*> emptiedHeads;
    for (int i = 0; i < deleted.Count(); ++i) {
        INode* node = deleted[i];
        INode* parent = node->GetParentNode();
        Selection::SetWorkMark(node, false);
        if (!parent || parent->IsRootNode())
            continue;
        if (DeleteUnlinkInTable(deleted, parent)) {
            Selection::SetWorkMark(node, true);
            continue;
        }
        if (!Selection::IsGroupHead(parent))
            continue;
        // Only group members count as left. With members A and B, deleting both empties the head;
        // deleting A alone finds B and keeps it.
        bool memberLeft = false;
        for (int c = 0; c < parent->NumberOfChildren() && !memberLeft; ++c) {
            INode* child = parent->GetChildNode(c);
            memberLeft = Selection::IsGroupMember(child) && !DeleteUnlinkInTable(deleted, child);
        }
        if (!memberLeft) {
            DeleteUnlinkAppendOnce(emptiedHeads, parent);
            Selection::SetWorkMark(parent, false);
            Selection::SetWorkMark(node, true);
        }
    }
    for (int i = 0; i < emptiedHeads.Count(); ++i)
        DeleteUnlinkAppendOnce(deleted, emptiedHeads[i]);
}

} // namespace

namespace Selection {

void SortForDelete(Tab<INode*>& nodes)
{
    struct Entry {
        INode* node;
        int depth;
        bool marked;
    };
    std::vector<Entry> entries;
    // Depth and mark are read once per node up front, so comparisons need not walk the parent
    // chain again.
    for (int i = 0; i < nodes.Count(); ++i)
        entries.push_back({nodes[i], DepthOf(nodes[i]), HasWorkMark(nodes[i])});
    // A strict weak order: a deeper node can never be an ancestor, so every
    // node still precedes its ancestors.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        // Deeper nodes come first, so depths 0, 2, 1 become 2, 1, 0. At equal depth marked nodes
        // lead, and other ties keep their order.
        if (x.depth != y.depth)
            return x.depth > y.depth;
        return x.marked && !y.marked;
    });
    for (int i = 0; i < nodes.Count(); ++i)
        nodes[i] = entries[static_cast<size_t>(i)].node;
}

void DeleteSelection(int keepChildPos, int expandRelated)
{
    ClearDeleteMarks clearMarks;
    EnumSceneNodes(&clearMarks, 1, 0);
    // The step opens before the selection is widened or cleared, so those changes fall inside it
    // too.
    theHold.Begin();
    if (expandRelated)
        SelectRelatedNodes(1, 0);

    Tab<INode*> deselect;
    Tab<INode*> deleted;
    for (int i = Selection::NodeSelGetCount() - 1; i >= 0; --i) {
        INode* node = Selection::NodeSelGetNode(i);
        deselect.Append(1, &node);
        DeleteUnlinkAppendOnce(deleted, node);
        if (node->IsLookatTarget()) {
            INode* owner = node->GetLookatOwner();
            if (owner && !owner->IsSelectedNode())
                DeleteUnlinkAppendOnce(deleted, owner);
        }
        INode* target = node->GetTarget();
        // A target goes along only if its object is the dedicated target object; an ordinary node
        // being looked at stays in the scene.
        if (target && !target->IsSelectedNode() && IsTargetObjectNode(target))
            DeleteUnlinkAppendOnce(deleted, target);
    }
    Selection::DeselectNodes(deselect, 0, 1, 1, 1);

    MarkAndAddEmptiedHeads(deleted);
    SortForDelete(deleted);

    // Every node is marked before any child is detached, because the detach pass tests the
    // children's marks.
    for (int i = 0; i < deleted.Count(); ++i) {
        INode* node = deleted[i];
        node->SetAFlag(A_IS_DELETED);
        node->SetAFlag(kDeleteMark);
        if (IsGroupHead(node) || IsGroupMember(node)) {
            if (BaseNode* base = AsBaseNode(node))
                SetChildrenGroupMemberOpen(base, FALSE);
        }
    }
    const TimeValue t = CmdGetTime();
    if (keepChildPos) {
        for (int i = 0; i < deleted.Count(); ++i) {
            INode* node = deleted[i];
            // Walks backwards so that a child leaving the list does not shift those still to be
            // visited.
            for (int c = node->NumberOfChildren() - 1; c >= 0; --c) {
                INode* child = node->GetChildNode(c);
                // The second argument is true for a child that survives and false for one that is
                // being deleted itself.
                child->Detach(t, !child->TestAFlag(kDeleteMark));
            }
        }
    }

    BroadcastNotification(NOTIFY_SEL_NODES_PRE_DELETE, &deleted);
    for (int i = 0; i < deleted.Count(); ++i) {
        INode* node = deleted[i];
        // Both temporary marks come off before the node is deleted; A_IS_DELETED stays set.
        SetWorkMark(node, false);
        node->ClearAFlag(kDeleteMark);
        BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, node);
        node->Delete(t, keepChildPos);
        BroadcastNotification(NOTIFY_SCENE_POST_DELETED_NODE, node);
    }
    BroadcastNotification(NOTIFY_SEL_NODES_POST_DELETE, &deleted);

    NotifySelectionChanged();
    theHold.Accept(IDS_DELETE);
    GetSelectionSet()->NotifySelectionDependents(REFMSG_AFTER_DELETE);
}

void UnlinkSelection()
{
    theHold.Begin();
    Tab<INode*> nodes;
    for (int i = 0; i < Selection::NodeSelGetCount(); ++i) {
        INode* node = Selection::NodeSelGetNode(i);
        // Members of closed groups are left linked, so a closed group is not pulled apart.
        if (!IsClosedGroupMember(node))
            nodes.Append(1, &node);
    }
    const TimeValue t = CmdGetTime();
    CmdFlashNodes(t, nodes);
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        BaseNode* parent = AsBaseNode(node->GetParentNode());
        // Bones are updated while the node is still linked under this parent, before the detach
        // below.
        if (parent && HasBoneData(parent))
            UpdateBones(parent, t);
        if (BaseNode* base = AsBaseNode(node))
            SetGroupMemberOpen(base, FALSE);
        node->Detach(t, TRUE);
    }
    RedrawViews(t, kDeleteUnlinkRedrawAllViews);
    theHold.Accept(IDS_UNLINK);
}

} // namespace Selection

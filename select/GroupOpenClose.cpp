// Ungroup, Explode, Open, Close and Detach: each changes the group bits of
// the heads and members it finds from the table, relinks and deletes heads
// as needed, as one undo step.
#include <select/GroupCommands.h>

#include <select/Groups.h>
#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/NodeGroups.h>
#include <scene/Redraw.h>
#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

#include <vector>

namespace {

// Changes group state by rewriting the group bits of heads and members. Open, Ungroup and Explode
// share GroupOpenUngroup, which collects the closed heads of the table and then opens or dissolves
// them. Close works the other way, finding the open heads to close and clearing open bits
// downwards from each. Detach unlinks open members from their groups and deletes a head left
// without children. Each command collects its nodes before beginning the hold, because the changes
// alter the very bits and links the search depends on.
constexpr int IDS_OPEN_UNDO = 10021;
constexpr int IDS_CLOSE_UNDO = 10022;
constexpr int IDS_UNGROUP_UNDO = 10023;
constexpr int IDS_EXPLODE_UNDO = 10024;
constexpr int IDS_DETACH_UNDO = 10026;
constexpr int IDS_NO_OPEN_HEAD_TEXT = 10186;
constexpr int IDS_NO_OPEN_HEAD_CAPTION = 10187;
constexpr int kOpenCloseRedrawAll = 2;
constexpr DWORD kOpenCloseHeadBits = NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;
constexpr DWORD kOpenCloseMemberBits = NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;

enum class GroupAction { kUngroup, kExplode, kOpen };

// `code` must hold group bits only, since it is ORed in unmasked; the previous code goes to the
// restore record.
void SetOpenCloseCode(BaseNode* node, DWORD code)
{
    const DWORD oldCode = GetGroupCode(node);
    node->m_flags = (node->m_flags & ~NODE_GROUP_BITS) | code;
    PutGroupCodeRestore(node, oldCode);
}

bool ContainsNode(const std::vector<INode*>& nodes, INode* node)
{
    for (INode* at : nodes) {
        if (at == node)
            return true;
    }
    return false;
}

// Whether `node` lies inside another of the collected heads.
bool InsideCollected(INode* node, const std::vector<INode*>& heads)
{
    // Climbs only while the current node is a group member, so a plain link to a collected head's
    // hierarchy does not count as being inside its group.
    for (INode* at = node; at && Selection::IsGroupMember(at);) {
        at = at->GetParentNode();
        if (ContainsNode(heads, at))
            return true;
    }
    return false;
}

// Every child member of the node, and further down through members that
// are no heads, gets the open-member bit (open) or loses both member bits.
void OpenOrFreeMembers(INode* node, bool open)
{
    // A nested head is changed itself but not entered. Opening A, which holds a mesh and group B,
    // marks the mesh and B as open members, while B's own members stay closed. A child that is no
    // member is skipped along with its subtree.
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        BaseNode* base = AsBaseNode(child);
        if (!base || !Selection::IsGroupMember(child))
            continue;
        SetOpenCloseCode(base, open ? GetGroupCode(base) | NODE_GROUP_MEMBER_OPEN
                                    : GetGroupCode(base) & ~kOpenCloseMemberBits);
        if (!Selection::IsGroupHead(child))
            OpenOrFreeMembers(child, open);
    }
}

void OpenHead(BaseNode* head)
{
    OpenOrFreeMembers(head, true);
    SetOpenCloseCode(head, GetGroupCode(head) | NODE_GROUP_HEAD_OPEN);
    head->MarkNodeForRedraw(kAllViewports);
}

void DissolveHead(BaseNode* head)
{
    const TimeValue t = CmdGetTime();
    // Members of a top-level head become free. Those of a nested head stay members, because they
    // pass to the surrounding group below.
    if (!Selection::IsGroupMember(head))
        OpenOrFreeMembers(head, false);
    INode* parent = head->GetParentNode();
    if (parent && head->NumberOfChildren() > 0) {
        // The children take over the head's own open-member bit, matching the group they move
        // into: open members if the head was one, otherwise without that bit.
        const DWORD openMember = GetGroupCode(head) & NODE_GROUP_MEMBER_OPEN;
        // Child 0 is taken each time because relinking removes it from the head's list; a rising
        // index would skip nodes.
        while (head->NumberOfChildren() > 0) {
            BaseNode* child = AsBaseNode(head->GetChildNode(0));
            SetOpenCloseCode(child, (GetGroupCode(child) & ~NODE_GROUP_MEMBER_OPEN) | openMember);
            BaseNode::AttachChildNode(AsBaseNode(parent), child, TRUE);
        }
    }
    // The group bits are off only while DeselectNode runs, so that call sees the head as a plain
    // node. They are put back directly, without a restore record, as the net change is nil.
    const DWORD code = GetGroupCode(head);
    head->m_flags &= ~NODE_GROUP_BITS;
    Selection::DeselectNode(head, 0, 1, 1);
    head->m_flags |= code;
    head->MarkNodeForRedraw(GetViewportRedrawMask());
    head->Delete(t, TRUE);
}

void GroupOpenUngroup(Tab<INode*>& nodes, GroupAction action, bool clearSelection)
{
    std::vector<INode*> heads;
    for (int i = 0; i < nodes.Count(); ++i) {
        if (Selection::IsClosedGroupHead(nodes[i]) && !ContainsNode(heads, nodes[i])) {
            // Clears any mark left from earlier use, which would otherwise make the main loop skip
            // this head.
            Selection::SetWorkMark(nodes[i], false);
            heads.push_back(nodes[i]);
        }
    }
    if (heads.empty())
        return;
    // Open and Ungroup act on the outermost collected heads only. With A and the nested B both in
    // the table, Ungroup dissolves A and keeps B as a group, while Explode dissolves both, in
    // either order.
    if (action != GroupAction::kExplode) {
        for (INode* head : heads) {
            if (InsideCollected(head, heads))
                Selection::SetWorkMark(head, true);
        }
    }
    theHold.Begin();
    for (INode* head : heads) {
        if (Selection::HasWorkMark(head)) {
            // Skipped heads give up their mark here, so none is left behind.
            Selection::SetWorkMark(head, false);
            continue;
        }
        if (action == GroupAction::kOpen)
            OpenHead(AsBaseNode(head));
        else
            DissolveHead(AsBaseNode(head));
    }
    if (action == GroupAction::kOpen && clearSelection)
        Selection::ClearSelection(1, 0, 1);
    const int label = action == GroupAction::kOpen      ? IDS_OPEN_UNDO
                      : action == GroupAction::kUngroup ? IDS_UNGROUP_UNDO
                                                        : IDS_EXPLODE_UNDO;
    theHold.Accept(getResMgr()->getString(label));
    RedrawViews(CmdGetTime(), kOpenCloseRedrawAll);
}

// Closes an open head and everything open below it; the touched nodes
// gather in `touched`.
void CloseGroupNode(INode* node, std::vector<INode*>& touched, bool topLevel)
{
    BaseNode* base = AsBaseNode(node);
    if (!base)
        return;
    // The descent ends at a node with neither open bit, so a closed subgroup's contents are not
    // visited. This also makes it harmless to reach a head that an enclosing head has already
    // closed.
    const DWORD code = GetGroupCode(base);
    if (!(code & (NODE_GROUP_HEAD_OPEN | NODE_GROUP_MEMBER_OPEN)))
        return;
    touched.push_back(node);
    DWORD closed = code;
    if (code & NODE_GROUP_HEAD_OPEN) {
        closed &= ~NODE_GROUP_HEAD_OPEN;
        base->MarkNodeForRedraw(kAllViewports);
    }
    // The head being closed keeps its open-member bit, since the group around it may stay open.
    // Closing A inside open group O clears only A's head bit; an open head nested in A loses both
    // open bits.
    if (!topLevel)
        closed &= ~NODE_GROUP_MEMBER_OPEN;
    SetOpenCloseCode(base, closed);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        CloseGroupNode(node->GetChildNode(i), touched, false);
}

// Starts at the parent, so a node that is itself an open head is never its own answer; null when
// no open head lies below the root.
INode* OpenHeadAbove(INode* node)
{
    for (INode* at = node->GetParentNode(); at && !at->IsRootNode(); at = at->GetParentNode()) {
        if (Selection::IsOpenGroupHead(at))
            return at;
    }
    return nullptr;
}

HWND OpenCloseMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

} // namespace

namespace Selection {

void UngroupNodes(Tab<INode*>& nodes)
{
    GroupOpenUngroup(nodes, GroupAction::kUngroup, false);
}

void ExplodeNodes(Tab<INode*>& nodes)
{
    GroupOpenUngroup(nodes, GroupAction::kExplode, false);
}

void OpenGroupNodes(Tab<INode*>& nodes, bool clearSelection)
{
    const TimeValue t = CmdGetTime();
    for (int i = 0; i < nodes.Count(); ++i) {
        // The boxes are recalculated while the groups are still closed, before GroupOpenUngroup
        // begins its hold.
        if (IsClosedGroupHead(nodes[i]))
            RecalcGroupHeadBox(t, nodes[i], FALSE);
    }
    GroupOpenUngroup(nodes, GroupAction::kOpen, clearSelection);
}

void CloseGroupNodes(Tab<INode*>& nodes, bool reselect)
{
    if (!HasGroupHead(true, nodes, true) && !HasGroupMember(true, nodes))
        return;
    std::vector<INode*> heads;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        INode* head = nullptr;
        // An open head with children closes its own group, even when it is also an open member.
        // Any other open member closes the nearest open group above it.
        if (IsOpenGroupHead(node) && node->NumberOfChildren() > 0) {
            head = node;
        } else if (IsOpenGroupMember(node)) {
            head = OpenHeadAbove(node);
            if (!head) {
                ModalMessageBoxA(OpenCloseMainWindow(), getResMgr()->getString(IDS_NO_OPEN_HEAD_TEXT),
                                 getResMgr()->getString(IDS_NO_OPEN_HEAD_CAPTION), MB_OK | MB_ICONEXCLAMATION);
                // Gives up the whole command, including heads already found; no hold has begun, so
                // nothing needs cancelling.
                return;
            }
        }
        // Two members of one group lead to the same head, which is listed once.
        if (head && !ContainsNode(heads, head))
            heads.push_back(head);
    }
    theHold.Begin();
    std::vector<INode*> touched;
    for (INode* head : heads)
        CloseGroupNode(head, touched, true);
    if (reselect && nodes.Count() > 0) {
        Tab<INode*> table;
        for (INode* node : touched)
            table.Append(1, &node);
        Selection::SelectNodes(table, 1, 1, 1, 1);
    }
    theHold.Accept(getResMgr()->getString(IDS_CLOSE_UNDO));
}

void DetachSelectionFromGroups()
{
    Tab<INode*> selected;
    for (int i = 0; i < NodeSelGetCount(); ++i) {
        INode* node = NodeSelGetNode(i);
        selected.Append(1, &node);
    }
    // All or nothing: the selection must pass as a whole before a single node is detached.
    if (!AllNodesInOpenGroups(selected))
        return;
    std::vector<INode*> detached;
    for (int i = 0; i < selected.Count(); ++i) {
        // Several selected nodes can lead to the same member, which must be detached only once.
        INode* node = FindOpenGroupMemberAncestor(selected[i]);
        if (node && !ContainsNode(detached, node))
            detached.push_back(node);
    }
    const TimeValue t = CmdGetTime();
    theHold.Begin();
    for (INode* node : detached) {
        BaseNode* base = AsBaseNode(node);
        // The old parent is read and the boxes are invalidated before Detach, while the node still
        // hangs in its group.
        INode* oldParent = node->GetParentNode();
        Selection::InvalidateGroupBoxes(node);
        node->Detach(t, TRUE);
        // Drops both member bits but keeps the head bits, so a detached subgroup remains a group,
        // open or closed as before.
        SetOpenCloseCode(base, GetGroupCode(base) & kOpenCloseHeadBits);
        // Checked after each detach, so a group whose last children are detached one by one loses
        // its head with the final one.
        if (oldParent && IsGroupHead(oldParent) && oldParent->NumberOfChildren() == 0) {
            oldParent->Delete(t, FALSE);
            // A detached head keeps its own members.
            if (!IsGroupHead(node))
                OpenOrFreeMembers(node, false);
        }
    }
    theHold.Accept(getResMgr()->getString(IDS_DETACH_UNDO));
    RedrawViews(t, kOpenCloseRedrawAll);
}

} // namespace Selection

/*
 * Reads group state from node flag bits and the hierarchy, widens node tables to whole groups, and
 * keeps the boxes of group heads current. Boxes are kept lazily: InvalidateGroupBoxes sets a
 * head's validity to NEVER, and RecalcGroupHeadBox rebuilds a box from the members once the
 * validity no longer covers the asked time. LinkNodeToParent changes parent and group bits
 * together and leaves undo records, whose playback returns to these same box functions. The
 * widening walk uses a mark bit in the nodes' own flags, so marks have to be cleared before it
 * starts.
 */
#include <select/Groups.h>

#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/NodeGroups.h>
#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <orvane/Object.h>
#include <orvane/TriObject.h>

#include <baskel/Assert.h>
#include <baskel/CStr.h>

#include <functional>

namespace {

// Testing a node against both bits at once tells the states apart: both set is an open head,
// NODE_GROUP_HEAD alone is a closed one, and a test of that single bit accepts either. The member
// bits work the same way.
constexpr DWORD kHeadBits = NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;
constexpr DWORD kMemberBits = NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;

// While this is FALSE, InvalidateGroupBoxes returns at once, so heads keep their old validity and
// RecalcGroupHeadBox leaves their boxes alone at the times it covers. The switch is shared by the
// whole program, so whoever turns it off has to turn it on again.
BOOL s_groupBoxInvalidation = TRUE;

DWORD FlagsOf(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    // A node without a BaseNode reads as having no bits, so the bit predicates below answer false
    // for it instead of failing.
    return base ? base->m_flags : 0;
}

// This is a linear search, so callers that ask it once per table entry take time that grows with
// the square of the table.
bool InTable(const Tab<INode*>& nodes, INode* node)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] == node)
            return true;
    }
    return false;
}

void ClearSubtreeMarks(INode* node)
{
    if (!node)
        return;
    Selection::SetWorkMark(node, false);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        ClearSubtreeMarks(node->GetChildNode(i));
}

// Widens from one node into `collected`, walking up through members and
// down into their member children.
void Widen(INode* node, bool openMode, Tab<INode*>& collected)
{
    for (INode* at = node; at;) {
        if (Selection::HasWorkMark(at))
            return;
        // The mark goes on before the group test and before the children are visited. It ends the
        // recursion: a child widened from its head climbs back to that head, finds the mark and
        // returns. With closed head H over M1 and M2, starting at M1 collects M1, H, M2.
        Selection::SetWorkMark(at, true);
        if (openMode) {
            if (!Selection::IsGroupMember(at) && !Selection::IsGroupHead(at))
                return;
        } else if (!Selection::IsClosedGroupMember(at) && !Selection::IsClosedGroupHead(at)) {
            return;
        }
        collected.Append(1, &at);
        for (int i = 0; i < at->NumberOfChildren(); ++i) {
            INode* child = at->GetChildNode(i);
            if (openMode ? Selection::IsGroupMember(child) : Selection::IsClosedGroupMember(child))
                Widen(child, openMode, collected);
        }
        // A member climbs to its parent, while a head that is not itself a member ends the walk. A
        // nested head is both, so the climb goes on into the group around it.
        const bool goesUp = openMode ? Selection::IsGroupMember(at) : Selection::IsClosedGroupMember(at);
        if (!goesUp)
            return;
        at = at->GetParentNode();
    }
}

DummyObject* GroupDummyOf(INode* head)
{
    Object* object = head ? head->GetObjectRef() : nullptr;
    // A head may carry some other object. Such heads yield null here, and RecalcGroupHeadBox then
    // leaves them untouched.
    if (!object || object->ClassID() != dummyClassID)
        return nullptr;
    return dynamic_cast<DummyObject*>(object);
}

// Adds the boxes of the members below `node` (itself included) in the
// head's space; the walk stops below nodes that are neither heads nor
// members.
void AddMemberBoxes(INode* node, TimeValue t, const Matrix3& toHead, Box3& box, Interval& valid)
{
    if (!Selection::IsGroupHead(node) && !Selection::IsGroupMember(node))
        return;
    // A nested head adds no box of its own, because that box is derived from the same members this
    // walk reaches below it.
    if (Selection::IsGroupMember(node) && !Selection::IsGroupHead(node)) {
        const ObjectState& os = node->EvalWorldState(t);
        if (os.obj) {
            // Applied left to right: object space to world space, then world space to the space of
            // the head that owns the box.
            Matrix3 tm = node->GetObjTMAfterWSM(t) * toHead;
            Box3 nodeBox;
            os.obj->GetDeformBBox(t, nodeBox, &tm, FALSE);
            box += nodeBox;
            // The interval shrinks to the span shared by the objects seen so far, so the finished
            // box is not held longer than the shortest-lived of them.
            valid &= os.Validity();
        }
    }
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        AddMemberBoxes(node->GetChildNode(i), t, toHead, box, valid);
}

class OtherHeadFinder : public SceneNodeCallback {
  public:
    explicit OtherHeadFinder(const Tab<INode*>& nodes) : m_nodes(nodes) {}
    int Proc(INode* node) override
    {
        if (Selection::IsGroupHead(node) && !InTable(m_nodes, node)) {
            found = true;
            return 2;
        }
        return 0;
    }

    bool found = false;

  private:
    // Held by reference, so the table must outlive the finder.
    const Tab<INode*>& m_nodes;
};

} // namespace

namespace Selection {

// ---- the bits of one node ----

bool IsGroupHead(INode* node)
{
    return (FlagsOf(node) & NODE_GROUP_HEAD) != 0;
}

bool IsOpenGroupHead(INode* node)
{
    return (FlagsOf(node) & kHeadBits) == kHeadBits;
}

bool IsClosedGroupHead(INode* node)
{
    return (FlagsOf(node) & kHeadBits) == NODE_GROUP_HEAD;
}

bool IsGroupMember(INode* node)
{
    return (FlagsOf(node) & NODE_GROUP_MEMBER) != 0;
}

bool IsOpenGroupMember(INode* node)
{
    return (FlagsOf(node) & kMemberBits) == kMemberBits;
}

bool IsClosedGroupMember(INode* node)
{
    return (FlagsOf(node) & kMemberBits) == NODE_GROUP_MEMBER;
}

bool HasWorkMark(INode* node)
{
    return (FlagsOf(node) & kNodeWorkMark) != 0;
}

void SetWorkMark(INode* node, bool on)
{
    if (BaseNode* base = AsBaseNode(node))
        base->m_flags = on ? base->m_flags | kNodeWorkMark : base->m_flags & ~kNodeWorkMark;
}

// ---- queries over a table ----

INode* FindCommonGroupParent(const Tab<INode*>& nodes, int* fromOpenGroup)
{
    // Finds the one parent that the table's topmost nodes share. Closed members are skipped, as
    // are ungrouped nodes whose parent is also in the table: for A and B under the root plus A's
    // child C, the answer is the root. Open members and ungrouped nodes cannot be mixed, and an
    // open member listed together with its parent gives null.
    INode* found = nullptr;
    bool foundFromOpen = false;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        if (IsClosedGroupMember(node))
            continue;
        INode* parent = node->GetParentNode();
        const bool parentInTable = InTable(nodes, parent);
        if (IsOpenGroupMember(node)) {
            if (parentInTable)
                return nullptr;
            if (found && (found != parent || !foundFromOpen))
                return nullptr;
            found = parent;
            foundFromOpen = true;
        } else if (!parentInTable) {
            if (foundFromOpen || (found && found != parent))
                return nullptr;
            found = parent;
        }
    }
    // Written only when the loop runs to its end. The early null returns leave the caller's
    // variable as it was, so it needs a value beforehand.
    if (fromOpenGroup)
        *fromOpenGroup = foundFromOpen ? 1 : 0;
    return found;
}

INode* FindOpenGroupMemberAncestor(INode* node)
{
    // The climb starts at the node itself and passes through closed members. For M in closed group
    // H, where H is an open member of G, the answer is H. The first node that is not a member ends
    // the search with null.
    for (INode* at = node; at && !at->IsRootNode(); at = at->GetParentNode()) {
        if (!IsGroupMember(at))
            return nullptr;
        if (IsOpenGroupMember(at))
            return at;
    }
    return nullptr;
}

bool AllNodesInOpenGroups(const Tab<INode*>& nodes)
{
    // Without this test an empty table would pass the loop and answer true.
    if (nodes.Count() == 0)
        return false;
    for (int i = 0; i < nodes.Count(); ++i) {
        if (!FindOpenGroupMemberAncestor(nodes[i]))
            return false;
    }
    return true;
}

bool AnyNodeInOpenGroup(const Tab<INode*>& nodes)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        if (IsOpenGroupMember(nodes[i]))
            return true;
    }
    return false;
}

bool CanAttachToGroup(const Tab<INode*>& nodes)
{
    // The out parameter is not needed, because the second test already refuses tables that hold an
    // open member.
    return FindCommonGroupParent(nodes, nullptr) && !AnyNodeInOpenGroup(nodes);
}

bool ExistsOtherGroupHead(const Tab<INode*>& nodes)
{
    OtherHeadFinder finder(nodes);
    EnumSceneNodes(&finder, 1, 0);
    return finder.found;
}

bool HasGroupHead(bool open, const Tab<INode*>& nodes, bool withChildren)
{
    // The comparison is for equality, not for a shared bit, so asking for closed heads does not
    // match open ones, which carry NODE_GROUP_HEAD too.
    const DWORD wanted = open ? kHeadBits : NODE_GROUP_HEAD;
    for (int i = 0; i < nodes.Count(); ++i) {
        if ((FlagsOf(nodes[i]) & kHeadBits) == wanted)
            return !withChildren || nodes[i]->NumberOfChildren() > 0;
    }
    return false;
}

bool HasGroupMember(bool open, const Tab<INode*>& nodes)
{
    const DWORD wanted = open ? kMemberBits : NODE_GROUP_MEMBER;
    for (int i = 0; i < nodes.Count(); ++i) {
        if ((FlagsOf(nodes[i]) & kMemberBits) == wanted)
            return true;
    }
    return false;
}

INode* FindTopGroupHead(const Tab<INode*>& nodes)
{
    // Works in two passes. The first looks for exactly one closed head whose parent is not in the
    // table, so nested heads do not count as rivals. The second makes each entry climb through
    // members to that head: H, M1, M2 gives H, but adding an ungrouped node X gives null.
    INode* head = nullptr;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        if (!IsClosedGroupHead(node) || InTable(nodes, node->GetParentNode()))
            continue;
        if (head)
            return nullptr;
        head = node;
    }
    if (!head)
        return nullptr;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* at = nodes[i];
        while (at != head) {
            if (!at || !IsGroupMember(at))
                return nullptr;
            at = at->GetParentNode();
        }
    }
    return head;
}

INode* FindSingleGroupHead(const Tab<INode*>& nodes)
{
    if (nodes.Count() == 0)
        return nullptr;
    // A lone node is answered whatever it is, so the caller must still test whether it is a head.
    if (nodes.Count() == 1)
        return nodes[0];
    return FindTopGroupHead(nodes);
}

bool SelectionAllowsColorChange(const Tab<INode*>& nodes)
{
    const TimeValue t = CmdGetTime();
    for (int i = 0; i < nodes.Count(); ++i) {
        const ObjectState& os = nodes[i]->EvalWorldState(t);
        if (os.obj && os.obj->UsesWireColor())
            return true;
    }
    return false;
}

Box3 GetTableWorldBox(const Tab<INode*>& nodes)
{
    const TimeValue t = CmdGetTime();
    Box3 box;
    // Starting from an empty box means the result stays empty when no node evaluates to an object,
    // which callers can test with IsEmpty.
    box.Init();
    for (int i = 0; i < nodes.Count(); ++i) {
        const ObjectState& os = nodes[i]->EvalWorldState(t);
        if (!os.obj)
            continue;
        Matrix3 tm = nodes[i]->GetObjTMAfterWSM(t);
        Box3 nodeBox;
        os.obj->GetDeformBBox(t, nodeBox, &tm, FALSE);
        box += nodeBox;
    }
    return box;
}

// ---- changes ----

void ExpandTabToGroups(Tab<INode*>& nodes, int openMode)
{
    // Marks left by an earlier operation would make Widen return too soon, so they are cleared
    // first, from the top of the closed group if the node is in one. The climb stops at a node
    // without a parent, so it does not run off to null.
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* top = nodes[i];
        while (top && IsClosedGroupMember(top) && top->GetParentNode())
            top = top->GetParentNode();
        ClearSubtreeMarks(IsClosedGroupHead(top) ? top : nodes[i]);
    }
    // Widening fills a separate table so that `nodes` does not grow while it is being walked. The
    // merge then keeps the original order and appends just the nodes that were missing.
    Tab<INode*> collected;
    for (int i = 0; i < nodes.Count(); ++i)
        Widen(nodes[i], openMode != 0, collected);
    for (int i = 0; i < collected.Count(); ++i) {
        if (!InTable(nodes, collected[i]))
            nodes.Append(1, &collected[i]);
    }
    for (int i = 0; i < nodes.Count(); ++i)
        SetWorkMark(nodes[i], false);
}

void RecalcGroupHeadBox(TimeValue t, INode* head, int notify)
{
    if (!IsGroupHead(head))
        return;
    DummyObject* dummy = GroupDummyOf(head);
    // A box whose validity still covers t is kept, so to force a rebuild the validity must first
    // be set to NEVER, as InvalidateGroupBoxes does.
    if (!dummy || dummy->GetValidity().InInterval(t))
        return;
    Box3 box;
    box.Init();
    Interval valid = FOREVER;
    Matrix3 toHead = Inverse(head->GetObjTMAfterWSM(t));
    for (int i = 0; i < head->NumberOfChildren(); ++i)
        AddMemberBoxes(head->GetChildNode(i), t, toHead, box, valid);
    // With nothing to enclose, the dummy keeps its previous box. The validity is stored all the
    // same; for a head without members it is FOREVER, so the work is not repeated until the box is
    // invalidated.
    if (!box.IsEmpty())
        dummy->SetBox(box);
    dummy->SetValidity(valid);
    if (notify) {
        if (BaseNode* base = AsBaseNode(head))
            base->InvalidateNodeRect(t, FALSE, kAllViewports);
    }
}

void RecalcOwningGroupBox(INode* node, int notify)
{
    if (!IsGroupHead(node) && !IsGroupMember(node))
        return;
    // Stops at the nearest head, the node itself included. Heads further out are not recomputed
    // here.
    for (INode* at = node; at; at = at->GetParentNode()) {
        if (IsGroupHead(at)) {
            RecalcGroupHeadBox(CmdGetTime(), at, notify);
            return;
        }
    }
}

void InvalidateGroupBoxes(INode* node)
{
    if (!s_groupBoxInvalidation || (!IsGroupHead(node) && !IsGroupMember(node)))
        return;
    const TimeValue t = CmdGetTime();
    // Climbs through nested groups: a head that is also a member passes the walk on, and the first
    // head that is not a member, the outermost, ends it.
    for (INode* at = node; at; at = at->GetParentNode()) {
        if (!IsGroupHead(at))
            continue;
        Object* object = at->GetObjectRef();
        // NEVER contains no time, so the next RecalcGroupHeadBox has to rebuild. A head with
        // another kind of object ends the walk, while a head with no object at all is still
        // redrawn.
        if (DummyObject* dummy = GroupDummyOf(at))
            dummy->SetValidity(NEVER);
        else if (object)
            return;
        if (BaseNode* base = AsBaseNode(at)) {
            base->InvalidateNodeRect(t, FALSE, kAllViewports);
            base->MarkNodeForRedraw(kAllViewports);
        }
        if (!IsGroupMember(at))
            return;
    }
}

void EnableGroupBoxInvalidation(BOOL on)
{
    s_groupBoxInvalidation = on;
}

void LinkNodeToParent(INode* node, INode* parent)
{
    BaseNode* base = AsBaseNode(node);
    // Closed members are held by their group and keep their parent; a node cannot become its own
    // parent either.
    if (!base || IsClosedGroupMember(node) || parent == node)
        return;
    // Read before the attach, so it tells about the place the node is leaving.
    const bool wasOpenMember = IsOpenGroupMember(node);
    BaseNode::AttachChildNode(AsBaseNode(parent), base, TRUE);
    // The old code has to be taken before the bits are rewritten below, because the undo record is
    // given it.
    const DWORD oldCode = GetGroupCode(base);
    if (IsOpenGroupHead(parent)) {
        base->m_flags = (base->m_flags & ~NODE_GROUP_BITS) | kMemberBits;
        PutGroupCodeRestore(base, oldCode);
        RecalcOwningGroupBox(parent, FALSE);
        if (theHold.Holding())
            theHold.Put(new GroupChgRestore(parent));
    } else if (wasOpenMember) {
        // A node that leaves an open group for a parent that is not an open head stops being a
        // member, so its group bits go.
        base->m_flags &= ~NODE_GROUP_BITS;
        PutGroupCodeRestore(base, oldCode);
    }
}

void LinkSelectionToParent(INode* parent)
{
    NodeSelection& sel = *GetSelectionSet();
    // Linking may change the table through reference messages: walk a copy.
    Tab<INode*> nodes = sel.m_nodes;
    for (int i = 0; i < nodes.Count(); ++i)
        LinkNodeToParent(nodes[i], parent);
}

} // namespace Selection

// ---- undo records ----

void GroupBoxRecalc::Restore(int)
{
    if (!m_head) {
        assert1(__LINE__, __FILE__);
        return;
    }
    // Nothing is computed at this point: the heads' validity is dropped and the box is rebuilt at
    // the next recalculation. The direction makes no difference, which is why Redo can call
    // Restore.
    Selection::InvalidateGroupBoxes(m_head);
}

void GroupBoxRecalc::Redo()
{
    Restore(TRUE);
}

void GroupBoxRecalc::Description(CStr& text)
{
    text.printf("GroupBoxRecalc: %s", m_head ? m_head->GetNodeName() : "");
}

void GroupChgRestore::Restore(int isUndo)
{
    if (!m_parent) {
        assert1(__LINE__, __FILE__);
        return;
    }
    // With isUndo at 0 the box is left as it is; Redo recalculates without such a condition.
    if (isUndo)
        Selection::RecalcOwningGroupBox(m_parent, FALSE);
}

void GroupChgRestore::Redo()
{
    if (!m_parent) {
        assert1(__LINE__, __FILE__);
        return;
    }
    Selection::RecalcOwningGroupBox(m_parent, FALSE);
}

void GroupChgRestore::Description(CStr& text)
{
    // %llX expects an unsigned long long, so the pointer is widened explicitly and prints
    // correctly in 32-bit builds too.
    text.printf("GroupChgRestore: %s %llX", m_parent ? m_parent->GetNodeName() : "",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(m_parent)));
}

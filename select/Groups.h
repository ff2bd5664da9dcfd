// Group membership: a group is a set of nodes linked under a group head,
// whose object is a dummy box kept as the union of its members' boxes.
// Membership lives in the group bits of each node's flag word A (head,
// open head, member, open member), read together with the hierarchy.  The
// queries here answer what the group commands, the selection, the Display
// task and the menus ask of a node table; the changes keep the heads' boxes
// and the bits of relinked nodes right.
#pragma once

#include <orvane/INode.h>
#include <orvane/Hold.h>

#include <baskel/Tab.h>
#include <tessal/Box3.h>

class BaseNode;

// A temporary bit of flag word A, set and cleared within one operation
// (group walks here, deletion in the select commands).
constexpr DWORD kNodeWorkMark = 0x2;

namespace Selection {

// ---- the bits of one node ----
bool IsGroupHead(INode* node);
bool IsOpenGroupHead(INode* node);
bool IsClosedGroupHead(INode* node);
bool IsGroupMember(INode* node);
bool IsOpenGroupMember(INode* node);
bool IsClosedGroupMember(INode* node);
bool HasWorkMark(INode* node);
void SetWorkMark(INode* node, bool on);

// ---- queries over a table ----
INode* FindCommonGroupParent(const Tab<INode*>& nodes, int* fromOpenGroup);
INode* FindOpenGroupMemberAncestor(INode* node);
bool AllNodesInOpenGroups(const Tab<INode*>& nodes);
bool CanAttachToGroup(const Tab<INode*>& nodes);
bool AnyNodeInOpenGroup(const Tab<INode*>& nodes);
bool ExistsOtherGroupHead(const Tab<INode*>& nodes);
bool HasGroupHead(bool open, const Tab<INode*>& nodes, bool withChildren);
bool HasGroupMember(bool open, const Tab<INode*>& nodes);
INode* FindTopGroupHead(const Tab<INode*>& nodes);
INode* FindSingleGroupHead(const Tab<INode*>& nodes);
bool SelectionAllowsColorChange(const Tab<INode*>& nodes);
Box3 GetTableWorldBox(const Tab<INode*>& nodes);

// ---- changes ----
// Widens the table in place so closed groups are whole (openMode 0), or so
// every group a node belongs to is whole (openMode 1).
void ExpandTabToGroups(Tab<INode*>& nodes, int openMode);
void RecalcGroupHeadBox(TimeValue t, INode* head, int notify);
void RecalcOwningGroupBox(INode* node, int notify);
void InvalidateGroupBoxes(INode* node);
// The switch InvalidateGroupBoxes reads; on at start-up.
void EnableGroupBoxInvalidation(BOOL on);
void LinkNodeToParent(INode* node, INode* parent);
void LinkSelectionToParent(INode* parent);

} // namespace Selection

// Undo record: a group head's box is recomputed on undo and redo.
class GroupBoxRecalc : public RestoreObj {
  public:
    explicit GroupBoxRecalc(INode* head) : m_head(head) {}
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override;

    INode* m_head;
};

// Undo record of a link under an open group head: the head's box follows.
class GroupChgRestore : public RestoreObj {
  public:
    explicit GroupChgRestore(INode* parent) : m_parent(parent) {}
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override;

    INode* m_parent;
};

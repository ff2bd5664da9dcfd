// Group membership of nodes: the four group bits of flag word A (head,
// open head, member, open member) and their undo record.  The group
// operations of the selection change the bits through these calls, so
// undo and redo bring back the exact four bits.
#pragma once

#include <orvane/Hold.h>

#include <windows.h>

class BaseNode;

// The node's group code: its flag word A masked with the four group bits.
DWORD GetGroupCode(BaseNode* node);

// Records a change of the node's group code (from oldCode to its current
// code) while theHold is holding; nothing when the code did not change.
void PutGroupCodeRestore(BaseNode* node, DWORD oldCode);

// Opens a group member (it gains the open-member bit) or takes it out of
// its group (it loses both member bits), and the same for its children
// unless the node heads a group of its own.  A node that is no member is
// left as it is.
void SetGroupMemberOpen(BaseNode* node, BOOL open);
void SetChildrenGroupMemberOpen(BaseNode* node, BOOL open);

// Undo record of one group-code change.  Only an undo (or a cancelled
// hold) restores the old code: the per-move restore of a drag leaves the
// group bits as they are.
class GroupCodeRestore : public RestoreObj {
  public:
    GroupCodeRestore(BaseNode* node, DWORD newCode, DWORD oldCode);
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override;

    BaseNode* m_node;
    DWORD m_newCode;
    DWORD m_oldCode;
};

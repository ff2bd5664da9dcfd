// The undo records of the node hierarchy: one deleted node (NodeRestore)
// and one re-parenting (AttachRestore).  Both are handed to theHold, which
// owns them from then on.
#pragma once

#include <orvane/Hold.h>

#include <windows.h>

class BaseNode;

// One node deleted under the hold.  While the node is deleted the record
// owns it (and deletes it when the record goes), and keeps it alive with a
// hold lock, so that no dependent letting go of it frees it meanwhile; once
// undo brought it back the scene owns it again.
class NodeRestore : public RestoreObj {
  public:
    NodeRestore(BaseNode* node, BaseNode* parent, int childIndex);
    ~NodeRestore() override;
    NodeRestore(const NodeRestore&) = delete;
    NodeRestore& operator=(const NodeRestore&) = delete;
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void Description(CStr& text) override;

    BaseNode* m_deletedNode;
    BaseNode* m_parent;
    BaseNode* m_restoredNode = nullptr;
    int m_childIndex;
};

// One link of a node under a new parent.
class AttachRestore : public RestoreObj {
  public:
    AttachRestore(BOOL keepPos, BaseNode* node, BaseNode* oldParent, BaseNode* newParent);
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void Description(CStr& text) override;

    BOOL m_keepPos;
    BaseNode* m_node;
    BaseNode* m_oldParent;
    BaseNode* m_newParent;
};

// One node made under the hold: undo takes it out of the scene again (the
// record then owns it), redo puts it back.
class NodeCreateRestore : public RestoreObj {
  public:
    NodeCreateRestore(BaseNode* node, BaseNode* parent, int childIndex);
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void Description(CStr& text) override;

  private:
    NodeRestore m_removal;
};

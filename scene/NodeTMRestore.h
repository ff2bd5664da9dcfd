// The undo record of a node's object offset.  It keeps the 14 floats of the
// offset from before the first change of the hold (the undo state) and, once
// undone, the ones it replaced (the redo state).  While it is in the open
// hold the node carries NODE_AFLAG_OFFSET_HELD, so further changes in the
// same hold put no second record.
#pragma once

#include <scene/Node.h>

#include <orvane/Hold.h>

class NodeTMRestore : public RestoreObj {
  public:
    // Records the node's current offset as the undo state.
    explicit NodeTMRestore(Node* node);

    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void EndHold() override;
    void Description(CStr& text) override;

  private:
    Node* m_node;
    float m_undo[Node::kOffsetFloats];
    float m_redo[Node::kOffsetFloats];
};

// The save walk's callback over the nodes of the scene (BaseNode::SaveEnum
// takes it as its untyped argument).  For each node offered, BeginNode is
// asked first: a non-zero answer ends the walk at that node, its
// references and children included; otherwise the node's references are
// walked and then Proc is called with the node.  The reference-hierarchy
// walk (ReferenceMaker::EnumRefHierarchy) asks each maker's SaveEnum in
// the same way for the nodes that hang below it.
#pragma once

class ReferenceMaker;

class NodeSaveEnumProc {
  public:
    virtual int BeginNode(ReferenceMaker* node) = 0;
    virtual void Proc(ReferenceMaker* node) = 0;

  protected:
    ~NodeSaveEnumProc() = default;
};

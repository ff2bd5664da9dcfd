/*
 * Exchanges a node's object offset with two saved blocks: the constructor fills the undo block,
 * Restore saves the redo block before it overwrites the node, and Redo writes that block back.
 */
#include <scene/NodeTMRestore.h>

#include <baskel/CStr.h>

NodeTMRestore::NodeTMRestore(Node* node) : m_node(node)
{
    Node::InitObjectOffsetRecord(m_undo);
    Node::InitObjectOffsetRecord(m_redo);
    node->GetObjectOffsetBlock(m_undo);
}

void NodeTMRestore::Restore(int isUndo)
{
    // The redo state must be read before the next line replaces the offset.
    if (isUndo)
        m_node->GetObjectOffsetBlock(m_redo);
    m_node->SetObjectOffsetBlock(m_undo);
    m_node->InvalidateNodeTM();
}

void NodeTMRestore::Redo()
{
    m_node->SetObjectOffsetBlock(m_redo);
    m_node->InvalidateNodeTM();
}

void NodeTMRestore::EndHold()
{
    m_node->ClearAFlag(NODE_AFLAG_OFFSET_HELD);
}

void NodeTMRestore::Description(CStr& text)
{
    text = "Node State";
}

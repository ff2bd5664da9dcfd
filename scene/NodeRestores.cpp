/*
 * Undo and redo for deleting, creating and re-parenting nodes. A delete record keeps its node in
 * m_deletedNode while the node is out of the scene and in m_restoredNode while it is in; Restore
 * and Redo move it across, so a call in the wrong state finds null and does nothing. A create
 * record is a delete record run backwards, starting in the restored state. A re-parenting record
 * holds plain pointers and takes no locks.
 */
#include <scene/NodeRestores.h>

#include <scene/BaseNode.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Notify.h>

#include <baskel/CStr.h>

namespace {

// Puts a node back into the scene or takes it out again: the node keeps its
// place in its parent's children table across undo and redo.
void InsertChild(BaseNode* parent, BaseNode* node, int index)
{
    if (!parent)
        return;
    int count = parent->CountChildren();
    // An index equal to the count is still accepted; with three children, 3 passes and 4 turns
    // into -1.
    parent->AddChild(node, index >= 0 && index <= count ? index : -1);
}

} // namespace

// ---- NodeRestore ----

NodeRestore::NodeRestore(BaseNode* node, BaseNode* parent, int childIndex)
    : m_deletedNode(node), m_parent(parent), m_childIndex(childIndex)
{
    // Balanced by one release, in Restore or in the destructor, whichever ends the deleted state.
    if (node)
        node->AddHoldLock();
}

NodeRestore::~NodeRestore()
{
    // The record owns the node only while it is deleted.  Its own lock, and
    // those of other records of the same step (the dropped references),
    // defer the deletion until the last of them goes.
    BaseNode* node = m_deletedNode;
    // Null after an undo, so dropping the record then leaves the live node alone.
    if (!node)
        return;
    node->DeleteMe();
    node->ReleaseHoldLock();
}

void NodeRestore::Restore(int)
{
    BaseNode* node = m_deletedNode;
    if (!node)
        return;
    node->ClearAFlag(A_IS_DELETED);
    InsertChild(m_parent, node, m_childIndex);
    BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, node);
    node->MarkNodeForRedraw(kAllViewports);
    if (!(node->m_flags & NODE_FOREGROUND))
        node->InvalidateNodeRect(CmdGetTime(), FALSE, kAllViewports);
    InvalidateGroupBoxes(node);
    m_restoredNode = node;
    m_deletedNode = nullptr;
    // Released last, when the parent holds the node again.
    node->ReleaseHoldLock();
}

void NodeRestore::Redo()
{
    BaseNode* node = m_restoredNode;
    if (!node)
        return;
    // Taken before DetachChild below, so that the node is held when its parent lets go.
    node->AddHoldLock();
    m_deletedNode = node;
    m_restoredNode = nullptr;
    node->SetAFlag(A_IS_DELETED);
    node->InvalidateDisplayState();
    node->m_worldState = ObjectState();
    node->InvalidateNodeRect(CmdGetTime(), FALSE, kAllViewports);
    BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, node);
    if (m_parent)
        m_parent->DetachChild(node);
    // Carries null; a listener that needs the node must take it from the pre-delete notification,
    // sent while it is still linked.
    BroadcastNotification(NOTIFY_SCENE_POST_DELETED_NODE, nullptr);
    InvalidateGroupBoxes(m_parent);
}

void NodeRestore::Description(CStr& text)
{
    BaseNode* node = m_deletedNode ? m_deletedNode : m_restoredNode;
    if (!node) {
        text = "NodeRestore: NULL PTR";
        return;
    }
    text.printf("NodeRestore: %s", node->GetNodeName());
}

// ---- NodeCreateRestore ----

NodeCreateRestore::NodeCreateRestore(BaseNode* node, BaseNode* parent, int childIndex)
    : m_removal(nullptr, parent, childIndex)
{
    // The wrapped record was built with a null node and so took no lock; the first undo takes it
    // in NodeRestore::Redo.
    m_removal.m_restoredNode = node;
}

void NodeCreateRestore::Restore(int)
{
    m_removal.Redo();
}

void NodeCreateRestore::Redo()
{
    m_removal.Restore(1);
}

void NodeCreateRestore::Description(CStr& text)
{
    m_removal.Description(text);
}

// ---- AttachRestore ----

AttachRestore::AttachRestore(BOOL keepPos, BaseNode* node, BaseNode* oldParent, BaseNode* newParent)
    : m_keepPos(keepPos), m_node(node), m_oldParent(oldParent), m_newParent(newParent)
{
}

void AttachRestore::Restore(int)
{
    // Without an old parent there is nothing to link back to, so the node is just detached from
    // the new one.
    if (m_oldParent) {
        BaseNode::AttachChildNode(m_oldParent, m_node, m_keepPos);
        InvalidateGroupBoxes(m_oldParent);
        return;
    }
    if (m_newParent) {
        m_newParent->DetachChild(m_node);
        InvalidateGroupBoxes(m_newParent);
    }
}

void AttachRestore::Redo()
{
    if (!m_newParent)
        return;
    BaseNode::AttachChildNode(m_newParent, m_node, m_keepPos);
    InvalidateGroupBoxes(m_newParent);
}

void AttachRestore::Description(CStr& text)
{
    text.printf("AttachRestore: node=%p, oldpar=%p, newpar=%p", static_cast<void*>(m_node),
                static_cast<void*>(m_oldParent), static_cast<void*>(m_newParent));
}

/*
 * Changes the group bits of nodes and leaves undo records of the changes while theHold is holding.
 * SetGroupMemberOpen reads the old bits, writes the new ones and then passes the old ones to
 * PutGroupCodeRestore, which compares them with what the node now holds, so the write must come
 * first. It and SetChildrenGroupMemberOpen call each other down the tree, and the walk stops at a
 * node that is no member.
 */
#include <scene/NodeGroups.h>

#include <scene/BaseNode.h>

#include <baskel/CStr.h>

namespace {

void SetGroupCode(BaseNode* node, DWORD code)
{
    // Bits outside NODE_GROUP_BITS are kept, so undo does not disturb other flags changed since.
    node->m_flags = (node->m_flags & ~NODE_GROUP_BITS) | (code & NODE_GROUP_BITS);
}

} // namespace

DWORD GetGroupCode(BaseNode* node)
{
    return node ? node->m_flags & NODE_GROUP_BITS : 0;
}

void PutGroupCodeRestore(BaseNode* node, DWORD oldCode)
{
    if (!node || !theHold.Holding())
        return;
    DWORD code = GetGroupCode(node);
    if (code != (oldCode & NODE_GROUP_BITS))
        theHold.Put(new GroupCodeRestore(node, code, oldCode & NODE_GROUP_BITS));
}

void SetGroupMemberOpen(BaseNode* node, BOOL open)
{
    DWORD code = GetGroupCode(node);
    if (!(code & NODE_GROUP_MEMBER))
        return;
    if (open)
        node->m_flags |= NODE_GROUP_MEMBER_OPEN;
    else
        node->m_flags &= ~(NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN);
    PutGroupCodeRestore(node, code);
    // A nested group keeps its own members' state.
    if (!(code & NODE_GROUP_HEAD))
        SetChildrenGroupMemberOpen(node, open);
}

void SetChildrenGroupMemberOpen(BaseNode* node, BOOL open)
{
    if (!node)
        return;
    for (int i = 0; i < node->m_children.Count(); ++i)
        SetGroupMemberOpen(node->m_children[i], open);
}

GroupCodeRestore::GroupCodeRestore(BaseNode* node, DWORD newCode, DWORD oldCode)
    : m_node(node), m_newCode(newCode), m_oldCode(oldCode)
{
}

void GroupCodeRestore::Restore(int isUndo)
{
    if (isUndo)
        SetGroupCode(m_node, m_oldCode);
}

void GroupCodeRestore::Redo()
{
    SetGroupCode(m_node, m_newCode);
}

void GroupCodeRestore::Description(CStr& text)
{
    text.printf("GroupCodeRestore: %s, old=%X, new= %X", m_node->GetNodeName(), static_cast<unsigned>(m_oldCode),
                static_cast<unsigned>(m_newCode));
}

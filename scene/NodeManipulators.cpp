// The node's manipulator list: what the manipulate mode adds to a node and
// clears again when it rebuilds or ends.
#include <scene/BaseNode.h>

#include <services/ModeServices.h>

#include <orvane/Reference.h>

namespace {

void RedrawManipulatedNode(BaseNode* node)
{
    node->InvalidateNodeRect(CmdGetTime(), FALSE, kAllViewports);
    node->MarkNodeForRedraw(kAllViewports);
}

} // namespace

void BaseNode::AddNodeManipulator(ReferenceTarget* manip)
{
    if (!manip || !m_manipulators.manipulators)
        return;
    if (!IsSelectedNode())
        SetNodeForeground(TRUE);
    m_manipulators.manipulators->Append(1, &manip);
    m_manipulators.enabled.SetSize(m_manipulators.manipulators->Count(), TRUE);
    RedrawManipulatedNode(this);
}

void BaseNode::ClearNodeManipulators()
{
    Tab<ReferenceTarget*>* manips = m_manipulators.manipulators;
    if (!manips)
        return;
    if (manips->Count() > 0)
        RedrawManipulatedNode(this);
    // Emptied before the deletions, so that a manipulator's own teardown
    // finds no list to walk.
    Tab<ReferenceTarget*> owned = *manips;
    manips->SetCount(0);
    m_manipulators.enabled.SetSize(0);
    for (int i = 0; i < owned.Count(); ++i)
        if (owned[i])
            owned[i]->DeleteMe();
}

int BaseNode::NumNodeManipulators() const
{
    return m_manipulators.manipulators ? m_manipulators.manipulators->Count() : 0;
}

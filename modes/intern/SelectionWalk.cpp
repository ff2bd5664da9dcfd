/*
 * Filters the selection down to the nodes a tool must change directly.
 */
#include <modes/intern/SelectionWalk.h>

#include <modes/TransformMouseProc.h>

#include <services/SelectServices.h>

#include <orvane/Control.h>
#include <orvane/INode.h>

std::vector<ReachedNode> NodesTheChangeReaches(bool closedGroupMembers)
{
    std::vector<ReachedNode> reached;
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (!node || (!closedGroupMembers && node->IsInGroup() && !node->IsInOpenGroup()))
            continue;
        Control* control = node->GetTMController();
        // The selected ancestor already carries this node: changing both by 10 would move it 20.
        if (GetAffectChildren() && control && control->InheritsParentTransform() && IsAncestorSelected(selection, node))
            continue;
        // The index counts skipped nodes too, so it can jump from 0 to 2.
        reached.push_back(ReachedNode{i, node});
    }
    return reached;
}

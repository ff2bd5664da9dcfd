// The selected nodes that a tool's change of the selection reaches itself.
#pragma once

#include <vector>

class INode;

struct ReachedNode {
    int index; // in the selection
    INode* node;
};

// In selection order: never a closed group's member (unless asked for),
// and with affect-children on never a node whose inheriting controller
// carries it with a selected ancestor.
std::vector<ReachedNode> NodesTheChangeReaches(bool closedGroupMembers = false);

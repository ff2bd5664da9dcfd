// A select services double whose selection is the list `nodes`, in order
// (an index outside it answers null); a node's ancestor is selected when it
// is on the list.  Every other operation answers as the neutral set does;
// tests that need more of the selection derive from it.  Installed while it
// lives.
#pragma once

#include <services/neutral/NeutralSelectServices.h>

#include <orvane/INode.h>

#include <algorithm>
#include <vector>

class ListSelectServices : public NeutralSelectServices {
  public:
    ListSelectServices() { InstallSelectServices(this); }
    ~ListSelectServices() override { InstallSelectServices(nullptr); }

    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(&nodes); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override
    {
        return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(i)] : nullptr;
    }
    BOOL IsAncestorSelected(NodeSelection*, INode* node) override
    {
        for (INode* parent = node->GetParentNode(); parent; parent = parent->GetParentNode()) {
            if (std::find(nodes.begin(), nodes.end(), parent) != nodes.end())
                return TRUE;
        }
        return FALSE;
    }

    std::vector<INode*> nodes;
};

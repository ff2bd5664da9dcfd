/*
 * Rescales a chosen set of nodes, or the scene with its nodes, by one factor. A given table wins
 * over the selection flag, and null entries are skipped in both. For the whole scene the nodes are
 * collected first, so the same list serves the clearing and the scaling.
 */
#include <app/RescaleWorldUnits.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>
#include <services/SelectServices.h>

#include <orvane/INode.h>
#include <orvane/INodeTab.h>

#include <vector>

namespace {

// The work bit a rescale sets on what it scaled.
constexpr DWORD kRescaledWorkBit = 0x10000000;

class SceneNodeCollector final : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        nodes.push_back(node);
        return TREE_CONTINUE;
    }
    std::vector<INode*> nodes;
};

void RescaleNodes(const std::vector<INode*>& nodes, float factor)
{
    // All marks are cleared before anything is scaled. In a single loop, clearing a later node's
    // hierarchy would wipe the mark of an object shared with an earlier one, and it would be
    // scaled twice.
    for (INode* node : nodes)
        node->ClearAFlagInHierarchy(kRescaledWorkBit);
    for (INode* node : nodes)
        node->RescaleWorldUnits(factor);
}

std::vector<INode*> SelectedNodeList()
{
    std::vector<INode*> nodes;
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        if (INode* node = NodeSelGetNode(selection, i))
            nodes.push_back(node);
    }
    return nodes;
}

} // namespace

void RescaleSceneWorldUnits(float factor, BOOL selectedOnly, INodeTab* nodes)
{
    if (nodes) {
        std::vector<INode*> listed;
        for (int i = 0; i < nodes->Count(); ++i) {
            if ((*nodes)[i])
                listed.push_back((*nodes)[i]);
        }
        RescaleNodes(listed, factor);
        return;
    }
    if (selectedOnly) {
        RescaleNodes(SelectedNodeList(), factor);
        return;
    }
    Scene* scene = GetScene();
    if (!scene)
        return;
    SceneNodeCollector collector;
    EnumSceneNodes(scene, &collector, 1, 0);
    for (INode* node : collector.nodes)
        node->ClearAFlagInHierarchy(kRescaledWorkBit);
    // The scene's own hierarchy is cleared too before the first rescale.
    scene->ClearAFlagInHierarchy(kRescaledWorkBit);
    scene->RescaleWorldUnits(factor);
    for (INode* node : collector.nodes)
        node->RescaleWorldUnits(factor);
}

// A viewport's hit results: the node hit table with its cycling, and the
// sub-object and controller hit logs.
#include <services/Viewport.h>

#include <baskel/Assert.h>
#include <orvane/INode.h>

#include <algorithm>

void Viewport::AddNodeHit(INode* node, DWORD distance)
{
    nodeHits.push_back(NodeHitEntry{node, distance});
}

void Viewport::ClearNodeHits()
{
    nodeHits.clear();
}

INode* Viewport::GetCurrentNodeHit()
{
    if (nodeHits.empty())
        return nullptr;
    // Stable, so nodes at one distance keep the order the walk found them
    // in and cycling through them is repeatable.
    std::stable_sort(nodeHits.begin(), nodeHits.end(),
                     [](const NodeHitEntry& a, const NodeHitEntry& b) { return a.distance < b.distance; });
    const int count = GetNodeHitCount();
    int index = hitCycleIndex % count;
    if (index < 0)
        index += count;
    return nodeHits[index].node;
}

INode* Viewport::GetNodeHit(int i)
{
    if (i < 0 || i >= GetNodeHitCount()) {
        DbgAssert(!"node hit index outside the table");
        return nullptr;
    }
    return nodeHits[i].node;
}

void Viewport::LogSubObjHit(INode* node, ModContext* mc, DWORD distance, ULONG info, HitData* hitData)
{
    subObjHits.LogHit(node ? node->GetActualINode() : nullptr, mc, distance, info, hitData);
}

void Viewport::LogCtrlHit(INode* node, DWORD distance, ULONG info, DWORD infoExtra)
{
    ctrlHits.LogHit(node ? node->GetActualINode() : nullptr, distance, info, infoExtra);
}

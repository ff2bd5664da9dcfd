#include <files/SaveMarks.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <orvane/AppServices.h>
#include <orvane/INodeTab.h>
#include <orvane/Interval.h>
#include <orvane/ids.h>

#include <functional>

namespace SceneFiles {

namespace {

constexpr int kContinueWalk = 0;

class NodeWalk final : public ITreeEnumProc {
  public:
    explicit NodeWalk(std::function<void(BaseNode*)> visit) : m_visit(std::move(visit)) {}
    int callback(INode* node) override
    {
        if (BaseNode* base = dynamic_cast<BaseNode*>(node))
            m_visit(base);
        return kContinueWalk;
    }

  private:
    std::function<void(BaseNode*)> m_visit;
};

void ForEachSceneNode(const std::function<void(BaseNode*)>& visit)
{
    Scene* scene = GetScene();
    if (!scene)
        return;
    NodeWalk walk(visit);
    EnumSceneNodes(scene, &walk, 0, 0);
}

void SetSaveMark(BaseNode* node, bool on)
{
    if (on)
        node->m_flags2 |= NODE2_SAVE_MARKED;
    else
        node->m_flags2 &= ~NODE2_SAVE_MARKED;
}

bool HasSaveMark(BaseNode* node)
{
    return (node->m_flags2 & NODE2_SAVE_MARKED) != 0;
}

// A node that a marked or selected node depends on is saved with it: the
// dependent node sets the word when asked.
void MarkWhatMarkedNodesNeed()
{
    ForEachSceneNode([](BaseNode* node) {
        if (HasSaveMark(node))
            return;
        int needed = 0;
        node->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&needed), REFMSG_FLAGGED_OR_SELECTED);
        SetSaveMark(node, needed != 0);
    });
}

} // namespace

void MarkNodesForSave(INodeTab& nodes)
{
    ForEachSceneNode([](BaseNode* node) { SetSaveMark(node, false); });
    for (int i = 0; i < nodes.Count(); ++i) {
        if (BaseNode* node = dynamic_cast<BaseNode*>(nodes[i]))
            SetSaveMark(node, true);
    }
    MarkWhatMarkedNodesNeed();
}

// FIXME: an object that keeps a table of nodes (interface 0x1010) should
// bring every node of that table when one of them is marked; no such object
// exists yet.
void MarkSelectedForSave()
{
    ForEachSceneNode([](BaseNode* node) { SetSaveMark(node, node->IsSelectedNode() != FALSE); });
    MarkWhatMarkedNodesNeed();
}

} // namespace SceneFiles

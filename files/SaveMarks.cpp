#include <files/SaveMarks.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <orvane/AppServices.h>
#include <orvane/Control.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/INodeTab.h>
#include <orvane/Object.h>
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

// The node system `node` belongs to: its object's, else (where the scene's
// multi-node systems keep it) its transform controller's.
INodeSystem* NodeSystemOf(BaseNode* node)
{
    if (Object* object = node->GetObjectRef()) {
        if (auto* system = static_cast<INodeSystem*>(object->GetInterface(I_MASTER)))
            return system;
    }
    Control* control = node->GetTMController();
    return control ? static_cast<INodeSystem*>(control->GetInterface(I_MASTER)) : nullptr;
}

// A node system is saved whole or not at all: when one of its nodes is
// marked, every node of its table is.
bool MarkNodeSystem(BaseNode* node)
{
    INodeSystem* system = NodeSystemOf(node);
    if (!system)
        return false;
    INodeTab members;
    system->GetSystemNodes(members, NODE_SYSTEM_LIST_FOR_SAVE);
    bool anyMarked = false;
    for (int i = 0; i < members.Count() && !anyMarked; ++i) {
        auto* member = dynamic_cast<BaseNode*>(members[i]);
        anyMarked = member && HasSaveMark(member);
    }
    if (!anyMarked)
        return false;
    for (int i = 0; i < members.Count(); ++i) {
        if (auto* member = dynamic_cast<BaseNode*>(members[i]))
            SetSaveMark(member, true);
    }
    SetSaveMark(node, true);
    return true;
}

// A node that a marked or selected node depends on is saved with it: the
// dependent node sets the word when asked.  So is every node of a node
// system one of whose nodes is marked.
void MarkWhatMarkedNodesNeed()
{
    ForEachSceneNode([](BaseNode* node) {
        if (HasSaveMark(node))
            return;
        int needed = 0;
        node->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&needed), REFMSG_FLAGGED_OR_SELECTED);
        if (needed != 0)
            SetSaveMark(node, true);
        else if (!MarkNodeSystem(node))
            SetSaveMark(node, false);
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

void MarkSelectedForSave()
{
    ForEachSceneNode([](BaseNode* node) { SetSaveMark(node, node->IsSelectedNode() != FALSE); });
    MarkWhatMarkedNodesNeed();
}

} // namespace SceneFiles

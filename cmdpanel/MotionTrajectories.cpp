// The Trajectories sub-panel of the Motion task: while it is open the
// selected nodes show their trajectories, and it offers the task one
// sub-object level, the trajectory keys.
#include <cmdpanel/intern/MotionTask.h>

#include <cmdpanel/intern/TaskHeader.h>
#include <services/ModeServices.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/INode.h>

namespace {

constexpr int kTrajectoriesPanelName = 30248;
constexpr int kKeyLevelName = 30249;
constexpr int kTrajectoriesRedrawFlag = 2;

void SetMotionTrajectoryBit(INode* node, bool on)
{
    auto* base = dynamic_cast<BaseNode*>(node);
    if (!base)
        return;
    const DWORD flags = on ? (base->m_flags | NODE_TRAJECTORY_MOTION) : (base->m_flags & ~NODE_TRAJECTORY_MOTION);
    if (flags == base->m_flags)
        return;
    base->m_flags = flags;
}

// Every node of the scene, so that a node deleted from the selection
// meanwhile is never touched.
void ClearMotionTrajectories(INode* node)
{
    if (!node)
        return;
    SetMotionTrajectoryBit(node, false);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        ClearMotionTrajectories(node->GetChildNode(i));
}

} // namespace

const char* MotionTrajectoriesPanel::Name()
{
    return getResMgr()->getString(kTrajectoriesPanelName);
}

void MotionTrajectoriesPanel::Begin()
{
    m_open = true;
    ShowTrajectories(true);
    RegisterKeyLevel();
}

void MotionTrajectoriesPanel::End()
{
    m_open = false;
    ShowTrajectories(false);
}

void MotionTrajectoriesPanel::Update()
{
    if (!m_open)
        return;
    if (TaskHeader::SelectedNodes().Count() > 0)
        RegisterKeyLevel();
    ShowTrajectories(true);
}

void MotionTrajectoriesPanel::RegisterKeyLevel()
{
    const char* names[] = {getResMgr()->getString(kKeyLevelName)};
    m_task->TaskRegisterSubObjectTypes(names, 1, 0);
}

// Off for every node, then on for the selection.
void MotionTrajectoriesPanel::ShowTrajectories(bool on)
{
    if (Scene* scene = GetScene())
        ClearMotionTrajectories(scene->GetRootNode());
    if (!on)
        return;
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i)
        SetMotionTrajectoryBit(nodes[i], true);
}

// The key modes replace the toolbar's transform modes at the key level;
// at level 0 the standard ones come back.
void MotionTrajectoriesPanel::SetLevel(int level, BOOL, BOOL redraw)
{
    if (level == 0)
        GetModeServices().SetTransformModeOverrides(nullptr);
    if (redraw)
        RedrawViews(CmdGetTime(), kTrajectoriesRedrawFlag);
}

void MotionTrajectoriesPanel::Reset() {}

// The Hierarchy task: the command panel task whose sub-panels edit the
// pivots, the transform locks and link inheritance, and the inverse
// kinematics of the selected nodes.  The frame makes it once with
// NewHierarchyTask; its six operations follow those of every task.
#pragma once

#include <cmdpanel/CommandPanelTask.h>

#include <orvane/SceneFile.h>

class HierarchyTaskInterface : public CommandPanelTask {
  public:
    // Inverts the IK terminator of the selected nodes as its box would.
    virtual void HierarchyToggleIKTerminator() = 0;
    // Binds the selected nodes to `node` as their IK follow object.
    virtual void HierarchyBindFollowObject(INode* node) = 0;
    // The task's sub-panel chunks, inside the scene's configuration.
    virtual IOResult HierarchyLoad(ILoad* iload) = 0;
    virtual IOResult HierarchySave(ISave* isave) = 0;
    virtual void HierarchySetInteractiveIK(BOOL on) = 0;
    virtual BOOL HierarchyIsInteractiveIK() = 0;
};

// The Hierarchy task of the panel window `parent`; null when it cannot be
// made.
CommandPanelTask* NewHierarchyTask(HWND parent);

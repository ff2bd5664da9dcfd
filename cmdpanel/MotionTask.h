// The Motion task: the command panel task in which the user assigns
// controllers to the selected node's transform, edits their motion
// parameters and works with trajectories.  The frame makes it once with
// NewMotionTask; its two operations follow those of every task.
#pragma once

#include <cmdpanel/CommandPanelTask.h>

class Animatable;

class MotionTaskInterface : public CommandPanelTask {
  public:
    void TaskEndEditing() override = 0;
    void TaskBeginEditing() override = 0;
    // Asked by the viewport before it offers its right-click menu: true
    // when the current sub-panel took the click.
    virtual int TaskRightClickHitTest(ViewExp* view, const IPoint2& point, int flags) = 0;
    // An animatable the shown controller may depend on changed.
    virtual void TaskAnimatableChanged(Animatable* animatable) = 0;
};

// The Motion task of the panel window `parent`; null when it cannot be made.
CommandPanelTask* NewMotionTask(HWND parent);

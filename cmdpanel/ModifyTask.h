// The Modify task: the command panel task in which the user edits the
// modifier stack of the selected nodes.  The frame makes it once with
// NewModifyTask and reaches it through the task interface; the operations
// below are what the Modify task adds, in their fixed slot order (plug-ins
// reach them through the application interface: do not reorder).
#pragma once

#include <cmdpanel/CommandPanelTask.h>

#include <baskel/Tab.h>

class Modifier;
class ModContext;
class ReferenceTarget;

class ModifyTaskInterface : public CommandPanelTask {
  public:
    void TaskEndEditing() override = 0;
    void TaskBeginEditing() override = 0;

    virtual int TaskModifyPresent() = 0;
    // Binds the selection to the space warp of `warpNode`.
    virtual void TaskBindSpaceWarp(INode* warpNode) = 0;
    virtual void TaskRebuildStack() = 0;
    virtual int TaskGetEditNotify() = 0;
    virtual void TaskSetEditNotify(int on) = 0;
    // The contexts and (branch) nodes of the current level's entries.
    virtual void TaskGetModContexts(Tab<ModContext*>& contexts, Tab<INode*>& nodes) = 0;
    // A text the application interface passes on; the task ignores it.
    virtual void TaskPassModifyText(const char* text) = 0;
    virtual void EnableShowEndResult(BOOL available) = 0;
    virtual BOOL TaskGetShowEndResult() = 0;
    virtual void SetShowEndResult(BOOL on) = 0;
    virtual void TaskMarkListRefill() = 0;
    virtual void TaskStepStackLevel(BOOL up) = 0;
    virtual void TaskSetButtonLayout(int layout) = 0;
    virtual int TaskGetButtonLayout() = 0;
    // A plug-in changed `object`: with Pin Stack checked, the task asks
    // whether the edited object depends on it and rebuilds when it does.
    virtual void TaskObjectChanged(ReferenceTarget* object) = 0;
    virtual void AddModifierToSelection(Modifier* modifier) = 0;
    // Rebuilds the stack once the current operation has returned to the
    // message loop; repeated requests before then give one rebuild.
    virtual void TaskRequestStackRebuild() = 0;
};

// The Modify task of the panel window `parent`; null when it cannot be made.
CommandPanelTask* NewModifyTask(HWND parent);
// Writes the task's ini section with its defaults when the section is
// missing, and says whether it did.  The frame calls it at start, so that
// the first run leaves the section whether or not it ever makes the task.
bool WriteModifyTaskIniDefaults();

// The Modify task's button layout (its mode operation): the frame passes 1
// right before it shows the Modify task.
void ModifyTaskSetButtonLayout(CommandPanelTask* modifyTask, int layout);
int ModifyTaskGetButtonLayout(CommandPanelTask* modifyTask);

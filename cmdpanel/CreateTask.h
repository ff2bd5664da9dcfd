// The Create task: the command panel task in which the user picks a class
// of object and creates objects of it in the viewports.  The frame makes it
// once with NewCreateTask; the operations below are what the Create task
// adds, in their fixed slot order (plug-ins reach them through the
// application interface: do not reorder).
#pragma once

#include <cmdpanel/CommandPanelTask.h>

class ClassDesc;

class CreateTaskInterface : public CommandPanelTask {
  public:
    virtual BOOL IsCreating() = 0;
    // Ends a running creation and leaves the creation command mode.
    virtual void StopCreating() = 0;
    // Builds the categories again from the class directory (after classes
    // were added) and shows the current group again.
    virtual void RebuildCreateLists() = 0;
    // Presses the button of `cd`, switching category and group as needed.
    virtual void PickCreateClass(ClassDesc* cd) = 0;
    virtual BOOL IsCreatingClass(Class_ID classId) = 0;
};

// The Create task of the panel window `parent`; null when it cannot be made.
CommandPanelTask* NewCreateTask(HWND parent);

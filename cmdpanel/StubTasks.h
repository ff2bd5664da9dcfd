// The stand-in task: the factory of the task whose own window and pages
// are not built yet (Utilities), and the plain task it makes: its window
// class, its rollup area, a title over it and the base behaviour.  The
// frame calls the factories with the tab control as parent; the other
// tasks' factories are in CreateTask.h, ModifyTask.h, DisplayTask.h,
// HierarchyTask.h and MotionTask.h.
#pragma once

#include <cmdpanel/CommandPanelTask.h>

#include <orvane/Reference.h>

#include <windows.h>

CommandPanelTask* NewUtilTask(HWND parent);

class StubTask : public CommandPanelTask, public ReferenceMaker {
  public:
    // `title` is the text over the rollup area (the task's tab tooltip).
    StubTask(HWND parent, const char* className, const char* title);
    ~StubTask() override;

    void TaskMove(int x, int y, int width, int height) override;
    void TaskShow() override;
    void TaskHide() override;
    HWND TaskGetWindow() override { return m_window; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}

    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    HWND TitleWindow() const { return m_title; }

  private:
    HWND m_window = nullptr;
    HWND m_title = nullptr;
};

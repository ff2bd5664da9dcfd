// The interface every command panel task offers, and the base class of the
// six tasks.  The frame moves, shows and hides tasks; the mode stack, the
// select commands, the undo commands and the application interface reach
// the current task only through these operations.
//
// The virtual operations stand in their fixed slot order: plug-ins reach a
// task through the application interface, and the order is part of the
// program's layout.  Do not reorder or insert.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>
#include <orvane/ids.h>

#include <windows.h>

class AngAxis;
class BaseObject;
class CommandMode;
class CStr;
class INode;
class IPoint2;
class Matrix3;
class Point3;
class Quat;
class RollupContainer;
class SubObjectAxisCallback;
class ViewExp;

class PanelTaskInterface {
  public:
    virtual ~PanelTaskInterface() = default;                                                                   // 0
    virtual void TaskReserved() {}                                                                             // 1
    virtual void TaskMove(int x, int y, int width, int height) = 0;                                            // 2
    virtual void TaskShow() = 0;                                                                               // 3
    virtual void TaskHide() = 0;                                                                               // 4
    virtual HWND TaskGetWindow() = 0;                                                                          // 5
    virtual void TaskCommandModeChanged(CommandMode* oldMode, CommandMode* newMode) = 0;                       // 6
    virtual int TaskRegisterSubObjectTypes(const char** /*names*/, int /*count*/, int /*third*/) { return 0; } // 7
    virtual int TaskHitTestSubObjects(TimeValue /*t*/, int /*type*/, int /*crossing*/, int /*flags*/,
                                      IPoint2* /*point*/, ViewExp* /*view*/)
    {
        return 0;
    }                                                                                           // 8
    virtual int TaskGetSubObjectLevel() { return 0; }                                           // 9
    virtual void TaskSetSubObjectLevel(int /*level*/, BOOL /*force*/) {}                        // 10
    virtual int TaskGetNumSubObjectLevels() { return 0; }                                       // 11
    virtual void TaskLockSubObjectLevel() {}                                                    // 12
    virtual void TaskUnlockSubObjectLevel() {}                                                  // 13
    virtual void TaskGetSubObjectCenters(SubObjectAxisCallback* /*callback*/, int /*index*/) {} // 14
    virtual void TaskGetSubObjectTMs(SubObjectAxisCallback* /*callback*/, int /*index*/) {}     // 15
    // Select All, Select None and Select Invert at sub-object level.
    virtual void TaskSelectionOpA() {} // 16
    virtual void TaskSelectionOpB() {} // 17
    virtual void TaskSelectionOpC() {} // 18
    virtual void TaskMoveSubObjects(TimeValue /*t*/, Matrix3& /*partm*/, Matrix3& /*tmAxis*/, Point3& /*offset*/,
                                    BOOL /*localOrigin*/)
    {
    } // 19
    virtual void TaskRotateSubObjects(TimeValue /*t*/, Matrix3& /*partm*/, Matrix3& /*tmAxis*/, Quat& /*rotation*/,
                                      AngAxis& /*angAxis*/, BOOL /*localOrigin*/)
    {
    } // 20
    virtual void TaskScaleSubObjects(TimeValue /*t*/, Matrix3& /*partm*/, Matrix3& /*tmAxis*/, Point3& /*scale*/,
                                     BOOL /*localOrigin*/)
    {
    } // 21
    // Around a transform of sub-objects, while the sub-object level is above 0.
    virtual void TaskTransformBegin(TimeValue /*t*/) {}       // 22
    virtual void TaskTransformHeld(TimeValue /*t*/) {}        // 23
    virtual void TaskTransformEnd(TimeValue /*t*/) {}         // 24
    virtual void TaskTransformEnded(TimeValue /*t*/) {}       // 25
    virtual void TaskTransformCancel(TimeValue /*t*/) {}      // 26
    virtual BOOL TaskSupportsNamedSubSels() { return FALSE; } // 27
    // The named sub-object selection sets of the object under edit.
    virtual void TaskActivateNamedSubSel(const char* /*name*/) {}                       // 28
    virtual void TaskNewNamedSubSel(const char* /*name*/) {}                            // 29
    virtual void TaskRemoveNamedSubSel(const char* /*name*/) {}                         // 30
    virtual void TaskSubObjectNamedSetsChanged() {}                                     // 31
    virtual int TaskGetNumSubObjectNamedSets() { return 0; }                            // 32
    virtual CStr TaskGetSubObjectNamedSetName(int index);                               // 33
    virtual void TaskRenameSubObjectNamedSet(int /*index*/, const char* /*newName*/) {} // 34
    // operation: 1 combine, 2 intersection, 3 subtraction.
    virtual void TaskCombineSubObjectNamedSets(const char* /*newName*/, const int* /*sets*/, int /*count*/,
                                               int /*operation*/)
    {
    }                                         // 35
    virtual void TaskEndEditing() {}          // 36
    virtual void TaskBeginEditing() {}        // 37
    virtual void TaskToggleSubObjectMode() {} // 38
    // A text the application interface passes on; no task acts on it.
    virtual void TaskPassText(const char* /*text*/) {}                                                   // 39
    virtual int TaskSubObjectSwitch() { return 1; }                                                      // 40
    virtual RollupContainer* TaskGetRollupWindow() { return nullptr; }                                   // 41
    virtual void TaskReset() {}                                                                          // 42
    virtual void TaskBeforeUndo() {}                                                                     // 43
    virtual void TaskAfterUndo() {}                                                                      // 44
    virtual void TaskBeforeRedo() {}                                                                     // 45
    virtual void TaskAfterRedo() {}                                                                      // 46
    virtual void TaskSetCurEditObject(BaseObject* /*object*/, INode* /*hintNode*/) {}                    // 47
    virtual BOOL TaskIsEditedObject(BaseObject* /*object*/) { return FALSE; }                            // 48
    virtual BaseObject* TaskGetEditedObject() { return nullptr; }                                        // 49
    virtual BOOL TaskGetShownClass(SClass_ID& /*superClassId*/, Class_ID& /*classId*/) { return FALSE; } // 50
    virtual void TaskRefresh() {}                                                                        // 51
    virtual int TaskGetDockedExtraWidth() { return 0; }                                                  // 52
};

// The shared half of every task: the rollup area, the background brush and
// the docked-width rule.  A task registers its window class with
// TaskWindowProc and keeps itself in the window's user data.
class CommandPanelTask : public PanelTaskInterface {
  public:
    CommandPanelTask();
    ~CommandPanelTask() override;
    CommandPanelTask(const CommandPanelTask&) = delete;
    CommandPanelTask& operator=(const CommandPanelTask&) = delete;

    RollupContainer* TaskGetRollupWindow() override { return m_rollups; }
    // Hides, then shows: a task that shows a class rebuilds its pages.
    void TaskRefresh() override;
    int TaskGetDockedExtraWidth() override;

    HBRUSH BackgroundBrush() const { return m_background; }

  protected:
    // Made by the concrete task's constructor, which owns it.
    RollupContainer* m_rollups = nullptr;

  private:
    HBRUSH m_background = nullptr;
};

// The window procedure of every task window class.
LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers a task window class with TaskWindowProc and the tasks'
// background, with `extraBytes` of window data, once per instance.
void RegisterTaskWindowClass(HINSTANCE instance, const char* className, int extraBytes = 0);

// Sent to a task window (by rollup controls or plug-ins) to have the task
// lay its rollup pages out again.
constexpr UINT kTaskRelayoutMessage = 1900;

// Small interfaces the program implements and hands to plug-ins: the scene
// enumerator (exporters, redraw handlers), the redraw handler and the user-
// interface extension interface.  Fixed orders, no virtual destructors.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

class INode;
class Interface;
class ReferenceTarget;

// Answers of a node-tree walk callback.
const int TREE_CONTINUE = 0;
const int TREE_IGNORECHILDREN = 1;
const int TREE_ABORT = 2;

class ITreeEnumProc {
  public:
    virtual int callback(INode* node) = 0;

  protected:
    ~ITreeEnumProc() = default;
};

class SceneEnumerator {
  public:
    virtual int EnumTree(ITreeEnumProc* proc) = 0;
    virtual void UpdateSelected(TimeValue t) = 0;
    virtual int UpdateAnimated(TimeValue t) = 0;
    virtual int NotifyObjectAtTime(TimeValue t, ReferenceTarget* target) = 0;

  protected:
    ~SceneEnumerator() = default;
};

class SceneRedrawHandler {
  public:
    virtual BOOL HandlerIsValid() = 0;
    virtual void HandlerInvalidate() = 0;
    virtual void HandlerValidate() = 0;
    virtual void HandlerSelectForeground(TimeValue t, SceneEnumerator* scene) = 0;

  protected:
    ~SceneRedrawHandler() = default;
};

// Called with the new time after every change of the current time
// (registered through the interface's RegisterTimeChangeCallback).
class TimeChangeCallback {
  public:
    virtual void TimeChanged(TimeValue t) = 0;

  protected:
    ~TimeChangeCallback() = default;
};

// Called with the application interface after every complete redraw of the
// views (registered through the interface's RegisterRedrawViewsCallback).
class RedrawViewsCallback {
  public:
    virtual void proc(Interface* ip) = 0;

  protected:
    ~RedrawViewsCallback() = default;
};

// Handed to the front-end plug-in (superclass 0x1040).  Button indices run
// 0-29; an index outside answers the neutral value of each operation.
class IUIExtension {
  public:
    virtual DWORD GetCommandPanelWord() = 0;
    virtual int UIExtReturnZero1(INT_PTR) { return 0; }
    virtual int UIExtUnboundCall2() = 0;
    virtual int PressToolbarButton(int index) = 0;
    virtual void UIExtNoOp4(INT_PTR, INT_PTR) {}
    virtual void SetToolbarButtonChecked(int index, BOOL checked) = 0;
    virtual BOOL IsToolbarButtonChecked(int index, INT_PTR unused) = 0;
    virtual int EnableToolbarButton(int index, BOOL enable) = 0;
    virtual int SetToolbarButtonFlyout(int index, int entry) = 0;
    virtual int GetToolbarButtonFlyout(int index) = 0;
    virtual void* UIExtReturnNull10() { return nullptr; }
    virtual HMENU GetMainMenuHandle() = 0;
    virtual void SetMainMenuHandle(HMENU menu) = 0;
    virtual int CommandIdFromUIIndex(int index) = 0;
    virtual int UIIndexFromCommandId(int commandId) = 0;

  protected:
    ~IUIExtension() = default;
};

// What other folders call in the command modes and transforms.  Until this
// folder has its own code, every call goes to a replaceable service set:
// the installed one when there is one, else a neutral set that does
// nothing and answers 0 or false.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>

#include <windows.h>

class ClassDesc;
class INode;
class ReferenceTarget;

// The end of the animation range while there is no time slider.
constexpr TimeValue kDefaultAnimEnd = 16000;

class Box3;
class IPoint2;
class ViewExp;

class ModeServices {
  public:
    virtual ~ModeServices() = default;

    // Shutdown releases the command-mode selection dependency.
    virtual void DeleteModeSelDependency() {}
    // Shutdown releases the transform gizmo and its companions.
    virtual void ShutdownTransformGizmo() {}
    // The "LocalCenterAnimate" preference.
    virtual BOOL GetLocalCenterAnimate() { return FALSE; }
    // The transform-centre type, 0 (pivot) to 2.
    virtual int XformGetCenterType() { return 0; }
    virtual void XformSetCenterType(int) {}
    // Whether the object-snap manager is active.
    virtual BOOL IsOsnapActive() { return FALSE; }

    // ---- node transforms and materials ----
    // The command panel's current task, 60000 (Create) to 60005; 0 while
    // there is no panel.
    virtual int GetPanelTaskId() { return 0; }

    // ---- the scene's hierarchy and flag accessors ----
    // The current animation time of the time slider (0 without one).
    virtual TimeValue CmdGetTime() { return 0; }
    // The node of the active construction grid; null for the home grid.
    virtual INode* GridGetActiveNode() { return nullptr; }

    // ---- the scene object and the scene walks ----
    // The grid manager the scene holds, and its reference value class.
    virtual ReferenceTarget* GetGridManager() { return nullptr; }
    virtual ClassDesc* GetGridReferenceValueClass() { return nullptr; }
    // Command-mode change listeners (the scene's snap manager is one).
    virtual void ModeStackAddChangeListener(void*) {}
    virtual void ModeStackRemoveChangeListener(void*) {}
    virtual void InvalidateAllViewports() {}
    // While a transform moves the pivot only.
    virtual BOOL IsPivotOnlyTransform() { return FALSE; }
    virtual BOOL IsManipulateModeOn() { return FALSE; }
    virtual TimeValue CmdGetAnimStart() { return 0; }
    virtual TimeValue CmdGetAnimEnd() { return kDefaultAnimEnd; }

    // ---- the nodes' display walk and hit tests ----
    // True when the node has a transform key at the current time (its
    // key brackets show).
    virtual BOOL HasTransformKeyNow(INode*) { return FALSE; }
    // True during a zoom-extents pass that uses the selection.
    virtual BOOL GetCurrentExtUseSelSet() { return FALSE; }
    // The node's manipulators: their box (false when none), their hit
    // test (true on a hit) and their drawing.
    virtual BOOL ManipulatorsGetBoundBox(INode*, TimeValue, Box3&) { return FALSE; }
    virtual BOOL ManipulatorsHitTest(INode*, TimeValue, int /*type*/, int /*crossing*/, int /*flags*/, const IPoint2*,
                                     ViewExp*)
    {
        return FALSE;
    }
    virtual void ManipulatorsDisplay(INode*, TimeValue, ViewExp*, int /*flags*/) {}
};

inline ModeServices& GetModeServices()
{
    return ServiceSet<ModeServices>::Get();
}

inline void InstallModeServices(ModeServices* services)
{
    ServiceSet<ModeServices>::Install(services);
}

void DeleteModeSelDependency();
void ShutdownTransformGizmo();
BOOL GetLocalCenterAnimate();
int XformGetCenterType();
void XformSetCenterType(int type);
BOOL IsOsnapActive();
// ---- node transforms and materials ----
int GetPanelTaskId();
TimeValue CmdGetTime();
INode* GridGetActiveNode();
ReferenceTarget* GetGridManager();
ClassDesc* GetGridReferenceValueClass();
void ModeStackAddChangeListener(void* listener);
void ModeStackRemoveChangeListener(void* listener);
void InvalidateAllViewports();
BOOL IsPivotOnlyTransform();
BOOL IsManipulateModeOn();
TimeValue CmdGetAnimStart();
TimeValue CmdGetAnimEnd();

// ---- the nodes' display walk and hit tests ----
BOOL HasTransformKeyNow(INode* node);
BOOL GetCurrentExtUseSelSet();
BOOL ManipulatorsGetBoundBox(INode* node, TimeValue t, Box3& box);
BOOL ManipulatorsHitTest(INode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt);
void ManipulatorsDisplay(INode* node, TimeValue t, ViewExp* vpt, int flags);

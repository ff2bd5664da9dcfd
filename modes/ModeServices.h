// What other folders call in the command modes and transforms.  Until this
// folder has its own code, every call goes to a replaceable service set:
// the installed one when there is one, else a neutral set that does
// nothing and answers 0 or false.  Tests install recording doubles.
#pragma once

#include <windows.h>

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
};

// The installed set, or the neutral one.
ModeServices& GetModeServices();
// Installs a set (not owned); null restores the neutral set.
void InstallModeServices(ModeServices* services);

void DeleteModeSelDependency();
void ShutdownTransformGizmo();
BOOL GetLocalCenterAnimate();
int XformGetCenterType();
void XformSetCenterType(int type);
BOOL IsOsnapActive();

/*
 * Routes each free function to the one current service set. The set is looked up on every call, so
 * installing or removing one takes effect at once, and only its pointer is kept, so it must
 * outlive its installation.
 */
#include "ModeServices.h"

namespace {

ModeServices s_neutral;
ModeServices* s_installed = nullptr;

} // namespace

ModeServices& GetModeServices()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallModeServices(ModeServices* services)
{
    s_installed = services;
}

void DeleteModeSelDependency()
{
    GetModeServices().DeleteModeSelDependency();
}

void ShutdownTransformGizmo()
{
    GetModeServices().ShutdownTransformGizmo();
}

BOOL GetLocalCenterAnimate()
{
    return GetModeServices().GetLocalCenterAnimate();
}

int XformGetCenterType()
{
    return GetModeServices().XformGetCenterType();
}

void XformSetCenterType(int type)
{
    GetModeServices().XformSetCenterType(type);
}

BOOL IsOsnapActive()
{
    return GetModeServices().IsOsnapActive();
}

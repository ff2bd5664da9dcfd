/*
 * Holds a bare pointer to the installed service set and looks it up on each call, so a set must
 * outlive its installation.
 */
#include "ViewportServices.h"

namespace {

ViewportServices s_neutral;
ViewportServices* s_installed = nullptr;

} // namespace

ViewportServices& GetViewportServices()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallViewportServices(ViewportServices* services)
{
    s_installed = services;
}

int GetActiveViewportIndex()
{
    return GetViewportServices().GetActiveViewportIndex();
}

HWND GetViewportWindow(int slot)
{
    return GetViewportServices().GetViewportWindow(slot);
}

#include <viewport/intern/DisplayServices.h>

#include <viewport/AddDefaultLights.h>
#include <viewport/DriverSetup.h>
#include <viewport/RenderRegionRects.h>

#include <services/AppShellServices.h>

int DisplayServices::SetupGraphicsDriver(HWND parent, int showDialog)
{
    return RunGraphicsDriverSetup(parent, showDialog);
}

void DisplayServices::ShowAddDefaultLightsDialog()
{
    // The dialog is one of the program's own resources.
    RunAddDefaultLightsDialog(GetAppMainWindow(), GetModuleHandleA(nullptr));
}

float DisplayServices::GetNonScaleObjSize()
{
    return GetViewportNonScaleObjSize();
}

void DisplayServices::SetNonScaleObjSize(float size)
{
    SetViewportNonScaleObjSize(size);
}

void DisplayServices::SetSafeFrameMask(int mask)
{
    SetViewportSafeFrameMask(mask);
}

#include <viewport/intern/DisplayServices.h>

#include <viewport/AddDefaultLights.h>
#include <viewport/ArcRotateGizmo.h>
#include <viewport/DisplaySwitches.h>
#include <viewport/DriverSetup.h>
#include <viewport/RenderRegionRects.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportOverlays.h>
#include <viewport/ViewportSubsystem.h>

#include <scene/Redraw.h>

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

namespace {

// The overlays draw after the scene.
constexpr int kOverlayCallbackTable = 1;

} // namespace

void DisplayServices::RegisterViewportLabelDisplay()
{
    AddSceneDisplayCallback(kOverlayCallbackTable, GetViewportLabelDisplay());
}

void DisplayServices::RegisterCrossHairDisplay()
{
    AddSceneDisplayCallback(kOverlayCallbackTable, GetCrossHairDisplay());
}

void DisplayServices::RegisterClipSliderDisplay()
{
    AddSceneDisplayCallback(kOverlayCallbackTable, GetClipSliderDisplay());
}

void DisplayServices::RegisterArcRotateGizmo()
{
    AddSceneDisplayCallback(kOverlayCallbackTable, GetArcRotateGizmoDisplay());
}

void DisplayServices::DrawViewportLabel(Viewport* vp)
{
    DrawViewportLabelText(vp);
}

void DisplayServices::UpdateViewportLabel(Viewport* vp)
{
    ViewPanel* panel = vp ? static_cast<ViewPanel*>(vp->panel) : nullptr;
    for (int i = 0; panel && i < kViewportSlotCount; ++i) {
        if (panel->GetViewport(i) == vp && vp->panelSlot >= 0)
            panel->SetViewportLabel(i, Viewport::GetViewTypeName(vp, vp->viewType, -1));
    }
}

void DisplayServices::SetLabelDisplayFullRect(int on)
{
    SetLabelDisplayFullArea(on);
}

int DisplayServices::ClipSliderMouse(Viewport* vp, UINT message, int keyFlags, int x, int y)
{
    return ClipSliderMouseInput(vp, message, keyFlags, x, y);
}

BOOL DisplayServices::GetCrossHairCursor()
{
    return GetCrossHairOption();
}

void DisplayServices::SetCrossHairCursor(BOOL on)
{
    SetCrossHairOption(on);
}

void DisplayServices::EnableArcRotateGizmo(int on)
{
    EnableArcRotateGizmoDisplay(on);
}

BOOL DisplayServices::IsArcRotateGizmoEnabled()
{
    return IsArcRotateGizmoDisplayEnabled() ? TRUE : FALSE;
}

void DisplayServices::SetViewportBufferCaching(BOOL on)
{
    if (ViewPanel* panel = GetViewPanel())
        SetPanelBufferCaching(*panel, on ? 1 : 0);
}

BOOL DisplayServices::GetViewportsNeedRedraw()
{
    return GetViewportsNeedRedrawFlag() ? TRUE : FALSE;
}

void DisplayServices::SetViewportsNeedRedraw(int on)
{
    SetViewportsNeedRedrawFlag(on);
}

void DisplayServices::ToggleActiveViewportBoxMode()
{
    if (ViewPanel* panel = GetViewPanel())
        ToggleActiveViewportBoxModeOf(*panel);
}

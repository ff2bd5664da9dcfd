/*
 * Answers the display service calls by forwarding them to the free functions and panel methods
 * that do the work. What is added here is mostly adaptation: null viewports and a missing panel
 * are turned into no action or a neutral result, and int flags into BOOL or bool. The panel is
 * fetched again on each call that needs it, so no pointer to it is kept between calls. Viewport
 * textures are the one case with an order to keep, since a handle made through viewport 0 is later
 * freed through viewport 0.
 */
#include <viewport/intern/DisplayServices.h>

#include <viewport/AddDefaultLights.h>
#include <viewport/ArcRotateGizmo.h>
#include <viewport/BrowserHelp.h>
#include <viewport/DisplaySwitches.h>
#include <viewport/DriverSetup.h>
#include <viewport/LiveShadeHosting.h>
#include <viewport/MultiPassDisplay.h>
#include <viewport/NodeViews.h>
#include <viewport/RenderRegionRects.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportBkgDialog.h>
#include <viewport/ViewportColorsDialog.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportOverlays.h>
#include <viewport/ViewportSubsystem.h>

#include <scene/Redraw.h>

#include <services/AppShellServices.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>

int DisplayServices::SetupGraphicsDriver(HWND parent, int showDialog)
{
    return RunGraphicsDriverSetup(parent, showDialog);
}

void DisplayServices::ShowAddDefaultLightsDialog()
{
    // The dialog is one of the program's own resources.
    RunAddDefaultLightsDialog(GetAppMainWindow(), GetModuleHandleA(nullptr));
}

// The two dialogs are the program's own resources, not the resource
// module's the commands hand over.
void DisplayServices::ShowViewportBkgDialog(HWND owner, HINSTANCE)
{
    RunViewportBkgDialog(owner, GetModuleHandleA(nullptr));
}

void DisplayServices::ShowViewportColorsDialog(HWND owner, HINSTANCE)
{
    RunViewportColorsDialog(owner, GetModuleHandleA(nullptr));
}

namespace {

constexpr int kViewportBackgroundUIColor = 41;

// Whether the colour is what the UI colour gives as bytes, rounded or cut.
bool SameColourBytes(const Point3& colour, COLORREF bytes)
{
    // Both conversions are tried because callers may have made their bytes either way. A component
    // of 0.5 becomes 127.5, which is cut to 127 and rounded to 128, and either byte counts as the
    // same colour.
    const auto cut = [](float v) { return static_cast<int>(v * 255.0f); };
    const auto round = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return RGB(cut(colour.x), cut(colour.y), cut(colour.z)) == bytes ||
           RGB(round(colour.x), round(colour.y), round(colour.z)) == bytes;
}

} // namespace

void DisplayServices::SetViewportBackgroundColor(COLORREF colour)
{
    // The callers hand bytes: the UI colour keeps its own value when it is
    // that colour already, so the colour file is not moved by the rounding.
    Point3 background = GetUIColor(kViewportBackgroundUIColor);
    if (!SameColourBytes(background, colour)) {
        // Bytes 0 to 255 become fractions from 0 to 1, so 51 is stored as 0.2.
        background = Point3(GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f);
        SetUIColor(kViewportBackgroundUIColor, background);
    }
    // Through the installed set, which is this one in the program.
    for (int i = 0; i < kViewportSlotCount; ++i) {
        // This loop runs even when the UI colour was left alone, so the windows take on the
        // background in either case. A slot may be empty.
        Viewport* vp = ::GetLayoutViewport(i);
        if (!vp)
            continue;
        // The window gets its colour before the viewport is invalidated, so the redraw already
        // clears with the new one. A viewport without a window is still invalidated.
        if (GraphicsWindow* gw = vp->gw)
            gw->setColor(kGWColorBackground, background.x, background.y, background.z);
        ::InvalidateViewport(vp, 0);
    }
}

int DisplayServices::DisplayViewportMultiPassEffect(Viewport* vp, int bufferSize, void* buffer)
{
    // The leading :: picks the free function. Without it the name would find this method again,
    // whose first parameter is a pointer.
    return vp ? ::DisplayViewportMultiPassEffect(*vp, bufferSize, buffer) : 0;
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
    // The panel is taken from the viewport itself, not from GetViewPanel, so the label goes to the
    // panel that the viewport names as its own. A null panel ends the loop before its first pass.
    ViewPanel* panel = vp ? static_cast<ViewPanel*>(vp->panel) : nullptr;
    for (int i = 0; panel && i < kViewportSlotCount; ++i) {
        // The label is set at the index where the panel holds this viewport. A negative panelSlot
        // leaves the label as it is.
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

void DisplayServices::SetArcRotateGizmoHighlight(int pair)
{
    SetArcRotateGizmoHighlightPair(pair);
}

int DisplayServices::HitTestArcRotateGizmo(int x, int y)
{
    return ArcRotateGizmoHitTest(x, y);
}

HCURSOR DisplayServices::GetArcRotateGizmoCursor(int x, int y)
{
    return ArcRotateGizmoCursor(x, y);
}

void DisplayServices::SetViewportBufferCaching(BOOL on)
{
    // Any nonzero value is reduced to 1 because SetPanelBufferCaching stores the number as it
    // comes, in the window states and in the configuration.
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

namespace {

// The panel's index of a viewport, -1 when it holds none such.
int ForwardPanelIndexOf(ViewPanel* panel, const Viewport* vp)
{
    // The null tests sit in the loop condition, so a null panel or viewport falls straight through
    // to -1.
    for (int i = 0; panel && vp && i < kViewportSlotCount; ++i) {
        if (panel->GetViewport(i) == vp)
            return i;
    }
    return -1;
}

} // namespace

BOOL DisplayServices::IsFrozenDrawing()
{
    // Nothing draws every node as frozen: no node is held back from
    // answering selected.
    return FALSE;
}

void DisplayServices::ReleaseViewportTextures()
{
    // This only takes the current texture out of each window. The handle itself is freed by
    // FreeViewportTexture.
    ViewPanel* panel = GetViewPanel();
    for (int i = 0; panel && i < kViewportSlotCount; ++i) {
        Viewport* vp = panel->GetViewport(i);
        if (vp && vp->gw)
            vp->gw->setTexture(0, nullptr);
    }
}

int DisplayServices::CreateViewportTexture(BITMAPINFO* dib)
{
    // The texture is made in the window of viewport 0, and the handle belongs with that window. A
    // return of 0 means that there is no texture, which is also the value FreeViewportTexture
    // ignores.
    ViewPanel* panel = GetViewPanel();
    Viewport* first = panel ? panel->GetViewport(0) : nullptr;
    if (!dib || !first || !first->gw)
        return 0;
    return first->gw->setTexture(0, dib);
}

void DisplayServices::FreeViewportTexture(int handle)
{
    ViewPanel* panel = GetViewPanel();
    if (!panel || !handle)
        return;
    // No window may draw with a texture that is going away.
    for (int i = 0; i < panel->GetNumViewports() && i < kViewportSlotCount; ++i) {
        Viewport* vp = panel->GetViewport(i);
        if (vp && vp->gw)
            vp->gw->setTexture(0, nullptr);
    }
    // The handle came from the window of viewport 0, so it is freed there, after the loop has
    // taken the texture out of the windows.
    Viewport* first = panel->GetViewport(0);
    if (first && first->gw)
        first->gw->freeTexture(handle);
}

void DisplayServices::ViewportMapViewToScreen(Viewport* vp, const Point3& p, float* xy)
{
    if (!xy)
        return;
    // Without a viewport the caller still gets defined coordinates, 0 and 0, rather than whatever
    // the array held.
    if (!vp) {
        xy[0] = xy[1] = 0.0f;
        return;
    }
    // Only x and y are handed out, so xy needs room for two floats.
    const Point3 screen = vp->MapViewToScreen(p);
    xy[0] = screen.x;
    xy[1] = screen.y;
}

void DisplayServices::SetViewportDisplayLevel(Viewport* vp, int level)
{
    if (vp)
        ::SetViewportDisplayLevel(*vp, level);
}

void DisplayServices::SetViewportSecondRedrawFlag(Viewport* vp, int on)
{
    if (vp)
        vp->secondRedraw = on;
}

// The level is the transparency mode the redraw reads (0 none, 1 stipple,
// 2 blend); scripts hand it over as a number.
void DisplayServices::SetViewportTransparencyLevel(Viewport* vp, float level)
{
    // The cast cuts toward zero, so 1.9 selects mode 1, not 2. The number is stored without a
    // range check, and callers should pass 0, 1 or 2.
    if (vp)
        vp->transparencyMode = static_cast<int>(level);
}

BOOL DisplayServices::GetActiveViewportLightFlags(BOOL* oneLight, BOOL* defaultLights)
{
    // When there is no active viewport the result is FALSE and neither output is written, so
    // callers must test the result before reading them. Either pointer may be null when that flag
    // is not wanted.
    ViewPanel* panel = GetViewPanel();
    Viewport* vp = panel ? panel->GetActiveViewport() : nullptr;
    if (!vp)
        return FALSE;
    if (oneLight)
        *oneLight = vp->oneDefaultLight ? TRUE : FALSE;
    if (defaultLights)
        *defaultLights = vp->useDefaultLights ? TRUE : FALSE;
    return TRUE;
}

void DisplayServices::ResetGridView(Viewport* vp)
{
    // A viewport showing another kind of view is left alone, since setting the grid view would
    // replace it.
    if (vp && vp->viewType == kViewGrid)
        ::SetGridView(*vp);
}

const char* DisplayServices::GetViewportName(Viewport* vp)
{
    ViewPanel* panel = vp ? static_cast<ViewPanel*>(vp->panel) : nullptr;
    // An index of 0 or more proves that the panel is not null, which is what allows the label
    // lookup below to use it. Callers get an empty string, never null, when no label is found.
    const int index = ForwardPanelIndexOf(panel, vp);
    const char* name = index >= 0 ? panel->GetViewportLabel(index) : nullptr;
    return name ? name : "";
}

void DisplayServices::RemoveSlotWindow(int slot)
{
    if (ViewPanel* panel = GetViewPanel())
        panel->RemoveSlotWindow(slot);
}

void DisplayServices::OpenInWebBrowser(const char* document)
{
    OpenDocumentInBrowser(document);
}

// ---- LiveShade ----

BOOL DisplayServices::AskCloseExistingLiveShade()
{
    return LiveShadeAskCloseExisting();
}

LiveShadeWindow* DisplayServices::CreateLiveShadeWindow(HWND parent, int style, int hostSerial)
{
    return MakeLiveShadeWindow(parent, style, hostSerial);
}

HWND DisplayServices::GetLiveShadeWindowHandle(LiveShadeWindow* window)
{
    // The handle is asked for only after IsValid agrees, so callers have to be ready for a null
    // handle even when they pass a window.
    return window && window->IsValid() ? window->GetHWnd() : nullptr;
}

void DisplayServices::LiveShadeBeginRender(LiveShadeWindow* window)
{
    if (window)
        window->BeginRender();
}

void DisplayServices::DeleteLiveShadeWindow(LiveShadeWindow* window)
{
    if (window)
        window->Delete();
}

LiveShadeWindow* DisplayServices::GetLiveShadeWindow()
{
    return GetCurrentLiveShadeWindow();
}

BOOL DisplayServices::LiveShadeIsRendering(LiveShadeWindow* window)
{
    return window ? window->IsRendering() : FALSE;
}

void DisplayServices::OpenLiveShadeInActiveViewport(int start)
{
    // The :: is needed here too, as the method has the same name as the free function it calls.
    if (ViewPanel* panel = GetViewPanel())
        ::OpenLiveShadeInActiveViewport(*panel, start != 0);
}

BaseInterface* DisplayServices::GetLiveShadeInterface()
{
    return &GetLiveShadeServiceObject();
}

/*
 * Lets code outside the renderer reach rendering, the scene's environment, effects and previews
 * through plain functions. Each one asks GetRenderServices for the current set and forwards to the
 * operation of the same name, so no state is kept here and null pointers, ranges and call order
 * are left to the caller and the installed set. Until a set is installed the neutral one answers.
 * Some operations of the port, such as the render-busy counter and the indexed access to the
 * effects list, have no function here and are called on GetRenderServices() directly.
 */
#include <services/RenderServices.h>

// ---- render environment ----

ReferenceTarget* NewRenderEnvironment()
{
    return GetRenderServices().NewRenderEnvironment();
}

ClassDesc* GetRenderEnvironmentClassDesc()
{
    return GetRenderServices().GetRenderEnvironmentClassDesc();
}

void SetCurrentRenderMode(int mode)
{
    GetRenderServices().SetCurrentRenderMode(mode);
}

void ShowEnvironmentDialog(HWND owner)
{
    GetRenderServices().ShowEnvironmentDialog(owner);
}

// `valid` is narrowed, not overwritten, so the caller must initialise it. Passing one interval
// through this, GetEnvironmentLightTint and GetEnvironmentLightLevel leaves the span in which all
// three values hold: 0 to 100 narrowed by 50 to 200 becomes 50 to 100.
Point3 GetEnvironmentAmbient(TimeValue t, Interval& valid)
{
    return GetRenderServices().GetEnvironmentAmbient(t, valid);
}

Point3 GetEnvironmentLightTint(TimeValue t, Interval& valid)
{
    return GetRenderServices().GetEnvironmentLightTint(t, valid);
}

float GetEnvironmentLightLevel(TimeValue t, Interval& valid)
{
    return GetRenderServices().GetEnvironmentLightLevel(t, valid);
}

// A false result leaves `valid` as it was, so the caller can go on with the same interval.
BOOL GetEnvironmentExposureValidity(TimeValue t, Interval& valid)
{
    return GetRenderServices().GetEnvironmentExposureValidity(t, valid);
}

// Passes on the map alone. Whether it is used is a separate setting, made with
// SetUseEnvironmentMap.
void SetEnvironmentMap(Texmap* map)
{
    GetRenderServices().SetEnvironmentMap(map);
}

void SetUseEnvironmentMap(BOOL on)
{
    GetRenderServices().SetUseEnvironmentMap(on);
}

// A map can be set while its use is switched off, so a caller about to show it also asks
// GetUseEnvironmentMap.
Texmap* GetEnvironmentMap()
{
    return GetRenderServices().GetEnvironmentMap();
}

BOOL GetUseEnvironmentMap()
{
    return GetRenderServices().GetUseEnvironmentMap();
}

void SetEnvironmentAmbient(TimeValue t, const Point3& colour)
{
    GetRenderServices().SetEnvironmentAmbient(t, colour);
}

void SetEnvironmentBackground(TimeValue t, const Point3& colour)
{
    GetRenderServices().SetEnvironmentBackground(t, colour);
}

void AddEnvironmentAtmospheric(Atmospheric* atmospheric)
{
    GetRenderServices().AddEnvironmentAtmospheric(atmospheric);
}

// Hands out the controller itself, so edits made through it change the scene's background. Test
// for null first, as there may be no environment.
Control* GetEnvironmentBackgroundController()
{
    return GetRenderServices().GetEnvironmentBackgroundController();
}

Control* GetEnvironmentAmbientController()
{
    return GetRenderServices().GetEnvironmentAmbientController();
}

// ---- render effects ----

ReferenceTarget* NewRenderEffects()
{
    return GetRenderServices().NewRenderEffects();
}

ClassDesc* GetRenderEffectsClassDesc()
{
    return GetRenderServices().GetRenderEffectsClassDesc();
}

void ShowEffectsDialog(HWND owner)
{
    GetRenderServices().ShowEffectsDialog(owner);
}

void AddRenderEffect(ReferenceTarget* effect)
{
    GetRenderServices().AddRenderEffect(effect);
}

// ---- render elements ----

ClassDesc* GetRenderElementMgrClassDesc()
{
    return GetRenderServices().GetRenderElementMgrClassDesc();
}

void AddRenderElement(ReferenceTarget* element)
{
    GetRenderServices().AddRenderElement(element);
}

// ---- render dialog and session ----

void OpenRenderDialog(HWND owner, int command)
{
    // `command` is the main menu command's number, passed on as it is, so the installed set picks
    // the window from it.
    GetRenderServices().OpenRenderDialog(owner, command);
}

void RefreshRenderDialog()
{
    GetRenderServices().RefreshRenderDialog();
}

void RenderLastView(HWND owner)
{
    GetRenderServices().RenderLastView(owner);
}

void ShowRenderFrameBuffer()
{
    GetRenderServices().ShowRenderFrameBuffer();
}

// ---- previews ----

void MakePreview(HWND owner, HINSTANCE instance)
{
    GetRenderServices().MakePreview(owner, instance);
}

void SavePreviewAs(HWND owner, int mode)
{
    GetRenderServices().SavePreviewAs(owner, mode);
}

// ---- render frame buffer ----

BOOL HasRenderFrameBuffer()
{
    // ShowRenderFrameBuffer makes no such test here, so ask this first to learn whether there is
    // an image to show.
    return GetRenderServices().HasRenderFrameBuffer();
}

// ---- main window ----

HWND GetRenderEnvironmentWindow()
{
    return GetRenderServices().GetRenderEnvironmentWindow();
}

int RenderScene(HWND window, int a, int b)
{
    return GetRenderServices().RenderScene(window, a, b);
}

// ---- render settings ----

RenderOutputSettings GetCurrentRenderSettings()
{
    // Returned by value: the caller holds a snapshot and must ask again after the settings or the
    // render mode change.
    return GetRenderServices().GetCurrentRenderSettings();
}

// ---- scene file configuration ----
IOResult SaveRenderGlobals(ISave* isave)
{
    // The result goes back unread, so a failed write is noticed only if the caller checks it.
    return GetRenderServices().SaveRenderGlobals(isave);
}

IOResult LoadRenderGlobals(ILoad* iload)
{
    return GetRenderServices().LoadRenderGlobals(iload);
}

// ---- current time and playback ----

void StartEffectsInteractiveUpdate()
{
    GetRenderServices().StartEffectsInteractiveUpdate();
}

void UpdateRenderDialogTimeRange()
{
    GetRenderServices().UpdateRenderDialogTimeRange();
}

// ---- scene open ----

void CloseRenderDialog()
{
    GetRenderServices().CloseRenderDialog();
}

void ShowPluginPanel(HWND owner)
{
    GetRenderServices().ShowPluginPanel(owner);
}

void CloseEnvironmentAndEffectsDialogs()
{
    GetRenderServices().CloseEnvironmentAndEffectsDialogs();
}

void ResetRenderEnvironmentForLoad()
{
    GetRenderServices().ResetRenderEnvironmentForLoad();
}

// ---- scene reset ----

void ResetCurrentRenderSettings()
{
    GetRenderServices().ResetCurrentRenderSettings();
}

void ResetPreviewSettings()
{
    GetRenderServices().ResetPreviewSettings();
}

void FreeRenderFrameBuffer()
{
    GetRenderServices().FreeRenderFrameBuffer();
}

ReferenceTarget* RenderEnvGetCurrentRenderer()
{
    return GetRenderServices().RenderEnvGetCurrentRenderer();
}

// Acts on the object the caller passes in, while ResetEnvironmentAndEffects takes no argument and
// works on the scene's own environment and effects.
void ResetRenderEnvironment(ReferenceTarget* environment)
{
    GetRenderServices().ResetRenderEnvironment(environment);
}

void ResetEnvironmentAndEffects()
{
    GetRenderServices().ResetEnvironmentAndEffects();
}

void ResetRenderEffects()
{
    GetRenderServices().ResetRenderEffects();
}

// ---- make-preview settings ----

void SetPreviewToggle(int on)
{
    GetRenderServices().SetPreviewToggle(on);
}

void SetPreviewShadingLevel(int level)
{
    GetRenderServices().SetPreviewShadingLevel(level);
}

// The caller opens the surrounding chunk before this call and closes it afterwards; only the
// contents are written in between. LoadPreviewSettings is the matching reader, so a change to what
// one handles has to be made in both.
IOResult SavePreviewSettings(ISave* isave)
{
    return GetRenderServices().SavePreviewSettings(isave);
}

IOResult LoadPreviewSettings(ILoad* iload)
{
    return GetRenderServices().LoadPreviewSettings(iload);
}

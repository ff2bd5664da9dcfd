// What other folders call in the renderer, its environment and effects: a
// pure port, each operation one virtual.  render/ implements it
// (RenderServicesImpl, render/RenderServicesImpl.h) and app/ installs it at
// start-up (InstallRenderSubsystem).  Before that, and in tests,
// NeutralRenderServices (services/neutral/) answers; every test double
// derives from it.  The free functions at the end are inline forwarders to
// the installed set.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>
#include <orvane/SceneFile.h>

#include <tessal/Point3.h>

#include <windows.h>

class Atmospheric;
class ClassDesc;
class Control;
class Effect;
class ReferenceTarget;
class Renderer;
class Texmap;

// The fields of the render settings the viewports read: the output size and
// the pixel aspect.
struct RenderOutputSettings {
    int width = 640;
    int height = 480;
    float pixelAspect = 1.0f;
};

class RenderServices {
  public:
    static constexpr const char* kServiceSetName = "render services";

    virtual ~RenderServices() = default;

    // ---- render environment ----
    // A new render environment and a new render effects list (null until
    // they exist).
    virtual ReferenceTarget* NewRenderEnvironment() = 0;
    virtual ClassDesc* GetRenderEnvironmentClassDesc() = 0;
    // The scene render environment's render mode (0 production, 1 draft, 2 the third).
    virtual void SetCurrentRenderMode(int mode) = 0;
    virtual void ShowEnvironmentDialog(HWND owner) = 0;
    // The scene environment's lighting at a time, each narrowing `valid`:
    // the ambient colour, the light tint and the light level.
    virtual Point3 GetEnvironmentAmbient(TimeValue, Interval& valid) = 0;
    virtual Point3 GetEnvironmentLightTint(TimeValue, Interval& valid) = 0;
    virtual float GetEnvironmentLightLevel(TimeValue, Interval& valid) = 0;
    // The validity at a time of the environment's exposure control, which
    // scales what the lights give; false (and `valid` untouched) without one.
    virtual BOOL GetEnvironmentExposureValidity(TimeValue, Interval& valid) = 0;
    // What an importer sets in the scene's environment: its map and whether
    // it is used, the ambient and background colours at a time, and one more
    // atmospheric (undoable while a hold is open).
    virtual void SetEnvironmentMap(Texmap* map) = 0;
    virtual void SetUseEnvironmentMap(BOOL on) = 0;
    // The scene's environment map and whether it is used (a viewport
    // background can show it).
    virtual Texmap* GetEnvironmentMap() = 0;
    virtual BOOL GetUseEnvironmentMap() = 0;
    virtual void SetEnvironmentAmbient(TimeValue, const Point3& colour) = 0;
    virtual void SetEnvironmentBackground(TimeValue, const Point3& colour) = 0;
    virtual void AddEnvironmentAtmospheric(Atmospheric* atmospheric) = 0;
    // The environment's animatable background and ambient colour
    // controllers (null without an environment), which the viewport
    // background dialog edits directly.
    virtual Control* GetEnvironmentBackgroundController() = 0;
    virtual Control* GetEnvironmentAmbientController() = 0;

    // ---- render effects ----
    virtual ReferenceTarget* NewRenderEffects() = 0;
    virtual ClassDesc* GetRenderEffectsClassDesc() = 0;
    // Opens the modeless Effects dialog, or raises it.
    virtual void ShowEffectsDialog(HWND owner) = 0;
    // Appends a render effect to the scene's render effects (a merge's).
    virtual void AddRenderEffect(ReferenceTarget* effect) = 0;
    // The scene's render effects list as plug-ins see it: its count, an
    // entry, replacing, appending and deleting an entry (the last two
    // undoable), and the Effects dialog opened on an entry.
    virtual int RenderEffectsCount() = 0;
    virtual Effect* RenderEffectsGet(int index) = 0;
    virtual int RenderEffectsSet(int index, Effect* effect) = 0;
    virtual int RenderEffectsAppend(Effect* effect) = 0;
    virtual int RenderEffectsDelete(int index) = 0;
    virtual int RenderEffectsEdit(Effect* effect, INT_PTR argument) = 0;

    // ---- render elements ----
    virtual ClassDesc* GetRenderElementMgrClassDesc() = 0;
    // Appends a render element to the current render elements manager's
    // (a merge's).
    virtual void AddRenderElement(ReferenceTarget* element) = 0;

    // ---- render dialog and session ----
    // Opens the render window a main command asks for (40026, 40049, 60010).
    virtual void OpenRenderDialog(HWND owner, int command) = 0;
    virtual void RefreshRenderDialog() = 0;
    virtual void RenderLastView(HWND owner) = 0;

    // ---- renders of other subsystems (the material editor's slots) ----
    // The render-busy counter every render shares: none starts while
    // another runs.
    virtual BOOL IsRenderBusy() = 0;
    virtual void EnterRenderBusy() = 0;
    virtual void LeaveRenderBusy() = 0;
    // A renderer of the default renderer class, and the scene environment's
    // current renderer; null when there is none.
    virtual Renderer* GetDefaultRenderer() = 0;
    virtual Renderer* GetSceneCurrentRenderer() = 0;
    // Word 0 of the render globals, which renderer parameter records carry.
    virtual int GetRenderGlobalsWord0() = 0;
    // Asks before an existing output file is replaced and checks that a new
    // one can be made in its folder: 1 to go on, 0 to stop.
    virtual int ConfirmOutputFile(const char* path) = 0;
    virtual void ShowRenderFrameBuffer() = 0;

    // ---- previews ----
    virtual void MakePreview(HWND owner, HINSTANCE instance) = 0;
    virtual void SavePreviewAs(HWND owner, int mode) = 0;

    // ---- render frame buffer ----
    // Whether a last rendering is there to show.
    virtual BOOL HasRenderFrameBuffer() = 0;
    // ---- main window ----
    // The render environment dialog's window; null when it has none.
    virtual HWND GetRenderEnvironmentWindow() = 0;
    // Renders the scene with the render dialog's settings.
    virtual int RenderScene(HWND window, int a, int b) = 0;
    // ---- render settings ----
    // The output size and pixel aspect of the current render mode's
    // settings (640 x 480, aspect 1 without a renderer).
    virtual RenderOutputSettings GetCurrentRenderSettings() = 0;

    // ---- scene file configuration ----
    // The render settings, inside Config chunk 0x2160.
    virtual IOResult SaveRenderGlobals(ISave* isave) = 0;
    // The render settings, from Config chunk 0x2160.
    virtual IOResult LoadRenderGlobals(ILoad* iload) = 0;
    // ---- current time and playback ----
    // Starts the effects preview update when its interactive option is on.
    virtual void StartEffectsInteractiveUpdate() = 0;
    // Refreshes the render dialog's range fields.
    virtual void UpdateRenderDialogTimeRange() = 0;
    // Opens the radiosity window over `owner`, or raises the open one.
    virtual void ShowPluginPanel(HWND owner) = 0;

    // ---- scene open ----
    virtual void CloseRenderDialog() = 0;
    virtual void CloseEnvironmentAndEffectsDialogs() = 0;
    // Puts the scene's render environment object back before a scene is read.
    virtual void ResetRenderEnvironmentForLoad() = 0;

    // ---- scene reset ----
    virtual void ResetCurrentRenderSettings() = 0;
    virtual void ResetPreviewSettings() = 0;
    virtual void FreeRenderFrameBuffer() = 0;
    // The File Reset of the scene's render environment object.
    virtual void ResetRenderEnvironment(ReferenceTarget* environment) = 0;
    // The render part of a new scene, a reset and a load: the scene's render
    // environment and render effects to their defaults.
    virtual void ResetEnvironmentAndEffects() = 0;
    // New All's clearing of the scene's render effects: none stay.
    virtual void ResetRenderEffects() = 0;
    // The scene's render environment's current renderer; null when none.
    virtual ReferenceTarget* RenderEnvGetCurrentRenderer() = 0;

    // ---- make-preview settings ----
    // The preview option (0 or 1) and the preview's viewport shading level.
    virtual void SetPreviewToggle(int on) = 0;
    virtual void SetPreviewShadingLevel(int level) = 0;
    // The settings' contents of the viewport configuration's chunk 0x3038,
    // which the viewports open and close.
    virtual IOResult SavePreviewSettings(ISave* isave) = 0;
    virtual IOResult LoadPreviewSettings(ILoad* iload) = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> RenderServices& ServiceSet<RenderServices>::Default();

inline RenderServices& GetRenderServices()
{
    return ServiceSet<RenderServices>::Get();
}

inline void InstallRenderServices(RenderServices* services)
{
    ServiceSet<RenderServices>::Install(services);
}

// clang-format off
// ---- render environment ----
inline ReferenceTarget* NewRenderEnvironment() { return GetRenderServices().NewRenderEnvironment(); }
inline ClassDesc* GetRenderEnvironmentClassDesc() { return GetRenderServices().GetRenderEnvironmentClassDesc(); }
inline void SetCurrentRenderMode(int mode) { GetRenderServices().SetCurrentRenderMode(mode); }
inline void ShowEnvironmentDialog(HWND owner) { GetRenderServices().ShowEnvironmentDialog(owner); }
inline Point3 GetEnvironmentAmbient(TimeValue t, Interval& valid) { return GetRenderServices().GetEnvironmentAmbient(t, valid); }
inline Point3 GetEnvironmentLightTint(TimeValue t, Interval& valid) { return GetRenderServices().GetEnvironmentLightTint(t, valid); }
inline float GetEnvironmentLightLevel(TimeValue t, Interval& valid) { return GetRenderServices().GetEnvironmentLightLevel(t, valid); }
inline BOOL GetEnvironmentExposureValidity(TimeValue t, Interval& valid) { return GetRenderServices().GetEnvironmentExposureValidity(t, valid); }
inline void SetEnvironmentMap(Texmap* map) { GetRenderServices().SetEnvironmentMap(map); }
inline void SetUseEnvironmentMap(BOOL on) { GetRenderServices().SetUseEnvironmentMap(on); }
inline Texmap* GetEnvironmentMap() { return GetRenderServices().GetEnvironmentMap(); }
inline BOOL GetUseEnvironmentMap() { return GetRenderServices().GetUseEnvironmentMap(); }
inline void SetEnvironmentAmbient(TimeValue t, const Point3& colour) { GetRenderServices().SetEnvironmentAmbient(t, colour); }
inline void SetEnvironmentBackground(TimeValue t, const Point3& colour) { GetRenderServices().SetEnvironmentBackground(t, colour); }
inline void AddEnvironmentAtmospheric(Atmospheric* atmospheric) { GetRenderServices().AddEnvironmentAtmospheric(atmospheric); }
inline Control* GetEnvironmentBackgroundController() { return GetRenderServices().GetEnvironmentBackgroundController(); }
inline Control* GetEnvironmentAmbientController() { return GetRenderServices().GetEnvironmentAmbientController(); }

// ---- render effects ----
inline ReferenceTarget* NewRenderEffects() { return GetRenderServices().NewRenderEffects(); }
inline ClassDesc* GetRenderEffectsClassDesc() { return GetRenderServices().GetRenderEffectsClassDesc(); }
inline void ShowEffectsDialog(HWND owner) { GetRenderServices().ShowEffectsDialog(owner); }
inline void AddRenderEffect(ReferenceTarget* effect) { GetRenderServices().AddRenderEffect(effect); }

// ---- render elements ----
inline ClassDesc* GetRenderElementMgrClassDesc() { return GetRenderServices().GetRenderElementMgrClassDesc(); }
inline void AddRenderElement(ReferenceTarget* element) { GetRenderServices().AddRenderElement(element); }

// ---- render dialog and session ----
inline void OpenRenderDialog(HWND owner, int command) { GetRenderServices().OpenRenderDialog(owner, command); }
inline void RefreshRenderDialog() { GetRenderServices().RefreshRenderDialog(); }
inline void RenderLastView(HWND owner) { GetRenderServices().RenderLastView(owner); }
inline void ShowRenderFrameBuffer() { GetRenderServices().ShowRenderFrameBuffer(); }

// ---- previews ----
inline void MakePreview(HWND owner, HINSTANCE instance) { GetRenderServices().MakePreview(owner, instance); }
inline void SavePreviewAs(HWND owner, int mode) { GetRenderServices().SavePreviewAs(owner, mode); }

// ---- render frame buffer ----
inline BOOL HasRenderFrameBuffer() { return GetRenderServices().HasRenderFrameBuffer(); }

// ---- main window ----
inline HWND GetRenderEnvironmentWindow() { return GetRenderServices().GetRenderEnvironmentWindow(); }
inline int RenderScene(HWND window, int a, int b) { return GetRenderServices().RenderScene(window, a, b); }

// ---- render settings ----
inline RenderOutputSettings GetCurrentRenderSettings() { return GetRenderServices().GetCurrentRenderSettings(); }

// ---- scene file configuration ----
inline IOResult SaveRenderGlobals(ISave* isave) { return GetRenderServices().SaveRenderGlobals(isave); }
inline IOResult LoadRenderGlobals(ILoad* iload) { return GetRenderServices().LoadRenderGlobals(iload); }

// ---- current time and playback ----
inline void StartEffectsInteractiveUpdate() { GetRenderServices().StartEffectsInteractiveUpdate(); }
inline void UpdateRenderDialogTimeRange() { GetRenderServices().UpdateRenderDialogTimeRange(); }
inline void ShowPluginPanel(HWND owner) { GetRenderServices().ShowPluginPanel(owner); }

// ---- scene open ----
inline void CloseRenderDialog() { GetRenderServices().CloseRenderDialog(); }
inline void CloseEnvironmentAndEffectsDialogs() { GetRenderServices().CloseEnvironmentAndEffectsDialogs(); }
inline void ResetRenderEnvironmentForLoad() { GetRenderServices().ResetRenderEnvironmentForLoad(); }

// ---- scene reset ----
inline void ResetCurrentRenderSettings() { GetRenderServices().ResetCurrentRenderSettings(); }
inline void ResetPreviewSettings() { GetRenderServices().ResetPreviewSettings(); }
inline void FreeRenderFrameBuffer() { GetRenderServices().FreeRenderFrameBuffer(); }
inline void ResetRenderEnvironment(ReferenceTarget* environment) { GetRenderServices().ResetRenderEnvironment(environment); }
inline void ResetEnvironmentAndEffects() { GetRenderServices().ResetEnvironmentAndEffects(); }
inline void ResetRenderEffects() { GetRenderServices().ResetRenderEffects(); }
inline ReferenceTarget* RenderEnvGetCurrentRenderer() { return GetRenderServices().RenderEnvGetCurrentRenderer(); }

// ---- make-preview settings ----
inline void SetPreviewToggle(int on) { GetRenderServices().SetPreviewToggle(on); }
inline void SetPreviewShadingLevel(int level) { GetRenderServices().SetPreviewShadingLevel(level); }
inline IOResult SavePreviewSettings(ISave* isave) { return GetRenderServices().SavePreviewSettings(isave); }
inline IOResult LoadPreviewSettings(ILoad* iload) { return GetRenderServices().LoadPreviewSettings(iload); }
// clang-format on
